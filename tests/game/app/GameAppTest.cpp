/*
 * Drives the app object as the host would, through launch, background, foreground, replacement and
 * end, and checks what reaches the engine and the host. The fixture removes the director and swaps
 * in a recording audio backend, so effects show as recorded sounds, host calls and director state.
 * A test that needs a running scene launches the app and then runs a frame before it goes on.
 */
#include "game/app/GameApp.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/AppInit.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/host/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "game/framework/BaseScene.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"
#include "support/state/PlayerStateFixture.h"

namespace {

// A director without a scene or view yet, as the host hands it to the app.
class GameAppTest : public testsupport::PlayerStateFixture {
  protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        // Done after the base set-up, so a director used there is gone too and the launch has to
        // set up a new one.
        engine::Director::destroyInstance();
        // setBackend returns the backend it replaces. It is kept so that TearDown can put it back;
        // the audio engine outlives the test and would otherwise go on recording.
        previousAudio = engine::AudioEngine::getInstance()->setBackend(sounds);
    }
    void TearDown() override {
        engine::AudioEngine::getInstance()->setBackend(previousAudio);
        PlayerStateFixture::TearDown();
    }
    // Index of the first host call of a method with a first argument, or -1.
    long callIndex(const std::string& method, const std::string& arg) const {
        for (size_t i = 0; i < host.calls.size(); ++i) {
            const auto& c = host.calls[i];
            // An empty `arg` matches any call of the method, with or without arguments. With a
            // given `arg`, a call without arguments cannot match, and its first argument is not
            // read.
            if (c.method == method && (arg.empty() || (!c.args.empty() && c.args[0].asString() == arg))) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    std::shared_ptr<engine::RecordingAudioBackend> sounds = std::make_shared<engine::RecordingAudioBackend>();
    std::shared_ptr<engine::AudioBackend> previousAudio;
};

TEST_F(GameAppTest, LaunchSetsUpTheEngineAndRunsAScene) {
    GameApp app;
    app.initGLContextAttrs();
    engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits,
                                attrs.depthBits, attrs.stencilBits, attrs.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* director = engine::Director::getInstance();
    // The fixture left no view, so the one found here was made by the launch itself.
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "tivokcpp");
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), engine::Size(750, 1334));
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    auto paths = engine::FileUtils::getInstance().getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), "res/") << "added at the end, once";
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "res/"), 1);
    EXPECT_TRUE(AudioManager::getInstance()->isAudioEnabled()) << "the sound switch is read last";
    EXPECT_EQ(LanguageManager::getInstance()->getLanguage(), "en");

    // The running scene is looked at only after a frame, which gives the director the chance to
    // bring in the scene set at launch.
    runFrames(1);
    EXPECT_NE(dynamic_cast<BaseScene*>(director->getRunningScene()), nullptr);
}

// Sounds resolve like every resource: only files of the resource tree (the climbing and the
// absolute name both point at the file the first name finds).
TEST_F(GameAppTest, SoundsResolveOnlyInsideTheResourceTree) {
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    struct Case {
        std::string name;
        bool found;
    } cases[] = {
        {"config/BallsSetting.json", true},
        {"../state/res/config/BallsSetting.json", false},
        {TIVOK_FIXTURES_DIR "/state/res/config/BallsSetting.json", false},
    };
    for (const Case& c : cases) {
        // Drops what the launch or the case before has played, so entry 0 below is this case's
        // sound.
        sounds->clear();
        engine::AudioEngine::getInstance()->playEffect(c.name);
        ASSERT_EQ(sounds->plays().size(), 1u) << c.name;
        // A sound that is not found still reaches the backend as one play, but with an empty full
        // path. That is how the two names that leave the resource tree are told apart from a good
        // one.
        EXPECT_EQ(!sounds->plays()[0].fullPath.empty(), c.found) << c.name;
    }
}

TEST_F(GameAppTest, KeepsTheViewTheHostAlreadyMade) {
    auto* director = engine::Director::getInstance();
    // Set before the launch, as a host with its own window would. The launch must keep this view
    // yet still apply the design size to it, whatever the frame size.
    director->setOpenGLView(engine::GLView::createWithFrameSize("window", engine::Size(1080, 1920)));
    GameApp app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "window");
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), engine::Size(750, 1334));
}

TEST_F(GameAppTest, ManagersStartInTheirOrder) {
    // The host offers a key of its own here so that the check below can tell which of the two was
    // passed on.
    host.strings["store_public_key"] = "MIIB-remote-key";
    GameApp app;
    app.applicationDidFinishLaunching();
    // The billing set-up is the launch's first host call, with the key built into the game.
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls[0].method, "setup");
    ASSERT_EQ(host.calls[0].args.size(), 1u);
    EXPECT_EQ(host.calls[0].args[0].asString(), TIVOK_STORE_PUBLIC_KEY);
    long billing = callIndex("setup", "");
    long ads = callIndex("getLong", "reward_ad_gap_time");
    long playerState = callIndex("getLong", "EMPTY_DENOMINATOR");
    // Only the first index needs its own check. A missing call gives -1, and -1 fails the
    // comparison with the index before it, so the chain also proves that the other two calls were
    // made.
    ASSERT_GE(billing, 0);
    EXPECT_LT(billing, ads);
    EXPECT_LT(ads, playerState);
}

TEST_F(GameAppTest, BackgroundAndForeground) {
    GameApp app;
    app.applicationDidFinishLaunching();
    // The scene has to be running before the app goes to the background, as it is the one that
    // reports the event to the host.
    runFrames(1);
    listen(BaseScene::EVENT_APP_DID_ENTER_BACKGROUND);
    listen(BaseScene::EVENT_APP_WILL_ENTER_FOREGROUND);
    auto* director = engine::Director::getInstance();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(heard(BaseScene::EVENT_APP_DID_ENTER_BACKGROUND).count, 1);
    EXPECT_TRUE(sounds->isPaused());
    // No frame has run since the call, and none could be relied on while the director is stopped,
    // so the scene must report within the call itself.
    EXPECT_EQ(host.eventsNamed("EVENT_ENTER_BACKGROUND").size(), 1u) << "the running scene reacts at once";

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(heard(BaseScene::EVENT_APP_WILL_ENTER_FOREGROUND).count, 1);
    EXPECT_FALSE(sounds->isPaused());
    EXPECT_EQ(host.eventsNamed("EVENT_ENTER_FOREGROUND").size(), 1u);
}

TEST_F(GameAppTest, AppInitKeepsOneApplicationAndWritesOneLine) {
    // Made before the first call, so the log holds the line of both calls: two calls, one line
    // each.
    engine::LogCapture log;
    tivok_app_init(engine::JniHelper::getEnv());
    engine::Application* first = engine::Application::getInstance();
    ASSERT_NE(dynamic_cast<GameApp*>(first), nullptr);
    tivok_app_init(engine::JniHelper::getEnv());
    engine::Application* second = engine::Application::getInstance();
    EXPECT_NE(second, nullptr);
    // Only the address of `first` is used from here on, as the second call may have destroyed the
    // object.
    EXPECT_NE(second, first);
    // The old app is no longer the one in use when it goes, so its end must not stop the audio for
    // the new one.
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEnded()) << "replacing the app keeps the sound";
    ASSERT_EQ(log.count(), 2u);
    EXPECT_EQ(log.lines()[0].tag, "main");
    EXPECT_EQ(log.lines()[0].message, "tivok_app_init");
}

TEST_F(GameAppTest, TheApplicationInUseEndsTheSoundWhenItGoes) {
    // Constructing it is enough to make it the application in use; the sound must end even if it
    // was never launched.
    auto app = std::make_unique<GameApp>();
    app.reset();
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEnded());
}

}  // namespace
