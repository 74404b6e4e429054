#pragma once
// The armature recipes, one function per armature, and the small motifs they share. Frames
// count at 30 a second; positions are points with y up; rotations are degrees clockwise.

#include <string>
#include <vector>

#include "Armature.h"

namespace animgen {

constexpr Ease L = Ease::Linear;
constexpr Ease ST = Ease::Step;
constexpr Ease SI = Ease::SineIn;
constexpr Ease SO = Ease::SineOut;
constexpr Ease SIO = Ease::SineInOut;
constexpr Ease QI = Ease::QuadIn;
constexpr Ease QO = Ease::QuadOut;
constexpr Ease CO = Ease::CubicOut;
constexpr Ease BO = Ease::BackOut;

struct Tint {
    int r, g, b;
};
constexpr Tint GOLD{255, 214, 90};
constexpr Tint WARM_WHITE{255, 244, 214};

// Options for an additive, tinted glow part.
Part glowPart(float x, float y, float scale, Tint tint, float alpha = 0.0f,
              const std::string& parent = "root");

// A loop that breathes: alpha and scale from low to high and back over `frames`.
void breathe(Animation& a, const std::string& part, int frames, float alphaLow, float alphaHigh,
             float scaleLow, float scaleHigh);
// `count` parts "<prefix>0".. of one image, hidden at rest, at (x, y).
void addSpray(Armature& arm, const std::string& prefix, int count, const std::string& image, float x, float y,
              float scale, Tint tint, bool additive, const std::string& parent = "root");
// The spray flies out from its rest point over [start, start + frames]: part i at angle
// firstAngle + i * 360 / count, to `distance`, shrinking to `endScale`, spinning by `spin`,
// fading out over its last third.
void burstSpray(Animation& a, const std::string& prefix, int count, int start, int frames, float distance,
                float firstAngle, float endScale, float spin);
// A sparkle that flashes up and away once within [start, start + frames].
void twinkle(Animation& a, const std::string& part, int start, int frames, float peakScale);
// The glow of a button: a pulsing glow, a shine swept across and two sparkles, looping.
Armature buttonGlow(const std::string& name, float width, float height, Tint tint, int frames);

// Recipes.
Armature fuhuoAnniu();
Armature feiJinbi();
Armature shouJinbi();
Armature jinbiTanchuangAnniu();
Armature gotIt();
Armature xiaoBaoxiang();
Armature baoxiangHezi();
Armature baoxiangJiangli();
Armature jiasu(const std::string& name, const std::string& label, Tint tint);
Armature sanJiasuTishi();
Armature guanggao();
Armature jinbiKuang();
Armature yanchangxian();
Armature jiaqiu(const std::vector<std::string>& animations);
Armature chuiziAll();
Armature chuiziHezi(const std::string& name, int pieces, float flashScale, Tint tint, bool hammer);
Armature zhuanpanXuanzhong();
Armature zhuanpanDengguang();
Armature zhuanpanBaoguang();
Armature houtui();
Armature gongnengAnniu();
Armature zhandouLiuguang();
Armature zhuanpanJiangli();
Armature zhuanpanTishi();
Armature zhiyin();
Armature shuzhiFei();
Armature choujiang(const std::string& name, bool once);

}  // namespace animgen
