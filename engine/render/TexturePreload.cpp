#include "engine/render/TexturePreload.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/render/PngImage.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr unsigned kMaxWorkers = 6;

bool isPngName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

// The decoded size of a PNG file, from its header; nothing when the file is not a regular file
// starting like a PNG whose sides are within the cache's cap.
std::optional<size_t> decodedBytesOf(const std::string& path) {
    // Non-blocking, so that a FIFO in the way cannot hang the listing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    uint8_t head[PNG_HEADER_BYTES];
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                      static_cast<uint64_t>(st.st_size) <= TextureCache::MAX_IMAGE_FILE_BYTES &&
                      ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    if (!read) return std::nullopt;
    std::optional<PngSize> png = readPngSize(head, sizeof head);
    if (!png || png->width == 0 || png->height == 0 || png->width > TextureCache::MAX_IMAGE_SIDE ||
        png->height > TextureCache::MAX_IMAGE_SIDE)
        return std::nullopt;
    return size_t{png->width} * size_t{png->height} * 4u;
}

// The keys of the PNG files below the folders, but in the subfolders of the left-out names,
// sorted, each once. Unreadable folders give nothing.
std::vector<std::string> picturesBelow(const std::vector<std::string>& folders,
                                       const std::unordered_set<std::string>& leftOutNames) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code entryError;
            if (it->is_directory(entryError) && leftOutNames.count(it->path().filename().string()) != 0)
                it.disable_recursion_pending();
            else if (it->is_regular_file(entryError) && isPngName(it->path()))
                files.push_back(TexturePreload::keyFor(it->path().string()));
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// The files the workers take: in path order, the pictures not skipped, until the budget.
std::vector<std::string> plannedFiles(const std::vector<std::string>& folders,
                                      const std::unordered_set<std::string>& leftOutNames,
                                      const std::unordered_set<std::string>& skipped, size_t maxBytes) {
    std::vector<std::string> planned;
    size_t bytes = 0;
    for (std::string& file : picturesBelow(folders, leftOutNames)) {
        if (skipped.count(file) != 0) continue;
        std::optional<size_t> decoded = decodedBytesOf(file);
        if (!decoded) continue;
        if (*decoded > maxBytes - bytes) break;
        bytes += *decoded;
        planned.push_back(std::move(file));
    }
    return planned;
}

}  // namespace

unsigned TexturePreload::defaultWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
}

TexturePreload::TexturePreload(const std::vector<std::string>& folders,
                               std::unordered_set<std::string> skipped, size_t maxBytes, unsigned workers,
                               const std::unordered_set<std::string>& leftOutNames)
    : _taken(std::move(skipped)), _files(plannedFiles(folders, leftOutNames, _taken, maxBytes)) {
    workers = std::clamp(workers, 1u, kMaxWorkers);
    _running = workers;
    _workers.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        _workers.emplace_back([this](const std::stop_token& stop) { run(stop); });
}

TexturePreload::~TexturePreload() {
    for (std::jthread& worker : _workers) worker.request_stop();
    for (std::jthread& worker : _workers)
        if (worker.joinable()) worker.join();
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
    // The caller has nothing else to do meanwhile: it decodes alongside the workers.
    for (size_t i = _next++; i < _files.size(); i = _next++) decode(_files[i]);
    std::unique_lock lock(_mutex);
    _finishedChanged.wait(lock, [this] { return _finished; });
}

size_t TexturePreload::readyCount() const {
    std::lock_guard lock(_mutex);
    return _ready.size();
}

void TexturePreload::run(const std::stop_token& stop) {
    for (size_t i = _next++; i < _files.size() && !stop.stop_requested(); i = _next++) decode(_files[i]);
    finishWorker(stop);
}

void TexturePreload::decode(const std::string& file) {
    {
        std::lock_guard lock(_mutex);
        if (_taken.count(file) != 0) return;
    }
    std::optional<std::string> data = FileUtils::readWholeFile(file, TextureCache::MAX_IMAGE_FILE_BYTES);
    if (!data) return;
    std::optional<TextureCache::DecodedImage> image = TextureCache::decodePixels(data->data(), data->size());
    if (!image) return;
    std::lock_guard lock(_mutex);
    if (_taken.count(file) == 0)
        _ready.emplace(file, std::move(*image));  // else the cache decoded it meanwhile
}

void TexturePreload::finishWorker(const std::stop_token& stop) {
    {
        std::lock_guard lock(_mutex);
        if (--_running != 0) return;
    }
#if defined(__GLIBC__)
    // The file texts and decoder buffers freed between the kept pictures stay resident in the
    // workers' malloc arenas (about 4 MB for this tree); the last worker hands them back.
    if (!stop.stop_requested()) malloc_trim(0);
#endif
    std::lock_guard lock(_mutex);
    _finished = true;
    _finishedChanged.notify_all();
}

}  // namespace engine
