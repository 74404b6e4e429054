#pragma once
// Collects every log line while it lives (tests use it to check what was reported), then
// puts the previous sink back.

#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

struct LogLine {
    std::string tag;
    std::string message;
};

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    size_t count() const { return _lines.size(); }
    // Lines whose message contains the text.
    size_t countContaining(std::string_view text) const;
    void clear() { _lines.clear(); }

  private:
    std::vector<LogLine> _lines;
    LogSink _previous;
};

}  // namespace engine
