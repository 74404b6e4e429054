/*
 * Installs a sink that appends to its own list and restores the earlier one at the end, so nested
 * captures must end in reverse order.
 */
#include "engine/platform/LogCapture.h"

namespace engine {

LogCapture::LogCapture() {
    _previous = setLogSink([this](std::string_view tag, std::string_view message) {
        _lines.push_back({std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() {
    // After this call no logging thread can still reach _lines, which is destroyed next.
    setLogSink(std::move(_previous));
}

size_t LogCapture::countContaining(std::string_view text) const {
    size_t n = 0;
    for (const LogLine& line : _lines) {
        if (line.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
