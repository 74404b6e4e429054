/*
 * Collects parts and keyframe tracks in memory and turns them into the JSON text of a skeleton and
 * an atlas. The builder calls append without checking, so a wrong name or key order surfaces in
 * check(), which belongs before the writing. The skeleton refers to pictures by region name and
 * the atlas maps those names to paths and sizes from one static table, so both texts must come
 * from the same armature. Many values equal to their default are left out, and whoever reads the
 * files has to assume the same defaults.
 */
#include "Armature.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace animgen {

namespace {

// Sizes as tools/artgen/MANIFEST.md lists them; the armature test checks them against the
// built pictures.
const Image kImages[] = {
    {"coin", "common/fx/coin.png", 64, 64},
    {"star", "common/fx/star.png", 64, 64},
    {"sparkle", "common/fx/sparkle.png", 64, 64},
    {"light_dot", "common/fx/light_dot.png", 24, 24},
    {"glow_soft", "common/fx/glow_soft.png", 256, 256},
    {"glow_ring", "common/fx/glow_ring.png", 256, 256},
    {"rays", "common/fx/rays.png", 400, 400},
    {"ray", "common/fx/ray.png", 64, 320},
    {"shine_sweep", "common/fx/shine_sweep.png", 80, 260},
    {"button_glow", "common/fx/button_glow.png", 320, 150},
    {"button_halo", "common/fx/button_halo.png", 320, 150},
    {"flash", "common/fx/flash.png", 128, 128},
    {"hammer", "common/fx/hammer.png", 160, 160},
    {"speed_2x", "common/fx/speed_2x.png", 220, 120},
    {"speed_3x", "common/fx/speed_3x.png", 220, 120},
    {"chest_lid", "common/fx/chest_lid.png", 190, 90},
    {"chest_base", "common/fx/chest_base.png", 190, 100},
    {"gift_box", "common/fx/gift_box.png", 170, 170},
    {"hand", "common/fx/hand.png", 100, 120},
    {"sector_glow", "common/fx/sector_glow.png", 220, 300},
    {"rollback_big", "common/fx/rollback_big.png", 160, 160},
    {"trophy", "common/fx/trophy.png", 160, 160},
    {"ball_white", "common/fx/ball_white.png", 64, 64},
    {"box_piece", "common/fx/box_piece.png", 30, 30},
    {"coin_big", "common/res/coin_big.png", 140, 140},
    {"gotit", "common/res/gotit.png", 96, 96},
    {"video", "common/res/video.png", 96, 96},
    {"laser_icon", "shop/res/laser_icon.png", 96, 96},
    {"lights_a", "lottery/res/lights_a.png", 620, 620},
    {"lights_b", "lottery/res/lights_b.png", 620, 620},
    {"wheel_face", "lottery/res/zhuanpan_05.png", 560, 560},
    {"wheel_rim", "lottery/res/zhuanpan_06.png", 620, 620},
    {"wheel_pointer", "lottery/res/zhuanpan_04.png", 84, 120},
    {"prize_reflection", "lottery/res/jiangpin_02.png", 124, 124},
    {"prize_rollback", "lottery/res/jiangpin_03.png", 124, 124},
    {"prize_gold", "lottery/res/jiangpin_04.png", 124, 124},
    {"highlight", "revival/res/highlight.png", 170, 200},
};

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void number(Writer& w, float v) {
    double rounded = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // Whole values are written as integers, 2.0 as 2. The size limit keeps the cast well inside
    // the integer range.
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9) {
        w.Int64(static_cast<int64_t>(rounded));
    } else {
        w.Double(rounded);
    }
}

void key(Writer& w, const char* k) {
    w.Key(k);
}

void text(Writer& w, const std::string& s) {
    w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
}

const char* easeName(Ease e) {
    switch (e) {
        case Ease::Linear:
            return "linear";
        case Ease::Step:
            return "step";
        case Ease::SineIn:
            return "sineIn";
        case Ease::SineOut:
            return "sineOut";
        case Ease::SineInOut:
            return "sineInOut";
        case Ease::QuadIn:
            return "quadIn";
        case Ease::QuadOut:
            return "quadOut";
        case Ease::QuadInOut:
            return "quadInOut";
        case Ease::CubicIn:
            return "cubicIn";
        case Ease::CubicOut:
            return "cubicOut";
        case Ease::BackOut:
            return "backOut";
    }
    return "linear";
}

// Writes a transform member only when it differs from the default.
void transformMembers(Writer& w, const Part& p) {
    // These comparisons are exact, on the value before rounding: an x of 0.0001 is still written,
    // as 0.
    if (p.x != 0) key(w, "x"), number(w, p.x);
    if (p.y != 0) key(w, "y"), number(w, p.y);
    if (p.rotation != 0) key(w, "rotation"), number(w, p.rotation);
    if (p.scaleX != 1) key(w, "scaleX"), number(w, p.scaleX);
    if (p.scaleY != 1) key(w, "scaleY"), number(w, p.scaleY);
}

}  // namespace

// The pointer refers to the static table, so it stays valid for the whole run and equal pointers
// mean the same picture, which atlasJson() relies on.
const Image* findImage(const std::string& region) {
    for (const Image& image : kImages)
        if (region == image.region) return &image;
    return nullptr;
}

Animation& Animation::zoom(const std::string& part, std::vector<K> keys) {
    // Callers give one value per key; b would otherwise stay at its default 0 and flatten the part
    // vertically. A key of {10, 1.2} becomes the pair (1.2, 1.2).
    for (K& k : keys) k.b = k.a;
    return track("scale", part, std::move(keys));
}

// The type string is written to the file as it stands, and it also decides whether the keys hold
// pairs and whether the target is a slot or a bone.
Animation& Animation::track(const char* type, const std::string& part, std::vector<K> keys) {
    tracks.push_back({type, part, std::move(keys)});
    return *this;
}

Armature::Armature(std::string name, float x, float y, float width, float height)
    : _name(std::move(name)), _frame{x, y, width, height} {}

Armature& Armature::part(const std::string& name, const std::string& image, const Part& options) {
    _bones.push_back({name, image, options});
    return *this;
}

Armature& Armature::group(const std::string& name, const Part& options) {
    // The empty image marks a group: it gets a bone but no slot, and adds nothing to the atlas.
    return part(name, "", options);
}

// The reference points into a vector that the next call may reallocate, so add all tracks of one
// animation before starting another. A playTimes of 0 is described as a loop.
Animation& Armature::animation(const std::string& name, int frames, int playTimes) {
    _animations.emplace_back(name, frames, playTimes);
    return _animations.back();
}

// Expects an empty string in problem, since the result is simply whether it is still empty.
// Checking goes on after a finding, and a later one replaces the text, so the caller sees the last
// problem.
bool Armature::check(std::string& problem) const {
    std::set<std::string> names{"root"};
    for (const Bone& b : _bones) {
        // Only names already passed are known here, so a parent must be added before its children,
        // and a part can't be its own parent.
        if (!names.count(b.options.parent)) problem = _name + ": part " + b.name + " has an unknown parent";
        if (!b.image.empty() && !findImage(b.image)) problem = _name + ": unknown image " + b.image;
        if (!names.insert(b.name).second) problem = _name + ": part " + b.name + " twice";
    }
    for (const Animation& a : _animations)
        for (const Animation::Track& t : a.tracks) {
            auto bone =
                std::find_if(_bones.begin(), _bones.end(), [&](const Bone& b) { return b.name == t.target; });
            // Alpha belongs to a slot, so a group can't be faded. The root bone isn't among the
            // parts and can't be animated either.
            if (bone == _bones.end() || (t.type == "alpha" && bone->image.empty()))
                problem = _name + "/" + a.name + ": track on unknown part " + t.target;
            // Key frames must rise strictly and lie from 0 to the animation's length, both
            // included. With 30 frames, keys at 0, 15 and 30 pass, while 0, 15, 15 or a key at 31
            // are refused.
            for (size_t i = 0; i < t.keys.size(); ++i)
                if (t.keys[i].f < 0 || t.keys[i].f > static_cast<float>(a.frames) ||
                    (i > 0 && t.keys[i].f <= t.keys[i - 1].f))
                    problem = _name + "/" + a.name + ": keys of " + t.target + " out of order";
        }
    return problem.empty();
}

namespace {

// The members every file starts with; the caller closes the object.
void beginFile(Writer& w, const char* format, const std::string& name) {
    w.SetIndent(' ', 1);
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.StartObject();
    key(w, "format"), text(w, format);
    key(w, "version"), w.Int(1);
    key(w, "name"), text(w, name);
}

std::string finish(const rapidjson::StringBuffer& buffer) {
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

void writeKeys(Writer& w, const Animation::Track& t) {
    // Translate and scale keys are written as [a, b]; rotate and alpha use a alone, and their b is
    // dropped.
    const bool pair = t.type == "translate" || t.type == "scale";
    w.StartArray();
    for (const K& k : t.keys) {
        w.StartObject();
        key(w, "frame"), number(w, k.f);
        key(w, "value");
        if (pair) {
            w.StartArray();
            number(w, k.a), number(w, k.b);
            w.EndArray();
        } else {
            number(w, k.a);
        }
        // Linear is the default and is left out. The tween describes the stretch from this key to
        // the next.
        if (k.e != Ease::Linear) key(w, "tween"), text(w, easeName(k.e));
        w.EndObject();
    }
    w.EndArray();
}

void writeAnimation(Writer& w, const Animation& a) {
    w.StartObject();
    key(w, "name"), text(w, a.name);
    key(w, "duration"), w.Int(a.frames);
    key(w, "playTimes"), w.Int(a.playTimes);
    key(w, "tracks");
    w.StartArray();
    for (const Animation::Track& t : a.tracks) {
        w.StartObject();
        // A slot carries the same name as its bone, so one part name serves for both; the member
        // name tells the reader which of them is meant.
        key(w, t.type == "alpha" ? "slot" : "bone"), text(w, t.target);
        key(w, "type"), text(w, t.type);
        key(w, "frames");
        writeKeys(w, t);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

// Being a template keeps the JSON library out of the header. The helpers called here take a
// Writer, so W has to be that type.
template <class W>
void Armature::writeBones(W& w) const {
    w.StartArray();
    // The root is implicit in the parts list but needs its own entry, first and without a parent,
    // because parts hang from it by default.
    w.StartObject();
    key(w, "name"), text(w, "root");
    w.EndObject();
    for (const Bone& b : _bones) {
        w.StartObject();
        key(w, "name"), text(w, b.name);
        key(w, "parent"), text(w, b.options.parent);
        transformMembers(w, b.options);
        w.EndObject();
    }
    w.EndArray();
}

// Slots follow the order in which the parts were added, which is the drawing order.
template <class W>
void Armature::writeSlots(W& w) const {
    w.StartArray();
    for (const Bone& b : _bones) {
        if (b.image.empty()) continue;
        const Part& p = b.options;
        w.StartObject();
        key(w, "name"), text(w, b.name);
        key(w, "bone"), text(w, b.name);
        if (p.alpha != 1) key(w, "alpha"), number(w, p.alpha);
        // If one channel differs from 255, all three are written: a red part gives [255, 0, 0].
        if (p.r != 255 || p.g != 255 || p.b != 255) {
            key(w, "color");
            w.StartArray();
            w.Int(p.r), w.Int(p.g), w.Int(p.b);
            w.EndArray();
        }
        if (p.additive) key(w, "blend"), text(w, "add");
        key(w, "displays");
        w.StartArray();
        w.StartObject();
        key(w, "image"), text(w, b.image);
        // A pivot of 0.5 is the centre of the picture and the default; each axis is left out on
        // its own.
        if (p.pivotX != 0.5f) key(w, "pivotX"), number(w, p.pivotX);
        if (p.pivotY != 0.5f) key(w, "pivotY"), number(w, p.pivotY);
        w.EndObject();
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

std::string Armature::skeletonJson() const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    beginFile(w, "tivok-skeleton", _name);
    // describeAnimations() divides by the same 30, so a change of rate has to be made in both
    // places.
    key(w, "frameRate"), w.Int(30);
    key(w, "armatures");
    w.StartArray();
    w.StartObject();
    key(w, "name"), text(w, _name);
    key(w, "frame");
    w.StartArray();
    for (float v : _frame) number(w, v);
    w.EndArray();
    key(w, "bones");
    writeBones(w);
    key(w, "slots");
    writeSlots(w);
    key(w, "animations");
    w.StartArray();
    for (const Animation& a : _animations) writeAnimation(w, a);
    w.EndArray();
    w.EndObject();
    w.EndArray();
    w.EndObject();
    return finish(buffer);
}

std::string Armature::atlasJson() const {
    std::vector<const Image*> used;
    for (const Bone& b : _bones) {
        const Image* image = b.image.empty() ? nullptr : findImage(b.image);
        // Several parts may show one picture, yet it gets a single page, placed by first use. An
        // image name missing from the table is skipped silently, which check() would have
        // reported.
        if (image && std::find(used.begin(), used.end(), image) == used.end()) used.push_back(image);
    }
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    beginFile(w, "tivok-atlas", _name);
    key(w, "pages");
    w.StartArray();
    for (const Image* image : used) {
        w.StartObject();
        key(w, "image"), text(w, image->path);
        key(w, "regions");
        w.StartArray();
        w.StartObject();
        key(w, "name"), text(w, image->region);
        key(w, "rect");
        w.StartArray();
        // Each page is one whole picture, so its region starts at (0, 0) and spans the full size;
        // coin gives [0, 0, 64, 64].
        w.Int(0), w.Int(0), w.Int(image->width), w.Int(image->height);
        w.EndArray();
        w.EndObject();
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return finish(buffer);
}

std::string Armature::describeAnimations() const {
    std::string out;
    for (const Animation& a : _animations) {
        if (!out.empty()) out += ", ";
        char seconds[32];
        // Turns frames into seconds: 45 frames that play once read as "1.50 s once".
        std::snprintf(seconds, sizeof seconds, "%.2f s", a.frames / 30.0);
        out += "\"" + a.name + "\" " + seconds + (a.playTimes == 0 ? " loop" : " once");
    }
    return out;
}

std::string Armature::describeFrame() const {
    char out[96];
    // The %g format drops trailing zeros, so a centred 300 x 200 frame reads as [-150, -100, 300,
    // 200].
    std::snprintf(out, sizeof out, "[%g, %g, %g, %g]", _frame[0], _frame[1], _frame[2], _frame[3]);
    return out;
}

}  // namespace animgen
