/*
 * Turns effect requests into SDL2_mixer channel playback. The constructor brings up SDL audio, the
 * mp3 decoder and the device in stages, and end() tears down whichever stages were reached. play()
 * takes a decoded chunk from the path cache, picks a channel, sets its volume and panning and
 * starts it, while preload() fills the same cache early. Once the device is closed, nothing here
 * opens it again.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;

// Turns a pan distance into SDL's 0..255 level: 0 gives 255, 0.25 gives 191 and 1 gives 0. The
// distance must stay within 0..1 for the result to fit a Uint8.
Uint8 side(float away) {
    return static_cast<Uint8>(std::lround(255.0f * (1.0f - away)));
}

}  // namespace

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio", std::string("no sound device (") + SDL_GetError() + "); effects are silent");
        return;
    }
    // Each flag is set as its stage succeeds, so the end() after a failed open releases just the
    // subsystem and the decoder.
    _subsystem = true;
    _mixerInit = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        log("audio", std::string("no sound device (") + Mix_GetError() + "); effects are silent");
        end();
        return;
    }
    _open = true;
    Mix_AllocateChannels(CHANNELS);
    if (!_mixerInit || Mix_HasChunkDecoder("MP3") == SDL_FALSE) {
        log("audio", "this SDL2_mixer cannot decode mp3 files");
    }
}

SdlMixerBackend::~SdlMixerBackend() {
    end();
}

bool SdlMixerBackend::preload(const std::string& fullPath) {
    if (!_open) return false;
    EffectRequest request;
    request.path = fullPath;
    request.fullPath = fullPath;
    return chunkFor(request) != nullptr;
}

bool SdlMixerBackend::play(const EffectRequest& request) {
    if (!_open) return false;
    Mix_Chunk* chunk = chunkFor(request);
    if (chunk == nullptr) return false;
    int channel = pickChannel();
    if (channel < 0) return false;
    // Volume and panning go on the channel before it starts, so no sample sounds at the
    // previous effect's settings. Panning at the centre removes the channel's panning effect.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, static_cast<int>(std::lround(request.gain * MIX_MAX_VOLUME)));
    // Only the side away from the pan is lowered: pan 0.5 gives left 128 and right 255.
    Mix_SetPanning(channel, request.pan > 0 ? side(request.pan) : 255,
                   request.pan < 0 ? side(-request.pan) : 255);
    return Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) >= 0;
}

void SdlMixerBackend::pauseAll() {
    if (_open) Mix_Pause(-1);
}

void SdlMixerBackend::resumeAll() {
    if (_open) Mix_Resume(-1);
}

void SdlMixerBackend::end() {
    if (_open) {
        // Channels stop before their chunks are freed, so none is left reading released samples.
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : _chunks) {
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        _open = false;
    }
    _chunks.clear();
    if (_mixerInit) {
        Mix_Quit();
        _mixerInit = false;
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
}

Mix_Chunk* SdlMixerBackend::chunkFor(const EffectRequest& request) {
    const std::string& key = request.fullPath.empty() ? request.path : request.fullPath;
    if (auto it = _chunks.find(key); it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (request.fullPath.empty()) {
        log("audio", "no sound file " + request.path);
    } else {
        SDL_RWops* file = SDL_RWFromFile(request.fullPath.c_str(), "rb");
        // The 1 hands the file over to SDL2_mixer, which closes it whether or not decoding works.
        chunk = file != nullptr ? Mix_LoadWAV_RW(file, 1) : nullptr;
        if (chunk == nullptr) {
            log("audio", "cannot load " + request.fullPath + " (" + Mix_GetError() + ")");
        }
    }
    _chunks.emplace(key, chunk);
    return chunk;
}

// Only this thread starts effects, so a channel seen idle stays idle until we use it.
int SdlMixerBackend::pickChannel() const {
    int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i) {
        if (Mix_Playing(i) == 0) return i;
    }
    // Paused channels count as playing, so they can be picked here too. The answer is -1 when
    // nothing plays, which play() turns into false.
    return Mix_GroupOldest(-1);
}

}  // namespace engine
