/*
 * Keeps one file open for appending and writes each line, its line break and a flush under a
 * mutex, so lines from different threads do not mix. After a failed write the file stays open and
 * the next append tries again.
 */
#include "desktop/host/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace desktop {

JsonLinesFile::JsonLinesFile(std::string path) : _path(std::move(path)) {
    // A folder that cannot be created needs no message of its own, because opening the file then
    // fails and is logged.
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    _file = std::fopen(_path.c_str(), "ab");
    if (!_file) engine::log("desktop", "cannot append to " + _path + ": the lines written to it are lost");
}

JsonLinesFile::~JsonLinesFile() {
    if (_file) std::fclose(_file);
}

void JsonLinesFile::append(std::string_view line) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_file) return;
    // A failed write need not set errno; if it stays zero, the message falls back to a general
    // text.
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), _file) == line.size() &&
                         std::fputc('\n', _file) != EOF && std::fflush(_file) == 0;
    if (written) {
        _failing = false;
        return;
    }
    // One line when writing starts to fail (not one per lost line), again after it worked once more.
    if (!_failing) {
        engine::log("host", "cannot append to " + _path + ": " +
                                (errno ? std::strerror(errno) : "write failed") +
                                "; its lines are lost until a write works again");
    }
    _failing = true;
    std::clearerr(_file);
}

}  // namespace desktop
