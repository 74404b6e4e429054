#pragma once
// The physics world of one scene. A body is in the world while its node is running in the
// world's scene and the body is enabled: it joins when the node enters (or the body is
// attached to a running node, or enabled) and leaves when the node exits, is removed, or the
// body is disabled. Joining and leaving asked for during a step (from a contact callback)
// happen at the end of that step, so the contact being answered is not disturbed. A body is in
// one world at a time: moving its node into another world's scene while its first world is still
// stepping is a caller's mistake (asserted in debug builds; in release builds the body does not
// join the second world).
//
// One step (step(dt), or update(dt) each frame while automatic stepping is on):
//  1. every body takes its node's world position and rotation (moved static bodies are
//     re-indexed, so a static box follows a scrolling parent);
//  2. one solver step of dt: contacts begin and are reported to the contact listeners of the
//     running scene, whose answers decide whether the pairs collide;
//  3. every dynamic body still in the world writes its position (and rotation, when it may
//     rotate) back to its node, in the node's parent space, unless the game moved the node
//     during the step; a body whose every contact this step was perfectly elastic and
//     frictionless against a non-dynamic body, and on which gravity does not act, keeps the
//     speed it had before the step (in its new direction), unless the game set its velocity
//     during the step;
//  4. joins and leaves asked for during the step take effect.

#include <memory>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"

namespace engine {

class EventListener;
class PhysicsBody;
class PhysicsContact;
class Scene;

class PhysicsWorld {
  public:
    static constexpr Vec2 DEFAULT_GRAVITY{0.0f, -98.0f};

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* getScene() const { return _scene; }
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const { return _gravity; }

    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    bool isAutoStep() const { return _autoStep; }
    // The automatic step the Director takes each frame while auto-step is on: one step of dt.
    void update(float dt);
    // One step of dt seconds (dt <= 0 does nothing). A step asked for inside a step is a caller's
    // mistake: asserted in debug builds, ignored in release builds.
    void step(float dt);
    bool isStepping() const { return _stepping; }

    // The bodies in the simulation now, in the order they joined.
    std::vector<PhysicsBody*> getAllBodies() const;

  private:
    friend class PhysicsBody;
    struct Handles;
    struct Callbacks;
    struct Frame;
    class FrameCache;

    // Called by bodies.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    // Brings the body's simulation membership in line with its state (now or after the step).
    void refresh(PhysicsBody* body);
    void apply(PhysicsBody* body);
    void insertIntoSpace(PhysicsBody* body);
    void removeFromSpace(PhysicsBody* body);
    void applyPending();

    void syncFromNodes();
    void syncToNodes();
    void syncFromNode(PhysicsBody* body, FrameCache& frames);
    void writeBack(PhysicsBody* body, FrameCache& frames);
    void keepSpeed(PhysicsBody* body);
    // Asks the contact listeners; answers whether the contact may collide.
    bool report(PhysicsContact& contact);

    Scene* _scene;
    std::unique_ptr<Handles> _handles;
    Vec2 _gravity = DEFAULT_GRAVITY;
    bool _autoStep = true;
    bool _stepping = false;
    std::vector<PhysicsBody*> _bodies;     // registered or waiting to leave; each holds a reference
    std::vector<PhysicsBody*> _simulated;  // those of _bodies in the simulation, in the same order
    uint64_t _joins = 0;                   // bodies that joined _bodies so far
    int _movingInSpace = 0;                // bodies in the simulation that Chipmunk moves (not static)
    std::vector<PhysicsBody*> _moving;     // the dynamic ones of _simulated in the step under way
    std::vector<RefPtr<PhysicsBody>> _pending;
    std::vector<RefPtr<EventListener>> _listeners;  // of the current step, fetched at its first report
    bool _listenersFetched = false;
};

}  // namespace engine
