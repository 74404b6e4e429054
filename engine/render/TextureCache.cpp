/*
 * Answers image names with textures, decoding a file only when the map has no entry for the name.
 * A request looks in the map first, then resolves the name to a file, takes the pixels from the
 * preload if the worker has them ready or else reads and decodes the file on the calling thread,
 * and stores the new texture. Decoding touches no cache state and runs under one process-wide
 * mutex, since the preload worker calls it too. Slice files resolve the same way but have a map of
 * their own.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <rapidjson/document.h>

#include <cstring>
#include <mutex>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/TexturePreload.h"

namespace engine {

namespace {

constexpr int kMaxImageSide = 8192;
constexpr int kPlaceholderSide = 32;
constexpr size_t kMaxSliceFileBytes = 4096;

TextureCache* g_cache = nullptr;

Texture2D* makePlaceholder() {
    std::vector<uint8_t> px(static_cast<size_t>(kPlaceholderSide * kPlaceholderSide * 4));
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            // Squares are 8 pixels wide: (0,0) sums to 0 and is magenta, (8,0) sums to 1 and is
            // black, (8,8) sums to 2 and is magenta again.
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &px[static_cast<size_t>((y * kPlaceholderSide + x) * 4)];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    Texture2D* t =
        Texture2D::createWithPixels(kPlaceholderSide, kPlaceholderSide, std::move(px), "<missing>");
    t->markPlaceholder();
    return t;
}

// A PNG's size from its header, so that a huge image is refused before it is decoded.
bool pngTooLarge(const void* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* b = static_cast<const uint8_t*>(data);
    // The height ends at byte 24, so a shorter buffer cannot be judged here. Anything that is not
    // a PNG passes too, and copyPixels checks its size after decoding.
    if (size < 24 || std::memcmp(b, kSignature, 8) != 0) return false;
    auto be32 = [&](size_t at) {
        return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
               uint32_t{b[at + 3]};
    };
    // The comparison is unsigned, so a side with its top bit set counts as huge, not negative.
    // Bytes 00 00 20 00 give 8192 and pass; 00 00 20 01 is refused.
    return be32(16) > static_cast<uint32_t>(kMaxImageSide) || be32(20) > static_cast<uint32_t>(kMaxImageSide);
}

std::optional<TextureCache::SliceCaps> parseSliceCaps(const std::string& text) {
    rapidjson::Document doc;
    // The iterative parser keeps nesting off the call stack, so a deeply nested file cannot
    // exhaust it.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    float caps[4];
    const char* keys[4] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        auto it = doc.FindMember(keys[i]);
        if (it == doc.MemberEnd() || !it->value.IsNumber()) return std::nullopt;
        caps[i] = static_cast<float>(it->value.GetDouble());
        // Written as a negation so that NaN, which fails every comparison, is refused along with
        // negatives.
        if (!(caps[i] >= 0.0f)) return std::nullopt;
    }
    return TextureCache::SliceCaps{caps[0], caps[1], caps[2], caps[3]};
}

}  // namespace

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() = default;

TextureCache* TextureCache::getInstance() {
    if (!g_cache) g_cache = new TextureCache();
    return g_cache;
}

void TextureCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

Texture2D* TextureCache::getPlaceholder() {
    static RefPtr<Texture2D> placeholder = makePlaceholder();
    return placeholder.get();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second.get();
    Texture2D* t = load(path);
    if (!t) {
        // insert reports true only for a new name, so repeated misses stay quiet until
        // removeAllTextures empties the set. The placeholder is not stored under the name:
        // addImage tries the file again on each request, and getTextureForKey still answers null.
        if (_reportedMissing.insert(path).second)
            log("render", "missing image \"" + path + "\", drawing a placeholder");
        return getPlaceholder();
    }
    _textures[path] = t;
    return t;
}

bool TextureCache::isImageAvailable(const std::string& path) {
    // This loads the image as a side effect, and logs it when missing, so the first call can cost
    // a full decode.
    return !addImage(path)->isPlaceholder();
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(path);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) _textures[key] = texture;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // The key of a file that load read stays in _loadedFiles, so a later preload still skips it
    // and the next addImage decodes it on the spot.
    _textures.erase(key);
}

void TextureCache::removeAllTextures() {
    _preload.reset();
    _textures.clear();
    _loadedFiles.clear();
    _reportedMissing.clear();
    _sliceCaps.clear();
}

void TextureCache::startPreload(const std::vector<std::string>& folders) {
    // The old preload must go first: in the assignment below the new worker would start before the
    // old one was destroyed, and both would run at once.
    _preload.reset();
    _preload = std::make_unique<TexturePreload>(folders, _loadedFiles);
}

void TextureCache::stopPreload() {
    _preload.reset();
}

void TextureCache::waitForPreload() {
    if (_preload) _preload->wait();
}

std::string TextureCache::fullPathFor(const std::string& name) const {
    return _resolver ? _resolver(name) : FileUtils::getInstance().fullPathForResource(name);
}

Texture2D* TextureCache::load(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = fullPathFor(path);
    if (full.empty()) return nullptr;
    std::string key = TexturePreload::keyFor(full);
    // take marks the key as asked for even when it has nothing ready, so it comes before the slow
    // read: a worker that has not reached the file skips it, and one midway drops its copy.
    std::optional<DecodedImage> image = _preload ? _preload->take(key) : std::nullopt;
    // Recorded even if the read or decode below fails, so a new preload does not try a broken file
    // again.
    _loadedFiles.insert(std::move(key));
    if (!image) {
        std::optional<std::string> data = FileUtils::readWholeFile(full, MAX_IMAGE_FILE_BYTES);
        if (!data || data->empty()) return nullptr;
        image = decodePixels(data->data(), data->size());
    }
    if (!image) return nullptr;
    return Texture2D::createWithPixels(image->width, image->height, std::move(image->rgba), path);
}

namespace {

// SDL's image loader and its shared pixel formats are set up and reference-counted inside SDL,
// out of sight of the engine: one picture decodes at a time, whichever thread asks.
std::mutex& decoderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<TextureCache::DecodedImage> copyPixels(SDL_Surface* rgba) {
    const int w = rgba->w;
    const int h = rgba->h;
    // The lock is tried last, so the early return never leaves a surface locked.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || SDL_LockSurface(rgba) != 0)
        return std::nullopt;
    const size_t rowBytes = static_cast<size_t>(w) * 4u;
    std::optional<TextureCache::DecodedImage> image(std::in_place);
    image->width = w;
    image->height = h;
    image->rgba.resize(rowBytes * static_cast<size_t>(h));
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Surface rows may be padded, so the source advances by pitch and the packed copy by rowBytes;
    // a width of 3 copies 12 bytes a row whatever the pitch.
    for (int y = 0; y < h; ++y)
        std::memcpy(&image->rgba[static_cast<size_t>(y) * rowBytes],
                    src + static_cast<ptrdiff_t>(y) * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    return image;
}

}  // namespace

std::optional<TextureCache::DecodedImage> TextureCache::decodePixels(const void* data, size_t size) {
    // The size cap also keeps the cast to int below in range. These checks need no decoder, so
    // they run before the lock.
    if (!data || size == 0 || size > MAX_IMAGE_FILE_BYTES || pngTooLarge(data, size)) return std::nullopt;
    std::lock_guard lock(decoderMutex());
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return std::nullopt;
    // The 1 hands rw to the loader, which closes it on failure as well, so no path here frees it.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return std::nullopt;
    // Most pictures come out of the loader in the cache's own layout; only the others are converted.
    SDL_Surface* rgba = loaded;
    // A colour key is stored beside the pixels and a plain byte copy would lose it, so such a
    // surface is converted even when its format already matches.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(loaded)) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return std::nullopt;
    }
    std::optional<DecodedImage> image = copyPixels(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Texture2D* TextureCache::decodeImage(const std::string& name, const void* data, size_t size) {
    std::optional<DecodedImage> image = decodePixels(data, size);
    if (!image) return nullptr;
    return Texture2D::createWithPixels(image->width, image->height, std::move(image->rgba), name);
}

std::string TextureCache::sliceFileFor(const std::string& imageName) {
    size_t slash = imageName.find_last_of('/');
    size_t dot = imageName.find_last_of('.');
    // A dot counts only after the last slash: "ui/panel.png" gives "ui/panel.slice.json", while
    // "ui/v1.2/panel" keeps its whole name and gives "ui/v1.2/panel.slice.json".
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? imageName.substr(0, dot)
                           : imageName;
    return stem + ".slice.json";
}

std::optional<TextureCache::SliceCaps> TextureCache::sliceCapsFor(const std::string& imageName) {
    if (imageName.empty()) return std::nullopt;
    if (auto it = _sliceCaps.find(imageName); it != _sliceCaps.end()) return it->second;
    std::optional<SliceCaps> caps;
    std::string full = fullPathFor(sliceFileFor(imageName));
    if (!full.empty()) {
        if (std::optional<std::string> text = FileUtils::readWholeFile(full, kMaxSliceFileBytes))
            caps = parseSliceCaps(*text);
    }
    // Failures are stored too, so an image without a usable slice file costs one lookup until
    // removeAllTextures.
    _sliceCaps.emplace(imageName, caps);
    return caps;
}

}  // namespace engine
