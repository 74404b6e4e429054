#pragma once
// Loads each image once by its resource name and keeps it, with the slice file that may go with
// it. Names resolve through FileUtils as names read from resource files, so only pictures of the
// resource tree load (or through a resolver a test installs). A missing or unreadable image answers
// the shared placeholder (a magenta and black checker) and logs one line per name. What the cache
// holds lives until it is destroyed. A host may have the pictures of its resource tree decoded
// ahead on worker threads (startPreload, see TexturePreload.h); the cache then takes each one as
// it is first asked for, so a screen opened late in a run need not wait for its pictures.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/PngImage.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TexturePreload;

class TextureCache {
  public:
    // Image files larger than this are refused rather than decoded (a broken or hostile file).
    static constexpr size_t MAX_IMAGE_FILE_BYTES = 32u * 1024u * 1024u;
    // Pictures wider or higher than this are refused on their header, before they are decoded.
    static constexpr uint32_t MAX_IMAGE_SIDE = 8192;

    static TextureCache* getInstance();
    // Drops every texture, the resolver and the preload (tests start afresh).
    static void destroyInstance();
    ~TextureCache();

    // The texture for a name (never null: the placeholder when the image is missing).
    Texture2D* addImage(const std::string& path);
    // Loaded and real (not the placeholder).
    bool isImageAvailable(const std::string& path);
    // A texture already in the cache, or null.
    Texture2D* getTextureForKey(const std::string& path) const;
    // Puts a texture under a name (generated images, tests).
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture, and the preload with what it decoded.
    void removeAllTextures();

    // Starts decoding the PNG files below `folders` (full paths) on worker threads, in place of
    // a preload already under way; pictures the cache holds already are left out, and so are the
    // folders below them whose name is in `leftOutNames`.
    void startPreload(const std::vector<std::string>& folders,
                      const std::unordered_set<std::string>& leftOutNames = {});
    // Stops the preload once the picture it is on is done; what nobody took yet is dropped. Hosts
    // call it before they exit, so that no decoding outlives them.
    void stopPreload();
    // Blocks until the preload has been through its folders; at once without one (tests, benchmarks).
    void waitForPreload();

    // Maps a resource name to a file path ("" when missing). Empty: FileUtils' resolution.
    using Resolver = std::function<std::string(const std::string& name)>;
    void setResolver(Resolver resolver) { _resolver = std::move(resolver); }
    // The file path for a resource name through the resolver ("" when missing).
    std::string fullPathFor(const std::string& name) const;

    // The caps of an image's slice file: the image's name with ".slice.json" for its extension,
    // {"left", "top", "right", "bottom"} in pixels, none negative. Read once per image name;
    // nothing when there is no such file or it is not such an object.
    struct SliceCaps {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    std::optional<SliceCaps> sliceCapsFor(const std::string& imageName);
    static std::string sliceFileFor(const std::string& imageName);

    // The shared checker drawn for missing images (32 x 32 pixels).
    static Texture2D* getPlaceholder();

    // Straight RGBA pixels, rows from the top: width * height * 4 bytes.
    using DecodedImage = PngPixels;
    // Decodes a PNG file in memory; nothing when the data is not a PNG, is broken or its header
    // gives a side over MAX_IMAGE_SIDE. Makes no texture, and any thread may call it at once.
    static std::optional<DecodedImage> decodePixels(const void* data, size_t size);
    // The same as a texture of that name (null when it cannot).
    static Texture2D* decodeImage(const std::string& name, const void* data, size_t size);

  private:
    TextureCache();
    Texture2D* load(const std::string& path);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_set<std::string> _loadedFiles;  // preload keys of the files decoded here
    std::unique_ptr<TexturePreload> _preload;
    std::unordered_set<std::string> _reportedMissing;
    std::unordered_map<std::string, std::optional<SliceCaps>> _sliceCaps;
    Resolver _resolver;
};

}  // namespace engine
