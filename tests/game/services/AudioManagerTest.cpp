/*
 * Checks the sounds the audio manager asks for, by swapping a recording backend into the engine
 * and inspecting its list of plays. The fixture puts the former backend back afterwards, because
 * the manager and the engine are singletons that outlive a test. A table of step strings drives
 * the box-hit throttle, which moves on only when frame() runs. The remaining tests cover the
 * on/off switch and the volumes, and need no frame because those sounds reach the recorder at the
 * call.
 */
#include "game/services/AudioManager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/ScratchDir.h"

namespace {

class AudioManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        previous = engine::AudioEngine::getInstance()->setBackend(recorder);
        audio()->init();
        // The switch goes on before the two frames, since the throttle's countdown stands still
        // while it is off.
        audio()->setAudioEnabled(true);
        // Let any throttle left from an earlier test run out.
        frame();
        frame();
        // A hit left pending by an earlier test could have played during those frames, so the
        // record is emptied last.
        recorder->clear();
    }
    void TearDown() override { engine::AudioEngine::getInstance()->setBackend(previous); }

    static AudioManager* audio() { return AudioManager::getInstance(); }
    // The manager's frame update, then the end of the frame.
    static void frame() {
        audio()->update();
        engine::AudioEngine::getInstance()->endOfFrame();
    }
    size_t hitBoxPlays() const {
        size_t n = 0;
        for (const auto& play : recorder->plays()) n += play.path == "music/fangkuai.mp3";
        return n;
    }

    testsupport::ScratchStore store;
    std::shared_ptr<engine::RecordingAudioBackend> recorder =
        std::make_shared<engine::RecordingAudioBackend>();
    std::shared_ptr<engine::AudioBackend> previous;
};

struct ThrottleCase {
    const char* name;
    // Per step: 'h' a box hit, 'u' a frame (the update, then its end), '0' / '1' the switch off / on.
    const char* steps;
    size_t plays;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ThrottleCase.
void PrintTo(const ThrottleCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioThrottleTest : public AudioManagerTest, public testing::WithParamInterface<ThrottleCase> {};

TEST_P(AudioThrottleTest, AtMostOneBoxHitSoundEveryTwoFrames) {
    // Trace of "huhuhuhu": the first update plays, the second is silent, the third plays and the
    // fourth is silent, which gives 2.
    for (const char* step = GetParam().steps; *step; ++step) {
        switch (*step) {
            case 'h':
                audio()->playHitBox();
                break;
            case 'u':
                frame();
                break;
            case '0':
                audio()->setAudioEnabled(false);
                break;
            case '1':
                audio()->setAudioEnabled(true);
                break;
            default:
                break;
        }
    }
    EXPECT_EQ(hitBoxPlays(), GetParam().plays);
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, AudioThrottleTest,
                         testing::Values(ThrottleCase{"hitSoundsAtNextUpdate", "h", 0},
                                         ThrottleCase{"oneHit", "hu", 1},
                                         ThrottleCase{"manyHitsInAFrame", "hhhhu", 1},
                                         ThrottleCase{"hitsInTheNextFrameAreSilent", "hhuhhu", 1},
                                         ThrottleCase{"everyFrameGivesEverySecondFrame", "huhuhuhu", 2},
                                         ThrottleCase{"quietSpellThenHit", "huuuhu", 2},
                                         ThrottleCase{"switchedOffNoHits", "0hhuhu", 0},
                                         ThrottleCase{"hitWhileOffNotPlayedAfterOn", "0hu1uu", 0},
                                         ThrottleCase{"countdownStandsWhileOff", "h0uuu1u", 1},
                                         ThrottleCase{"countdownStandsMidwayWhileOff", "hu0uuh1uhu", 2}),
                         [](const testing::TestParamInfo<ThrottleCase>& info) { return info.param.name; });

TEST_F(AudioManagerTest, SwitchOffSilencesEveryOperation) {
    audio()->setAudioEnabled(false);
    // The braced list compiles only while these methods share one signature. playHitBox is absent
    // because it plays at an update, not at the call; the table covers it with the switch off.
    for (auto play : {&AudioManager::playBreakBox, &AudioManager::playNewBall, &AudioManager::playClick,
                      &AudioManager::playGetGold, &AudioManager::playGiftClick, &AudioManager::playHammer}) {
        (audio()->*play)();
    }
    EXPECT_TRUE(recorder->plays().empty());
}

TEST_F(AudioManagerTest, PlaysOnceAtTheOperationsVolume) {
    audio()->playNewBall();
    audio()->playHammer();
    audio()->playClick();
    auto plays = recorder->plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, "music/huodeqiu.mp3");
    EXPECT_FLOAT_EQ(plays[0].gain, 0.5f);
    EXPECT_EQ(plays[1].path, "music/daoju_chuizi.mp3");
    EXPECT_FLOAT_EQ(plays[1].gain, 0.7f);
    EXPECT_EQ(plays[2].path, "music/anniuyin.mp3");
    EXPECT_FLOAT_EQ(plays[2].gain, 1.0f);
    for (const auto& play : plays) EXPECT_FALSE(play.loop);
}

TEST_F(AudioManagerTest, SwitchIsWrittenAtOnceAndReadAtInit) {
    audio()->setAudioEnabled(false);
    auto onDisk =
        engine::FileUtils::readWholeFile(engine::UserDefault::getInstance().getFilePath(), 1u << 20);
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_NE(onDisk->find("\"AUDIO_ENABLED\":false"), std::string::npos) << *onDisk;

    engine::UserDefault::destroyInstance();
    audio()->setAudioEnabled(true);
    // Written behind the manager's back, after its own switch write: the manager holds true and
    // the store false, so only a read in init() can give false.
    engine::UserDefault::getInstance().setBoolForKey("AUDIO_ENABLED", false);
    audio()->init();
    EXPECT_FALSE(audio()->isAudioEnabled());
}

TEST_F(AudioManagerTest, SwitchDefaultsToOnWhenNeverStored) {
    // The manager now holds false, so true after init() on the empty store can come only from the
    // default.
    audio()->setAudioEnabled(false);
    testsupport::ScratchStore emptyStore;
    audio()->init();
    EXPECT_TRUE(audio()->isAudioEnabled());
}

}  // namespace
