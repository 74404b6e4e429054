#pragma once
// A record of every sound the game starts, for tests and for measuring the mix: it sits between
// the audio engine and the device (the window's mixer, or silence headless) and writes one line
// per start that reaches the device, "<frame> <file> <volume>", e.g. "212 music/hezibaoza.mp3 1".
// Starts the audio engine drops never reach it. Each line is flushed as it is written, so a run
// that is killed leaves whole lines.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace desktop {

class SoundLog : public engine::AudioBackend {
  public:
    using FrameSource = std::function<uint64_t()>;

    // Starts the file (replacing it) in front of `device` (null: silence); null when the file
    // cannot be written.
    static std::shared_ptr<SoundLog> open(const std::string& path,
                                          std::shared_ptr<engine::AudioBackend> device, FrameSource frame);
    ~SoundLog() override;
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    bool play(const engine::EffectRequest& request) override;
    void pauseAll() override { _device->pauseAll(); }
    void resumeAll() override { _device->resumeAll(); }
    // Ends the device and finishes the file.
    void end() override;

  private:
    SoundLog(std::FILE* file, std::shared_ptr<engine::AudioBackend> device, FrameSource frame);
    void close();

    std::FILE* _file;
    std::shared_ptr<engine::AudioBackend> _device;
    FrameSource _frame;
};

}  // namespace desktop
