// artgen: draws the game's images into a resource tree.
//
//   artgen <res dir> --font <main.ttf> [--cjk-font <fallback.ttf>] [--copy <file> <relative path>]...
//   artgen --manifest <MANIFEST.md>
//
// The first form writes every recipe's PNG below <res dir> (and copies the listed files there);
// the second writes the manifest of paths, sizes and purposes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Recipe.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace {

// Holds the parsed command line. A non-empty manifest selects the manifest mode, in which main
// uses none of the other fields.
struct Options {
    std::string resDir;
    std::string manifest;
    std::string font;
    std::string cjkFont;
    // Source file first, then its target path relative to resDir.
    std::vector<std::pair<std::string, std::string>> copies;
};

// Reports the first problem on stderr and returns false. A flag at the end without its value
// matches no flag branch and is reported as an unexpected argument, as is --copy with just one
// value after it.
bool parseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--manifest" && hasValue) {
            // The value is taken as it stands, even when it begins with a dash, and ++i keeps the
            // loop from reading it again as an argument.
            options.manifest = argv[++i];
        } else if (arg == "--font" && hasValue) {
            options.font = argv[++i];
        } else if (arg == "--cjk-font" && hasValue) {
            options.cjkFont = argv[++i];
        } else if (arg == "--copy" && i + 2 < argc) {
            options.copies.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (!arg.empty() && arg[0] != '-' && options.resDir.empty()) {
            // The first bare word becomes the resource directory; a second one ends up in the
            // error branch.
            options.resDir = arg;
        } else {
            std::fprintf(stderr, "artgen: unexpected argument %s\n", arg.c_str());
            return false;
        }
    }
    // The manifest needs no other option, while drawing needs both a directory and a main font.
    if (options.manifest.empty() && (options.resDir.empty() || options.font.empty())) {
        std::fprintf(stderr,
                     "usage: artgen <res dir> --font <ttf> [--cjk-font <ttf>] [--copy <file> <path>]...\n"
                     "       artgen --manifest <file>\n");
        return false;
    }
    return true;
}

bool writeManifest(const artgen::RecipeBook& book, const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    out << artgen::manifestMarkdown(book);
    // A failed open also sets the stream's fail state, so this one test reports it along with
    // failed writes seen so far.
    return static_cast<bool>(out);
}

bool ensureParent(const fs::path& file) {
    std::error_code ec;
    // Directories that already exist are no error here. The error_code overload reports failure
    // through ec instead of throwing.
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", file.parent_path().c_str(),
                     ec.message().c_str());
    return !ec;
}

// A nine-slice picture carries its caps beside it ("x.png" -> "x.slice.json"), where the
// engine's nine-slice sprite reads them.
bool writeSliceSidecar(const artgen::Recipe& recipe, const fs::path& png) {
    // A picture without caps needs no sidecar, and that counts as success.
    if (!recipe.nineSlice.any()) return true;
    fs::path sidecar = png;
    sidecar.replace_extension(".slice.json");
    std::ofstream out(sidecar, std::ios::binary);
    const artgen::Insets& in = recipe.nineSlice;
    out << "{\"left\":" << in.left << ",\"top\":" << in.top << ",\"right\":" << in.right
        << ",\"bottom\":" << in.bottom << "}\n";
    return static_cast<bool>(out);
}

bool drawAll(const artgen::RecipeBook& book, const fs::path& root) {
    std::set<std::string> seen;
    for (const artgen::Recipe& recipe : book.all()) {
        // insert yields false when the path was used before. Stopping here keeps one recipe from
        // silently overwriting another's picture, though pictures drawn earlier in the run stay on
        // disk.
        if (!seen.insert(recipe.path).second) {
            std::fprintf(stderr, "artgen: two recipes write %s\n", recipe.path.c_str());
            return false;
        }
        const fs::path file = root / recipe.path;
        if (!ensureParent(file)) return false;
        // Each recipe gets a new canvas of its own size, so no drawing state carries over from the
        // previous one.
        artgen::Canvas canvas(recipe.width, recipe.height);
        recipe.draw(canvas);
        // The sidecar is written after the PNG has succeeded, and a failure of either is reported
        // under the PNG's name.
        if (!canvas.writePng(file.string()) || !writeSliceSidecar(recipe, file)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

bool copyAll(const Options& options, const fs::path& root) {
    for (const auto& [from, to] : options.copies) {
        const fs::path target = root / to;
        std::error_code ec;
        if (!ensureParent(target)) return false;
        // Overwriting lets the tool run again on the same tree. As main copies after drawing, a
        // listed file also replaces a drawn picture with the same relative path.
        fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "artgen: cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Exit code 2 stands for a bad command line, 1 for work that failed.
    if (!parseArgs(argc, argv, options)) return 2;
    const artgen::RecipeBook book = artgen::allRecipes();
    // Returns before loadFonts, so the manifest can be written on a machine without the fonts.
    if (!options.manifest.empty()) return writeManifest(book, options.manifest) ? 0 : 1;
    if (!artgen::loadFonts(options.font, options.cjkFont)) return 1;
    const fs::path root = options.resDir;
    // Copying starts only once drawAll has succeeded.
    return drawAll(book, root) && copyAll(options, root) ? 0 : 1;
}
