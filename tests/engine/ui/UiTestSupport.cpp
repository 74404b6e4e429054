/*
 * Resets the file, texture, font and layout singletons around a UI test and turns simple finger
 * calls into touch events. Set-up points the files at the UI fixtures and installs a font resolver
 * that maps the game's font names to files found on this machine. The finger helpers share one
 * Touch, so a move, an up or a cancel carries on the touch that the last down began.
 */
#include "UiTestSupport.h"

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutReader.h"

namespace uitest {

namespace fs = std::filesystem;
using namespace engine;

std::string mainFontPath();

// The first existing candidate wins. With no CJK font on the machine this gives the main font, so
// it is empty only when that one is missing too.
std::string fallbackFontPath() {
    for (const char* candidate :
         {TIVOK_RES_DIR "/lang/tivok_cjk.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"})
        if (fs::is_regular_file(candidate)) return candidate;
    return mainFontPath();
}

std::string mainFontPath() {
    for (const char* candidate :
         {TIVOK_RES_DIR "/lang/tivok_01.ttf", TIVOK_SOURCE_DIR "/res/lang/tivok_01.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (fs::is_regular_file(candidate)) return candidate;
    return "";
}

void UiTest::SetUp() {
    EngineFixture::SetUp();
    FileUtils::destroyInstance();
    FileUtils::getInstance().setResourceRoot(TIVOK_FIXTURES_DIR "/ui");
    TextureCache::destroyInstance();
    FontCache::destroyInstance();
    ui::LayoutReader::dropCache();
    FontCache::getInstance()->setResolver([](const std::string& name) -> std::string {
        if (name == "lang/tivok_01.ttf") return mainFontPath();
        if (name == "lang/tivok_cjk.ttf") return fallbackFontPath();
        if (name == "lang/tivok_cjk_bold.ttc") {
            const std::string bold = TIVOK_RES_DIR "/lang/tivok_cjk_bold.ttc";
            return fs::is_regular_file(bold) ? bold : fallbackFontPath();
        }
        return FileUtils::getInstance().fullPathForFilename(name);
    });
}

void UiTest::TearDown() {
    // The base class is torn down first, so whatever it does there still finds the singletons in
    // place.
    EngineFixture::TearDown();
    TextureCache::destroyInstance();
    FontCache::destroyInstance();
    ui::LayoutReader::dropCache();
    FileUtils::destroyInstance();
}

static void send(EventTouch::Code code, Touch* t) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(code, t);
}

void UiTest::touchDown(const Vec2& at) {
    // A new Touch replaces the last gesture's, so none of its earlier positions carry over.
    touch = Touch(0, at);
    send(EventTouch::Code::Began, &touch);
}

void UiTest::touchMove(const Vec2& to) {
    touch.moveTo(to);
    send(EventTouch::Code::Moved, &touch);
}

void UiTest::touchUp() {
    send(EventTouch::Code::Ended, &touch);
}
void UiTest::touchCancel() {
    send(EventTouch::Code::Cancelled, &touch);
}

void UiTest::tap(const Vec2& at) {
    touchDown(at);
    touchUp();
}

void UiTest::drag(const Vec2& from, const Vec2& to, int steps, int holdFrames) {
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start, not from the last point, so rounding does not
        // add up: (0, 0) to (100, 0) in 4 steps gives 25, 50, 75, 100. With 0 steps nothing moves
        // and the finger lifts at `from`.
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        runFrames(1);
    }
    runFrames(holdFrames);
    touchUp();
}

}  // namespace uitest
