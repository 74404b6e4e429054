#pragma once
// The engine's resource loaders as fuzz targets: a layout with its slice data, a skeleton with its
// atlas, and a particle file, each loaded the way the game loads them and then played for a few
// frames and drawn (into a renderer that draws nothing). Each answers whether the loader kept its
// promises (the libFuzzer programs trap on a false answer; the corpus replay test expects true).
//
// An input that holds two files has them one after the other, split at the first NUL byte (which
// no JSON text holds): "<layout text>\0<slice text>", "<skeleton text>\0<atlas text>".
//
// Pictures never come from disk: the texture cache answers "probe.png" (a generated 30 x 30
// picture) and the placeholder for every other name, and "probe.slice.json" is the input's slice
// text. Files that a loader must read by path are written to a scratch folder of the process.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"

namespace enginefuzz {

inline constexpr const char* PROBE_PICTURE = "probe.png";
inline constexpr const char* PROBE_SLICES = "probe.slice.json";
inline constexpr int FRAMES = 3;

// The loaders log a line for every bad member; a fuzz run would spend most of its time writing them.
inline void quietLogs() {
    engine::setLogSink([](std::string_view, std::string_view) {});
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The two files of an input, split at its first NUL byte (the second is empty without one).
inline std::pair<std::string, std::string> splitInput(const uint8_t* data, size_t size) {
    const std::string_view text = asText(data, size);
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return {std::string(text), std::string()};
    return {std::string(text.substr(0, nul)), std::string(text.substr(nul + 1))};
}

// A scratch folder of this process, made on first use and removed at exit.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("tivok-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = dir.string() + "/";
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::string& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

inline std::string writeScratch(const std::string& name, const std::string& text) {
    const std::string path = scratchFolder() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// A running scene to put the loaded nodes in, a renderer that draws nothing, empty loader caches,
// and the texture cache's answers (see the top of this file).
inline engine::Scene* stage() {
    static engine::NullRenderer renderer;
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(&renderer);
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(1.0f / 60.0f);
    }
    // The loaders keep what they parsed by path; every input is a new file under the same name.
    engine::ParticleSystem::dropCache();
    engine::ui::LayoutReader::dropCache();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();
    cache->setResolver([](const std::string& name) {
        return name == PROBE_SLICES ? scratchFolder() + PROBE_SLICES : std::string();
    });
    if (cache->getTextureForKey(PROBE_PICTURE) == nullptr) {
        cache->addTexture(PROBE_PICTURE, engine::Texture2D::createWithPixels(
                                             30, 30, std::vector<uint8_t>(30 * 30 * 4, 200), PROBE_PICTURE));
    }
    return director->getRunningScene();
}

inline void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Leaves the stage as it was: the node gone, the director's pending work run, nothing retained.
inline void clearStage(engine::Node* node) {
    if (node != nullptr) node->removeFromParent();
    runFrames(1);
    engine::Director::getInstance()->setRenderer(nullptr);
}

// How deep the tree goes below `root` (the root is 0), walked without recursion.
inline int treeDepth(const engine::Node* root) {
    int deepest = 0;
    std::vector<std::pair<const engine::Node*, int>> open{{root, 0}};
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (const engine::Node* child : node->getChildren()) open.emplace_back(child, depth + 1);
    }
    return deepest;
}

// A layout file and its slice data: the tree stays within the reader's nesting limit (a list
// view keeps its items one level further down, in its inner container), and every animation of
// its timeline plays.
inline bool layout(const uint8_t* data, size_t size) {
    auto [layoutText, sliceText] = splitInput(data, size);
    engine::Scene* scene = stage();
    writeScratch(PROBE_SLICES, sliceText);
    const std::string file = "fuzz/probe.layout.json";
    engine::Node* root = engine::ui::LayoutReader::createNodeFromText(layoutText, file);
    bool kept = true;
    if (root != nullptr) {
        scene->addChild(root);
        kept = treeDepth(root) <= 2 * engine::ui::LayoutReader::MAX_DEPTH;
        auto* timeline =
            engine::ui::ActionTimeline::create(engine::ui::LayoutReader::parseTimeline(layoutText, file));
        root->runAction(timeline);
        for (const std::string& name : timeline->getAnimationNames()) {
            timeline->play(name, false);
            runFrames(FRAMES);
            timeline->play(name, true);
            runFrames(FRAMES);
        }
        engine::ui::LayoutReader::describeTree(root);
    }
    clearStage(root);
    return kept;
}

// A skeleton file and its atlas, loaded into the factory by path: every armature of a skeleton
// that loads builds, and each of its animations plays once and looped.
inline bool armature(const uint8_t* data, size_t size) {
    auto [skeletonText, atlasText] = splitInput(data, size);
    engine::Scene* scene = stage();
    engine::ArmatureFactory* factory = engine::ArmatureFactory::getInstance();
    factory->clear();
    const engine::SkeletonData* skeleton =
        factory->loadSkeletonData(writeScratch("probe_ske.json", skeletonText));
    factory->loadTextureAtlasData(writeScratch("probe_tex.json", atlasText));
    bool kept = true;
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    for (size_t a = 0; skeleton != nullptr && a < skeleton->armatures.size(); ++a) {
        const engine::ArmatureData& data = skeleton->armatures[a];
        engine::ArmatureDisplay* display = factory->buildArmatureDisplay(data.name, skeleton->name);
        if (display == nullptr) {
            kept = false;
            continue;
        }
        holder->addChild(display);
        for (const engine::AnimationData& animation : data.animations) {
            display->getAnimation()->play(animation.name, 1);
            runFrames(FRAMES);
            display->getAnimation()->play(animation.name, 0);
            runFrames(FRAMES);
        }
    }
    factory->clear();
    clearStage(holder);
    return kept;
}

// A particle file, loaded by path: the system never holds more particles than its maximum.
inline bool particle(const uint8_t* data, size_t size) {
    engine::Scene* scene = stage();
    engine::ParticleSystem* system =
        engine::ParticleSystem::create(writeScratch("probe.plist", std::string(asText(data, size))));
    scene->addChild(system);
    bool kept = true;
    for (int i = 0; i < 4 && kept; ++i) {
        runFrames(FRAMES);
        kept =
            system->getParticleCount() <= static_cast<size_t>(std::max(0, system->getConfig().maxParticles));
    }
    system->resetSystem();
    runFrames(1);
    clearStage(system);
    return kept;
}

}  // namespace enginefuzz
