/*
 * Turns JSON text into skeleton or atlas structures, resolving names to indices on the way. The
 * two parse functions at the end share one path: parse the text, check the format header, then
 * walk nested arrays through the read helpers, which build an element in a local and append it
 * only once it has passed. One Reader per call carries the first error message, while plain bool
 * returns unwind the walk. Order matters within an armature: bones come before slots and slots
 * before animations, because later parts look up names in the earlier ones.
 */
#include "engine/armature/ArmatureJson.h"

#include <cmath>
#include <initializer_list>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace engine {
namespace {

using Value = rapidjson::Value;

// Caps on what one file may hold: generous for effect armatures, small enough that a broken
// or hostile file cannot make the game build enormous structures.
constexpr size_t kMaxNameLength = 128;
constexpr size_t kMaxArmatures = 64;
constexpr size_t kMaxBones = 256;
constexpr size_t kMaxSlots = 256;
constexpr size_t kMaxDisplays = 32;
constexpr size_t kMaxAnimations = 128;
constexpr size_t kMaxTracks = 1024;
constexpr size_t kMaxKeys = 4096;
constexpr size_t kMaxPages = 64;
constexpr size_t kMaxRegions = 4096;
// Bounds coordinates, and rotations too, as written in the file, before `scale` multiplies the
// lengths.
constexpr float kMaxCoordinate = 100000.0f;
constexpr float kMaxScale = 1000.0f;
constexpr float kMaxFrames = 100000.0f;
constexpr float kMaxPixels = 16384.0f;

// Type-checked member reads that stop at the first fault. Absent optional members keep the
// caller's default.
class Reader {
  public:
    std::string error;

    // Keeps only the first message, so the innermost cause survives if a caller reports again
    // while unwinding. Returning false lets callers write `return fail(...)`.
    bool fail(const std::string& where, const std::string& message) {
        if (error.empty()) error = where + ": " + message;
        return false;
    }

    // Null for an absent key and for a non-object alike. The pointer goes into the document, so it
    // lives no longer than the parsed Document. A JSON null is still a present member and fails
    // the type checks that follow.
    static const Value* member(const Value& object, const char* key) {
        if (!object.IsObject()) return nullptr;
        auto it = object.FindMember(key);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    bool number(const Value& v, float& out, const std::string& where, float lo, float hi) {
        if (!v.IsNumber()) return fail(where, "not a number");
        double d = v.GetDouble();
        // NaN would slip past both comparisons, hence the separate test. The range is checked on
        // the double before narrowing, so a value such as 1e300 is refused rather than cast to a
        // float that cannot hold it.
        if (!std::isfinite(d) || d < lo || d > hi)
            return fail(where, "out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
        out = static_cast<float>(d);
        return true;
    }

    bool number(const Value& object, const char* key, float& out, const std::string& where, float lo,
                float hi, bool required = false) {
        const Value* v = member(object, key);
        if (!v) return required ? fail(where, std::string("missing \"") + key + "\"") : true;
        return number(*v, out, where + "." + key, lo, hi);
    }

    // An absent member leaves `out` alone and succeeds; a caller that needs the member tests for
    // it first. A value written as 3.0 is refused, since the library stores it as a double.
    bool integer(const Value& object, const char* key, int& out, const std::string& where, int lo, int hi) {
        const Value* v = member(object, key);
        if (!v) return true;
        if (!v->IsInt()) return fail(where + "." + key, "not an integer");
        int i = v->GetInt();
        if (i < lo || i > hi) return fail(where + "." + key, "out of range");
        out = i;
        return true;
    }

    bool string(const Value& object, const char* key, std::string& out, const std::string& where,
                bool required = false) {
        const Value* v = member(object, key);
        if (!v) return required ? fail(where, std::string("missing \"") + key + "\"") : true;
        if (!v->IsString()) return fail(where + "." + key, "not a string");
        if (v->GetStringLength() > kMaxNameLength)
            return fail(where + "." + key, "longer than 128 characters");
        out.assign(v->GetString(), v->GetStringLength());
        if (required && out.empty()) return fail(where + "." + key, "empty");
        return true;
    }

    // An array member with at most `maxCount` elements; null (without a fault) when absent and
    // optional.
    const Value* array(const Value& object, const char* key, const std::string& where, size_t maxCount,
                       bool required, bool& ok) {
        // `ok` is overwritten here, so a caller must test it before passing it to another read.
        // Null with `ok` true means an absent optional array; null with `ok` false means a fault.
        // When `required` is set, a true `ok` therefore guarantees a non-null result, which
        // callers rely on to dereference it directly.
        ok = true;
        const Value* v = member(object, key);
        if (!v) {
            if (required) ok = fail(where, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        if (!v->IsArray()) {
            ok = fail(where + "." + key, "not an array");
            return nullptr;
        }
        if (v->Size() > maxCount) {
            ok = fail(where + "." + key, "more than " + std::to_string(maxCount) + " entries");
            return nullptr;
        }
        return v;
    }

    // [a, b] or [a, b, c, d] numbers.
    bool numbers(const Value& v, float* out, unsigned count, const std::string& where, float lo, float hi) {
        // The length must match exactly, so `out` needs room for `count` floats. If element 2 is
        // bad, elements 0 and 1 are already written; callers drop the whole result on false.
        if (!v.IsArray() || v.Size() != count)
            return fail(where, "not an array of " + std::to_string(count) + " numbers");
        for (unsigned i = 0; i < count; ++i)
            if (!number(v[i], out[i], where + "[" + std::to_string(i) + "]", lo, hi)) return false;
        return true;
    }

    // Finds the position of the member's word in `words`, which callers then compare or cast to an
    // enum. With {"normal", "add"}, the word "add" gives 1.
    bool choice(const Value& object, const char* key, std::initializer_list<const char*> words, int& index,
                const std::string& where) {
        std::string word;
        if (!string(object, key, word, where)) return false;
        // Separates an absent member, which keeps the caller's index, from a present empty string,
        // which goes on to fail as an unknown word.
        if (!member(object, key)) return true;
        int i = 0;
        for (const char* w : words) {
            if (word == w) {
                index = i;
                return true;
            }
            ++i;
        }
        return fail(where + "." + key, "unknown value \"" + word + "\"");
    }

    bool header(const Value& root, const char* format) {
        if (!root.IsObject()) return fail("file", "the top level is not an object");
        std::string f;
        if (!string(root, "format", f, "file", true)) return false;
        if (f != format) return fail("file", "format is \"" + f + "\", expected \"" + format + "\"");
        int version = 0;
        // integer() accepts an absent member, so presence needs its own test. The wide range lets
        // a file with version 2 reach the clearer message below, while 0 is reported as out of
        // range.
        if (!member(root, "version")) return fail("file", "missing \"version\"");
        if (!integer(root, "version", version, "file", 1, 1000000)) return false;
        if (version != 1) return fail("file", "version " + std::to_string(version) + " is not supported");
        return true;
    }
};

bool parseDocument(std::string_view text, rapidjson::Document& doc, std::string& error) {
    // The iterative parser keeps its state on the heap, so deeply nested input cannot exhaust the
    // call stack. The length is passed because a string_view need not be zero-terminated.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                " at offset " + std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    return true;
}

// Members left out keep what `t` already holds. Only x and y are lengths, so only they take
// `scale`: x 10 with scale 0.5 becomes 5, while rotation, scaleX and scaleY stay as written.
bool readTransform(Reader& r, const Value& v, BoneTransform& t, float scale, const std::string& where) {
    if (!r.number(v, "x", t.x, where, -kMaxCoordinate, kMaxCoordinate)) return false;
    if (!r.number(v, "y", t.y, where, -kMaxCoordinate, kMaxCoordinate)) return false;
    if (!r.number(v, "rotation", t.rotation, where, -kMaxCoordinate, kMaxCoordinate)) return false;
    if (!r.number(v, "scaleX", t.scaleX, where, -kMaxScale, kMaxScale)) return false;
    if (!r.number(v, "scaleY", t.scaleY, where, -kMaxScale, kMaxScale)) return false;
    t.x *= scale;
    t.y *= scale;
    return true;
}

bool readBones(Reader& r, const Value& armature, ArmatureData& a, float scale, const std::string& where) {
    bool ok = true;
    const Value* bones = r.array(armature, "bones", where, kMaxBones, true, ok);
    if (!ok) return false;
    if (bones->Empty()) return r.fail(where + ".bones", "no bones");
    for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
        const Value& b = (*bones)[i];
        std::string at = where + ".bones[" + std::to_string(i) + "]";
        if (!b.IsObject()) return r.fail(at, "not an object");
        BoneData bone;
        if (!r.string(b, "name", bone.name, at, true)) return false;
        if (a.findBone(bone.name) >= 0) return r.fail(at, "a second bone \"" + bone.name + "\"");
        std::string parent;
        if (!r.string(b, "parent", parent, at)) return false;
        if (!parent.empty()) {
            // `a.bones` holds just the bones read so far, so a parent has a lower index than its
            // child. That rules out cycles and a bone naming itself, and lets bones be handled in
            // array order with parents first. An empty name counts as no parent.
            bone.parent = a.findBone(parent);
            if (bone.parent < 0) return r.fail(at, "parent \"" + parent + "\" is not an earlier bone");
        }
        if (!readTransform(r, b, bone.setup, scale, at)) return false;
        a.bones.push_back(std::move(bone));
    }
    return true;
}

// The pivot is bounded but not multiplied by `scale`, unlike the offset.
bool readDisplay(Reader& r, const Value& d, DisplayData& display, float scale, const std::string& at) {
    if (!d.IsObject()) return r.fail(at, "not an object");
    if (!r.string(d, "image", display.image, at, true)) return false;
    if (!readTransform(r, d, display.offset, scale, at)) return false;
    if (!r.number(d, "pivotX", display.pivot.x, at, -100.0f, 100.0f)) return false;
    return r.number(d, "pivotY", display.pivot.y, at, -100.0f, 100.0f);
}

bool readSlots(Reader& r, const Value& armature, ArmatureData& a, float scale, const std::string& where) {
    bool ok = true;
    const Value* slots = r.array(armature, "slots", where, kMaxSlots, false, ok);
    if (!ok) return false;
    if (!slots) return true;
    for (rapidjson::SizeType i = 0; i < slots->Size(); ++i) {
        const Value& s = (*slots)[i];
        std::string at = where + ".slots[" + std::to_string(i) + "]";
        if (!s.IsObject()) return r.fail(at, "not an object");
        SlotData slot;
        if (!r.string(s, "name", slot.name, at, true)) return false;
        if (a.findSlot(slot.name) >= 0) return r.fail(at, "a second slot \"" + slot.name + "\"");
        std::string bone;
        if (!r.string(s, "bone", bone, at, true)) return false;
        slot.bone = a.findBone(bone);
        if (slot.bone < 0) return r.fail(at, "unknown bone \"" + bone + "\"");
        const Value* displays = r.array(s, "displays", at, kMaxDisplays, false, ok);
        if (!ok) return false;
        for (rapidjson::SizeType k = 0; displays && k < displays->Size(); ++k) {
            DisplayData display;
            if (!readDisplay(r, (*displays)[k], display, scale, at + ".displays[" + std::to_string(k) + "]"))
                return false;
            slot.displays.push_back(std::move(display));
        }
        // The default has to wait until the displays are read: the first display if there is one,
        // otherwise -1. The same count gives the upper bound below, so three displays allow -1 to
        // 2 and an empty list allows only -1.
        slot.displayIndex = slot.displays.empty() ? -1 : 0;
        if (!r.integer(s, "displayIndex", slot.displayIndex, at, -1,
                       static_cast<int>(slot.displays.size()) - 1))
            return false;
        if (!r.number(s, "alpha", slot.alpha, at, 0.0f, 1.0f)) return false;
        if (const Value* c = Reader::member(s, "color")) {
            float rgb[3];
            // The range check comes before the casts, so each component fits a byte; fractions are
            // cut off, 127.9 becoming 127.
            if (!r.numbers(*c, rgb, 3, at + ".color", 0.0f, 255.0f)) return false;
            slot.color = Color3B(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                                 static_cast<uint8_t>(rgb[2]));
        }
        int blend = 0;
        if (!r.choice(s, "blend", {"normal", "add"}, blend, at)) return false;
        slot.blend = blend == 1 ? BlendMode::Additive : BlendMode::Normal;
        a.slots.push_back(std::move(slot));
    }
    return true;
}

// readTrack casts a word's position here straight to TweenEase, so the order must match that enum;
// "sineIn" is 2. An absent "tween" leaves index 0, the first word.
constexpr std::initializer_list<const char*> kEaseNames = {"linear",    "step",     "sineIn",  "sineOut",
                                                           "sineInOut", "quadIn",   "quadOut", "quadInOut",
                                                           "cubicIn",   "cubicOut", "backOut"};

// Stores the value in the leading elements of `out.value`: two for translate and scale, one for
// the rest. `slot` is dereferenced for Display, so the caller must pass it non-null for that
// property.
bool readKeyValue(Reader& r, const Value& key, TrackProperty property, const SlotData* slot, float scale,
                  Keyframe& out, const std::string& at) {
    const Value* v = Reader::member(key, "value");
    if (!v) return r.fail(at, "missing \"value\"");
    std::string where = at + ".value";
    switch (property) {
        case TrackProperty::Translate:
            if (!r.numbers(*v, out.value, 2, where, -kMaxCoordinate, kMaxCoordinate)) return false;
            out.value[0] *= scale;
            out.value[1] *= scale;
            return true;
        case TrackProperty::Scale:
            return r.numbers(*v, out.value, 2, where, -kMaxScale, kMaxScale);
        case TrackProperty::Rotate:
            return r.number(*v, out.value[0], where, -kMaxCoordinate, kMaxCoordinate);
        case TrackProperty::Alpha:
            return r.number(*v, out.value[0], where, 0.0f, 1.0f);
        case TrackProperty::Display: {
            if (!v->IsInt()) return r.fail(where, "not an integer");
            int index = v->GetInt();
            // -1 is accepted beside the indices of the list. For a slot with 2 displays, -1, 0 and
            // 1 pass and 2 is refused.
            if (index < -1 || index >= static_cast<int>(slot->displays.size()))
                return r.fail(where,
                              "no display " + std::to_string(index) + " in slot \"" + slot->name + "\"");
            out.value[0] = static_cast<float>(index);
            return true;
        }
    }
    return false;
}

bool readTrack(Reader& r, const Value& t, const ArmatureData& a, const AnimationData& anim, float scale,
               TrackData& track, const std::string& at) {
    if (!t.IsObject()) return r.fail(at, "not an object");
    int type = 0;
    // choice() lets an absent member through with index 0, which would turn an untyped track into
    // a translate track.
    if (!Reader::member(t, "type")) return r.fail(at, "missing \"type\"");
    if (!r.choice(t, "type", {"translate", "rotate", "scale", "alpha", "display"}, type, at)) return false;
    // The cast relies on the word list above having the same order as TrackProperty.
    track.property = static_cast<TrackProperty>(type);
    bool onSlot = track.property == TrackProperty::Alpha || track.property == TrackProperty::Display;
    std::string target;
    if (!r.string(t, onSlot ? "slot" : "bone", target, at, true)) return false;
    track.target = onSlot ? a.findSlot(target) : a.findBone(target);
    if (track.target < 0)
        return r.fail(at, std::string("unknown ") + (onSlot ? "slot" : "bone") + " \"" + target + "\"");
    const SlotData* slot = onSlot ? &a.slots[static_cast<size_t>(track.target)] : nullptr;

    bool ok = true;
    const Value* frames = r.array(t, "frames", at, kMaxKeys, true, ok);
    if (!ok) return false;
    if (frames->Empty()) return r.fail(at + ".frames", "no keyframes");
    for (rapidjson::SizeType i = 0; i < frames->Size(); ++i) {
        const Value& k = (*frames)[i];
        std::string kat = at + ".frames[" + std::to_string(i) + "]";
        if (!k.IsObject()) return r.fail(kat, "not an object");
        Keyframe key;
        if (!r.number(k, "frame", key.frame, kat, 0.0f, anim.duration, true)) return false;
        // Frames must rise strictly: 0, 5, 5 fails at the third key. With the range check above, a
        // duration of 0 leaves room for a single key at frame 0.
        if (!track.keys.empty() && key.frame <= track.keys.back().frame)
            return r.fail(kat, "frames must ascend");
        if (!readKeyValue(r, k, track.property, slot, scale, key, kat)) return false;
        int ease = 0;
        if (!r.choice(k, "tween", kEaseNames, ease, kat)) return false;
        // A display index cannot be blended, since halfway between 0 and 2 would name display 1.
        // The tween word is still checked, but its result is dropped for display tracks.
        key.ease = track.property == TrackProperty::Display ? TweenEase::Step : static_cast<TweenEase>(ease);
        track.keys.push_back(key);
    }
    return true;
}

bool readAnimations(Reader& r, const Value& armature, ArmatureData& a, float scale,
                    const std::string& where) {
    bool ok = true;
    const Value* anims = r.array(armature, "animations", where, kMaxAnimations, false, ok);
    if (!ok) return false;
    for (rapidjson::SizeType i = 0; anims && i < anims->Size(); ++i) {
        const Value& v = (*anims)[i];
        std::string at = where + ".animations[" + std::to_string(i) + "]";
        if (!v.IsObject()) return r.fail(at, "not an object");
        AnimationData anim;
        if (!r.string(v, "name", anim.name, at, true)) return false;
        if (a.findAnimation(anim.name)) return r.fail(at, "a second animation \"" + anim.name + "\"");
        // Read before the tracks, because readTrack uses it as the upper limit for their
        // keyframes.
        if (!r.number(v, "duration", anim.duration, at, 0.0f, kMaxFrames, true)) return false;
        if (!r.integer(v, "playTimes", anim.playTimes, at, 0, 1000000)) return false;
        const Value* tracks = r.array(v, "tracks", at, kMaxTracks, false, ok);
        if (!ok) return false;
        for (rapidjson::SizeType k = 0; tracks && k < tracks->Size(); ++k) {
            TrackData track;
            if (!readTrack(r, (*tracks)[k], a, anim, scale, track, at + ".tracks[" + std::to_string(k) + "]"))
                return false;
            anim.tracks.push_back(std::move(track));
        }
        a.animations.push_back(std::move(anim));
    }
    return true;
}

bool readArmature(Reader& r, const Value& v, float defaultFrameRate, float scale, ArmatureData& a,
                  const std::string& at) {
    if (!v.IsObject()) return r.fail(at, "not an object");
    if (!r.string(v, "name", a.name, at, true)) return false;
    // Starts from the file's rate, which the armature's own replaces: in a file at 24, an armature
    // without a rate runs at 24.
    a.frameRate = defaultFrameRate;
    if (!r.number(v, "frameRate", a.frameRate, at, 1.0f, 240.0f)) return false;
    if (const Value* f = Reader::member(v, "frame")) {
        float rect[4];
        if (!r.numbers(*f, rect, 4, at + ".frame", -kMaxCoordinate, kMaxCoordinate)) return false;
        if (rect[2] < 0 || rect[3] < 0) return r.fail(at + ".frame", "negative size");
        a.frame = Rect(rect[0] * scale, rect[1] * scale, rect[2] * scale, rect[3] * scale);
    }
    return readBones(r, v, a, scale, at) && readSlots(r, v, a, scale, at) &&
           readAnimations(r, v, a, scale, at);
}

bool readRegion(Reader& r, const Value& v, const std::string& image, TextureAtlasData& atlas,
                const std::string& at) {
    if (!v.IsObject()) return r.fail(at, "not an object");
    AtlasRegion region;
    region.image = image;
    if (!r.string(v, "name", region.name, at, true)) return false;
    // `atlas` gathers the regions of the pages read so far, so names are unique across the file
    // and not just within a page.
    if (atlas.findRegion(region.name)) return r.fail(at, "a second region \"" + region.name + "\"");
    if (const Value* rect = Reader::member(v, "rect")) {
        float px[4];
        // The rect stays in image pixels; `scale` is stored on the atlas and not applied here.
        if (!r.numbers(*rect, px, 4, at + ".rect", 0.0f, kMaxPixels)) return false;
        if (px[2] <= 0 || px[3] <= 0) return r.fail(at + ".rect", "empty");
        region.rect = Rect(px[0], px[1], px[2], px[3]);
    } else {
        // Without a rect the region is flagged as covering its image, and `rect` keeps its
        // default, since no size was read for it.
        region.wholeImage = true;
    }
    atlas.regions.push_back(std::move(region));
    return true;
}

}  // namespace

// Returns null and fills `error` on failure; on success `error` is left untouched, so callers
// judge by the pointer. An empty "armatures" array is accepted and gives a skeleton with none.
std::shared_ptr<SkeletonData> parseSkeletonJson(std::string_view text, float scale, std::string& error) {
    rapidjson::Document doc;
    if (!parseDocument(text, doc, error)) return nullptr;
    Reader r;
    auto data = std::make_shared<SkeletonData>();
    float frameRate = 30.0f;
    bool ok = r.header(doc, "tivok-skeleton") && r.string(doc, "name", data->name, "file") &&
              r.number(doc, "frameRate", frameRate, "file", 1.0f, 240.0f);
    const Value* armatures = ok ? r.array(doc, "armatures", "file", kMaxArmatures, true, ok) : nullptr;
    // `armatures` is null if an earlier check failed, so the loop tests `ok` before touching it.
    for (rapidjson::SizeType i = 0; ok && i < armatures->Size(); ++i) {
        ArmatureData a;
        ok = readArmature(r, (*armatures)[i], frameRate, scale, a, "armatures[" + std::to_string(i) + "]");
        if (ok && data->findArmature(a.name))
            ok = r.fail("armatures[" + std::to_string(i) + "]", "a second armature \"" + a.name + "\"");
        if (ok) data->armatures.push_back(std::move(a));
    }
    if (!ok) {
        error = r.error;
        return nullptr;
    }
    return data;
}

std::shared_ptr<TextureAtlasData> parseTextureAtlasJson(std::string_view text, float scale,
                                                        std::string& error) {
    rapidjson::Document doc;
    if (!parseDocument(text, doc, error)) return nullptr;
    Reader r;
    auto atlas = std::make_shared<TextureAtlasData>();
    atlas->scale = scale;
    bool ok = r.header(doc, "tivok-atlas") && r.string(doc, "name", atlas->name, "file");
    const Value* pages = ok ? r.array(doc, "pages", "file", kMaxPages, true, ok) : nullptr;
    for (rapidjson::SizeType i = 0; ok && i < pages->Size(); ++i) {
        const Value& page = (*pages)[i];
        std::string at = "pages[" + std::to_string(i) + "]";
        std::string image;
        ok = page.IsObject() ? r.string(page, "image", image, at, true) : r.fail(at, "not an object");
        const Value* regions = ok ? r.array(page, "regions", at, kMaxRegions, true, ok) : nullptr;
        for (rapidjson::SizeType k = 0; ok && k < regions->Size(); ++k) {
            ok = readRegion(r, (*regions)[k], image, *atlas, at + ".regions[" + std::to_string(k) + "]");
            // One page may hold up to 4096 regions, so the sum needs its own cap. Testing after
            // each append stops at region 4097: 4000 on the first page leave 96 for the rest.
            if (ok && atlas->regions.size() > kMaxRegions)
                ok = r.fail(at, "more than 4096 regions in the file");
        }
    }
    if (!ok) {
        error = r.error;
        return nullptr;
    }
    return atlas;
}

}  // namespace engine
