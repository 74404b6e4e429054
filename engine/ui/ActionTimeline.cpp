/*
 * Plays keyframed animations on a tree of nodes. play picks a named range of frames, and bind
 * pairs each track that has a key in it with a node below the target; each step then turns the
 * elapsed time into a frame, samples the bound tracks there and writes the values to their nodes.
 * The timeline data is shared and const, while the clock, the bound nodes and the end callbacks
 * belong to the action. A play without a target waits for startWithTarget.
 */
#include "engine/ui/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace engine::ui {

namespace {

// Maps progress from 0 to 1 within a segment to a blend factor. Hold stays at 0, so the first
// key's value stands until the next key. InOut joins two parabolas at 0.5: 0.25 gives 0.125 and
// 0.75 gives 0.875.
double ease(TimelineData::Ease e, double t) {
    switch (e) {
        case TimelineData::Ease::Hold:
            return 0.0;
        case TimelineData::Ease::In:
            return t * t;
        case TimelineData::Ease::Out:
            return t * (2.0 - t);
        case TimelineData::Ease::InOut:
            return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
        case TimelineData::Ease::Linear:
            break;
    }
    return t;
}

float lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}

uint8_t lerpByte(uint8_t a, uint8_t b, double t) {
    // The difference is taken as int, so going down does not wrap: 200 to 100 at 0.25 gives 175.
    // Rounding makes 0 to 255 at 0.5 come out as 128.
    return static_cast<uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

// Both keys must hold the same type: a decides the branch, and std::get on b throws if it differs.
TimelineData::Value interpolate(const TimelineData::Value& a, const TimelineData::Value& b, double t) {
    if (const auto* va = std::get_if<Vec2>(&a)) {
        const Vec2& vb = std::get<Vec2>(b);
        return Vec2(lerp(va->x, vb.x, t), lerp(va->y, vb.y, t));
    }
    if (const auto* fa = std::get_if<float>(&a)) return lerp(*fa, std::get<float>(b), t);
    if (const auto* ca = std::get_if<Color3B>(&a)) {
        const Color3B& cb = std::get<Color3B>(b);
        return Color3B(lerpByte(ca->r, cb.r, t), lerpByte(ca->g, cb.g, t), lerpByte(ca->b, cb.b, t));
    }
    return a;  // booleans and textures hold
}

bool holds(TimelineData::Property p) {
    return p == TimelineData::Property::Visible || p == TimelineData::Property::Texture;
}

// Empty parts are dropped, so "/a//b/" equals "a/b", and "/" gives no parts at all.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

bool chainMatches(const Node* node, const std::vector<std::string>& parts, const Node* from) {
    // parts.back() names the node itself, the others its nearest ancestors, up to `from` at most.
    const Node* n = node;
    for (size_t i = parts.size(); i-- > 0;) {
        if (!n || n->getName() != parts[i]) return false;
        if (i == 0) return true;
        // The start node may match a part itself, but any part still left would have to lie above
        // it, outside the search.
        if (n == from) return false;
        n = n->getParent();
    }
    return true;
}

// Depth first, so the first match in child order wins. The path may begin at any depth, but its
// parts must be direct parent and child: "a/c" does not find c in a > b > c.
Node* searchBelow(Node* node, const std::vector<std::string>& parts, Node* from) {
    for (Node* child : node->getChildren()) {
        if (child->getName() == parts.back() && chainMatches(child, parts, from)) return child;
        if (Node* found = searchBelow(child, parts, from)) return found;
    }
    return nullptr;
}

}  // namespace

Node* findNodeByPath(Node* from, const std::string& path) {
    if (!from) return nullptr;
    std::vector<std::string> parts = splitPath(path);
    // An empty path means the start node itself, which is how a track can animate the target.
    if (parts.empty()) return from;
    return searchBelow(from, parts, from);
}

// --- data ------------------------------------------------------------------------------------

const TimelineData::Animation* TimelineData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

TimelineData::Value TimelineData::sample(const Track& track, float frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (frame <= static_cast<float>(keys.front().frame)) return keys.front().value;
    if (frame >= static_cast<float>(keys.back().frame)) return keys.back().value;
    // Guard float frame counts that land a hair below a whole frame.
    const float snapped = std::fabs(frame - std::round(frame)) < 1e-3f ? std::round(frame) : frame;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        // Keys must be in ascending frame order, since the first later key ends the segment. The
        // easing is that of the key before it: between 10 and 20, frame 15 gives t = 0.5, which In
        // turns into 0.25.
        if (snapped < static_cast<float>(b.frame)) {
            if (holds(track.property) || b.frame == a.frame) return a.value;
            double t = (snapped - a.frame) / static_cast<double>(b.frame - a.frame);
            return interpolate(a.value, b.value, ease(a.ease, t));
        }
    }
    // Reached when snapping lifts the frame onto the last key.
    return keys.back().value;
}

const char* TimelineData::propertyName(Property property) {
    switch (property) {
        case Property::Position:
            return "position";
        case Property::Scale:
            return "scale";
        case Property::Rotation:
            return "rotation";
        case Property::Opacity:
            return "opacity";
        case Property::Visible:
            return "visible";
        case Property::Color:
            return "color";
        case Property::Texture:
            return "texture";
    }
    return "?";
}

// --- action ----------------------------------------------------------------------------------

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    auto* timeline = new ActionTimeline();
    // Null data becomes an empty timeline, so the other methods can use _data unchecked.
    timeline->_data = data ? std::move(data) : std::make_shared<TimelineData>();
    timeline->autorelease();
    return timeline;
}

const std::string& ActionTimeline::getLayoutFile() const {
    return _data->layoutFile;
}

bool ActionTimeline::hasAnimation(const std::string& name) const {
    return _data->findAnimation(name) != nullptr;
}

std::vector<std::string> ActionTimeline::getAnimationNames() const {
    std::vector<std::string> names;
    for (const auto& a : _data->animations) names.push_back(a.name);
    return names;
}

void ActionTimeline::setAnimationEndCallback(const std::string& name, std::function<void()> callback) {
    // One callback per name, kept across plays; setting an empty function turns it off.
    _endCallbacks[name] = std::move(callback);
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Track paths resolve below the target, so a play made without one binds here, and its first
    // frame shows before any step.
    if (_pendingApply && _animation) {
        _pendingApply = false;
        bind(_animation);
        apply(_frame);
    }
}

void ActionTimeline::stop() {
    _playing = false;
    // This lets go of the nodes held by the bindings; play or gotoFrameAndPause has to bind them
    // again.
    _bound.clear();
    Action::stop();
}

void ActionTimeline::bind(const TimelineData::Animation* animation) {
    _bound.clear();
    if (!_target) return;
    for (const auto& track : _data->tracks) {
        if (animation) {
            // Both ends of the range count. For an animation from 20 to 40, a track with keys only
            // at 0 and 60 is left out, and its node keeps the state it has.
            bool inRange = std::any_of(track.keys.begin(), track.keys.end(), [&](const TimelineData::Key& k) {
                return k.frame >= animation->from && k.frame <= animation->to;
            });
            if (!inRange) continue;
        }
        Node* node = findNodeByPath(_target, track.target);
        if (!node) {
            log("ui", _data->layoutFile + ": timeline track \"" + track.target + "\" (" +
                          TimelineData::propertyName(track.property) + ") finds no node under " +
                          (_target->getName().empty() ? std::string("(unnamed node)") : _target->getName()));
            continue;
        }
        // The track pointer stays valid because the action holds _data, which is const; the RefPtr
        // keeps the node alive even if it leaves the tree.
        _bound.push_back({&track, RefPtr<Node>(node)});
    }
}

void ActionTimeline::play(const std::string& name, bool loop) {
    const TimelineData::Animation* animation = _data->findAnimation(name);
    // An unknown name changes nothing, so an animation already playing goes on.
    if (!animation) {
        log("ui", (_data->layoutFile.empty() ? std::string("(timeline)") : _data->layoutFile) +
                      ": no animation \"" + name + "\"");
        return;
    }
    _animation = animation;
    _current = name;
    _loop = loop;
    _playing = true;
    _time = 0.0;
    _frame = static_cast<float>(animation->from);
    if (!_target) {
        _pendingApply = true;
        return;
    }
    bind(animation);
    apply(_frame);
}

void ActionTimeline::pause() {
    _playing = false;
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    _playing = false;
    // Clearing the animation also cancels a play still waiting for a target. The frame counts from
    // the start of the timeline, not of an animation, and every track is bound.
    _animation = nullptr;
    _current.clear();
    _frame = static_cast<float>(frame);
    if (!_target) return;
    bind(nullptr);
    apply(_frame);
}

void ActionTimeline::step(double dt) {
    if (!_playing || !_animation || !_target) return;
    RefPtr<ActionTimeline> keep(this);  // an end callback may stop the node's actions
    _time += dt;
    const double length = static_cast<double>(_animation->to - _animation->from);
    double frames = _time * TimelineData::FRAMES_PER_SECOND;
    // The tolerance absorbs rounding in the summed time, which could otherwise delay the end by a
    // step. In an animation from 10 to 40, 12 elapsed frames show frame 22.
    if (frames + 1e-6 < length) {
        _frame = static_cast<float>(_animation->from + frames);
        apply(_frame);
        return;
    }
    // The last frame: shown, then the end callback; a loop goes round with what is left over.
    _frame = static_cast<float>(_animation->to);
    apply(_frame);
    const std::string name = _current;
    // With a length of 30, reaching 32 frames leaves 2 for the next round. A zero length cannot
    // loop, as fmod by zero is not a number, so it ends after one showing.
    if (_loop && length > 0) {
        _time = std::fmod(frames, length) / TimelineData::FRAMES_PER_SECOND;
    } else {
        _playing = false;
    }
    // Clock and playing flag are settled before the callback, so a play it starts is not
    // overwritten. It runs once per step, even if a long dt spans several rounds.
    auto it = _endCallbacks.find(name);
    if (it != _endCallbacks.end() && it->second) {
        std::function<void()> callback = it->second;  // the callback may replace itself
        callback();
    }
}

void ActionTimeline::apply(float frame) {
    for (const Bound& b : _bound) applyTo(b.node.get(), *b.track, frame);
}

void ActionTimeline::applyTo(Node* node, const TimelineData::Track& track, float frame) {
    // get_if answers null for a value of another type than the property takes, and the node is
    // then left as it is.
    TimelineData::Value value = TimelineData::sample(track, frame);
    using P = TimelineData::Property;
    switch (track.property) {
        case P::Position:
            if (const auto* v = std::get_if<Vec2>(&value)) node->setPosition(*v);
            break;
        case P::Scale:
            if (const auto* v = std::get_if<Vec2>(&value)) node->setScale(v->x, v->y);
            break;
        case P::Rotation:
            if (const auto* f = std::get_if<float>(&value)) node->setRotation(*f);
            break;
        case P::Opacity:
            if (const auto* f = std::get_if<float>(&value))
                node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(*f), 0L, 255L)));
            break;
        case P::Visible:
            if (const auto* v = std::get_if<bool>(&value)) node->setVisible(*v);
            break;
        case P::Color:
            if (const auto* c = std::get_if<Color3B>(&value)) node->setColor(*c);
            break;
        case P::Texture: {
            const auto* path = std::get_if<std::string>(&value);
            if (!path) break;
            // Tracks are written on every step, so the path is compared first to avoid loading the
            // same picture again and again. Other kinds of node ignore the track.
            if (auto* image = dynamic_cast<ImageView*>(node)) {
                if (image->getTexturePath() != *path) image->loadTexture(*path);
            } else if (auto* button = dynamic_cast<Button*>(node)) {
                if (button->getNormalTexturePath() != *path) button->loadTextureNormal(*path);
            } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                sprite->setTexture(*path);
            }
            break;
        }
    }
}

}  // namespace engine::ui
