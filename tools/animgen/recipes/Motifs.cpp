/*
 * Supplies the building blocks that the recipes combine: some functions create parts on an
 * armature, others write key frames for parts that already exist. The two sides meet only through
 * part names, so burstSpray needs the same prefix and count that addSpray was given. Glow and
 * spray parts start at alpha 0 by default and show only once a fade raises them. buttonGlow puts
 * the pieces together into a complete looping armature.
 */
#include <cmath>
#include <numbers>

#include "Recipes.h"

namespace animgen {

Part glowPart(float x, float y, float scale, Tint tint, float alpha, const std::string& parent) {
    Part p;
    p.parent = parent;
    p.x = x;
    p.y = y;
    p.scaleX = p.scaleY = scale;
    p.additive = true;
    p.r = tint.r;
    p.g = tint.g;
    p.b = tint.b;
    p.alpha = alpha;
    return p;
}

void breathe(Animation& a, const std::string& part, int frames, float alphaLow, float alphaHigh,
             float scaleLow, float scaleHigh) {
    // Halved as a float, so an odd length keeps its exact middle: 45 frames peak at 22.5. The
    // first and last keys are equal, which lets the loop restart without a jump.
    float half = static_cast<float>(frames) / 2;
    float end = static_cast<float>(frames);
    a.fade(part, {{0, alphaLow, 0, SIO}, {half, alphaHigh, 0, SIO}, {end, alphaLow}});
    a.zoom(part, {{0, scaleLow, 0, SIO}, {half, scaleHigh, 0, SIO}, {end, scaleLow}});
}

void addSpray(Armature& arm, const std::string& prefix, int count, const std::string& image, float x, float y,
              float scale, Tint tint, bool additive, const std::string& parent) {
    for (int i = 0; i < count; ++i) {
        Part p = glowPart(x, y, scale, tint, 0.0f, parent);
        p.additive = additive;
        arm.part(prefix + std::to_string(i), image, p);
    }
}

void burstSpray(Animation& a, const std::string& prefix, int count, int start, int frames, float distance,
                float firstAngle, float endScale, float spin) {
    const float s = static_cast<float>(start);
    const float e = static_cast<float>(start + frames);
    // For start 8 and 10 frames the burst ends at 18 and begins to fade at about 14.7. At least 2
    // frames are needed to keep this key after the one at s + 1.
    const float fadeFrom = e - static_cast<float>(frames) / 3;
    for (int i = 0; i < count; ++i) {
        // Every other piece goes a little less far, so the burst does not look like a ring.
        float reach = distance * (i % 2 == 0 ? 1.0f : 0.72f);
        float angle = (firstAngle + 360.0f * static_cast<float>(i) / static_cast<float>(count)) *
                      std::numbers::pi_v<float> / 180.0f;
        std::string part = prefix + std::to_string(i);
        a.move(part, {{s, 0, 0, CO}, {e, reach * std::cos(angle), reach * std::sin(angle)}});
        a.fade(part, {{s, 0, 0, ST}, {s + 1, 1}, {fadeFrom, 1}, {e, 0}});
        a.zoom(part, {{s, 1, 0, QO}, {e, endScale}});
        // Neighbours turn in opposite directions; a spin of 0 adds no rotation track.
        if (spin != 0) a.rotate(part, {{s, 0}, {e, i % 2 == 0 ? spin : -spin}});
    }
}

void twinkle(Animation& a, const std::string& part, int start, int frames, float peakScale) {
    const float s = static_cast<float>(start);
    // The peak comes at 40 percent, so the rise is quicker than the fall: start 17 with 10 frames
    // peaks at 21 and ends at 27.
    const float m = s + static_cast<float>(frames) * 0.4f;
    const float e = static_cast<float>(start + frames);
    a.fade(part, {{s, 0}, {m, 1}, {e, 0}});
    a.zoom(part, {{s, 0.2f, 0, QO}, {m, peakScale, 0, QI}, {e, 0.2f}});
    a.rotate(part, {{s, 0}, {e, 90}});
}

Armature buttonGlow(const std::string& name, float width, float height, Tint tint, int frames) {
    Armature arm = Armature::centred(name, width, height);
    // The halo picture is a soft 270 x 105 rounded box on a 320 x 150 canvas with the face left
    // clear: sized to stand out 25 points around the button, it lights the edges and leaves the
    // title on the face as it is.
    float sx = (width + 50) / 270.0f;
    // A 280 x 110 button gives scales of about 1.22 and 1.52; the axes differ because the margin
    // is fixed.
    float sy = (height + 50) / 105.0f;
    Part glow = glowPart(0, 0, 1, tint);
    glow.scaleX = sx;
    glow.scaleY = sy;
    arm.part("glow", "button_halo", glow);
    Part shine = glowPart(-width * 0.38f, 0, 1, WARM_WHITE);
    shine.scaleY = height * 0.8f / 260.0f;
    shine.scaleX = 0.7f;
    arm.part("shine", "shine_sweep", shine);
    arm.part("sparkle_a", "sparkle", glowPart(width * 0.38f, height * 0.3f, 0.6f, WARM_WHITE));
    arm.part("sparkle_b", "sparkle", glowPart(-width * 0.3f, -height * 0.28f, 0.45f, WARM_WHITE));

    const float f = static_cast<float>(frames);
    Animation& a = arm.animation(name, frames, 0);
    breathe(a, "glow", frames, 0.12f, 0.45f, 1.0f, 1.05f);
    // The shine waits for a quarter of the loop, then crosses from -0.38 to +0.38 of the width.
    // Its fade reaches 0 on the frame where the move ends, so the return to the start is not seen.
    a.move("shine", {{0, 0, 0}, {f * 0.25f, 0, 0, SIO}, {f * 0.7f, width * 0.76f, 0}});
    a.fade("shine", {{0, 0}, {f * 0.25f, 0}, {f * 0.32f, 0.6f}, {f * 0.62f, 0.6f}, {f * 0.7f, 0}});
    // Integer division keeps both sparkles inside the loop: 36 frames give 18 to 30 and 27 to 36,
    // 45 give 22 to 37 and 33 to 44.
    twinkle(a, "sparkle_a", frames / 2, frames / 3, 1.0f);
    twinkle(a, "sparkle_b", frames * 3 / 4, frames / 4, 1.0f);
    return arm;
}

}  // namespace animgen
