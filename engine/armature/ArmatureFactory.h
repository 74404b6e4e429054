#pragma once
// The skeletal-animation runtime's shared factory: skeleton files and texture atlas files are
// loaded into it by path, and armatures are built from them by name.
//
//     auto* factory = engine::ArmatureFactory::getInstance();
//     factory->loadSkeletonData("battle/anim/fuhuo_anniu_tx_ske.json");
//     factory->loadTextureAtlasData("battle/anim/fuhuo_anniu_tx_tex.json");
//     engine::ArmatureDisplay* glow = factory->buildArmatureDisplay("fuhuo_anniu_tx");
//     glow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
//     parent->addChild(glow);
//     glow->getAnimation()->play("fuhuo_anniu_tx", 0);          // 0 loops, 1 plays once
//     glow->addCompleteListener([](const std::string& animationName) { ... });
//
// ---- Skeleton file ("<name>_ske.json") ------------------------------------------------------
//   {
//     "format": "tivok-skeleton", "version": 1,
//     "name": "fuhuo_anniu_tx",          the data name (atlases of the same name are searched first)
//     "frameRate": 30,                   frames per second, 1..240 (default 30)
//     "armatures": [{
//       "name": "fuhuo_anniu_tx",        the name armatures are built by
//       "frameRate": 30,                 optional, overrides the file's
//       "frame": [x, y, width, height],  the authored frame in armature space (default empty)
//       "bones": [                       parents before their children; at least one bone
//         {"name": "root"},
//         {"name": "glow", "parent": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1}],
//       "slots": [                       drawn in this order, the first at the back
//         {"name": "glow", "bone": "glow", "displayIndex": 0, "alpha": 1, "color": [255, 255, 255],
//          "blend": "normal" | "add",
//          "displays": [{"image": "button_glow", "x": 0, "y": 0, "rotation": 0, "scaleX": 1,
//                        "scaleY": 1, "pivotX": 0.5, "pivotY": 0.5}]}],
//       "animations": [{
//         "name": "fuhuo_anniu_tx", "duration": 45, "playTimes": 0,
//         "tracks": [
//           {"bone": "glow", "type": "translate" | "rotate" | "scale", "frames": [...]},
//           {"slot": "glow", "type": "alpha" | "display", "frames": [...]}]}]
//     }]
//   }
// Coordinates are points with y up; rotations are degrees clockwise (as for nodes). A bone's
// transform is relative to its parent; a display's "image" names an atlas region, placed on its
// bone by the display's own transform with its pivot (a fraction of the image, y up) there.
// "duration" counts frames at the armature's frame rate; "playTimes" (default 1, 0 = loop) is
// what a play with a negative count uses. Keyframes: {"frame": f, "value": v, "tween": ease},
// frames ascending within [0, duration]; the value is [dx, dy] for translate (added to the
// bone's setup position), degrees for rotate (added), [sx, sy] for scale (multiplied), 0..1 for
// alpha (in place of the slot's own alpha, so a slot hidden at rest can be faded in) and a
// display index for display (-1 hides the slot; always held until the next key). Before its first key a track
// holds the first value, after its last the last. Eases: "linear" (default), "step", "sineIn", "sineOut",
// "sineInOut", "quadIn", "quadOut", "quadInOut", "cubicIn", "cubicOut", "backOut". Bones and slots without a
// track keep their setup pose.
//
// ---- Atlas file ("<name>_tex.json") ---------------------------------------------------------
//   {
//     "format": "tivok-atlas", "version": 1, "name": "fuhuo_anniu_tx",
//     "pages": [{"image": "common/fx/button_glow.png",
//                "regions": [{"name": "button_glow", "rect": [x, y, width, height]}]}]
//   }
// "image" is a resource name like any other picture's. "rect" is in the image's pixels with
// its origin at the top-left; without it the region is the whole image. Region names are unique
// within a file. A region is found in the atlas loaded under the skeleton's data name first,
// then in every other loaded atlas in the order they were loaded.
//
// ---- Rules ------------------------------------------------------------------------------------
// - Loading reads the file through FileUtils (at most 4 MiB). A missing, oversized or malformed
//   file, or one with a value of the wrong type or out of range, is rejected whole with one log
//   line naming the file and the place; the load answers null and nothing of it is kept.
// - The name under which data is kept is the `name` argument, else the file's "name", else the
//   file name without "_ske.json" / "_tex.json". Loading the same path again answers the data
//   already loaded; a second file under a name already taken is refused (logged, null).
// - buildArmatureDisplay searches every loaded skeleton, in load order, for the armature. None:
//   one log line and null. Regions no atlas has are logged once per build and draw nothing;
//   a missing picture draws the texture cache's placeholder.
// - The display's content size is the armature's "frame", and node space has the frame's
//   lower-left corner at (0, 0); so anchor (0.5, 0.5) centres the frame on the position and
//   (0, 1) puts its top-left corner there. Until an anchor is set, the anchor is the armature's
//   origin (with an empty frame the origin is simply at the position). Children added by the
//   game draw over the armature (or under it, at negative z).
// - The animation advances once per frame through the scheduler while the display is in the
//   running scene, so it pauses with its node; clean-up does not stop the clock (an animation
//   played after `cleanup()` runs). Completion listeners: see ArmatureDisplay.

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDisplay.h"

namespace engine {

class ArmatureFactory {
  public:
    static constexpr size_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

    static ArmatureFactory* getInstance();
    // Forgets all loaded data (tests start afresh). Displays already built keep theirs.
    static void destroyInstance();

    // Loads a skeleton file; null when it could not be loaded (see Rules above). `scale`
    // multiplies every length in the file.
    const SkeletonData* loadSkeletonData(const std::string& path, const std::string& name = "",
                                         float scale = 1.0f);
    // Loads an atlas file; null when it could not be loaded. `scale` is the images' pixels per point.
    const TextureAtlasData* loadTextureAtlasData(const std::string& path, const std::string& name = "",
                                                 float scale = 1.0f);

    // A new display of the armature (autoreleased), posed at its setup pose with no animation
    // running; null (with one log line) when no loaded skeleton has it. `dataName` limits the
    // search to one skeleton.
    ArmatureDisplay* buildArmatureDisplay(const std::string& armatureName, const std::string& dataName = "");

    bool hasArmature(const std::string& armatureName) const;
    const SkeletonData* getSkeletonData(const std::string& name) const;
    const TextureAtlasData* getTextureAtlasData(const std::string& name) const;
    // Every loaded skeleton and atlas, in load order.
    std::vector<const SkeletonData*> getAllSkeletonData() const;
    std::vector<const TextureAtlasData*> getAllTextureAtlasData() const;
    // The region for an image of a display of the named skeleton (see the search order above).
    const AtlasRegion* findRegion(const std::string& dataName, const std::string& regionName) const;

    void removeSkeletonData(const std::string& name);
    void removeTextureAtlasData(const std::string& name);
    void clear();

  private:
    ArmatureFactory() = default;
    struct SkeletonEntry {
        std::string path;
        std::shared_ptr<SkeletonData> data;
    };
    struct AtlasEntry {
        std::string path;
        std::shared_ptr<TextureAtlasData> data;
    };
    struct RegionHit {
        const AtlasRegion* region = nullptr;
        const TextureAtlasData* atlas = nullptr;
    };
    RegionHit lookUpRegion(const std::string& dataName, const std::string& regionName) const;
    bool readFile(const std::string& path, std::string& text) const;
    ArmatureDisplay::ResolvedSlots resolveImages(const SkeletonData& skeleton,
                                                 const ArmatureData& armature) const;

    std::vector<SkeletonEntry> _skeletons;
    std::vector<AtlasEntry> _atlases;
};

}  // namespace engine
