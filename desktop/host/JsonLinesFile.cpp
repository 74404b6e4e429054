#include "desktop/host/JsonLinesFile.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace desktop {

JsonLinesFile::JsonLinesFile(std::string path) : _path(std::move(path)) {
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
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);
}

}  // namespace desktop
