#include "engine/audio/SdlMixerBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/LogCapture.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

// Every effect the game plays; each must be generated into the built resources.
const char* const kSounds[] = {
    "fangkuai",
    "hezibaoza",
    "huodeqiu",
    "jinbi",
    "faqiu",
    "shengji",
    "siwang",
    "warning",
    "daoju_chuizi",
    "daoju_houtui",
    "gift",
    "giftOpen",
    "giftClick",
    "zhuanpan_chuxian",
    "zhuanpan_chang",
    "zhuanpan_zhizhen",
    "zhuanpan_jiangli",
    "getgold",
    "buySuccess",
    "applause",
    "anniuyin",
    "loginTips",
    "cardlotterycount",
    "cardlotterystop",
    "yin-6",
};

// Maps a bare name to its built file: "jinbi" becomes "/music/jinbi.mp3" under the resource root.
std::string soundPath(const std::string& name) {
    return std::string(TIVOK_RES_DIR) + "/music/" + name + ".mp3";
}

class SdlMixerBackendTest : public ::testing::Test {
  protected:
    // The last argument 0 keeps a driver that is already set in the environment, so the suite can
    // also be run on a real device.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    static EffectRequest request(const std::string& fullPath, bool loop = false, float gain = 1.0f) {
        EffectRequest r;
        r.path = fullPath;
        r.fullPath = fullPath;
        r.loop = loop;
        r.gain = gain;
        return r;
    }

    // The channels SDL2_mixer is playing right now.
    static std::vector<int> playingChannels() {
        // Passing -1 asks for the number of channels without changing it.
        std::vector<int> out;
        for (int i = 0; i < Mix_AllocateChannels(-1); ++i) {
            // The mixer counts a paused channel as playing, so this list includes paused effects.
            if (Mix_Playing(i) != 0) out.push_back(i);
        }
        return out;
    }
};

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on.
#define REQUIRE_DEVICE(backend) \
    if (!(backend).isOpen()) GTEST_SKIP() << "no audio device opened, not even the dummy one"

TEST_F(SdlMixerBackendTest, FallsBackToSilenceWithOneLogLineWhenNoDeviceOpens) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string before the variable is overwritten, since setenv may invalidate the
    // pointer getenv returned.
    std::string driver = previous != nullptr ? previous : "dummy";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture log;
    SdlMixerBackend backend;
    // The driver is put back as soon as the backend is built, before any check, so that later
    // tests open the dummy device again.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);

    EXPECT_FALSE(backend.isOpen());
    EXPECT_FALSE(backend.play(request(soundPath("fangkuai"))));
    EXPECT_FALSE(backend.preload(soundPath("fangkuai")));
    backend.pauseAll();
    backend.resumeAll();
    backend.end();
    // One line for the failed opening is all that may be logged; the play, preload, pause, resume
    // and end calls above must add none.
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(log.countContaining("no sound device"), 1u);
}

TEST_F(SdlMixerBackendTest, OpensTheDummyDeviceWithEnoughChannelsAndAnMp3Decoder) {
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns how many times the device has been opened, so 0 means it is closed.
    EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_GE(Mix_AllocateChannels(-1), 16);
    EXPECT_EQ(Mix_HasChunkDecoder("MP3"), SDL_TRUE) << "this SDL2_mixer cannot decode mp3";
}

TEST_F(SdlMixerBackendTest, MissingOrBrokenFilesAreSilentAndLoggedOnce) {
    testsupport::ScratchDir dir;
    std::string broken = dir.file("broken.mp3");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the backend reads it.
    std::ofstream(broken) << "this is not an mp3 file";

    LogCapture log;
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    // Only the game path is set, as for an effect that the resolver could not find.
    EffectRequest unresolved;
    unresolved.path = "music/unresolved.mp3";
    const EffectRequest cases[] = {request("music/no_such_sound.mp3"), unresolved, request(broken)};
    // Each request is played twice and must fail both times, but its path may appear in the log
    // only once.
    for (const EffectRequest& r : cases) {
        EXPECT_FALSE(backend.play(r)) << r.path;
        EXPECT_FALSE(backend.play(r)) << r.path;
        EXPECT_EQ(log.countContaining(r.path), 1u) << r.path;
    }
    EXPECT_TRUE(playingChannels().empty());
}

TEST_F(SdlMixerBackendTest, PlaysAtTheGivenVolumeAndPausesResumesAndEnds) {
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    // Looped, so the effect is still sounding whatever the dummy device's pace.
    ASSERT_TRUE(backend.play(request(soundPath("zhuanpan_chang"), true, 0.5f)));
    auto playing = playingChannels();
    ASSERT_EQ(playing.size(), 1u);
    // The volume argument -1 only reads the value. A gain of 0.5 maps to half of the mixer's
    // maximum of 128, which is 64.
    EXPECT_EQ(Mix_Volume(playing[0], -1), MIX_MAX_VOLUME / 2);

    backend.pauseAll();
    EXPECT_EQ(Mix_Paused(playing[0]), 1);
    backend.resumeAll();
    EXPECT_EQ(Mix_Paused(playing[0]), 0);
    EXPECT_EQ(Mix_Playing(playing[0]), 1);

    backend.end();
    EXPECT_FALSE(backend.isOpen());
    // The mixer itself must be closed, not just the backend's own flag changed.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(backend.play(request(soundPath("zhuanpan_chang"))));
    backend.end();
}

TEST_F(SdlMixerBackendTest, ManyEffectsOverlapAndTheOldestMakesWayWhenAllChannelsAreBusy) {
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    // The effects loop, so no channel frees itself. The last 8 plays can only succeed by taking
    // over a channel in use, and the count stays at CHANNELS.
    for (int i = 0; i < SdlMixerBackend::CHANNELS + 8; ++i) {
        ASSERT_TRUE(backend.play(request(soundPath("applause"), true))) << i;
    }
    EXPECT_EQ(playingChannels().size(), static_cast<size_t>(SdlMixerBackend::CHANNELS));
}

TEST_F(SdlMixerBackendTest, TheSharedEngineResolvesGamePathsToFiles) {
    AudioEngine audio;
    audio.setBackend(std::make_shared<SdlMixerBackend>());
    if (!dynamic_cast<SdlMixerBackend&>(audio.backend()).isOpen()) GTEST_SKIP() << "no audio device";
    EXPECT_EQ(audio.playEffect("music/fangkuai.mp3"), AudioEngine::INVALID_AUDIO_ID);
    audio.endOfFrame();
    audio.setPathResolver([](const std::string& path) { return std::string(TIVOK_RES_DIR) + "/" + path; });
    EXPECT_NE(audio.playEffect("music/fangkuai.mp3", false, 1.0f, 0.3f, 0.5f), AudioEngine::INVALID_AUDIO_ID);
    audio.end();
}

TEST(GeneratedSoundsTest, EveryEffectIsAnMp3File) {
    for (const char* name : kSounds) {
        std::ifstream file(soundPath(name), std::ios::binary);
        ASSERT_TRUE(file) << soundPath(name);
        unsigned char head[2] = {};
        // The array starts zeroed, so a file that is too short fails the check. So does one that
        // starts with an ID3 tag instead of a frame.
        file.read(reinterpret_cast<char*>(head), 2);
        // An MPEG audio frame starts with eleven set bits.
        EXPECT_TRUE(head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) << name;
    }
}

TEST_F(SdlMixerBackendTest, EveryGeneratedEffectDecodesToAShortAudibleSound) {
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const char* name : kSounds) {
        EXPECT_TRUE(backend.preload(soundPath(name))) << name;
        Mix_Chunk* chunk = Mix_LoadWAV(soundPath(name).c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        size_t frames = chunk->alen / (sizeof(Sint16) * static_cast<size_t>(channels));
        double seconds = static_cast<double>(frames) / frequency;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 2.1) << name;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        int peak = 0;
        for (size_t i = 0; i < chunk->alen / sizeof(Sint16); ++i)
            peak = std::max(peak, std::abs(int{samples[i]}));
        EXPECT_GT(peak, 32767 / 16) << name << " is nearly silent";
        Mix_FreeChunk(chunk);
    }
}

// ---- headroom of the mix

// A generated effect decoded as the mixer decodes it: interleaved 16-bit samples at the
// device's rate and channels.
using Samples = std::vector<Sint16>;

Samples decoded(const char* name) {
    Mix_Chunk* chunk = Mix_LoadWAV(soundPath(name).c_str());
    if (chunk == nullptr) return {};
    const auto* first = reinterpret_cast<const Sint16*>(chunk->abuf);
    Samples out(first, first + chunk->alen / sizeof(Sint16));
    Mix_FreeChunk(chunk);
    return out;
}

int peakOf(const Samples& samples) {
    int peak = 0;
    for (Sint16 s : samples) peak = std::max(peak, std::abs(int{s}));
    return peak;
}

// An effect on a channel: its samples, the channel's volume as the backend sets it from the
// game's volume, and when it starts (in sample frames after the first).
struct Voice {
    const char* name;
    float gain;
    int startFrame = 0;
    int volume() const { return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)); }
};

// The loudest overlap the game makes: a break, a pickup, the row scroll and a click.
const Voice kLoudestOverlap[] = {
    {"hezibaoza", 1.0f}, {"huodeqiu", 0.5f}, {"shengji", 1.0f}, {"anniuyin", 1.0f}};

// What the mixer does with channels that sound together: each channel's sample scaled by its
// volume (sample * volume / 128) is added to the output, which clips at the 16-bit limits.
// Answers how many output samples were clipped and the loudest sample before clipping.
struct Mix {
    size_t clipped = 0;
    int peak = 0;
};

Mix mixLikeTheMixer(const std::vector<std::pair<Samples, Voice>>& channels, int outputChannels) {
    size_t length = 0;
    for (const auto& [samples, voice] : channels)
        length = std::max(length, samples.size() + static_cast<size_t>(voice.startFrame * outputChannels));
    Mix mix;
    for (size_t i = 0; i < length; ++i) {
        int sum = 0;
        for (const auto& [samples, voice] : channels) {
            const size_t start = static_cast<size_t>(voice.startFrame * outputChannels);
            if (i >= start && i - start < samples.size())
                sum += samples[i - start] * voice.volume() / MIX_MAX_VOLUME;
        }
        mix.peak = std::max(mix.peak, std::abs(sum));
        mix.clipped += sum > 32767 || sum < -32768;
    }
    return mix;
}

// However the four line up, their peaks added at their volumes stay below full scale.
TEST_F(SdlMixerBackendTest, TheLoudestOverlapsPeaksAddUpToBelowFullScale) {
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    int sum = 0;
    for (const Voice& voice : kLoudestOverlap) {
        Samples samples = decoded(voice.name);
        ASSERT_FALSE(samples.empty()) << voice.name;
        sum += peakOf(samples) * voice.volume() / MIX_MAX_VOLUME;
    }
    EXPECT_LT(sum, 32767);
}

TEST_F(SdlMixerBackendTest, TheLoudestOverlapMixesWithoutClipping) {
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    int outputChannels = 0;
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, &outputChannels), 0);
    // All in one frame, and one after another a mixer buffer apart (the mixer starts a channel
    // at the next buffer it fills).
    for (int apart : {0, 1024, 4 * 1024}) {
        SCOPED_TRACE(apart);
        std::vector<std::pair<Samples, Voice>> channels;
        int start = 0;
        for (Voice voice : kLoudestOverlap) {
            voice.startFrame = start;
            start += apart;
            channels.emplace_back(decoded(voice.name), voice);
            ASSERT_FALSE(channels.back().first.empty()) << voice.name;
        }
        Mix mix = mixLikeTheMixer(channels, outputChannels);
        EXPECT_EQ(mix.clipped, 0u);
        EXPECT_LT(mix.peak, 32767);
    }
}

// Loudness as the ear sums it over a whole effect: no effect is far louder than all the rest.
TEST_F(SdlMixerBackendTest, NoEffectIsFarLouderThanEveryOther) {
    SdlMixerBackend backend;
    REQUIRE_DEVICE(backend);
    std::vector<std::pair<double, std::string>> loudness;
    for (const char* name : kSounds) {
        Samples samples = decoded(name);
        ASSERT_FALSE(samples.empty()) << name;
        double energy = 0.0;
        for (Sint16 s : samples) energy += static_cast<double>(s) * s;
        loudness.emplace_back(10.0 * std::log10(energy / static_cast<double>(samples.size())), name);
    }
    std::sort(loudness.rbegin(), loudness.rend());
    EXPECT_LT(loudness[0].first - loudness[1].first, 1.5)
        << loudness[0].second << " stands out above " << loudness[1].second;
}

}  // namespace
}  // namespace engine
