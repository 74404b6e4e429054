// Rewards and the prize wheel: flying coins, stamps, the wheel's lights, stop and prize bursts,
// the lottery overlay and the revival drawing.

#include <cmath>
#include <numbers>

#include "Recipes.h"

namespace animgen {

// Coins burst from the middle of the screen and fly up to the gold counter at the top left.
// Full-screen frame: built with anchor (0, 1) at the top-left corner of a 750 x 1334 node.
Armature feiJinbi() {
    Armature arm("xinshoujiangli_feijinbi", 0, 0, 750, 1334);
    const float cx = 375, cy = 667, tx = 120, ty = 1270;
    arm.part("glow", "glow_soft", glowPart(cx, cy, 1.2f, GOLD));
    constexpr int kCoins = 8;
    for (int i = 0; i < kCoins; ++i) {
        Part coin;
        coin.x = cx;
        coin.y = cy;
        coin.alpha = 0;
        arm.part("coin" + std::to_string(i), "coin", coin);
    }
    arm.part("land", "sparkle", glowPart(tx, ty, 1, WARM_WHITE));
    Animation& a = arm.animation("xinshoujiangli_feijinbi", 27, 1);
    a.fade("glow", {{0, 0}, {3, 0.8f}, {12, 0}});
    a.zoom("glow", {{0, 0.5f, 0, QO}, {12, 1.3f}});
    for (int i = 0; i < kCoins; ++i) {
        std::string coin = "coin" + std::to_string(i);
        float angle = (22.5f + 45.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
        float ox = 120 * std::cos(angle), oy = 110 * std::sin(angle);
        float leave = 9 + 0.7f * static_cast<float>(i);
        float arrive = leave + 12;
        a.move(coin, {{0, 0, 0, CO}, {8, ox, oy}, {leave, ox, oy, QI}, {arrive, tx - cx, ty - cy}});
        a.zoom(coin, {{0, 0.3f, 0, BO}, {8, 1}, {leave, 1, 0, QI}, {arrive, 0.55f}});
        a.rotate(coin, {{0, 0}, {arrive, i % 2 == 0 ? 200.0f : -200.0f}});
        a.fade(coin, {{0, 0}, {2, 1}, {arrive - 1, 1}, {arrive, 0}});
    }
    twinkle(a, "land", 17, 10, 1.1f);
    return arm;
}

// A big coin popping up with a sparkle (loaded, not played by the game).
Armature shouJinbi() {
    Armature arm = Armature::centred("shoujinbi_tx", 200, 200);
    arm.part("glow", "glow_soft", glowPart(0, 0, 0.8f, GOLD));
    arm.part("coin", "coin_big", Part{});
    arm.part("sparkle", "sparkle", glowPart(40, 40, 1, WARM_WHITE));
    Animation& a = arm.animation("shoujinbi_tx", 24, 1);
    a.zoom("coin", {{0, 0, 0, BO}, {10, 1}});
    a.fade("glow", {{0, 0}, {8, 0.8f}, {24, 0}});
    twinkle(a, "sparkle", 8, 14, 1.2f);
    return arm;
}

// The login reward's "taken" stamp, pressed onto the day panel.
Armature gotIt() {
    Armature arm = Armature::centred("gotit_dh", 150, 180);
    arm.part("ring", "glow_ring", glowPart(0, 0, 0.4f, {140, 255, 170}));
    arm.part("stamp", "gotit", Part{});
    addSpray(arm, "star", 5, "sparkle", 0, 0, 0.45f, WARM_WHITE, true);
    Animation& a = arm.animation("gotit_dh", 18, 1);
    a.zoom("stamp", {{0, 2.4f, 0, QI}, {8, 0.9f, 0, SO}, {12, 1}});
    a.fade("stamp", {{0, 0}, {6, 1}});
    a.fade("ring", {{8, 0}, {9, 0.9f}, {18, 0}});
    a.zoom("ring", {{8, 0.3f, 0, QO}, {18, 0.9f}});
    burstSpray(a, "star", 5, 8, 10, 80, 90, 0.4f, 90);
    return arm;
}

// The wheel stop: the sector under the pointer (straight up from the centre) blinks three times.
Armature zhuanpanXuanzhong() {
    Armature arm = Armature::centred("zhuanpan_xuanzhong_tx_01", 620, 620);
    Part sector = glowPart(0, 0, 0.93f, GOLD);
    sector.pivotY = 0;
    arm.part("sector", "sector_glow", sector);
    arm.part("tip", "sparkle", glowPart(0, 250, 1, WARM_WHITE));
    Animation& a = arm.animation("zhuanpan_xuanzhong_tx_01", 36, 1);
    a.fade("sector", {{0, 0}, {3, 0.9f}, {9, 0.3f}, {15, 0.9f}, {21, 0.3f}, {27, 0.9f}, {36, 0}});
    twinkle(a, "tip", 20, 16, 1.3f);
    return arm;
}

// The bulbs around the wheel: two alternating sets, slowly while idle, fast while spinning.
Armature zhuanpanDengguang() {
    Armature arm = Armature::centred("zhuanpan_dengguang_dh_01", 620, 620);
    arm.part("lights_a", "lights_a", glowPart(0, 0, 1, {255, 255, 255}, 1));
    arm.part("lights_b", "lights_b", glowPart(0, 0, 1, {255, 255, 255}, 0));
    auto alternate = [&](const std::string& name, float half) {
        Animation& a = arm.animation(name, static_cast<int>(half * 2), 0);
        a.fade("lights_a", {{0, 1, 0, ST}, {half, 0, 0, ST}, {half * 2, 0}});
        a.fade("lights_b", {{0, 0, 0, ST}, {half, 1, 0, ST}, {half * 2, 1}});
    };
    alternate("dengguang_dh_01", 15);
    alternate("dengguang_dh_02", 4);
    return arm;
}

// The prize burst over the wheel: rays, a flash and the prize picture growing out of the
// centre; one animation per prize kind.
Armature zhuanpanBaoguang() {
    Armature arm = Armature::centred("zhuanpan_baoguang_dh_01", 400, 400);
    arm.part("rays", "rays", glowPart(0, 0, 1, GOLD));
    arm.part("glow", "glow_soft", glowPart(0, 0, 1.2f, GOLD));
    struct Prize {
        const char* animation;
        const char* image;
    };
    const Prize prizes[] = {{"wupin_tx_02", "prize_reflection"},
                            {"wupin_tx_03", "prize_rollback"},
                            {"wupin_tx_04", "prize_gold"}};
    for (const Prize& p : prizes) {
        Part picture;
        picture.alpha = 0;
        arm.part(p.image, p.image, picture);
    }
    arm.part("flash", "flash", glowPart(0, 0, 1, WARM_WHITE));
    for (const Prize& p : prizes) {
        Animation& a = arm.animation(p.animation, 36, 1);
        a.fade(p.image, {{0, 0}, {4, 1}, {28, 1}, {36, 0}});
        a.zoom(p.image, {{0, 0.3f, 0, BO}, {10, 1.5f}, {28, 1.5f, 0, QI}, {36, 1.8f}});
        a.fade("rays", {{0, 0}, {6, 0.9f}, {28, 0.9f}, {36, 0}});
        a.zoom("rays", {{0, 0.6f, 0, QO}, {10, 1}});
        a.rotate("rays", {{0, 0}, {36, 30}});
        a.fade("glow", {{0, 0}, {6, 0.8f}, {36, 0}});
        a.fade("flash", {{0, 0}, {2, 1}, {10, 0}});
        a.zoom("flash", {{0, 0.6f, 0, QO}, {10, 2.6f}});
    }
    return arm;
}

// The lottery overlay: the battle wheel drops into the middle of the dimmed screen and turns
// slowly with its rays. Full-screen frame, placed by its top-left corner.
Armature zhuanpanJiangli() {
    Armature arm("zhuanpan_jiangli_dh_01", 0, 0, 750, 1334);
    Part wheel;
    wheel.x = 375;
    wheel.y = 700;
    wheel.scaleX = wheel.scaleY = 0.62f;
    arm.group("wheel", wheel);
    arm.part("rays", "rays", glowPart(0, 0, 2.1f, GOLD, 0, "wheel"));
    arm.part("glow", "glow_soft", glowPart(0, 0, 2.6f, GOLD, 0, "wheel"));
    Part inWheel;
    inWheel.parent = "wheel";
    arm.part("face", "wheel_face", inWheel);
    arm.part("rim", "wheel_rim", inWheel);
    Part pointer = inWheel;
    pointer.y = 300;
    pointer.pivotY = 0.7f;
    arm.part("pointer", "wheel_pointer", pointer);

    Animation& in = arm.animation("danru", 15, 1);
    in.move("wheel", {{0, 0, 900, QI}, {11, 0, 0}});
    in.scale("wheel", {{11, 1, 1, QO}, {13, 1.08f, 0.92f, QO}, {15, 1, 1}});
    in.rotate("face", {{0, 0, 0, QO}, {15, 80}});
    in.fade("glow", {{10, 0}, {15, 0.5f}});
    in.fade("rays", {{10, 0}, {15, 0.6f}});

    // The face turns by one 40 degree sector per pass, so the loop has no seam.
    Animation& idle = arm.animation("xunhuan", 60, 0);
    idle.rotate("face", {{0, 80}, {60, 120}});
    idle.rotate("rays", {{0, 0}, {60, 30}});
    idle.fade("rays", {{0, 0.6f}});
    idle.fade("glow", {{0, 0.5f, 0, SIO}, {30, 0.85f, 0, SIO}, {60, 0.5f}});
    idle.move("wheel", {{0, 0, 0, SIO}, {30, 0, 12, SIO}, {60, 0, 0}});
    idle.rotate("pointer", {{40, 0}, {43, -12}, {46, 0}});
    return arm;
}

// Digits flying up from the result (loaded, not played by the game).
Armature shuzhiFei() {
    Armature arm = Armature::centred("jiesuan_shuzhi_feitx_01", 120, 200);
    arm.part("star", "star", glowPart(0, -60, 0.6f, GOLD));
    Animation& a = arm.animation("jiesuan_shuzhi_feitx_01", 20, 1);
    a.move("star", {{0, 0, 0, QO}, {20, 0, 120}});
    a.fade("star", {{0, 0}, {4, 1}, {14, 1}, {20, 0}});
    a.rotate("star", {{0, 0}, {20, 180}});
    return arm;
}

// The revival drawing's box highlight: once on the chosen box ("jiesuan_choujiang_tx_01"),
// or pulsing (the loaded-only "jiesuan_choujiang_tx_02").
Armature choujiang(const std::string& name, bool once) {
    Armature arm = Armature::centred(name, 190, 220);
    arm.part("glow", "glow_soft", glowPart(0, 0, 0.9f, GOLD));
    arm.part("frame", "highlight", glowPart(0, 0, 1, GOLD));
    addSpray(arm, "star", 6, "star", 0, 0, 0.35f, GOLD, true);
    if (!once) {
        Animation& a = arm.animation(name, 30, 0);
        breathe(a, "frame", 30, 0.4f, 1.0f, 1.0f, 1.04f);
        breathe(a, "glow", 30, 0.2f, 0.5f, 0.9f, 1.0f);
        return arm;
    }
    Animation& a = arm.animation(name, 27, 1);
    a.fade("frame", {{0, 0}, {3, 1}, {8, 0.4f}, {12, 1}, {27, 0}});
    a.zoom("frame", {{0, 1.2f, 0, QO}, {6, 1}});
    a.fade("glow", {{0, 0}, {6, 0.7f}, {27, 0}});
    burstSpray(a, "star", 6, 6, 18, 120, 90, 0.5f, 120);
    return arm;
}

}  // namespace animgen
