/*
 * Checks what reaches the audio backend when the game asks for effects: settings are clamped,
 * paths resolved, repeated starts within a frame dropped, and pause, resume and end passed on. The
 * fixture tests drive a private engine and then read the calls its recording backend has listed in
 * order. Because a path can start only once per frame, a test that plays the same path again first
 * calls endOfFrame(). One test uses the shared engine instead, to show that the Director's main
 * loop ends the sound frame by itself.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

using Call = RecordingAudioBackend::Call;

// The engine and the test share ownership of the recorder, so its list can still be read after the
// engine has ended or has been given another backend.
class AudioEngineTest : public ::testing::Test {
  protected:
    // Both members are already constructed when this body runs, although they are declared below
    // it.
    AudioEngineTest() { audio.setBackend(recorder); }

    AudioEngine audio;
    std::shared_ptr<RecordingAudioBackend> recorder = std::make_shared<RecordingAudioBackend>();
};

TEST_F(AudioEngineTest, RecordsEachPlayWithItsSettingsAndGivesDistinctIds) {
    // With only a path the effect plays once at pitch 1, pan 0 and gain 1. The arguments after the
    // path are loop, pitch, pan and gain, in that order.
    int first = audio.playEffect("music/fangkuai.mp3");
    int second = audio.playEffect("music/daoju_chuizi.mp3", false, 1.0f, 0.0f, 0.7f);
    int third = audio.playEffect("music/zhuanpan_chang.mp3", true, 1.5f, -0.5f, 0.5f);

    EXPECT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    auto plays = recorder->plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, "music/fangkuai.mp3");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].gain, 0.7f);
    EXPECT_TRUE(plays[2].loop);
    EXPECT_FLOAT_EQ(plays[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[2].gain, 0.5f);
}

TEST_F(AudioEngineTest, OutOfRangeSettingsAreClamped) {
    // NaN compares false with everything, so a plain minimum and maximum clamp can let it through;
    // it needs a case of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The three values passed to playEffect, then the three the backend must receive.
    struct Case {
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
    };
    // Pan is held to -1..1 and gain to 0..1, so a pan of 3 arrives as 1 and a gain of -0.5 as 0. A
    // pitch that is zero, negative or not finite becomes 1, the normal speed. NaN gives pan 0 and
    // gain 0, while an infinite gain becomes 1.
    const Case cases[] = {
        {1.0f, 0.0f, 2.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -0.5f, 1.0f, 0.0f, 0.0f},
        {1.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, -3.0f, 1.0f, 1.0f, -1.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f}, {-2.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},
        {nan, nan, nan, 1.0f, 0.0f, 0.0f},    {inf, 0.0f, inf, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        recorder->clear();
        // All cases play the same path, so without a new frame every case after the first would be
        // dropped and record no play.
        audio.endOfFrame();
        audio.playEffect("music/jinbi.mp3", false, c.pitch, c.pan, c.gain);
        auto plays = recorder->plays();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_FLOAT_EQ(plays[0].pitch, c.wantPitch) << c.pitch;
        EXPECT_FLOAT_EQ(plays[0].pan, c.wantPan) << c.pan;
        EXPECT_FLOAT_EQ(plays[0].gain, c.wantGain) << c.gain;
    }
}

TEST_F(AudioEngineTest, PathsGoThroughTheResolver) {
    // With no resolver set, the full path is the path as given.
    audio.playEffect("music/gift.mp3");
    audio.endOfFrame();
    audio.setPathResolver([](const std::string& path) { return "/res/" + path; });
    audio.playEffect("music/gift.mp3");
    audio.setPathResolver([](const std::string&) { return std::string(); });
    audio.playEffect("music/nothing.mp3");
    audio.endOfFrame();
    // Removing the resolver brings back the plain path. The answer "/res/music/gift.mp3" from
    // earlier must not be reused, as the last expectation shows.
    audio.setPathResolver(nullptr);
    audio.playEffect("music/gift.mp3");

    auto plays = recorder->plays();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0].fullPath, "music/gift.mp3");
    EXPECT_EQ(plays[1].path, "music/gift.mp3");
    EXPECT_EQ(plays[1].fullPath, "/res/music/gift.mp3");
    // A path the resolver cannot find still reaches the backend, which stays silent for it.
    EXPECT_EQ(plays[2].path, "music/nothing.mp3");
    EXPECT_EQ(plays[2].fullPath, "");
    EXPECT_EQ(plays[3].fullPath, "music/gift.mp3");
}

// Each path is resolved once (an effect played again costs no file lookup), until the next
// resolver is set.
TEST_F(AudioEngineTest, EachPathIsResolvedOnceUntilANewResolver) {
    std::vector<std::string> asked;
    // Makes a resolver that logs each question and puts its own prefix in front. The prefix is
    // captured by value because it must outlive this call; the log is shared by both resolvers, so
    // their questions add up.
    auto counting = [&asked](const std::string& prefix) {
        return [&asked, prefix](const std::string& path) {
            asked.push_back(path);
            return prefix + path;
        };
    };
    audio.setPathResolver(counting("/a/"));
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("music/hit.mp3");
        audio.playEffect("music/gift.mp3");
        audio.endOfFrame();
    }
    // Six plays over three frames caused only two lookups, one for each path.
    EXPECT_EQ(asked, (std::vector<std::string>{"music/hit.mp3", "music/gift.mp3"}));
    audio.setPathResolver(counting("/b/"));
    audio.playEffect("music/hit.mp3");
    // The new resolver discards the remembered answers, so the same path is asked about a third
    // time.
    EXPECT_EQ(asked.size(), 3u);
    auto plays = recorder->plays();
    ASSERT_EQ(plays.size(), 7u);
    // The two paths alternate, so the first path is at index 0, 2 and 4; index 4 is its third
    // play, still with the old prefix. Index 6 is the play after the change.
    EXPECT_EQ(plays[4].fullPath, "/a/music/hit.mp3");
    EXPECT_EQ(plays[6].fullPath, "/b/music/hit.mp3");
}

// Two copies of one file started together only sound as one at twice its level: the later
// starts of a path within a frame are dropped, other paths are not held up.
TEST_F(AudioEngineTest, APathStartsAtMostOncePerFrame) {
    EXPECT_NE(audio.playEffect("music/hezibaoza.mp3", false, 1.0f, 0.0f, 0.8f),
              AudioEngine::INVALID_AUDIO_ID);
    // A dropped start answers the invalid id and leaves no entry in the recorder.
    EXPECT_EQ(audio.playEffect("music/hezibaoza.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(audio.playEffect("music/huodeqiu.mp3", false, 1.0f, 0.0f, 0.5f), AudioEngine::INVALID_AUDIO_ID);
    // Only the path decides what counts as a repeat: asking for a loop this time does not make it
    // a different start.
    EXPECT_EQ(audio.playEffect("music/huodeqiu.mp3", true), AudioEngine::INVALID_AUDIO_ID);
    audio.endOfFrame();
    EXPECT_NE(audio.playEffect("music/hezibaoza.mp3"), AudioEngine::INVALID_AUDIO_ID);

    auto plays = recorder->plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, "music/hezibaoza.mp3");
    EXPECT_FLOAT_EQ(plays[0].gain, 0.8f) << "the first start of the frame keeps its settings";
    EXPECT_EQ(plays[1].path, "music/huodeqiu.mp3");
    EXPECT_FALSE(plays[1].loop);
    EXPECT_EQ(plays[2].path, "music/hezibaoza.mp3");
    EXPECT_FLOAT_EQ(plays[2].gain, 1.0f);
}

// This needs the shared engine, since that is the one the main loop reaches. Of two starts on each
// side of one loop only the first counts, which gives two plays.
TEST(AudioEngineFrameTest, EveryDirectorFrameEndsTheSoundFrame) {
    AudioEngine* audio = AudioEngine::getInstance();
    auto recorder = std::make_shared<RecordingAudioBackend>();
    auto previous = audio->setBackend(recorder);
    // Starts from a fresh frame, so a play made earlier in the process cannot cause the first one
    // here to be dropped.
    audio->endOfFrame();
    audio->playEffect("music/siwang.mp3");
    audio->playEffect("music/siwang.mp3");
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    audio->playEffect("music/siwang.mp3");
    audio->playEffect("music/siwang.mp3");
    EXPECT_EQ(recorder->plays().size(), 2u);
    // The shared objects outlive this test, so the earlier backend is put back and the Director is
    // removed for whatever runs next.
    audio->setBackend(previous);
    Director::destroyInstance();
}

TEST_F(AudioEngineTest, EmptyPathPlaysNothing) {
    // An empty path is refused before the backend sees it, unlike a path that merely resolves to
    // nothing, which is still passed on.
    EXPECT_EQ(audio.playEffect(""), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(recorder->entries().empty());
}

TEST_F(AudioEngineTest, PauseAndResumeReachTheBackendInOrder) {
    audio.playEffect("music/faqiu.mp3");
    audio.pauseAllEffects();
    EXPECT_TRUE(recorder->isPaused());
    audio.resumeAllEffects();
    EXPECT_FALSE(recorder->isPaused());

    const auto& entries = recorder->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].call, Call::Play);
    EXPECT_EQ(entries[1].call, Call::PauseAll);
    EXPECT_EQ(entries[2].call, Call::ResumeAll);
}

TEST_F(AudioEngineTest, EndEndsTheBackendOnceAndSilencesEverythingAfter) {
    audio.end();
    audio.end();
    EXPECT_TRUE(audio.isEnded());
    EXPECT_TRUE(recorder->isEnded());
    EXPECT_EQ(audio.playEffect("music/siwang.mp3"), AudioEngine::INVALID_AUDIO_ID);
    audio.pauseAllEffects();
    audio.resumeAllEffects();

    // The single entry shows that the second end, the play, the pause and the resume all stopped
    // at the engine.
    ASSERT_EQ(recorder->entries().size(), 1u);
    EXPECT_EQ(recorder->entries()[0].call, Call::End);
}

TEST_F(AudioEngineTest, SettingABackendAfterEndPlaysAgain) {
    audio.end();
    auto next = std::make_shared<RecordingAudioBackend>();
    // Installing a backend clears the ended state, so the engine can be used again without being
    // rebuilt.
    audio.setBackend(next);
    EXPECT_FALSE(audio.isEnded());
    EXPECT_NE(audio.playEffect("music/anniuyin.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(next->plays().size(), 1u);
}

TEST_F(AudioEngineTest, SetBackendHandsBackThePreviousOneUnended) {
    // The old backend comes back without being ended, which lets a caller install it again later,
    // as the Director test does.
    auto previous = audio.setBackend(nullptr);
    EXPECT_EQ(previous, recorder);
    EXPECT_FALSE(recorder->isEnded());
    // Null installs silence.
    EXPECT_EQ(audio.playEffect("music/anniuyin.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(recorder->entries().empty());
}

TEST(AudioEngineInstanceTest, TheSharedEngineIsOneObjectAndSilentByDefault) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio, AudioEngine::getInstance());
    // Silence by default is checked on a new engine, because the shared one keeps any backend set
    // elsewhere in the process.
    AudioEngine fresh;
    EXPECT_EQ(fresh.playEffect("music/anniuyin.mp3"), AudioEngine::INVALID_AUDIO_ID);
}

}  // namespace
}  // namespace engine
