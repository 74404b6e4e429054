// Effects of the battle board: the hammer, box breaks, speed-ups, rollback, the chests and the
// hints.

#include <cmath>
#include <numbers>

#include "Recipes.h"

namespace animgen {

namespace {

// A full-screen frame, origin at the lower-left corner: built with anchor (0, 1) at the
// top-left corner of a 750 x 1334 panel, armature space is that panel's space.
constexpr float kScreenW = 750;
constexpr float kScreenH = 1334;

// The two halves of the big chest on a bone: the body with its bottom edge on the bone, the
// lid on top of it (its own bone, so it can open).
void addChest(Armature& arm, const std::string& parent) {
    Part base;
    base.parent = parent;
    base.pivotY = 0;
    arm.part("base", "chest_base", base);
    Part lid;
    lid.parent = parent;
    lid.y = 98;
    lid.pivotY = 0;
    arm.part("lid", "chest_lid", lid);
}

}  // namespace

// The hammer: a light runs down the four top rows as they are struck (0.24 to 0.72 s), the
// hammer swings in, winds up and slams at (380, 524) at 2.37 s, then fades.
Armature chuiziAll() {
    Armature arm("chuizi_all_gx_01", 0, 0, kScreenW, kScreenH);
    const float rowY[4] = {1110, 1003, 896, 789};
    const float strikeFrame[4] = {7, 12, 17, 22};
    for (int i = 0; i < 4; ++i) {
        Part line = glowPart(375, rowY[i], 1, WARM_WHITE);
        line.scaleX = 2.4f;
        line.scaleY = 0.75f;
        arm.part("row" + std::to_string(i), "button_glow", line);
    }
    arm.part("aura", "glow_soft", glowPart(400, 520, 1.4f, {255, 200, 120}));
    Part hammer;
    hammer.x = 463;
    hammer.y = 427;
    hammer.scaleX = hammer.scaleY = 1.4f;
    hammer.pivotX = 0.69f;
    hammer.pivotY = 0.21f;
    hammer.alpha = 0;
    arm.part("hammer", "hammer", hammer);
    arm.part("flash", "flash", glowPart(380, 524, 1, WARM_WHITE));
    arm.part("ring", "glow_ring", glowPart(380, 524, 1, {255, 220, 160}));

    Animation& a = arm.animation("chuizi_all_gx_01", 87, 1);
    for (int i = 0; i < 4; ++i) {
        float s = strikeFrame[i];
        std::string row = "row" + std::to_string(i);
        a.fade(row, {{s - 2, 0}, {s, 0.9f}, {s + 6, 0}});
        a.zoom(row, {{s - 2, 0.8f, 0, QO}, {s + 6, 1.1f}});
    }
    a.fade("hammer", {{20, 0}, {28, 1}, {76, 1}, {87, 0}});
    a.zoom("hammer", {{20, 0.6f, 0, BO}, {30, 1}});
    a.rotate("hammer", {{20, 60, 0, SIO}, {60, 72, 0, QI}, {71, 0, 0, QO}, {74, 9, 0, QI}, {77, 0}});
    a.move("hammer", {{20, 120, 160, QO}, {30, 0, 0}, {56, 0, 0, SIO}, {58, 3, 2}, {60, -3, 0}, {62, 0, 0}});
    a.fade("aura", {{28, 0}, {45, 0.5f, 0, SIO}, {60, 0.8f}, {71, 1}, {84, 0}});
    a.zoom("aura", {{28, 0.6f}, {71, 1.1f, 0, QO}, {84, 1.6f}});
    a.fade("flash", {{70, 0}, {71, 1}, {85, 0}});
    a.zoom("flash", {{71, 0.8f, 0, QO}, {85, 3.2f}});
    a.fade("ring", {{70, 0}, {71, 0.9f}, {86, 0}});
    a.zoom("ring", {{71, 0.2f, 0, CO}, {86, 2.6f}});
    return arm;
}

// Cell-sized hits: the hammer's tap on a box, its explosion and the break of a box or chest.
Armature chuiziHezi(const std::string& name, int pieces, float flashScale, Tint tint, bool hammer) {
    Armature arm = Armature::centred(name, 140, 140);
    arm.part("glow", "glow_soft", glowPart(0, 0, 0.55f, tint));
    arm.part("ring", "glow_ring", glowPart(0, 0, 0.3f, tint));
    addSpray(arm, "piece", pieces, "box_piece", 0, 0, 0.9f, {255, 255, 255}, false);
    arm.part("flash", "flash", glowPart(0, 0, 0.6f, WARM_WHITE));
    if (hammer) {
        Part h;
        h.x = 30;
        h.y = -20;
        h.scaleX = h.scaleY = 0.5f;
        h.pivotX = 0.69f;
        h.pivotY = 0.21f;
        h.alpha = 0;
        arm.part("hammer", "hammer", h);
    }
    const int hit = hammer ? 5 : 0;
    const int end = hit + 13;
    Animation& a = arm.animation(name, end, 1);
    if (hammer) {
        a.fade("hammer", {{0, 1}, {hit + 3.0f, 1}, {hit + 8.0f, 0}});
        a.rotate("hammer", {{0, 45, 0, QI}, {static_cast<float>(hit), 0, 0, QO}, {hit + 3.0f, 10}});
    }
    const float h = static_cast<float>(hit);
    a.fade("flash", {{h, 0}, {h + 1, 1}, {h + 9, 0}});
    a.zoom("flash", {{h, 0.5f, 0, QO}, {h + 9, flashScale}});
    a.fade("ring", {{h, 0}, {h + 1, 0.9f}, {static_cast<float>(end), 0}});
    a.zoom("ring", {{h, 0.4f, 0, CO}, {static_cast<float>(end), 1.5f}});
    a.fade("glow", {{h, 0}, {h + 2, 0.8f}, {static_cast<float>(end), 0}});
    if (pieces > 0) burstSpray(a, "piece", pieces, hit, end - hit, 75, 20, 0.3f, 200);
    return arm;
}

Armature jiasu(const std::string& name, const std::string& label, Tint tint) {
    Armature arm = Armature::centred(name, 260, 140);
    arm.part("glow", "button_glow", glowPart(0, 0, 0.85f, tint));
    Part text;
    text.alpha = 0;
    arm.part("label", label, text);
    arm.part("flash", "sparkle", glowPart(70, 25, 0.8f, WARM_WHITE));
    Animation& a = arm.animation(name, 36, 1);
    a.move("label", {{0, -120, 0, CO}, {6, 0, 0}, {28, 0, 0, QI}, {36, 70, 0}});
    a.fade("label", {{0, 0}, {5, 1}, {28, 1}, {36, 0}});
    a.zoom("label", {{6, 1, 0, QO}, {9, 1.2f, 0, QI}, {12, 1}});
    a.fade("glow", {{6, 0}, {9, 0.9f}, {24, 0}});
    twinkle(a, "flash", 8, 12, 1.2f);
    return arm;
}

// The rollback: a big arrow turning back once over the board.
Armature houtui() {
    Armature arm("houtui_tx_01", 0, 0, kScreenW, kScreenH);
    const Tint blue{120, 190, 255};
    arm.part("glow", "glow_soft", glowPart(375, 667, 2.0f, blue));
    arm.part("ring", "glow_ring", glowPart(375, 667, 1, blue));
    Part arrow;
    arrow.x = 375;
    arrow.y = 667;
    arrow.scaleX = arrow.scaleY = 1.5f;
    arrow.alpha = 0;
    arm.part("arrow", "rollback_big", arrow);
    Animation& a = arm.animation("houtui_tx_01", 30, 1);
    a.rotate("arrow", {{0, 0, 0, SIO}, {24, -360}});
    a.zoom("arrow", {{0, 0.2f, 0, BO}, {8, 1}, {22, 1, 0, QI}, {30, 1.6f}});
    a.fade("arrow", {{0, 0}, {4, 1}, {22, 1}, {30, 0}});
    a.fade("glow", {{0, 0}, {8, 0.6f, 0, SIO}, {22, 0.6f}, {30, 0}});
    a.fade("ring", {{20, 0}, {22, 0.9f}, {30, 0}});
    a.zoom("ring", {{22, 1, 0, CO}, {30, 2.2f}});
    return arm;
}

// The gift icon of the top bar, standing on the bottom edge of its frame (anchor (0.5, 0)).
Armature xiaoBaoxiang() {
    Armature arm("xiaobaoxiang_dh", -45, 0, 90, 90);
    arm.part("glow", "glow_soft", glowPart(0, 42, 0.32f, GOLD));
    Part box;
    box.y = 4;
    box.scaleX = box.scaleY = 0.42f;
    box.pivotY = 0;
    arm.part("box", "gift_box", box);
    Animation& a = arm.animation("xiaobaoxiang_dh", 36, 0);
    a.fade("glow", {{0, 0.35f, 0, SIO}, {18, 0.8f, 0, SIO}, {36, 0.35f}});
    a.move("box", {{0, 0, 0, SIO}, {9, 0, 5, SIO}, {18, 0, 0}});
    a.scale("box", {{16, 1, 1, QO}, {18, 1.08f, 0.92f, QO}, {21, 1, 1}});
    a.rotate("box", {{18, 0}, {21, -8}, {24, 8}, {27, -5}, {30, 4}, {33, 0}});
    return arm;
}

// The treasure card's chest, for a 600 x 700 card with the chest in its upper half: it drops
// in ("danru"), bobs with turning rays ("xunhuan") and bursts open with coins ("danchu").
Armature baoxiangHezi() {
    Armature arm("baoxiang_hezi_dh_01", 0, 0, 600, 700);
    arm.part("rays", "rays", glowPart(300, 400, 1.3f, GOLD));
    arm.part("glow", "glow_soft", glowPart(300, 400, 1.6f, GOLD));
    Part chest;
    chest.x = 300;
    chest.y = 280;
    chest.scaleX = chest.scaleY = 1.3f;
    arm.group("chest", chest);
    addChest(arm, "chest");
    addSpray(arm, "coin", 7, "coin", 300, 420, 0.9f, {255, 255, 255}, false);
    arm.part("flash", "flash", glowPart(300, 420, 2, WARM_WHITE));

    Animation& in = arm.animation("danru", 15, 1);
    in.move("chest", {{0, 0, 620, QI}, {10, 0, 0}});
    in.scale("chest", {{10, 1, 1, QO}, {12, 1.12f, 0.86f, QO}, {15, 1, 1}});
    in.fade("glow", {{8, 0}, {15, 0.6f}});

    Animation& idle = arm.animation("xunhuan", 36, 0);
    idle.move("chest", {{0, 0, 0, SIO}, {18, 0, 10, SIO}, {36, 0, 0}});
    idle.move("lid", {{24, 0, 0}, {27, 0, 6}, {33, 0, 0}});
    idle.rotate("lid", {{24, 0}, {27, -4}, {30, 4}, {33, -2}, {36, 0}});
    idle.fade("rays", {{0, 0.7f}});
    idle.rotate("rays", {{0, 0}, {36, 30}});
    idle.fade("glow", {{0, 0.5f, 0, SIO}, {18, 0.85f, 0, SIO}, {36, 0.5f}});

    Animation& out = arm.animation("danchu", 18, 1);
    out.move("lid", {{0, 0, 0, QO}, {8, 0, 140}});
    out.rotate("lid", {{0, 0}, {8, -25}});
    out.fade("lid", {{6, 1}, {14, 0}});
    out.fade("flash", {{0, 0}, {3, 1}, {12, 0}});
    out.zoom("flash", {{0, 0.5f, 0, QO}, {12, 1.4f}});
    out.fade("rays", {{0, 0.7f}, {18, 1}});
    out.zoom("rays", {{0, 1, 0, QO}, {18, 1.4f}});
    out.rotate("rays", {{0, 0}, {18, 20}});
    out.fade("glow", {{0, 0.6f}, {4, 1}, {18, 0.7f}});
    burstSpray(out, "coin", 7, 2, 16, 190, 90, 0.7f, 0);
    return arm;
}

// The level gift: a present dropping onto the dimmed battle ("danru_01", then "xunhuan_01")
// and the same present over the gift card ("danru_02", then "xunhuan_02"). The frame is the
// screen plus the 80 points above it that the overlay's placement at (0, height + 80) adds.
Armature baoxiangJiangli() {
    Armature arm("baoxiang_jiangli_dh_02", 0, 0, kScreenW, kScreenH + 80);
    Part gift;
    gift.x = 375;
    gift.y = 720;
    arm.group("gift", gift);
    arm.part("rays", "rays", glowPart(0, 0, 1.5f, GOLD, 0, "gift"));
    arm.part("glow", "glow_soft", glowPart(0, 0, 1.8f, GOLD, 0, "gift"));
    Part box;
    box.parent = "gift";
    box.scaleX = box.scaleY = 1.6f;
    arm.part("box", "gift_box", box);
    const float sparkle[4][2] = {{-150, 120}, {160, 90}, {-120, -130}, {140, -110}};
    for (int i = 0; i < 4; ++i)
        arm.part("sparkle" + std::to_string(i), "sparkle",
                 glowPart(sparkle[i][0], sparkle[i][1], 0.7f, WARM_WHITE, 0, "gift"));

    auto loop = [&](Animation& a) {
        a.move("box", {{0, 0, 0, SIO}, {20, 0, 14, SIO}, {40, 0, 0}});
        a.rotate("box", {{26, 0}, {29, -6}, {32, 6}, {35, -3}, {38, 0}});
        a.fade("rays", {{0, 0.65f}});
        a.rotate("rays", {{0, 0}, {40, 30}});
        a.fade("glow", {{0, 0.45f, 0, SIO}, {20, 0.8f, 0, SIO}, {40, 0.45f}});
        for (int i = 0; i < 4; ++i) twinkle(a, "sparkle" + std::to_string(i), i * 8, 14, 1.0f);
    };
    Animation& drop = arm.animation("danru_01", 18, 1);
    drop.move("box", {{0, 0, 820, QI}, {12, 0, 0}});
    drop.scale("box", {{12, 1, 1, QO}, {14, 1.12f, 0.88f, QO}, {18, 1, 1}});
    drop.fade("glow", {{10, 0}, {18, 0.45f}});
    drop.fade("rays", {{10, 0}, {18, 0.65f}});
    loop(arm.animation("xunhuan_01", 40, 0));

    // Over the card: higher up and smaller.
    Animation& pop = arm.animation("danru_02", 15, 1);
    pop.move("gift", {{0, 0, 180}});
    pop.zoom("gift", {{0, 0.05f, 0, BO}, {11, 0.72f}});
    pop.fade("glow", {{4, 0}, {15, 0.45f}});
    pop.fade("rays", {{4, 0}, {15, 0.65f}});
    Animation& card = arm.animation("xunhuan_02", 40, 0);
    card.move("gift", {{0, 0, 180}});
    card.zoom("gift", {{0, 0.72f}});
    loop(card);
    return arm;
}

// The start-level bonus, for a 620 x 760 card: a trophy pops up in a ring of balls. One
// animation per name the milestones use; names ending in "_loop" loop, the others play once.
Armature jiaqiu(const std::vector<std::string>& animations) {
    Armature arm("jiaqiu_tx_all_02", 0, 0, 620, 760);
    const float cx = 310, cy = 520;
    arm.part("rays", "rays", glowPart(cx, cy, 1.25f, GOLD));
    arm.part("glow", "glow_soft", glowPart(cx, cy, 1.5f, GOLD));
    constexpr int kBalls = 12;
    const Tint colours[6] = {{255, 110, 110}, {255, 180, 80},  {255, 230, 90},
                             {110, 230, 140}, {100, 180, 255}, {190, 130, 255}};
    for (int i = 0; i < kBalls; ++i) {
        Part ball = glowPart(cx, cy, 0.55f, colours[i % 6]);
        ball.additive = false;
        arm.part("ball" + std::to_string(i), "ball_white", ball);
    }
    Part trophy;
    trophy.x = cx;
    trophy.y = cy;
    trophy.scaleX = trophy.scaleY = 1.3f;
    arm.part("trophy", "trophy", trophy);
    const float stars[3][2] = {{cx - 150, cy + 130}, {cx + 160, cy + 100}, {cx + 20, cy + 190}};
    for (int i = 0; i < 3; ++i)
        arm.part("star" + std::to_string(i), "star", glowPart(stars[i][0], stars[i][1], 0.45f, GOLD));

    int tier = 0;
    for (const std::string& name : animations) {
        bool loops = name.size() > 5 && name.compare(name.size() - 5, 5, "_loop") == 0;
        // Higher milestones (later in the table) bring more balls.
        int balls = std::min(kBalls, 6 + 2 * (loops ? tier - 1 : tier));
        if (!loops) ++tier;
        Animation& a = arm.animation(name, loops ? 40 : 54, loops ? 0 : 1);
        const float ringStart = loops ? 0 : 12;
        for (int i = 0; i < kBalls; ++i) {
            std::string ball = "ball" + std::to_string(i);
            if (i >= balls) continue;
            float angle = (90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(balls)) *
                          std::numbers::pi_v<float> / 180.0f;
            float tx = 215 * std::cos(angle), ty = 190 * std::sin(angle);
            float s = ringStart + static_cast<float>(i);
            if (loops) {
                a.move(ball, {{0, tx, ty, SIO}, {20, tx * 1.05f, ty * 1.05f, SIO}, {40, tx, ty}});
                a.fade(ball, {{0, 1}});
            } else {
                a.move(ball, {{s, 0, 0, BO}, {s + 10, tx, ty}});
                a.fade(ball, {{s, 0}, {s + 2, 1}});
                a.zoom(ball, {{s, 0.3f, 0, QO}, {s + 10, 1}});
            }
        }
        if (loops) {
            a.move("trophy", {{0, 0, 0, SIO}, {20, 0, 8, SIO}, {40, 0, 0}});
            a.fade("rays", {{0, 0.8f}});
            a.rotate("rays", {{0, 0}, {40, 30}});
            breathe(a, "glow", 40, 0.5f, 0.85f, 1, 1.06f);
            for (int i = 0; i < 3; ++i) twinkle(a, "star" + std::to_string(i), i * 12, 16, 1.0f);
        } else {
            a.zoom("trophy", {{0, 0, 0, BO}, {12, 1}});
            a.fade("trophy", {{0, 0}, {4, 1}});
            a.fade("rays", {{6, 0}, {16, 0.8f}});
            a.rotate("rays", {{0, 0}, {54, 45}});
            a.fade("glow", {{0, 0}, {10, 0.9f, 0, SIO}, {54, 0.6f}});
            for (int i = 0; i < 3; ++i) twinkle(a, "star" + std::to_string(i), 24 + i * 7, 16, 1.0f);
        }
    }
    return arm;
}

// The hammer guide: a hand tapping the hammer button 170 points below the origin.
Armature zhiyin() {
    Armature arm = Armature::centred("zhiyin_dh_01", 140, 220);
    Part hand;
    hand.y = -40;
    hand.rotation = 180;
    hand.pivotX = 0.45f;
    hand.pivotY = 1.0f;
    arm.part("hand", "hand", hand);
    arm.part("ring", "glow_ring", glowPart(0, -170, 0.2f, WARM_WHITE));
    Animation& a = arm.animation("zhiyin_dh_01", 30, 0);
    a.move("hand", {{0, 0, 0, SIO}, {12, 0, -70, QI}, {15, 0, -70, SIO}, {30, 0, 0}});
    a.zoom("hand", {{12, 1, 0, QO}, {14, 0.92f, 0, QO}, {17, 1}});
    a.fade("ring", {{13, 0}, {14, 0.9f}, {28, 0}});
    a.zoom("ring", {{14, 0.25f, 0, CO}, {28, 0.7f}});
    return arm;
}

// A light streak along the board (loaded, not played by the game).
Armature zhandouLiuguang() {
    Armature arm = Armature::centred("zhandou_liuguang_tx", 600, 100);
    Part ray = glowPart(-300, 0, 0.5f, WARM_WHITE);
    ray.rotation = 90;
    arm.part("streak", "ray", ray);
    Animation& a = arm.animation("zhandou_liuguang_tx", 45, 0);
    a.move("streak", {{0, 0, 0, SIO}, {30, 600, 0}});
    a.fade("streak", {{0, 0}, {6, 0.9f}, {24, 0.9f}, {30, 0}});
    return arm;
}

}  // namespace animgen
