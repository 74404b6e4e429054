#include "engine/render/TexturePreload.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool isPngName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

// The keys of the PNG files below the folders, sorted, each once; files over the image cap are
// left to the cache (which logs them when asked for). Unreadable folders give nothing.
std::vector<std::string> picturesBelow(const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code entryError;
            if (!it->is_regular_file(entryError) || !isPngName(it->path())) continue;
            const uintmax_t size = it->file_size(entryError);
            if (entryError || size == 0 || size > TextureCache::MAX_IMAGE_FILE_BYTES) continue;
            files.push_back(TexturePreload::keyFor(it->path().string()));
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

}  // namespace

TexturePreload::TexturePreload(const std::vector<std::string>& folders,
                               std::unordered_set<std::string> skipped, size_t maxBytes)
    : _taken(std::move(skipped)), _maxBytes(maxBytes) {
    _worker =
        std::jthread([this, folders](const std::stop_token& stop) { run(stop, picturesBelow(folders)); });
}

TexturePreload::~TexturePreload() {
    _worker.request_stop();
    if (_worker.joinable()) _worker.join();
}

std::string TexturePreload::keyFor(const std::string& fullPath) {
    return fs::path(fullPath).lexically_normal().string();
}

std::optional<TextureCache::DecodedImage> TexturePreload::take(const std::string& key) {
    std::lock_guard lock(_mutex);
    _taken.insert(key);
    auto it = _ready.find(key);
    if (it == _ready.end()) return std::nullopt;
    std::optional<TextureCache::DecodedImage> image(std::move(it->second));
    _ready.erase(it);
    return image;
}

void TexturePreload::wait() {
    std::unique_lock lock(_mutex);
    _finishedChanged.wait(lock, [this] { return _finished; });
}

size_t TexturePreload::readyCount() const {
    std::lock_guard lock(_mutex);
    return _ready.size();
}

void TexturePreload::run(const std::stop_token& stop, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (stop.stop_requested()) break;
        {
            std::lock_guard lock(_mutex);
            if (_taken.count(file) != 0) continue;
        }
        std::optional<std::string> data = FileUtils::readWholeFile(file, TextureCache::MAX_IMAGE_FILE_BYTES);
        if (!data) continue;
        std::optional<TextureCache::DecodedImage> image =
            TextureCache::decodePixels(data->data(), data->size());
        if (!image) continue;
        std::lock_guard lock(_mutex);
        if (_taken.count(file) != 0) continue;  // the cache decoded it meanwhile
        if (_bytes + image->rgba.size() > _maxBytes) break;
        _bytes += image->rgba.size();
        _ready.emplace(file, std::move(*image));
    }
#if defined(__GLIBC__)
    // The file texts and the loader's surfaces freed between the kept pictures stay resident in
    // this thread's malloc arena (about 4 MB for this tree); the worker hands them back when done.
    if (!stop.stop_requested()) malloc_trim(0);
#endif
    // SDL keeps per-thread state (its error text) that it frees by itself only for its own threads.
    SDL_TLSCleanup();
    std::lock_guard lock(_mutex);
    _finished = true;
    _finishedChanged.notify_all();
}

}  // namespace engine
