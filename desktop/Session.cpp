/*
 * Carries one run from parsed options to exit status. runSession() sets up files, saves, sound,
 * random numbers and clock, installs the host, creates the display and launches the game, then
 * hands control to the window loop or to runHeadless(). A setup step that fails prints its reason
 * to stderr and ends the run. Headless time is counted in frames and not read from the machine,
 * and the script and the autoplayer both act through one InputFeeder.
 */
#include "desktop/Session.h"

#include <cstdio>
#include <filesystem>

#include "desktop/Autoplayer.h"
#include "desktop/DataFolderLock.h"
#include "desktop/Display.h"
#include "desktop/FrameTimes.h"
#include "desktop/InputFeeder.h"
#include "desktop/PicturePreload.h"
#include "desktop/Script.h"
#include "desktop/SoundLog.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/AppInit.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/host/JniHelper.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/TextureCache.h"
#include "game/app/RequiredResources.h"

namespace desktop {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The resource tree holds the files the game needs to start; one message names those it lacks.
bool resourcesPresent(const Options& o) {
    const std::vector<std::string> missing = requiredresources::missing();
    if (missing.empty()) return true;
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    const std::string where =
        o.resDir.empty() ? "no resource directory was found beside the binary, and the current directory"
                         : "the resource directory " + o.resDir;
    std::fprintf(stderr, "tivok: %s lacks files the game needs: %s (point --res at the game's res folder)\n",
                 where.c_str(), names.c_str());
    return false;
}

// The steps depend on their order: resources, data folder and its claim, language, then sound,
// seed and clock. On false a message has been printed, and runSession() answers 2 before the game
// exists.
bool setUpPlatform(const Options& o) {
    namespace fs = std::filesystem;
    auto& files = engine::FileUtils::getInstance();
    if (!o.resDir.empty()) {
        fs::path res = fs::absolute(o.resDir);
        if (!fs::is_directory(res)) {
            std::fprintf(stderr, "tivok: resource directory %s does not exist\n", res.string().c_str());
            return false;
        }
        // The root is the folder that holds the resource directory, not the directory itself: for
        // /opt/game/res it is /opt/game.
        files.setResourceRoot(res.parent_path().string());
    }
    // Checked before the data folder is touched: a game without its resources would save a
    // state it could not read (the owned skins as none).
    if (!resourcesPresent(o)) return false;
    if (!files.setWritablePath(o.dataDir)) {
        std::fprintf(stderr, "tivok: cannot use %s as the data directory\n", o.dataDir.c_str());
        return false;
    }
    // Before anything in the folder is read or written.
    if (std::string refused = claimDataFolder(files.getWritablePath()); !refused.empty()) {
        std::fprintf(stderr, "tivok: %s\n", refused.c_str());
        return false;
    }
    if (!o.language.empty() && !engine::Device::setLanguageOverride(o.language)) {
        std::fprintf(stderr, "tivok: --lang takes a two-letter language code, got '%s'\n",
                     o.language.c_str());
        return false;
    }
    if (!o.language.empty()) {
        // The code is read back from Device once the override is in place. Unlike a code that
        // Device refuses, a language without texts does not stop the run.
        const std::string warning = missingLanguageWarning(o.resDir, engine::Device::getLanguageCode());
        if (!warning.empty()) std::fprintf(stderr, "tivok: %s\n", warning.c_str());
    }
    // Sounds resolve through the resource paths; the window plays them, a headless run is silent,
    // and a sound log in front of either records every start.
    auto* audio = engine::AudioEngine::getInstance();
    audio->setPathResolver(
        [](const std::string& p) { return engine::FileUtils::getInstance().fullPathForResource(p); });
    std::shared_ptr<engine::AudioBackend> sound;
    if (!o.headless) sound = std::make_shared<engine::SdlMixerBackend>();
    if (!o.soundLogPath.empty()) {
        // The log wraps the window's backend, or none in a headless run. The frame is asked for at
        // each sound, not now, and the 1 added makes a total of 0 count as frame 1, where
        // runHeadless() also starts.
        sound = SoundLog::open(o.soundLogPath, sound,
                               [] { return engine::Director::getInstance()->getTotalFrames() + 1; });
        if (!sound) {
            std::fprintf(stderr, "tivok: cannot write the sound log to %s\n", o.soundLogPath.c_str());
            return false;
        }
    }
    if (sound) audio->setBackend(sound);
    if (o.seed) engine::Random::seed(*o.seed);
    // Without --clock a headless run takes the present time once and holds it; runHeadless() then
    // moves it, so 600 frames are about 10 seconds however long they take. A window without
    // --clock is left on the clock's normal running.
    if (o.clock)
        engine::Clock::setManual(*o.clock);
    else if (o.headless)
        engine::Clock::setManual(engine::Clock::now());
    return true;
}

// Answers false when the last frame's screenshot was asked for and could not be written (the
// display says why).
bool finishRun(Display& display, const std::string& screenshotPath) {
    // A failed picture does not skip the flush below.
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
    // Opened after the script has been read, so a bad script does not replace an existing
    // frame-times file.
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
    // With `frames` 0 the loop ends by a quit, the game's end, the autoplayer's finish or, without
    // autoplay, the last script command: if that is at frame 120 it runs 120 frames, and with no
    // script just one.
    for (int frame = 1; o.frames == 0 || frame <= o.frames; ++frame) {
        const FrameTimes::Clock::time_point started = FrameTimes::Clock::now();
        // `commands` is in frame order, so one cursor is enough. With <= and not ==, a command
        // numbered below 1 would run in frame 1 instead of blocking those after it.
        for (; next < commands.size() && commands[next].frame <= frame; ++next) feeder.apply(commands[next]);
        if (o.autoplayTurns > 0) autoplayer.onFrame(frame);
        // Tested between input and mainLoop(), so the frame that quits is neither run nor timed: a
        // quit at frame 10 leaves 9 frames.
        if (feeder.quitRequested() || director->isEnded()) break;
        if (o.autoplayTurns > 0 && autoplayer.finished()) break;
        engine::Clock::advance(kFrameSeconds);
        director->mainLoop(kFrameSeconds);
        frameTimes.record(frame, started);
        // Taken after mainLoop(), so the picture shows what this frame's input did. A failed one
        // does not stop the run but turns its status into 1.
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
    // The entry has to create the Application, which is why it is looked up only afterwards. Its
    // GL attributes are set before the display is attached, and the display is attached before the
    // game launches.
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
    // The preload is stopped before the engine is taken down, and the display outlives the
    // Director.
    engine::TextureCache::getInstance()->stopPreload();
    engine::Director::destroyInstance();
    display.reset();
    return status;
}

}  // namespace desktop
