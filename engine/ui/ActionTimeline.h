#pragma once
// The named animations of a layout file, run as an action on a node:
//
//     auto* timeline = ui::LayoutReader::createTimeline("common/get_gold.csb");
//     node->runAction(timeline);           // nothing moves yet
//     timeline->setAnimationEndCallback("gold", [node] { node->removeFromParent(); });
//     timeline->play("gold", false);       // once; true loops
//
// The file holds one timeline of keyframes at 60 frames per second, per node and property
// (position, scale, rotation, opacity, visibility, colour, texture), and named animations that
// are frame ranges of it. play() binds each track to its node, found by name anywhere below the
// node the timeline runs on (see LayoutReader.h for the path rules), and shows the first frame
// at once; each action step then advances by the frame time. A track takes part in an animation
// only when it has a keyframe inside the animation's range, so animations of different cells
// of one file leave each other alone. At the last frame a one-off play stops there and calls the
// animation's end callback; a looped play calls it at every round and starts over.
// The action never finishes by itself: it stays on its node, idle between plays, until the
// node's actions are stopped (a removal with clean-up does that and drops the timeline: code
// that plays it later, after its node may have gone, keeps a RefPtr to it).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"

namespace engine {
class Node;
}  // namespace engine

namespace engine::ui {

struct TimelineData {
    static constexpr int FRAMES_PER_SECOND = 60;

    enum class Property { Position, Scale, Rotation, Opacity, Visible, Color, Texture };
    enum class Ease { Linear, Hold, In, Out, InOut };
    using Value = std::variant<Vec2, float, bool, Color3B, std::string>;

    struct Key {
        int frame = 0;
        Value value;
        Ease ease = Ease::Linear;  // of the segment that starts at this key
    };
    struct Track {
        std::string target;  // a name path below the node the timeline runs on ("" = that node)
        Property property = Property::Position;
        std::vector<Key> keys;  // sorted by frame
    };
    struct Animation {
        std::string name;
        int from = 0;
        int to = 0;
    };

    std::string layoutFile;
    std::vector<Animation> animations;
    std::vector<Track> tracks;

    const Animation* findAnimation(const std::string& name) const;
    // The value of a track at a frame (between keys, eased; before the first and after the last,
    // the nearest key's value). Visibility and texture hold until the next key.
    static Value sample(const Track& track, float frame);
    static const char* propertyName(Property property);
};

class ActionTimeline : public Action {
  public:
    // An empty timeline (no animations) when data is null.
    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);

    // Starts an animation from its first frame. An unknown name logs one line and changes nothing.
    void play(const std::string& name, bool loop);
    // Stops where it is (no end callback).
    void pause();
    // Shows one frame of the whole timeline and stops there.
    void gotoFrameAndPause(int frame);
    bool isPlaying() const { return _playing; }
    const std::string& getCurrentAnimationName() const { return _current; }
    // The frame shown now (a fraction between frames while playing).
    float getCurrentFrame() const { return _frame; }

    bool hasAnimation(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;
    const std::string& getLayoutFile() const;

    // Called when the animation reaches its last frame; replaces an earlier callback for it.
    void setAnimationEndCallback(const std::string& name, std::function<void()> callback);
    void clearAnimationEndCallback(const std::string& name) { _endCallbacks.erase(name); }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(double dt) override;

  private:
    ActionTimeline() = default;
    void bind(const TimelineData::Animation* animation);
    void apply(float frame);
    void applyTo(Node* node, const TimelineData::Track& track, float frame);

    std::shared_ptr<const TimelineData> _data;
    const TimelineData::Animation* _animation = nullptr;  // the one playing or last played
    std::string _current;
    bool _playing = false;
    bool _loop = false;
    bool _pendingApply = false;  // played before the action had a target
    double _time = 0.0;          // seconds since the animation started
    float _frame = 0.0f;
    struct Bound {
        const TimelineData::Track* track;
        RefPtr<Node> node;
    };
    std::vector<Bound> _bound;
    std::map<std::string, std::function<void()>> _endCallbacks;
};

// Finds the node a track path names below (or at) `from`: "" is `from` itself; "A/B/C" is the
// first node named "C", in depth-first child order, whose parent is named "B" and grandparent "A".
Node* findNodeByPath(Node* from, const std::string& path);

}  // namespace engine::ui
