/*
 * Poses an armature from its animation's clock and draws it as one quad per visible slot. Each
 * update advances the clock, rebuilds the whole pose from the setup values plus the current
 * tracks, and only then reports a completion to the listeners. Drawing reads that stored pose,
 * chains the bone matrices from parent to child and places each slot's image on its bone. The pose
 * arrays are filled in the constructor, so the getters and draw() work before the first play().
 */
#include "engine/armature/ArmatureDisplay.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The value of a track at a frame: held before the first key and after the last, eased between.
void sampleTrack(const TrackData& track, float frame, float out[2]) {
    const std::vector<Keyframe>& keys = track.keys;
    // Finds the first key strictly after the frame, so the pair below satisfies a.frame <= frame <
    // b.frame and the division never meets a zero span, even when keys share a frame. With keys 0
    // at frame 0 and 20 at frame 10, frame 5 gives 10 under linear easing. The track needs at
    // least one key.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const Keyframe& k) { return f < k.frame; });
    if (next == keys.begin() || next == keys.end()) {
        const Keyframe& k = next == keys.begin() ? keys.front() : keys.back();
        out[0] = k.value[0];
        out[1] = k.value[1];
        return;
    }
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    double t = (frame - a.frame) / (b.frame - a.frame);
    double e = applyTweenEase(a.ease, t);
    for (int i = 0; i < 2; ++i) out[i] = static_cast<float>(a.value[i] + (b.value[i] - a.value[i]) * e);
}

}  // namespace

// `armature` must belong to `skeleton`, because the display keeps a plain pointer to it and holds
// the skeleton to keep it alive. `images` has one list per slot, parallel to that slot's displays:
// draw() uses the same index in both.
ArmatureDisplay* ArmatureDisplay::create(std::shared_ptr<const SkeletonData> skeleton,
                                         const ArmatureData* armature, ResolvedSlots images) {
    if (!skeleton || !armature || images.size() != armature->slots.size()) return nullptr;
    auto* display = new ArmatureDisplay(std::move(skeleton), armature, std::move(images));
    display->autorelease();
    return display;
}

ArmatureDisplay::ArmatureDisplay(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* armature,
                                 ResolvedSlots images)
    : _skeleton(std::move(skeleton)),
      _armature(armature),
      _images(std::move(images)),
      _animation(*this, *armature) {
    // The frame's origin may be anywhere around the armature's own origin. A frame at (-50, 0)
    // sized 100 by 200 gives the anchor (0.5, 0), the point where draw() puts the armature's
    // origin. An empty frame skips this, since the division needs a size.
    const Rect& frame = _armature->frame;
    setContentSize(frame.size);
    // Without an anchor of its own the armature's origin sits at the node's position.
    if (frame.size.width > 0 && frame.size.height > 0)
        setAnchorPoint(Vec2(-frame.origin.x / frame.size.width, -frame.origin.y / frame.size.height));
    applyPose();
}

ArmatureDisplay::~ArmatureDisplay() = default;

int ArmatureDisplay::addCompleteListener(CompleteListener listener) {
    // Ids are not reused after a removal, which lets dispatchComplete() recognise a removed
    // listener by id alone.
    int id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void ArmatureDisplay::removeCompleteListener(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void ArmatureDisplay::removeAllCompleteListeners() {
    _listeners.clear();
}

BoneTransform ArmatureDisplay::getBonePose(const std::string& boneName) const {
    int i = _armature->findBone(boneName);
    // An unknown bone answers the default transform, which can't be told apart from a real bone in
    // that pose.
    return i < 0 ? BoneTransform{} : _bonePose[static_cast<size_t>(i)];
}

float ArmatureDisplay::getSlotAlpha(const std::string& slotName) const {
    int i = _armature->findSlot(slotName);
    return i < 0 ? 0.0f : _slotAlpha[static_cast<size_t>(i)];
}

int ArmatureDisplay::getSlotDisplayIndex(const std::string& slotName) const {
    int i = _armature->findSlot(slotName);
    return i < 0 ? -1 : _slotDisplay[static_cast<size_t>(i)];
}

void ArmatureDisplay::onEnter() {
    Node::onEnter();
    ensureTicking();
}

void ArmatureDisplay::cleanup() {
    Node::cleanup();
    // Silences only the report: the clock can still run to its end, but no listener hears of it
    // until play() clears the flag through animationStarted().
    _completionCancelled = true;
    ensureTicking();
}

void ArmatureDisplay::ensureTicking() {
    scheduleUpdate();
}

void ArmatureDisplay::animationStarted() {
    _completionCancelled = false;
    applyPose();
    ensureTicking();
}

void ArmatureDisplay::update(float dt) {
    RefPtr<ArmatureDisplay> keepAlive(this);  // a completion listener may remove us
    bool completed = _animation.advance(dt);
    // Runs before the listeners so that they see the final pose. It also runs while nothing plays,
    // so a stopped or completed animation keeps its pose.
    applyPose();
    if (completed && !_completionCancelled) dispatchComplete(_animation.getLastAnimationName());
}

void ArmatureDisplay::dispatchComplete(const std::string& animationName) {
    const std::string name = animationName;  // a listener may start another animation
    // Iterating over a copy lets a listener add or remove entries during the call. One added now
    // waits for the next completion, and one removed by an earlier listener is skipped by the
    // check below.
    std::vector<std::pair<int, CompleteListener>> listeners = _listeners;
    for (auto& listener : listeners) {
        const int id = listener.first;
        bool stillThere =
            std::any_of(_listeners.begin(), _listeners.end(), [id](const auto& e) { return e.first == id; });
        if (stillThere && listener.second) listener.second(name);
    }
}

void ArmatureDisplay::applyPose() {
    const size_t boneCount = _armature->bones.size();
    const size_t slotCount = _armature->slots.size();
    _bonePose.resize(boneCount);
    _slotAlpha.resize(slotCount);
    _slotDisplay.resize(slotCount);
    // Starting from the setup values each time keeps the relative tracks from piling up: a setup
    // rotation of 10 with a track value of 20 gives 30 on every call, not 50 on the second.
    for (size_t i = 0; i < boneCount; ++i) _bonePose[i] = _armature->bones[i].setup;
    for (size_t i = 0; i < slotCount; ++i) {
        _slotAlpha[i] = _armature->slots[i].alpha;
        _slotDisplay[i] = _armature->slots[i].displayIndex;
    }
    const AnimationData* anim = _animation.getCurrentAnimation();
    if (!anim) return;
    const float frame = _animation.getCurrentFrame();
    for (const TrackData& track : anim->tracks) {
        float v[2];
        sampleTrack(track, frame, v);
        const size_t t = static_cast<size_t>(track.target);
        switch (track.property) {
            case TrackProperty::Translate:
                _bonePose[t].x += v[0];
                _bonePose[t].y += v[1];
                break;
            case TrackProperty::Rotate:
                _bonePose[t].rotation += v[0];
                break;
            case TrackProperty::Scale:
                _bonePose[t].scaleX *= v[0];
                _bonePose[t].scaleY *= v[1];
                break;
            case TrackProperty::Alpha:
                _slotAlpha[t] = v[0];
                break;
            case TrackProperty::Display:
                // The cast drops the fraction, so a linear move from display 0 to display 2 shows
                // display 1 from halfway until the next key.
                _slotDisplay[t] = static_cast<int>(v[0]);
                break;
        }
    }
}

void ArmatureDisplay::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const size_t boneCount = _armature->bones.size();
    _boneWorld.resize(boneCount);
    for (size_t i = 0; i < boneCount; ++i) {
        AffineTransform local = _bonePose[i].toAffine();
        int parent = _armature->bones[i].parent;
        // Reads the parent's matrix from this same pass, so a parent must stand before its
        // children in the bone list.
        _boneWorld[i] = parent < 0 ? local : _boneWorld[static_cast<size_t>(parent)] * local;
    }
    // Shifts armature space so that the frame's origin corner falls on the node's (0, 0), matching
    // the content size and the anchor set in the constructor.
    const AffineTransform origin =
        nodeToWorld * AffineTransform::translation(-_armature->frame.origin.x, -_armature->frame.origin.y);
    const Color3B tint = _displayedColor;
    for (size_t i = 0; i < _armature->slots.size(); ++i) {
        int index = _slotDisplay[i];
        // Besides -1 for an empty slot, this skips an index beyond the slot's images, which a
        // display track may produce.
        if (index < 0 || static_cast<size_t>(index) >= _images[i].size()) continue;
        const ResolvedImage& image = _images[i][static_cast<size_t>(index)];
        float alpha = _slotAlpha[i] * static_cast<float>(_displayedOpacity);
        // Opacity runs to 255 here, so anything under 0.5 would round to fully transparent and is
        // not worth a quad.
        if (!image.texture || alpha < 0.5f || image.size.width <= 0 || image.size.height <= 0) continue;
        const SlotData& slot = _armature->slots[i];
        const DisplayData& display = slot.displays[static_cast<size_t>(index)];
        AffineTransform toWorld =
            origin * _boneWorld[static_cast<size_t>(slot.bone)] * display.offset.toAffine();
        // Places the pivot at (0, 0): a 40 by 20 image with pivot (0.5, 0.5) spans -20 to 20 and
        // -10 to 10, so the display offset rotates and scales it about that point.
        Rect local(-display.pivot.x * image.size.width, -display.pivot.y * image.size.height,
                   image.size.width, image.size.height);
        Quad quad = Quad::fromRect(toWorld, local, image.rect, image.texture->getContentSize());
        Color4B color(static_cast<uint8_t>(slot.color.r * tint.r / 255),
                      static_cast<uint8_t>(slot.color.g * tint.g / 255),
                      static_cast<uint8_t>(slot.color.b * tint.b / 255),
                      static_cast<uint8_t>(std::min(255.0f, alpha + 0.5f)));
        renderer->drawQuad(image.texture.get(), quad, color, slot.blend, getGlobalZOrder());
    }
}

}  // namespace engine
