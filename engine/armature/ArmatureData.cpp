/*
 * Supplies the maths and lookups behind loaded skeleton data: easing curves, bone transforms as
 * matrices, and searches by name. The searches scan in order and stop at the first match, so a
 * later entry with a duplicate name is not found. A miss gives a null pointer or -1, which callers
 * must test before using the result.
 */
#include "engine/armature/ArmatureData.h"

#include <cmath>
#include <numbers>

namespace engine {

double applyTweenEase(TweenEase ease, double t) {
    constexpr double pi = std::numbers::pi;
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::Step:
            // A caller that switches to the next key at its own frame passes t below 1, so the old
            // value holds until then.
            return t >= 1.0 ? 1.0 : 0.0;
        case TweenEase::SineIn:
            return 1.0 - std::cos(t * pi / 2.0);
        case TweenEase::SineOut:
            return std::sin(t * pi / 2.0);
        case TweenEase::SineInOut:
            return -0.5 * (std::cos(pi * t) - 1.0);
        case TweenEase::QuadIn:
            return t * t;
        case TweenEase::QuadOut:
            return -t * (t - 2.0);
        case TweenEase::QuadInOut:
            // The two halves meet at t = 0.5, where both formulas give 0.5.
            return t < 0.5 ? 2.0 * t * t : -1.0 + (4.0 - 2.0 * t) * t;
        case TweenEase::CubicIn:
            return t * t * t;
        case TweenEase::CubicOut: {
            double u = t - 1.0;
            return u * u * u + 1.0;
        }
        case TweenEase::BackOut: {
            constexpr double overshoot = 1.70158;
            double u = t - 1.0;
            // Starts at 0 and ends at 1 but runs past 1 on the way: t = 0.5 gives about 1.088.
            // Eased values can therefore leave the range of their two keys.
            return u * u * ((overshoot + 1.0) * u + overshoot) + 1.0;
        }
    }
    return t;
}

// A point is scaled first, then rotated, then moved, so scale and rotation leave the translation
// untouched. The skipped factors would be identities.
AffineTransform BoneTransform::toAffine() const {
    AffineTransform t = AffineTransform::translation(x, y);
    if (rotation != 0.0f) t = t * AffineTransform::rotationClockwise(rotation);
    if (scaleX != 1.0f || scaleY != 1.0f) t = t * AffineTransform::scaling(scaleX, scaleY);
    return t;
}

const AnimationData* ArmatureData::findAnimation(const std::string& animationName) const {
    for (const AnimationData& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

int ArmatureData::findBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int ArmatureData::findSlot(const std::string& slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

const ArmatureData* SkeletonData::findArmature(const std::string& armatureName) const {
    for (const ArmatureData& a : armatures)
        if (a.name == armatureName) return &a;
    return nullptr;
}

const AtlasRegion* TextureAtlasData::findRegion(const std::string& regionName) const {
    for (const AtlasRegion& r : regions)
        if (r.name == regionName) return &r;
    return nullptr;
}

}  // namespace engine
