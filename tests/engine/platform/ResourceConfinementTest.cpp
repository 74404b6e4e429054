// Names read from inside resource files (a layout's pictures and fonts, an atlas page, a particle
// texture) resolve only inside the resource tree: an absolute name or one with a ".." step is
// refused with one log line, and the picture is the placeholder even when the file exists.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/armature/ArmatureFactory.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/WidgetLookup.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

TEST(ResourceNames, OnlyRelativeNamesWithoutAStepUpStayInTheTree) {
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {
        {"battle/res/box.png", true},
        {"box.png", true},
        {"..box.png", true},
        {"a/..b/c.png", true},
        {"a/b../c.png", true},
        {"", true},
        {"../box.png", false},
        {"battle/../../x", false},
        {"battle/..", false},
        {"battle/res/../box.png", false},
        {"..", false},
        {"/etc/passwd", false},
        {"/work/res/box.png", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::isResourceName(c.name), c.inside) << c.name;
}

// A scratch world: <dir>/outside.png beside the tree <dir>/tree/ (the root) with its search path
// "res"; "../outside.png" from the root and "<dir>/outside.png" both name a real picture that
// lies outside the tree.
class ResourceConfinementTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::TextureCache::destroyInstance();
        engine::ArmatureFactory::destroyInstance();
        const fs::path picture = fs::path(TIVOK_FIXTURES_DIR) / "render" / "white.png";
        fs::create_directories(tree() + "res/fx");
        fs::copy_file(picture, dir.file("outside.png"));
        fs::copy_file(picture, tree() + "res/inside.png");
        FileUtils::destroyInstance();
        FileUtils::getInstance().setResourceRoot(tree());
        FileUtils::getInstance().addSearchPath("res");
    }
    void TearDown() override {
        engine::ArmatureFactory::destroyInstance();
        engine::TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        EngineFixture::TearDown();
    }
    std::string tree() const { return dir.file("tree/"); }

  public:
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(tree() + "res/" + name, std::ios::binary) << text;
    }

  protected:
    testsupport::ScratchDir dir;
};

// Each loader, with the name it reads from its file; answers the texture the loader ended with.
struct Loader {
    const char* what;
    std::function<engine::Texture2D*(ResourceConfinementTest&, const std::string& name)> load;
};

engine::Texture2D* layoutSprite(ResourceConfinementTest&, const std::string& name) {
    engine::Node* root = engine::ui::LayoutReader::createNodeFromText(
        R"({"root": {"children": [{"kind": "sprite", "name": "s", "texture": ")" + name + R"("}]}})",
        "probe.layout.json");
    auto* sprite = root ? engine::ui::findChild<engine::Sprite>(root, "s") : nullptr;
    return sprite ? sprite->getTexture() : nullptr;
}

engine::Texture2D* atlasPage(ResourceConfinementTest& t, const std::string& name) {
    t.write("probe_ske.json", R"({"format": "tivok-skeleton", "version": 1, "name": "probe", "armatures": [
        {"name": "probe", "bones": [{"name": "root"}],
         "slots": [{"name": "s", "bone": "root", "displays": [{"image": "dot"}]}]}]})");
    t.write("probe_tex.json", R"({"format": "tivok-atlas", "version": 1, "name": "probe",
        "pages": [{"image": ")" + name +
                                  R"(", "regions": [{"name": "dot"}]}]})");
    auto* factory = engine::ArmatureFactory::getInstance();
    if (!factory->loadSkeletonData("probe_ske.json") || !factory->loadTextureAtlasData("probe_tex.json"))
        return nullptr;
    if (!factory->buildArmatureDisplay("probe")) return nullptr;
    // The display draws what the cache gave for the page: a real picture is kept under its name.
    engine::Texture2D* kept = engine::TextureCache::getInstance()->getTextureForKey(name);
    return kept ? kept : engine::TextureCache::getPlaceholder();
}

engine::Texture2D* particleTexture(ResourceConfinementTest& t, const std::string& name) {
    t.write("fx/probe.plist",
            "<plist><dict><key>maxParticles</key><integer>4</integer>"
            "<key>textureFileName</key><string>" +
                name + "</string></dict></plist>");
    engine::ParticleSystem* system = engine::ParticleSystem::create("fx/probe.plist");
    return system->getTexture();
}

TEST_F(ResourceConfinementTest, PicturesNamedInResourceFilesLoadOnlyFromTheTree) {
    const Loader loaders[] = {
        {"layout sprite", layoutSprite},
        {"atlas page", atlasPage},
        {"particle texture", particleTexture},
    };
    struct Name {
        std::string name;
        bool inside;
    };
    for (const Loader& loader : loaders) {
        // The particle file sits in fx/, so its names climb one folder more to reach the same file.
        const std::string up = std::string(loader.what) == "particle texture" ? "../../../" : "../";
        const Name names[] = {
            {"inside.png", true},
            {up + "outside.png", false},
            {dir.file("outside.png"), false},
        };
        for (const Name& n : names) {
            SCOPED_TRACE(std::string(loader.what) + ": " + n.name);
            engine::TextureCache::destroyInstance();
            engine::ArmatureFactory::destroyInstance();
            engine::ParticleSystem::dropCache();  // the probe files are rewritten under one name
            engine::ui::LayoutReader::dropCache();
            FileUtils::destroyInstance();
            FileUtils::getInstance().setResourceRoot(tree());
            FileUtils::getInstance().addSearchPath("res");
            engine::LogCapture logs;
            engine::Texture2D* texture = loader.load(*this, n.name);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->isPlaceholder(), !n.inside);
            size_t refusals = 0;
            for (const auto& line : logs.lines())
                refusals += line.message.find("refused the resource name") != std::string::npos;
            EXPECT_EQ(refusals, n.inside ? 0u : 1u);
        }
    }
}

TEST_F(ResourceConfinementTest, FontsNamedInLayoutsStayInTheTree) {
    fs::copy_file(fs::path(TIVOK_SOURCE_DIR) / "res/lang/tivok_01.ttf", dir.file("outside.ttf"));
    engine::LogCapture logs;
    engine::Node* root = engine::ui::LayoutReader::createNodeFromText(
        R"({"root": {"children": [{"kind": "text", "name": "t", "text": "7", "font": "../outside.ttf"}]}})",
        "probe.layout.json");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    runFrames(1);
    size_t refusals = 0;
    for (const auto& line : logs.lines())
        refusals += line.message.find("refused the resource name \"../outside.ttf\"") != std::string::npos;
    EXPECT_EQ(refusals, 1u);
}

}  // namespace
