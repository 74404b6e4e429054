/*
 * Turns resource names into shared textures. A request goes from the name map to load, which
 * resolves the name to a path, takes the picture from the preload if a worker has it ready, and
 * otherwise reads and decodes the file on the calling thread. Failures end in one static
 * placeholder that stays out of the map. Slice files resolve the same way but have their own map,
 * which also remembers absent ones. The maps have no lock, so calls that touch them belong on one
 * thread.
 */
#include "engine/render/TextureCache.h"

#include <rapidjson/document.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/PngImage.h"
#include "engine/render/TexturePreload.h"

namespace engine {

namespace {

constexpr int kPlaceholderSide = 32;
constexpr size_t kMaxSliceFileBytes = 4096;

TextureCache* g_cache = nullptr;

Texture2D* makePlaceholder() {
    std::vector<uint8_t> px(static_cast<size_t>(kPlaceholderSide * kPlaceholderSide * 4));
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            // Cells are 8 pixels wide: (0,0) sums to 0 and is magenta, (8,0) to 1 and is black,
            // (8,8) to 2 and is magenta again.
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

std::optional<TextureCache::SliceCaps> parseSliceCaps(const std::string& text) {
    rapidjson::Document doc;
    // Iterative parsing keeps deeply nested input from using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    float caps[4];
    const char* keys[4] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        auto it = doc.FindMember(keys[i]);
        if (it == doc.MemberEnd() || !it->value.IsNumber()) return std::nullopt;
        caps[i] = static_cast<float>(it->value.GetDouble());
        // Written as a negated >= so that NaN is refused along with negative numbers.
        if (!(caps[i] >= 0.0f)) return std::nullopt;
    }
    return TextureCache::SliceCaps{caps[0], caps[1], caps[2], caps[3]};
}

}  // namespace

TextureCache::TextureCache() = default;

// Defined here, where TexturePreload is a complete type, as the unique_ptr member needs.
// Destroying that member joins the workers.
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
    // Built on first use and held by its own static reference, so it outlives destroyInstance and
    // removeAllTextures.
    static RefPtr<Texture2D> placeholder = makePlaceholder();
    return placeholder.get();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second.get();
    Texture2D* t = load(path);
    if (!t) {
        // insert reports true only the first time, which gives one log line per name. The name
        // stays out of _textures, so a later request tries to load it again.
        if (_reportedMissing.insert(path).second)
            log("render", "missing image \"" + path + "\", drawing a placeholder");
        return getPlaceholder();
    }
    _textures[path] = t;
    return t;
}

bool TextureCache::isImageAvailable(const std::string& path) {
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
    _textures.erase(key);
}

void TextureCache::removeAllTextures() {
    // Joins the workers first. Clearing _loadedFiles lets a later preload pick up every file
    // again, and clearing _reportedMissing lets missing names be logged anew; the resolver stays.
    _preload.reset();
    _textures.clear();
    _loadedFiles.clear();
    _reportedMissing.clear();
    _sliceCaps.clear();
}

void TextureCache::startPreload(const std::vector<std::string>& folders,
                                const std::unordered_set<std::string>& leftOutNames) {
    // The old preload must go before the new one is built: a plain assignment would construct the
    // new workers while the old ones still ran.
    _preload.reset();
    _preload = std::make_unique<TexturePreload>(folders, _loadedFiles, TexturePreload::MAX_BYTES,
                                                TexturePreload::defaultWorkers(), leftOutNames);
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
    // take also marks the key as asked for, even when it returns nothing, so no worker keeps a
    // second copy of what is decoded below.
    std::optional<DecodedImage> image = _preload ? _preload->take(key) : std::nullopt;
    // Recorded before decoding, so a file that fails is left out of later preloads too. The key is
    // moved from here and must not be used afterwards.
    _loadedFiles.insert(std::move(key));
    if (!image) {
        std::optional<std::string> data = FileUtils::readWholeFile(full, MAX_IMAGE_FILE_BYTES);
        if (!data || data->empty()) return nullptr;
        image = decodePixels(data->data(), data->size());
    }
    if (!image) return nullptr;
    return Texture2D::createWithPixels(image->width, image->height, std::move(image->rgba), path);
}

std::optional<TextureCache::DecodedImage> TextureCache::decodePixels(const void* data, size_t size) {
    if (!data || size == 0 || size > MAX_IMAGE_FILE_BYTES) return std::nullopt;
    return decodePng(data, size, MAX_IMAGE_SIDE);
}

Texture2D* TextureCache::decodeImage(const std::string& name, const void* data, size_t size) {
    std::optional<DecodedImage> image = decodePixels(data, size);
    if (!image) return nullptr;
    return Texture2D::createWithPixels(image->width, image->height, std::move(image->rgba), name);
}

std::string TextureCache::sliceFileFor(const std::string& imageName) {
    // A dot counts as an extension only after the last slash: "ui/btn.png" gives
    // "ui/btn.slice.json", while "v1.2/btn" gives "v1.2/btn.slice.json".
    size_t slash = imageName.find_last_of('/');
    size_t dot = imageName.find_last_of('.');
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
    // An empty result is stored as well, so an image without a slice file costs one lookup.
    _sliceCaps.emplace(imageName, caps);
    return caps;
}

}  // namespace engine
