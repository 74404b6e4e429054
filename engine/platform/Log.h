#pragma once
// The platform log: one line per call on stderr, "tag: message". Tests and the desktop host
// can redirect the lines through a sink (see LogCapture for the usual test helper).

#include <functional>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view tag, std::string_view message)>;

// Safe to call from any thread; lines never interleave.
void log(std::string_view tag, std::string_view message);

// Replaces where lines go and answers the sink that was in place (empty = stderr).
// The sink runs under the log's lock: it must not log itself.
LogSink setLogSink(LogSink sink);

}  // namespace engine
