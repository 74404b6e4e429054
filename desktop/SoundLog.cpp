/*
 * Stands in front of an audio backend: while its file is open it writes a line for each sound
 * started, then passes the request on. open() gives null when the file cannot be written, and
 * replaces a null device with one that plays nothing.
 */
#include "desktop/SoundLog.h"

#include <utility>

namespace desktop {

std::shared_ptr<SoundLog> SoundLog::open(const std::string& path,
                                         std::shared_ptr<engine::AudioBackend> device, FrameSource frame) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return nullptr;
    if (!device) device = std::make_shared<engine::NullAudioBackend>();
    return std::shared_ptr<SoundLog>(new SoundLog(file, std::move(device), std::move(frame)));
}

SoundLog::SoundLog(std::FILE* file, std::shared_ptr<engine::AudioBackend> device, FrameSource frame)
    : _file(file), _device(std::move(device)), _frame(std::move(frame)) {}

SoundLog::~SoundLog() {
    close();
}

bool SoundLog::play(const engine::EffectRequest& request) {
    if (_file != nullptr) {
        // Frame 12, path a.mp3 and gain 0.5 give "12 a.mp3 0.5". The flush after it keeps the
        // lines so far even if the run dies.
        std::fprintf(_file, "%llu %s %g\n", static_cast<unsigned long long>(_frame()), request.path.c_str(),
                     static_cast<double>(request.gain));
        std::fflush(_file);
    }
    return _device->play(request);
}

void SoundLog::end() {
    _device->end();
    close();
}

void SoundLog::close() {
    // The pointer is cleared along with the close, so the destructor after end() does not close
    // the file twice, and a later play() writes no line.
    if (_file != nullptr) std::fclose(std::exchange(_file, nullptr));
}

}  // namespace desktop
