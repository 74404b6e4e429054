#pragma once
// Building one armature in code and writing it as a skeleton file and an atlas file in the
// engine's format (engine/armature/ArmatureFactory.h). Each armature is made of parts: a bone
// with one slot showing one picture from the generated art (tools/artgen/MANIFEST.md).

#include <map>
#include <string>
#include <vector>

namespace animgen {

// A picture an armature can show: its atlas region name, resource path and size in pixels.
struct Image {
    const char* region;
    const char* path;
    int width;
    int height;
};
// The pictures armatures use, by region name; null for an unknown name.
const Image* findImage(const std::string& region);

enum class Ease {
    Linear,
    Step,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    BackOut
};

// A keyframe: at frame `f` the value (a) or (a, b); `e` shapes the way to the next key.
struct K {
    float f;
    float a;
    float b = 0.0f;
    Ease e = Ease::Linear;
};

struct Part {
    std::string parent = "root";
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    bool additive = false;
    int r = 255, g = 255, b = 255;
    float alpha = 1.0f;
    float pivotX = 0.5f, pivotY = 0.5f;
};

class Animation {
  public:
    Animation(std::string name, int frames, int playTimes)
        : name(std::move(name)), frames(frames), playTimes(playTimes) {}
    // Bone tracks, relative to the part's setup pose: offsets, added degrees, scale factors.
    Animation& move(const std::string& part, std::vector<K> keys) {
        return track("translate", part, std::move(keys));
    }
    Animation& rotate(const std::string& part, std::vector<K> keys) {
        return track("rotate", part, std::move(keys));
    }
    Animation& scale(const std::string& part, std::vector<K> keys) {
        return track("scale", part, std::move(keys));
    }
    // A scale track with equal x and y.
    Animation& zoom(const std::string& part, std::vector<K> keys);
    // Slot alpha, in place of the part's own while the animation runs.
    Animation& fade(const std::string& part, std::vector<K> keys) {
        return track("alpha", part, std::move(keys));
    }

    struct Track {
        std::string type;
        std::string target;
        std::vector<K> keys;
    };
    std::string name;
    int frames;
    int playTimes;
    std::vector<Track> tracks;

  private:
    Animation& track(const char* type, const std::string& part, std::vector<K> keys);
};

class Armature {
  public:
    // `frame`: the authored frame in armature space (x, y, width, height): the content size.
    Armature(std::string name, float x, float y, float width, float height);
    // A centred frame of the given size.
    static Armature centred(std::string name, float width, float height) {
        return Armature(std::move(name), -width / 2, -height / 2, width, height);
    }

    // A bone of that name carrying a slot that shows the picture; drawn over earlier parts.
    Armature& part(const std::string& name, const std::string& image, const Part& options = {});
    // A bone without a picture, to move a group of parts together.
    Armature& group(const std::string& name, const Part& options = {});
    Animation& animation(const std::string& name, int frames, int playTimes);

    const std::string& name() const { return _name; }
    std::string skeletonJson() const;
    std::string atlasJson() const;
    // "name: 30 frames once, ..." for the manifest.
    std::string describeAnimations() const;
    std::string describeFrame() const;
    const std::vector<Animation>& animations() const { return _animations; }
    // Every part and image named in tracks and slots exists (a recipe slip fails the build).
    bool check(std::string& problem) const;

  private:
    struct Bone {
        std::string name;
        std::string image;  // empty: a group
        Part options;
    };
    template <class W>
    void writeBones(W& w) const;
    template <class W>
    void writeSlots(W& w) const;

    std::string _name;
    float _frame[4];
    std::vector<Bone> _bones;
    std::vector<Animation> _animations;
};

// Every armature of the game, in the order the player state loads them, with the folder of
// its files: the skeleton is "<folder>/<name>_ske.json", the atlas "<folder>/<name>_tex.json".
struct ArmatureFile {
    std::string folder;
    Armature armature;
};
// `startLevelAnimations`: the animation names the start-level milestones play.
std::vector<ArmatureFile> allArmatures(const std::vector<std::string>& startLevelAnimations);

}  // namespace animgen
