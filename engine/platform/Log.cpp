/*
 * Sends each line to the installed sink, or to stderr without one, with a single mutex guarding
 * both the sink and the output.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void log(std::string_view tag, std::string_view message) {
    std::lock_guard lock(logMutex());
    if (currentSink()) {
        currentSink()(tag, message);
        return;
    }
    std::string line;
    line.reserve(tag.size() + message.size() + 3);
    line.append(tag).append(": ").append(message).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    // Swapped under the lock, so once this returns no thread is still inside the old sink.
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
