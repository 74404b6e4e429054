#include "desktop/Session.h"

#include <cstdio>
#include <filesystem>

#include "desktop/Autoplayer.h"
#include "desktop/Display.h"
#include "desktop/FrameTimes.h"
#include "desktop/PicturePreload.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/AppInit.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/host/JniHelper.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/TextureCache.h"
#include "game/bridge/NativeEntryPoints.h"

namespace desktop {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// The single finger of the desktop.
engine::Touch g_touch;

void callWithPlacement(void (*entry)(JNIEnv*, jclass, jstring), const std::string& placement) {
    jstring s = engine::JniHelper::newStringUTF(placement);
    entry(engine::JniHelper::getEnv(), nullptr, s);
    engine::JniHelper::deleteLocalRef(s);
}

// The host activity's restore request; the game's answer is logged, as a host would read it.
void requestRestore() {
    const bool restored = Java_com_zaf_ball_AppActivity_nativeRestoreBattleStatus(engine::JniHelper::getEnv(),
                                                                                  nullptr) == JNI_TRUE;
    engine::log("desktop", restored ? "restore: the saved battle was reloaded"
                                    : "restore: the saved battle could not be reloaded");
}

std::string pointText(const engine::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

bool setUpPlatform(const Options& o) {
    namespace fs = std::filesystem;
    auto& files = engine::FileUtils::getInstance();
    if (!o.resDir.empty()) {
        fs::path res = fs::absolute(o.resDir);
        if (!fs::is_directory(res)) {
            std::fprintf(stderr, "tivok: resource directory %s does not exist\n", res.string().c_str());
            return false;
        }
        files.setResourceRoot(res.parent_path().string());
    }
    if (!files.setWritablePath(o.dataDir)) {
        std::fprintf(stderr, "tivok: cannot use %s as the data directory\n", o.dataDir.c_str());
        return false;
    }
    if (!o.language.empty() && !engine::Device::setLanguageOverride(o.language)) {
        std::fprintf(stderr, "tivok: --lang takes a two-letter language code, got '%s'\n",
                     o.language.c_str());
        return false;
    }
    if (!o.language.empty()) {
        const std::string warning = missingLanguageWarning(o.resDir, engine::Device::getLanguageCode());
        if (!warning.empty()) std::fprintf(stderr, "tivok: %s\n", warning.c_str());
    }
    // Sounds resolve through the resource paths; the window plays them, a headless run is silent.
    auto* audio = engine::AudioEngine::getInstance();
    audio->setPathResolver(
        [](const std::string& p) { return engine::FileUtils::getInstance().fullPathForResource(p); });
    if (!o.headless) audio->setBackend(std::make_shared<engine::SdlMixerBackend>());
    if (o.seed) engine::Random::seed(*o.seed);
    if (o.clock)
        engine::Clock::setManual(*o.clock);
    else if (o.headless)
        engine::Clock::setManual(engine::Clock::now());
    return true;
}

// Answers false when the last frame's screenshot was asked for and could not be written (the
// display says why).
bool finishRun(Display& display, const std::string& screenshotPath) {
    const bool shot = screenshotPath.empty() || display.saveScreenshot(screenshotPath);
    engine::UserDefault::flushIfExists();
    return shot;
}

int runHeadless(const Options& o, Display& display) {
    std::vector<ScriptCommand> commands;
    if (!o.scriptPath.empty()) {
        std::string text;
        if (auto read = engine::FileUtils::readWholeFile(o.scriptPath, 4u << 20))
            text = *read;
        else {
            std::fprintf(stderr, "tivok: cannot read script %s\n", o.scriptPath.c_str());
            return 2;
        }
        ScriptParse parsed = parseScript(text, o.scriptPath);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "tivok: %s\n", parsed.error.c_str());
            return 2;
        }
        commands = std::move(parsed.commands);
    }
    FrameTimes frameTimes;
    if (!o.frameTimesPath.empty() && !frameTimes.open(o.frameTimesPath)) {
        std::fprintf(stderr, "tivok: cannot write frame times to %s\n", o.frameTimesPath.c_str());
        return 2;
    }
    InputFeeder feeder;
    Autoplayer autoplayer(feeder, o.autoplayTurns);
    engine::Director* director = engine::Director::getInstance();
    size_t next = 0;
    bool shotsWritten = true;
    for (int frame = 1; o.frames == 0 || frame <= o.frames; ++frame) {
        const FrameTimes::Clock::time_point started = FrameTimes::Clock::now();
        for (; next < commands.size() && commands[next].frame <= frame; ++next) feeder.apply(commands[next]);
        if (o.autoplayTurns > 0) autoplayer.onFrame(frame);
        if (feeder.quitRequested() || director->isEnded()) break;
        if (o.autoplayTurns > 0 && autoplayer.finished()) break;
        engine::Clock::advance(kFrameSeconds);
        director->mainLoop(kFrameSeconds);
        frameTimes.record(frame, started);
        std::string shot = feeder.takeScreenshotRequest();
        if (!shot.empty() && !display.saveScreenshot(shot)) shotsWritten = false;
        if (o.frames == 0 && next >= commands.size() && o.autoplayTurns == 0) break;
    }
    if (!finishRun(display, o.screenshotPath)) shotsWritten = false;
    if (!frameTimes.close()) {
        std::fprintf(stderr, "tivok: could not finish the frame times in %s\n", o.frameTimesPath.c_str());
        return 1;
    }
    return shotsWritten ? 0 : 1;
}

}  // namespace

// A phone delivers no touch and no back key to an app in the background (no finger is down
// there: the one on the screen was cancelled when the app left).
bool InputFeeder::droppedInBackground(const std::string& input) const {
    if (!_background) return false;
    engine::log("desktop", "in the background: dropped " + input);
    return true;
}

void InputFeeder::touchDown(const engine::Vec2& p) {
    if (droppedInBackground("a touch down at " + pointText(p))) return;
    if (_down) touchUp(g_touch.getLocation());
    g_touch = engine::Touch(0, p);
    _down = true;
    dispatcher()->dispatchTouch(engine::EventTouch::Code::Began, &g_touch);
}

void InputFeeder::touchMove(const engine::Vec2& p) {
    if (!_down) return;
    g_touch.moveTo(p);
    dispatcher()->dispatchTouch(engine::EventTouch::Code::Moved, &g_touch);
}

void InputFeeder::touchUp(const engine::Vec2& p) {
    if (!_down) return;
    if (p != g_touch.getLocation()) g_touch.moveTo(p);
    _down = false;
    dispatcher()->dispatchTouch(engine::EventTouch::Code::Ended, &g_touch);
}

void InputFeeder::backKey() {
    if (droppedInBackground("a back key")) return;
    dispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
    dispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
}

void InputFeeder::enterBackground() {
    if (_background) return;
    // As on a phone, a finger still on the screen is cancelled when the app leaves.
    if (_down) {
        _down = false;
        dispatcher()->dispatchTouch(engine::EventTouch::Code::Cancelled, &g_touch);
    }
    _background = true;
    if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
    engine::UserDefault::flushIfExists();
}

void InputFeeder::enterForeground() {
    if (!_background) return;
    _background = false;
    if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}

std::string InputFeeder::takeScreenshotRequest() {
    return std::exchange(_screenshot, std::string());
}

void InputFeeder::apply(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Down:
            touchDown(c.point);
            break;
        case Kind::Move:
            touchMove(c.point);
            break;
        case Kind::Up:
            touchUp(c.point);
            break;
        case Kind::Tap:
            touchDown(c.point);
            touchUp(c.point);
            break;
        case Kind::Back:
            backKey();
            break;
        case Kind::Background:
            enterBackground();
            break;
        case Kind::Foreground:
            enterForeground();
            break;
        case Kind::Quit:
            _quit = true;
            break;
        case Kind::Screenshot:
            _screenshot = c.text;
            break;
        case Kind::Reward:
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdShowed, c.text);
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnRewardAdReward, c.text);
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClosed, c.text);
            break;
        case Kind::AdClick:
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClicked, c.text);
            break;
        case Kind::Restore:
            requestRestore();
            break;
        case Kind::Purchase: {
            jstring message = engine::JniHelper::newStringUTF("");
            jstring json = engine::JniHelper::newStringUTF(c.text);
            Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(engine::JniHelper::getEnv(),
                                                                           nullptr, c.code, message, json);
            engine::JniHelper::deleteLocalRef(message);
            engine::JniHelper::deleteLocalRef(json);
            break;
        }
    }
}

int runSession(Options o) {
    if (!o.headless && !windowSystemAvailable()) {
        std::fprintf(stderr,
                     "tivok: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run with --headless, or choose a video driver with SDL_VIDEODRIVER\n");
        return 2;
    }
    if (!setUpPlatform(o)) return 2;
    installDesktopHost(o);
    std::unique_ptr<Display> display = o.headless ? createHeadlessDisplay() : createWindowDisplay();
    if (!display) {
        std::fprintf(stderr, "tivok: no window could be opened; try --headless\n");
        return 1;
    }
    tivok_app_init(engine::JniHelper::getEnv());
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        std::fprintf(stderr, "tivok: the game did not create its application\n");
        return 1;
    }
    app->initGLContextAttrs();
    display->attach();
    if (!app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "tivok: the game failed to launch\n");
        return 1;
    }
    startPicturePreload();
    int status = 0;
    if (o.headless) {
        // Headless frames do not wait for the clock, so without this a run would reach a screen
        // before or after its pictures were preloaded depending on how busy the machine is; a
        // run's frames and memory are the same from run to run. A window keeps drawing meanwhile.
        engine::TextureCache::getInstance()->waitForPreload();
        status = runHeadless(o, *display);
    } else {
        InputFeeder feeder;
        display->runWindowLoop(feeder);
        if (!finishRun(*display, o.screenshotPath)) status = 1;
    }
    engine::TextureCache::getInstance()->stopPreload();
    engine::Director::destroyInstance();
    display.reset();
    return status;
}

}  // namespace desktop
