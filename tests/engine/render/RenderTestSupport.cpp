/*
 * Picks the files the render tests load and gives each test fresh caches. The path functions
 * return an existing file or an empty string, and SetUp installs them as the resolvers of the
 * texture and font caches, so a name asked for in a test ends in one of them. TearDown destroys
 * those caches again, together with pooled objects and the Director. drawFrame walks a node tree
 * into whichever renderer a test brings.
 */
#include "RenderTestSupport.h"

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"

namespace rendertest {

namespace fs = std::filesystem;

std::string fixturePath(const std::string& name) {
    fs::path p = fs::path(TIVOK_FIXTURES_DIR) / "render" / name;
    return fs::is_regular_file(p) ? p.string() : std::string();
}

std::string mainFontPath() {
    for (const char* candidate :
         {TIVOK_RES_DIR "/lang/tivok_01.ttf", TIVOK_SOURCE_DIR "/res/lang/tivok_01.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (fs::is_regular_file(candidate)) return candidate;
    return "";
}

std::string cjkFontPath() {
    for (const char* candidate :
         {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", TIVOK_RES_DIR "/lang/tivok_cjk.ttf"})
        if (fs::is_regular_file(candidate)) return candidate;
    return "";
}

std::string cjkBoldFontPath() {
    for (const char* candidate :
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", TIVOK_RES_DIR "/lang/tivok_cjk_bold.ttc"})
        if (fs::is_regular_file(candidate)) return candidate;
    return "";
}

void RenderTest::SetUp() {
    engine::TextureCache::destroyInstance();
    engine::TextureCache::getInstance()->setResolver(
        [](const std::string& name) { return fixturePath(name); });
    engine::FontCache::destroyInstance();
    // The three font names map to the candidate lists above, so a system font may stand in; a
    // different name is taken as a path as it is.
    engine::FontCache::getInstance()->setResolver([](const std::string& name) -> std::string {
        if (name == "lang/tivok_01.ttf") return mainFontPath();
        if (name == "lang/tivok_cjk.ttf") return cjkFontPath();
        if (name == "lang/tivok_cjk_bold.ttc") return cjkBoldFontPath();
        return fs::is_regular_file(name) ? name : std::string();
    });
}

void RenderTest::TearDown() {
    engine::TextureCache::destroyInstance();
    engine::FontCache::destroyInstance();
    // Objects still in the autorelease pool go here, so none lives on into the next test.
    engine::AutoreleasePool::getInstance().drain();
    engine::Director::destroyInstance();
}

void drawFrame(engine::Renderer& renderer, engine::Node* root) {
    renderer.beginFrame();
    root->visit(&renderer, engine::AffineTransform::IDENTITY, 255, engine::Color3B::WHITE, false, false);
    renderer.endFrame();
}

}  // namespace rendertest
