#pragma once
// A rigid body attached to a node as a component. It takes part in the physics world of the
// node's scene while the node is running and the body is enabled. The body sits on the
// centre of its node's content rectangle: before each step it takes the node's world
// position and rotation; after a step a dynamic body writes its motion back to the node.
//
// Filtering: a pair of bodies collides when their groups are equal and positive, never when
// they are equal and negative, and otherwise when each one's category meets the other's
// collision mask. A pair is reported to contact listeners when each one's category meets the
// other's contact-test mask (equal negative groups are never reported); a listener's answer
// decides whether the reported pair collides.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsWorld;

class PhysicsBody : public Component {
  public:
    // Without a shape; dynamic.
    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                  const Vec2& offset = Vec2::ZERO);
    // Four walls around a size x size rectangle; each wall is borderWidth thick on either side
    // of the rectangle's outline. Static.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                      float borderWidth = 1.0f, const Vec2& offset = Vec2::ZERO);
    ~PhysicsBody() override;

    Node* getNode() const { return getOwner(); }
    // The world it is registered with (its node runs in that world's scene), or null.
    PhysicsWorld* getWorld() const;
    const std::vector<PhysicsShape*>& getShapes() const { return _shapeViews; }
    PhysicsShape* getFirstShape() const { return _shapeViews.empty() ? nullptr : _shapeViews.front(); }

    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    void setGravityEnable(bool enable) { _gravityEnabled = enable; }
    bool isGravityEnabled() const { return _gravityEnabled; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }

    // Bit masks (all bits: -1). Defaults: category -1, contact test 0, collision -1, group 0.
    void setCategoryBitmask(int bitmask) { _category = bitmask; }
    int getCategoryBitmask() const { return _category; }
    void setContactTestBitmask(int bitmask) { _contactTest = bitmask; }
    int getContactTestBitmask() const { return _contactTest; }
    void setCollisionBitmask(int bitmask) { _collision = bitmask; }
    int getCollisionBitmask() const { return _collision; }
    void setGroup(int group);
    int getGroup() const { return _group; }

    // A disabled body leaves the world (inside a step: at the end of that step) and keeps its
    // velocity for when it comes back.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // True while it is in a world's simulation.
    bool isInWorld() const { return _inSpace; }

    // Points per second, in world coordinates. Read inside a contact callback, the velocity is
    // the one the body had as the contact began (before the bounce).
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // Degrees per second, clockwise.
    void setAngularVelocity(float degreesPerSecond);
    float getAngularVelocity() const;
    // The mass it has as a dynamic body: density x area, or 1 when that is not positive.
    float getMass() const { return _mass; }
    float getMoment() const { return _moment; }
    // Where the body is in world coordinates (its node's content centre after a sync).
    Vec2 getPosition() const;

    void onRemove() override;
    void onEnter() override;
    void onExit() override;

  private:
    friend class PhysicsWorld;
    struct Handles;

    PhysicsBody();
    bool init();
    PhysicsShape* addShape(PhysicsShape::Type type, const PhysicsMaterial& material, const Size& size,
                           float borderWidth, const Vec2& offset);
    void updateMass();
    void applyType();
    void applyFilter();
    void joinWorldOfOwner();
    void leaveWorld();

    std::unique_ptr<Handles> _handles;
    std::vector<std::unique_ptr<PhysicsShape>> _shapes;
    std::vector<PhysicsShape*> _shapeViews;

    bool _dynamic = true;
    bool _gravityEnabled = true;
    bool _rotationEnabled = true;
    bool _enabled = true;
    int _category = -1;
    int _contactTest = 0;
    int _collision = -1;
    int _group = 0;
    float _mass = 1.0f;
    float _moment = 1.0f;

    // Membership, kept by the world.
    PhysicsWorld* _world = nullptr;  // holds a reference while set
    bool _registered = false;        // the node runs in the world's scene
    bool _inSpace = false;
    bool _queued = false;
    bool _rebuild = false;    // the body type changed while it was in the simulation
    uint64_t _joinOrder = 0;  // when it last joined the world's bodies (their order)

    // Step bookkeeping, kept by the world.
    bool _syncValid = false;
    // Static bodies: the largest transform stamp of the node and its ancestors at the last sync.
    uint64_t _syncedStamp = 0;
    Vec2 _syncedWorldPos;
    float _syncedWorldAngle = 0.0f;
    Vec2 _nodePosAtStep;
    float _nodeRotationAtStep = 0.0f;
    double _nodeAngle = 0.0;  // the body angle its node shows
    double _speedAtStep = 0.0;
    bool _velocitySetInStep = false;
    bool _steppedThisStep = false;
};

}  // namespace engine
