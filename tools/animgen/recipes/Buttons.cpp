// Looping highlights that sit on buttons and icons.

#include "Recipes.h"

namespace animgen {

Armature fuhuoAnniu() {
    return buttonGlow("fuhuo_anniu_tx", 300, 120, {120, 255, 170}, 45);
}

Armature jinbiTanchuangAnniu() {
    return buttonGlow("jinbi_tanchuang_anniu_tx", 280, 110, GOLD, 36);
}

// Rings spreading from the top-speed button, one every half second.
Armature sanJiasuTishi() {
    Armature arm = Armature::centred("3jiasu_tishi_tx_01", 140, 140);
    const Tint orange{255, 170, 70};
    arm.part("glow", "glow_soft", glowPart(0, 0, 0.5f, orange, 0.4f));
    arm.part("ring_a", "glow_ring", glowPart(0, 0, 1, orange, 1));
    arm.part("ring_b", "glow_ring", glowPart(0, 0, 1, orange, 1));
    Animation& a = arm.animation("3jiasu_tishi_tx_01", 30, 0);
    breathe(a, "glow", 30, 0.3f, 0.7f, 0.5f, 0.56f);
    a.zoom("ring_a", {{0, 0.36f, 0, SO}, {30, 0.56f}});
    a.fade("ring_a", {{0, 0.9f}, {30, 0}});
    a.zoom("ring_b", {{0, 0.46f, 0, SO}, {15, 0.56f, 0, ST}, {16, 0.36f, 0, SO}, {30, 0.46f}});
    a.fade("ring_b", {{0, 0.45f}, {15, 0, 0, ST}, {16, 0.9f}, {30, 0.45f}});
    return arm;
}

// The free-gold pack: a shine across the pack and sparkles over its coins.
Armature guanggao() {
    Armature arm = Armature::centred("shangdian_guanggao_dh_01", 220, 260);
    arm.part("glow", "glow_soft", glowPart(0, 30, 0.9f, GOLD));
    Part shine = glowPart(-150, 10, 1, WARM_WHITE);
    shine.scaleY = 0.9f;
    arm.part("shine", "shine_sweep", shine);
    arm.part("star_a", "sparkle", glowPart(-55, 70, 0.55f, WARM_WHITE));
    arm.part("star_b", "sparkle", glowPart(60, 45, 0.45f, WARM_WHITE));
    arm.part("star_c", "sparkle", glowPart(10, 100, 0.4f, WARM_WHITE));
    Animation& a = arm.animation("shangdian_guanggao_dh_01", 48, 0);
    breathe(a, "glow", 48, 0.2f, 0.6f, 0.85f, 0.95f);
    a.move("shine", {{0, 0, 0, SIO}, {20, 300, 0}});
    a.fade("shine", {{0, 0}, {4, 0.8f}, {16, 0.8f}, {20, 0}});
    twinkle(a, "star_a", 14, 14, 1.0f);
    twinkle(a, "star_b", 24, 14, 1.0f);
    twinkle(a, "star_c", 34, 14, 1.0f);
    return arm;
}

// The shine swept over the 7800 pack every two seconds (drawn through the pack's mask).
Armature jinbiKuang() {
    Armature arm = Armature::centred("shangdian_jinbikuang_tx_01", 220, 260);
    Part shine = glowPart(-170, -60, 1, WARM_WHITE);
    shine.scaleX = 1.2f;
    arm.part("shine", "shine_sweep", shine);
    arm.part("sparkle", "sparkle", glowPart(70, 95, 0.6f, WARM_WHITE));
    Animation& a = arm.animation("shangdian_jinbikuang_tx_01", 60, 0);
    a.move("shine", {{0, 0, 0, SIO}, {24, 340, 120}});
    a.fade("shine", {{0, 0}, {3, 0.9f}, {21, 0.9f}, {24, 0}});
    twinkle(a, "sparkle", 22, 14, 1.0f);
    return arm;
}

// The 30-day laser pack: a dotted sight line lighting up dot by dot. The glow stands around the
// pack and the line runs along its bottom edge, under the price, so both leave the texts clear.
Armature yanchangxian() {
    Armature arm = Armature::centred("shangdian_yanchangxian_dh_01", 220, 150);
    const Tint laser{255, 90, 120};
    // The halo picture is a 270 x 105 soft box with a clear face: 25 points around the pack.
    Part glow = glowPart(0, 0, 1, laser);
    glow.scaleX = (220.0f + 50.0f) / 270.0f;
    glow.scaleY = (150.0f + 50.0f) / 105.0f;
    arm.part("glow", "button_halo", glow);
    constexpr int kDots = 6;
    for (int i = 0; i < kDots; ++i)
        arm.part("dot" + std::to_string(i), "light_dot",
                 glowPart(-75.0f + 30.0f * static_cast<float>(i), -48.0f, 0.55f, laser));
    Animation& a = arm.animation("shangdian_yanchangxian_dh_01", 45, 0);
    breathe(a, "glow", 45, 0.1f, 0.35f, 1.0f, 1.04f);
    for (int i = 0; i < kDots; ++i) {
        float s = 3.0f * static_cast<float>(i);
        std::string dot = "dot" + std::to_string(i);
        a.fade(dot, {{s, 0}, {s + 3, 1}, {s + 18, 1}, {s + 24, 0}});
        a.zoom(dot, {{s, 0.4f, 0, BO}, {s + 4, 1.2f}, {s + 24, 0.8f}});
    }
    return arm;
}

// The prop button glows: one ring and glow per prop colour, each animation shows its own.
Armature gongnengAnniu() {
    Armature arm = Armature::centred("gongneng_anniu_tx_all", 150, 150);
    struct Prop {
        const char* animation;
        const char* key;
        Tint tint;
    };
    const Prop props[] = {{"gongneng_anniu_tx_01", "rollback", {90, 180, 255}},
                          {"gongneng_anniu_tx_02", "reflection", {255, 160, 70}},
                          {"gongneng_anniu_tx_03", "hammer", {255, 90, 90}}};
    for (const Prop& p : props) {
        arm.part(std::string("glow_") + p.key, "glow_soft", glowPart(0, 0, 0.75f, p.tint));
        arm.part(std::string("ring_") + p.key, "glow_ring", glowPart(0, 0, 0.56f, p.tint));
    }
    for (const Prop& p : props) {
        Animation& a = arm.animation(p.animation, 36, 0);
        breathe(a, std::string("glow_") + p.key, 36, 0.1f, 0.3f, 1.0f, 1.08f);
        breathe(a, std::string("ring_") + p.key, 36, 0.4f, 0.85f, 1.0f, 1.08f);
    }
    return arm;
}

// The free-spin hint on the main menu's wheel entry: a golden pulse with twinkling stars.
Armature zhuanpanTishi() {
    Armature arm = Armature::centred("zhuanpan_tishi_tx_01", 160, 160);
    arm.part("glow", "glow_soft", glowPart(0, 0, 0.6f, GOLD));
    arm.part("ring", "glow_ring", glowPart(0, 0, 0.55f, GOLD));
    arm.part("star_a", "star", glowPart(-55, 50, 0.4f, GOLD));
    arm.part("star_b", "star", glowPart(58, 30, 0.32f, GOLD));
    arm.part("star_c", "star", glowPart(5, -62, 0.36f, GOLD));
    Animation& a = arm.animation("xunhuan_02", 36, 0);
    breathe(a, "glow", 36, 0.3f, 0.7f, 1.0f, 1.1f);
    breathe(a, "ring", 36, 0.5f, 1.0f, 1.0f, 1.12f);
    twinkle(a, "star_a", 0, 16, 1.0f);
    twinkle(a, "star_b", 12, 16, 1.0f);
    twinkle(a, "star_c", 20, 16, 1.0f);
    return arm;
}

}  // namespace animgen
