// soundgen: writes the game's sound effects as "<res>/music/<name>.mp3".
// Usage: soundgen <res output dir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Mp3Encoder.h"
#include "Recipes.h"

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    // Through a temporary, so an interrupted build never leaves half a file under the real name.
    fs::path temp = path;
    // Appended to the full name, as in "coin.mp3.tmp", so the temporary sits in the same directory
    // and the rename needn't cross file systems.
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) return false;
    }
    // The stream was closed at the end of the block above, so its buffer is flushed before the
    // file takes its real name.
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

// Returns 2 for a missing argument and 1 at the first failure, leaving the effects already written
// in place.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen <res output dir>\n");
        return 2;
    }
    fs::path dir = fs::path(argv[1]) / "music";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const soundgen::Recipe& recipe : soundgen::recipes()) {
        std::vector<unsigned char> mp3;
        // The Track from `make` is a temporary that lives until the call returns, so the reference
        // from samples() stays valid while encoding.
        if (!soundgen::encodeMp3(recipe.make().samples(), soundgen::SAMPLE_RATE, mp3)) {
            std::fprintf(stderr, "soundgen: cannot encode %s\n", recipe.name.c_str());
            return 1;
        }
        fs::path path = dir / (recipe.name + ".mp3");
        if (!writeFile(path, mp3)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
