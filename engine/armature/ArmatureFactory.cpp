/*
 * Keeps loaded skeletons and atlases in two lists in load order, and joins them when a display is
 * built. A load checks the path, reads, parses, settles the name and checks that it is free, and
 * appends only then, so a failed load leaves both lists as they were. A build finds the armature
 * by name and turns its display images into textures and rectangles. Atlases are consulted only
 * during that step, so they must be loaded before the build; one loaded later does not reach
 * displays that already exist.
 */
#include "engine/armature/ArmatureFactory.h"

#include <cmath>
#include <filesystem>

#include "engine/armature/ArmatureJson.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Answers the pointer by reference so that getInstance can fill the slot and destroyInstance can
// empty it.
ArmatureFactory*& instanceSlot() {
    static ArmatureFactory* instance = nullptr;
    return instance;
}

void logLine(const std::string& message) {
    log("armature", message);
}

// "battle/anim/x_ske.json" -> "x".
std::string nameFromPath(const std::string& path, const std::string& suffix) {
    // Without a slash find_last_of answers npos, and npos + 1 wraps to 0, which keeps the whole
    // path.
    std::string base = path.substr(path.find_last_of('/') + 1);
    // The size must be strictly greater, so a file called just "_ske.json" does not end up with an
    // empty name; it falls through and becomes "_ske".
    if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        return base.substr(0, base.size() - suffix.size());
    // Only the last extension goes: "glow.v2.json" becomes "glow.v2".
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// A bad scale does not fail the load. Zero, negative, infinite and NaN values all become 1, which
// also keeps resolveImages from dividing by zero.
float checkedScale(float scale, const std::string& path) {
    if (std::isfinite(scale) && scale > 0.0f) return scale;
    logLine(path + ": scale " + std::to_string(scale) + " is not positive; using 1");
    return 1.0f;
}

}  // namespace

ArmatureFactory* ArmatureFactory::getInstance() {
    ArmatureFactory*& instance = instanceSlot();
    if (!instance) instance = new ArmatureFactory();
    return instance;
}

void ArmatureFactory::destroyInstance() {
    ArmatureFactory*& instance = instanceSlot();
    delete instance;
    // Clearing the slot lets the next getInstance make an empty factory instead of answering the
    // deleted one.
    instance = nullptr;
}

// Fills text only on success; each failure logs one line, so callers just return null.
bool ArmatureFactory::readFile(const std::string& path, std::string& text) const {
    FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    if (full.empty()) {
        logLine(path + ": no such file");
        return false;
    }
    std::error_code ec;
    // With an error code, file_size reports failure in ec instead of throwing. A failed query and
    // an oversized file both leave content empty and share the message below.
    uintmax_t size = std::filesystem::file_size(full, ec);
    std::optional<std::string> content;
    if (!ec && size <= MAX_FILE_BYTES) content = FileUtils::readWholeFile(full, MAX_FILE_BYTES);
    if (!content) {
        logLine(path + ": unreadable or larger than 4 MiB");
        return false;
    }
    text = std::move(*content);
    return true;
}

const SkeletonData* ArmatureFactory::loadSkeletonData(const std::string& path, const std::string& name,
                                                      float scale) {
    // Paths are compared as plain text. For a path already loaded, the name and scale arguments
    // are ignored.
    for (const SkeletonEntry& e : _skeletons)
        if (e.path == path) return e.data.get();
    std::string text;
    if (!readFile(path, text)) return nullptr;
    std::string error;
    std::shared_ptr<SkeletonData> data = parseSkeletonJson(text, checkedScale(scale, path), error);
    if (!data) {
        logLine(path + ": " + error);
        return nullptr;
    }
    if (!name.empty()) data->name = name;
    if (data->name.empty()) data->name = nameFromPath(path, "_ske.json");
    // The name has to be final before this check, because lookups by name answer the first match
    // and rely on names being unique.
    if (const SkeletonData* other = getSkeletonData(data->name)) {
        logLine(path + ": skeleton data \"" + data->name + "\" is already loaded from " + other->path);
        return nullptr;
    }
    // Kept so that a later name clash can say which file holds the name.
    data->path = path;
    _skeletons.push_back({path, data});
    // The pointer survives growth of the list, since only the shared pointers move. It does not
    // own the data: removing the entry can free it.
    return data.get();
}

const TextureAtlasData* ArmatureFactory::loadTextureAtlasData(const std::string& path,
                                                              const std::string& name, float scale) {
    for (const AtlasEntry& e : _atlases)
        if (e.path == path) return e.data.get();
    std::string text;
    if (!readFile(path, text)) return nullptr;
    std::string error;
    // Unlike a skeleton's scale, this one is not multiplied into the rectangles; resolveImages
    // divides by it later.
    std::shared_ptr<TextureAtlasData> data = parseTextureAtlasJson(text, checkedScale(scale, path), error);
    if (!data) {
        logLine(path + ": " + error);
        return nullptr;
    }
    if (!name.empty()) data->name = name;
    if (data->name.empty()) data->name = nameFromPath(path, "_tex.json");
    if (const TextureAtlasData* other = getTextureAtlasData(data->name)) {
        logLine(path + ": atlas \"" + data->name + "\" is already loaded from " + other->path);
        return nullptr;
    }
    data->path = path;
    _atlases.push_back({path, data});
    return data.get();
}

const AtlasRegion* ArmatureFactory::findRegion(const std::string& dataName,
                                               const std::string& regionName) const {
    return lookUpRegion(dataName, regionName).region;
}

ArmatureFactory::RegionHit ArmatureFactory::lookUpRegion(const std::string& dataName,
                                                         const std::string& regionName) const {
    // A skeleton without an atlas of its own name is no error; the search simply goes on to the
    // full list.
    if (const TextureAtlasData* own = getTextureAtlasData(dataName))
        if (const AtlasRegion* r = own->findRegion(regionName)) return {r, own};
    for (const AtlasEntry& e : _atlases)
        if (const AtlasRegion* r = e.data->findRegion(regionName)) return {r, e.data.get()};
    return {};
}

// Builds one list per slot with one entry per display, in the armature's order, so that slot and
// display indices fit the result directly.
ArmatureDisplay::ResolvedSlots ArmatureFactory::resolveImages(const SkeletonData& skeleton,
                                                              const ArmatureData& armature) const {
    ArmatureDisplay::ResolvedSlots slots(armature.slots.size());
    std::string missing;
    for (size_t s = 0; s < armature.slots.size(); ++s) {
        for (const DisplayData& display : armature.slots[s].displays) {
            ArmatureDisplay::ResolvedImage image;
            auto [region, atlas] = lookUpRegion(skeleton.name, display.image);
            if (!region) {
                // The name is searched for with its quotes, so a missing "glow" is still reported
                // when "button_glow" is already in the list.
                if (missing.find("\"" + display.image + "\"") == std::string::npos)
                    missing += (missing.empty() ? "\"" : ", \"") + display.image + "\"";
                // The empty entry holds the place; skipping it would shift the indices of the
                // displays after it.
                slots[s].push_back(image);
                continue;
            }
            Texture2D* texture = TextureCache::getInstance()->addImage(region->image);
            image.texture = texture;
            Size whole = texture->getContentSize();
            // The placeholder stands in for the whole region, whatever its rectangle.
            image.rect =
                region->wholeImage || texture->isPlaceholder() ? Rect(Vec2::ZERO, whole) : region->rect;
            // Uses the region's own size even when the placeholder is drawn, so the layout holds:
            // a 200 x 100 pixel region at atlas scale 2 covers 100 x 50 points.
            Size pixels = region->wholeImage ? whole : region->rect.size;
            image.size = Size(pixels.width / atlas->scale, pixels.height / atlas->scale);
            slots[s].push_back(image);
        }
    }
    if (!missing.empty())
        logLine("armature \"" + armature.name + "\": no loaded atlas has the images " + missing);
    return slots;
}

ArmatureDisplay* ArmatureFactory::buildArmatureDisplay(const std::string& armatureName,
                                                       const std::string& dataName) {
    // When several skeletons have an armature of this name, the one loaded first wins unless
    // dataName picks another.
    for (const SkeletonEntry& e : _skeletons) {
        if (!dataName.empty() && e.data->name != dataName) continue;
        // The display shares ownership of the skeleton, which keeps this armature pointer valid
        // after the skeleton is removed from the factory.
        if (const ArmatureData* armature = e.data->findArmature(armatureName))
            return ArmatureDisplay::create(e.data, armature, resolveImages(*e.data, *armature));
    }
    logLine("no loaded skeleton has an armature \"" + armatureName + "\"" +
            (dataName.empty() ? std::string() : " in data \"" + dataName + "\""));
    return nullptr;
}

bool ArmatureFactory::hasArmature(const std::string& armatureName) const {
    for (const SkeletonEntry& e : _skeletons)
        if (e.data->findArmature(armatureName)) return true;
    return false;
}

const SkeletonData* ArmatureFactory::getSkeletonData(const std::string& name) const {
    for (const SkeletonEntry& e : _skeletons)
        if (e.data->name == name) return e.data.get();
    return nullptr;
}

const TextureAtlasData* ArmatureFactory::getTextureAtlasData(const std::string& name) const {
    for (const AtlasEntry& e : _atlases)
        if (e.data->name == name) return e.data.get();
    return nullptr;
}

std::vector<const SkeletonData*> ArmatureFactory::getAllSkeletonData() const {
    std::vector<const SkeletonData*> all;
    for (const SkeletonEntry& e : _skeletons) all.push_back(e.data.get());
    return all;
}

std::vector<const TextureAtlasData*> ArmatureFactory::getAllTextureAtlasData() const {
    std::vector<const TextureAtlasData*> all;
    for (const AtlasEntry& e : _atlases) all.push_back(e.data.get());
    return all;
}

// Does nothing for an unknown name. The path is forgotten too, so loading it again reads the file
// afresh.
void ArmatureFactory::removeSkeletonData(const std::string& name) {
    std::erase_if(_skeletons, [&](const SkeletonEntry& e) { return e.data->name == name; });
}

// Displays already built keep drawing, as they hold their own textures, rectangles and sizes.
void ArmatureFactory::removeTextureAtlasData(const std::string& name) {
    std::erase_if(_atlases, [&](const AtlasEntry& e) { return e.data->name == name; });
}

void ArmatureFactory::clear() {
    _skeletons.clear();
    _atlases.clear();
}

}  // namespace engine
