// animgen: writes the game's skeletal animations (skeleton and atlas files) and particle files.
//
//   animgen <res dir> --start-levels <startLevelSetting.json>
//   animgen --manifest <MANIFEST.md> --start-levels <startLevelSetting.json>
//
// The start-level milestones name the animations of the start-level bonus armature, so the
// armature gets one animation for every name the milestone file uses.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Armature.h"
#include "Particles.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string resDir;
    std::string manifest;
    std::string startLevels;
};

bool parseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--manifest" && hasValue) {
            options.manifest = argv[++i];
        } else if (arg == "--start-levels" && hasValue) {
            options.startLevels = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.resDir.empty()) {
            options.resDir = arg;
        } else {
            std::fprintf(stderr, "animgen: unexpected argument %s\n", arg.c_str());
            return false;
        }
    }
    if ((options.resDir.empty() && options.manifest.empty()) || options.startLevels.empty()) {
        std::fprintf(stderr,
                     "usage: animgen <res dir> --start-levels <startLevelSetting.json>\n"
                     "       animgen --manifest <file> --start-levels <startLevelSetting.json>\n");
        return false;
    }
    return true;
}

// Every "firstAnim" and "notFirstAnim" of the milestone file, in file order, each once.
bool readStartLevelAnimations(const std::string& path, std::vector<std::string>& names) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.str().c_str());
    if (!in || doc.HasParseError() || !doc.IsArray()) {
        std::fprintf(stderr, "animgen: %s is not a JSON array of milestones\n", path.c_str());
        return false;
    }
    for (const rapidjson::Value& milestone : doc.GetArray()) {
        if (!milestone.IsObject()) continue;
        for (const char* key : {"firstAnim", "notFirstAnim"}) {
            auto it = milestone.FindMember(key);
            if (it == milestone.MemberEnd() || !it->value.IsString()) continue;
            std::string name(it->value.GetString(), it->value.GetStringLength());
            if (name.empty() || name.size() > 128) continue;
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    return true;
}

bool writeFile(const fs::path& file, const std::string& content) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << content;
    if (!out) std::fprintf(stderr, "animgen: cannot write %s\n", file.c_str());
    return static_cast<bool>(out);
}

std::string manifest(const std::vector<animgen::ArmatureFile>& armatures,
                     const std::vector<animgen::ParticleFile>& particles) {
    std::string out =
        "# Generated animations and particles\n\n"
        "Written by `animgen --manifest` from tools/animgen/; do not edit by hand. Paths are relative to "
        "the\n"
        "resource root. Each armature is one pair of files, `<path>_ske.json` and `<path>_tex.json`, "
        "holding\n"
        "one armature of the same name. **Frame** is the armature's authored frame `[x, y, width, height]`\n"
        "in armature space: the display's content size, so anchor (0.5, 0.5) centres the frame on the\n"
        "position and anchor (0, 1) puts its top-left corner there. Frames of 750 x 1334 (or more) are\n"
        "drawn for a full-screen panel placed by its top-left corner; the level gift's frame is the screen\n"
        "and the 80 points above it (placed at (0, height + 80)): its \"_01\" animations hold the present "
        "at\n"
        "(375, 720) of the screen, its \"_02\" ones smaller at (375, 900), over a card on a full-screen\n"
        "\"Panel_bg\". The treasure card's chest is drawn for a 600 x 700 panel (chest at (300, 280) to\n"
        "(300, 530)) and the start-level bonus for a 620 x 760 panel (trophy at (310, 520)), so their texts\n"
        "and buttons go in the lower part. Animations run at 30 frames a second.\n\n"
        "| # | Files | Frame | Animations |\n| --- | --- | --- | --- |\n";
    int n = 0;
    for (const animgen::ArmatureFile& f : armatures)
        out += "| " + std::to_string(++n) + " | `" + f.folder + "/" + f.armature.name() + "` | " +
               f.armature.describeFrame() + " | " + f.armature.describeAnimations() + " |\n";
    out +=
        "\n## Particle files\n\nEmitted at the node-space origin of the system; \"endless\" ones have a "
        "duration of -1.\n\n"
        "| File | Texture | What |\n| --- | --- | --- |\n";
    for (const animgen::ParticleFile& p : particles)
        out += "| `" + p.path + "` | `" + p.texture + "` | " + p.purpose + " |\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArgs(argc, argv, options)) return 2;
    std::vector<std::string> startLevelAnimations;
    if (!readStartLevelAnimations(options.startLevels, startLevelAnimations)) return 1;

    std::vector<animgen::ArmatureFile> armatures = animgen::allArmatures(startLevelAnimations);
    std::vector<animgen::ParticleFile> particles = animgen::allParticleFiles();
    for (const animgen::ArmatureFile& f : armatures) {
        std::string problem;
        if (!f.armature.check(problem)) {
            std::fprintf(stderr, "animgen: %s\n", problem.c_str());
            return 1;
        }
    }
    if (!options.manifest.empty()) return writeFile(options.manifest, manifest(armatures, particles)) ? 0 : 1;

    const fs::path root(options.resDir);
    for (const animgen::ArmatureFile& f : armatures) {
        fs::path base = root / f.folder / f.armature.name();
        if (!writeFile(base.string() + "_ske.json", f.armature.skeletonJson()) ||
            !writeFile(base.string() + "_tex.json", f.armature.atlasJson()))
            return 1;
    }
    for (const animgen::ParticleFile& p : particles)
        if (!writeFile(root / p.path, animgen::plistText(p))) return 1;
    return 0;
}
