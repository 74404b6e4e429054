#pragma once
// Loads each image once by its resource name and keeps it, with the slice file that may go with
// it. Names resolve through FileUtils as names read from resource files, so only pictures of the
// resource tree load (or through a resolver a test installs). A missing or unreadable image answers
// the shared placeholder (a magenta and black checker) and logs one line per name. What the cache
// holds lives until it is destroyed.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache* getInstance();
    // Drops every texture and the resolver (tests start afresh).
    static void destroyInstance();

    // The texture for a name (never null: the placeholder when the image is missing).
    Texture2D* addImage(const std::string& path);
    // Loaded and real (not the placeholder).
    bool isImageAvailable(const std::string& path);
    // A texture already in the cache, or null.
    Texture2D* getTextureForKey(const std::string& path) const;
    // Puts a texture under a name (generated images, tests).
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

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

    // Decodes an image file in memory (PNG and the other SDL_image formats); null when it cannot.
    static Texture2D* decodeImage(const std::string& name, const void* data, size_t size);

  private:
    TextureCache() = default;
    Texture2D* load(const std::string& path);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_set<std::string> _reportedMissing;
    std::unordered_map<std::string, std::optional<SliceCaps>> _sliceCaps;
    Resolver _resolver;
};

}  // namespace engine
