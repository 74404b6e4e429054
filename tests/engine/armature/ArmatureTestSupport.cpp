/*
 * Provides the data and the set-up for armature tests. ArmatureTest works from a tiny skeleton and
 * atlas written to a scratch folder and a picture made in memory, while ResourceTreeTest reads the
 * built resource tree. Both reset the shared factory and caches before and after each test, since
 * these are singletons and would carry state from one test to the next.
 */
#include "ArmatureTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace armaturetest {

// Frame values are offsets from the bone's own place: in "move", 0 to 100 on top of x 10 gives 10
// to 110. In "steps" the scale has no key before frame 5, and its step tween holds 2, 2 until
// frame 15.
const char* const kSkeleton = R"({
  "format": "tivok-skeleton", "version": 1, "name": "test", "frameRate": 30,
  "armatures": [{
    "name": "dot", "frame": [-50, -20, 200, 100],
    "bones": [{"name": "root"}, {"name": "dot", "parent": "root", "x": 10, "y": 5}],
    "slots": [{"name": "dot", "bone": "dot", "blend": "add", "color": [255, 128, 0],
               "displays": [{"image": "dot"}, {"image": "bar", "pivotX": 0, "pivotY": 0}]}],
    "animations": [
      {"name": "move", "duration": 30, "tracks": [
        {"bone": "dot", "type": "translate", "frames": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [100, 0]}]}]},
      {"name": "loop", "duration": 15, "playTimes": 0, "tracks": [
        {"bone": "dot", "type": "rotate", "frames": [{"frame": 0, "value": 0}, {"frame": 15, "value": 90}]}]},
      {"name": "short", "duration": 6},
      {"name": "steps", "duration": 20, "tracks": [
        {"slot": "dot", "type": "display", "frames": [{"frame": 0, "value": 0}, {"frame": 10, "value": 1}]},
        {"slot": "dot", "type": "alpha", "frames": [{"frame": 0, "value": 1, "tween": "sineIn"}, {"frame": 20, "value": 0}]},
        {"bone": "dot", "type": "scale", "frames": [{"frame": 5, "value": [2, 2], "tween": "step"}, {"frame": 15, "value": [3, 1]}]}]}
    ]
  }]
})";

// Region names match the skeleton's display images, and both rectangles fit the 16 by 8 picture
// that SetUp makes.
const char* const kAtlas = R"({
  "format": "tivok-atlas", "version": 1, "name": "test",
  "pages": [{"image": "test/dots.png", "regions": [{"name": "dot", "rect": [0, 0, 8, 8]}, {"name": "bar", "rect": [8, 0, 8, 4]}]}]
})";

void ArmatureTest::SetUp() {
    EngineFixture::SetUp();
    engine::ArmatureFactory::destroyInstance();
    engine::TextureCache::destroyInstance();
    // Finds no file for any name, so the only picture is the one added below.
    engine::TextureCache::getInstance()->setResolver([](const std::string&) { return std::string(); });
    // Four bytes a pixel, all 255: opaque white.
    std::vector<uint8_t> pixels(16 * 8 * 4, 255);
    // The key must equal the page's image name in kAtlas, or the atlas would not find this
    // picture.
    engine::TextureCache::getInstance()->addTexture(
        "test/dots.png", engine::Texture2D::createWithPixels(16, 8, pixels, "test/dots.png"));
}

void ArmatureTest::TearDown() {
    engine::ArmatureFactory::destroyInstance();
    EngineFixture::TearDown();
    // Goes last, so the textures outlast whatever the base fixture tears down.
    engine::TextureCache::destroyInstance();
}

std::string ArmatureTest::write(const std::string& name, const std::string& text) const {
    // Binary mode keeps line ends as given on every platform. The stream closes on return, before
    // the caller can open the path.
    std::ofstream out(dir.file(name), std::ios::binary);
    out << text;
    return dir.file(name);
}

void ArmatureTest::loadTestData() {
    // A failed ASSERT leaves only this function, not the test that called it, and is allowed only
    // because the function returns void.
    ASSERT_NE(factory()->loadSkeletonData(write("test_ske.json", kSkeleton)), nullptr);
    ASSERT_NE(factory()->loadTextureAtlasData(write("test_tex.json", kAtlas)), nullptr);
}

engine::ArmatureDisplay* ArmatureTest::buildDot() {
    engine::ArmatureDisplay* display = factory()->buildArmatureDisplay("dot");
    // A failed build is handed back as null for the test to check; nothing is added to the scene
    // then.
    if (display) scene->addChild(display);
    return display;
}

void ResourceTreeTest::SetUp() {
    EngineFixture::SetUp();
    engine::FileUtils::destroyInstance();
    // The root is the folder above TIVOK_RES_DIR, so a name such as battle/anim/x is looked up
    // under res there.
    engine::FileUtils::getInstance().setResourceRoot(
        std::filesystem::path(TIVOK_RES_DIR).parent_path().string());
    engine::FileUtils::getInstance().addSearchPath("res");
    engine::ArmatureFactory::destroyInstance();
    engine::TextureCache::destroyInstance();
}

void ResourceTreeTest::TearDown() {
    engine::ArmatureFactory::destroyInstance();
    EngineFixture::TearDown();
    engine::TextureCache::destroyInstance();
    // Dropped last, so the next test does not inherit this root and search path.
    engine::FileUtils::destroyInstance();
}

}  // namespace armaturetest
