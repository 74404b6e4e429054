#pragma once
// What a skeleton file and an atlas file hold once read (the file formats are described in
// ArmatureFactory.h). Immutable after loading and shared by every armature built from it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

// How a keyframe's value moves towards the next keyframe's.
enum class TweenEase : uint8_t {
    Linear,
    Step,  // holds the value until the next keyframe
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    BackOut,
};

// Eased progress for t in [0, 1].
double applyTweenEase(TweenEase ease, double t);

// Translation in points (y up), rotation in degrees clockwise, scale factors.
struct BoneTransform {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    AffineTransform toAffine() const;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root bone
    BoneTransform setup;
};

// One image a slot can show: an atlas region, placed on its bone by `offset`, with its pivot
// (a fraction of the image, y up) on the placed point.
struct DisplayData {
    std::string image;
    BoneTransform offset;
    Vec2 pivot{0.5f, 0.5f};
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::vector<DisplayData> displays;
    int displayIndex = 0;  // -1 shows nothing
    float alpha = 1.0f;
    Color3B color;  // multiplies the image's colour
    BlendMode blend = BlendMode::Normal;
};

// Tracks of bones move them relative to their setup pose (translate adds, rotate adds, scale
// multiplies); tracks of slots set the slot's alpha (in place of its setup alpha) or its display.
enum class TrackProperty : uint8_t { Translate, Rotate, Scale, Alpha, Display };

struct Keyframe {
    float frame = 0.0f;
    float value[2] = {0.0f, 0.0f};  // one or two numbers by property
    TweenEase ease = TweenEase::Linear;
};

struct TrackData {
    TrackProperty property = TrackProperty::Translate;
    int target = 0;              // bone index (translate, rotate, scale) or slot index
    std::vector<Keyframe> keys;  // ascending frames
};

struct AnimationData {
    std::string name;
    float duration = 0.0f;  // in frames
    int playTimes = 1;      // what a play with playTimes < 0 uses; 0 loops
    std::vector<TrackData> tracks;
};

struct ArmatureData {
    std::string name;
    float frameRate = 30.0f;
    Rect frame;  // the authored frame in armature space: the display's content size
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;

    const AnimationData* findAnimation(const std::string& animationName) const;
    int findBone(const std::string& boneName) const;
    int findSlot(const std::string& slotName) const;
};

struct SkeletonData {
    std::string name;
    std::string path;
    std::vector<ArmatureData> armatures;

    const ArmatureData* findArmature(const std::string& armatureName) const;
};

// A named rectangle of an image (pixels, origin at the image's top-left). `wholeImage` regions
// take the image's size when it is loaded.
struct AtlasRegion {
    std::string name;
    std::string image;  // resource name of the picture
    Rect rect;
    bool wholeImage = false;
};

struct TextureAtlasData {
    std::string name;
    std::string path;
    float scale = 1.0f;  // image pixels per point
    std::vector<AtlasRegion> regions;

    const AtlasRegion* findRegion(const std::string& regionName) const;
};

}  // namespace engine
