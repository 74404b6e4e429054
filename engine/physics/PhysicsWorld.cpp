#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::fromCp;
using physics_detail::toCp;

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kSmallestTurn = 1e-6;  // radians
constexpr double kHashCellSize = 50.0;  // points
constexpr int kHashCells = 1000;

PairFilter filterOf(const PhysicsBody* body) {
    return {body->getCategoryBitmask(), body->getContactTestBitmask(), body->getCollisionBitmask(),
            body->getGroup()};
}

// Handlers look for the ball (category 1) first; between equals, the moving body.
int orderRank(const PhysicsBody* body) {
    return ((body->getCategoryBitmask() & 1) ? 2 : 0) + (body->isDynamic() ? 1 : 0);
}

Vec2 contentCentre(const Node* node) {
    const Size& size = node->getContentSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

// Counter-clockwise radians of the x axis after the transform (Chipmunk's angle).
float angleOf(const AffineTransform& t) {
    return std::atan2(t.b, t.a);
}

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Farther out, the spatial hash's cell numbers leave the int range and its cell walk runs
// for billions of cells (a node placed from a broken save would hang the step).
constexpr float kFarthestIndexable = 1e9f;

bool indexable(const Vec2& v) {
    return finite(v) && std::fabs(v.x) <= kFarthestIndexable && std::fabs(v.y) <= kFarthestIndexable;
}

// The centre of the node's content in its parent's space; most bodies' nodes are neither
// turned nor scaled, and are spared the full transform.
Vec2 centreInParent(const Node* node) {
    Vec2 centre = contentCentre(node);
    if (node->getRotation() == 0.0f && node->getScaleX() == 1.0f && node->getScaleY() == 1.0f)
        return node->getPosition() + centre - node->getAnchorPointInPoints();
    return node->getNodeToParentTransform().apply(centre);
}

void ignoreShape(cpShape*, void*) {}

// Chipmunk's spatial hash does not take a shape that leaves it (or moves in it) out of its bins:
// the entry stays behind, emptied, until some query passes through that bin, and every shape
// later inserted there walks past it. Static shapes leave and move at every turn end (cells
// switched off and on, the board scrolling) where no ball may pass for a long time, so a long
// game would slow down turn after turn. A query over the bounds the shapes had takes their
// emptied entries out at once and leaves every other entry where it was, so the order in which
// the broad phase finds the shapes, and hence the order of the contacts, does not change.
void sweepStaleEntries(cpSpace* space, const std::vector<cpBB>& bounds) {
    for (const cpBB& bb : bounds) cpSpaceBBQuery(space, bb, CP_SHAPE_FILTER_ALL, &ignoreShape, nullptr);
}

void checkLossless(cpBody* body, cpArbiter* arbiter, void* data) {
    cpBody *a = nullptr, *b = nullptr;
    cpArbiterGetBodies(arbiter, &a, &b);
    cpBody* other = a == body ? b : a;
    if (cpArbiterGetRestitution(arbiter) < 1.0 || cpArbiterGetFriction(arbiter) != 0.0 ||
        cpBodyGetType(other) == CP_BODY_TYPE_DYNAMIC)
        *static_cast<bool*>(data) = false;
}

}  // namespace

// A parent's place in the world, shared by the bodies of its children within one pass.
struct PhysicsWorld::Frame {
    const Node* parent = nullptr;
    AffineTransform toWorld;
    AffineTransform fromWorld;
    float angle = 0.0f;  // counter-clockwise radians

    // Counter-clockwise radians of a child node in the world.
    float angleOf(const Node* node) const {
        if (node->getRotation() == 0.0f && node->getScaleX() == 1.0f && node->getScaleY() == 1.0f)
            return angle;
        return engine::angleOf(toWorld * node->getNodeToParentTransform());
    }
};

class PhysicsWorld::FrameCache {
  public:
    const Frame& of(const Node* parent) {
        if (!_valid || parent != _frame.parent) {
            _frame.parent = parent;
            _frame.toWorld = parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
            _frame.fromWorld = _frame.toWorld.inverted();
            _frame.angle = angleOf(_frame.toWorld);
            _valid = true;
        }
        return _frame;
    }
    // The largest transform stamp of a node and its ancestors: the node has not moved in the
    // world while this stays the same.
    uint64_t stampOf(const Node* node) {
        const Node* parent = node->getParent();
        if (!_stampValid || parent != _stampParent) {
            _stampParent = parent;
            _parentStamp = 0;
            for (const Node* n = parent; n; n = n->getParent())
                _parentStamp = std::max(_parentStamp, n->getTransformStamp());
            _stampValid = true;
        }
        return std::max(_parentStamp, node->getTransformStamp());
    }
    // Drops the cached frame when `moved` is its parent or one of the parent's ancestors.
    void forgetBelow(const Node* moved) {
        for (const Node* n = _frame.parent; _valid && n; n = n->getParent())
            if (n == moved) _valid = false;
        for (const Node* n = _stampParent; _stampValid && n; n = n->getParent())
            if (n == moved) _stampValid = false;
    }

  private:
    Frame _frame;
    bool _valid = false;
    const Node* _stampParent = nullptr;
    uint64_t _parentStamp = 0;
    bool _stampValid = false;
};

struct PhysicsWorld::Callbacks {
    static bool takesPart(const PhysicsBody* body, const PhysicsWorld* world) {
        return body->_world == world && body->_registered && body->_enabled;
    }

    static cpBool begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        cpShape *a = nullptr, *b = nullptr;
        cpArbiterGetShapes(arbiter, &a, &b);
        auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
        auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
        if (!shapeA || !shapeB) return cpFalse;
        PhysicsBody* bodyA = shapeA->getBody();
        PhysicsBody* bodyB = shapeB->getBody();
        // A body asked to leave earlier in this step no longer meets anything.
        if (!takesPart(bodyA, world) || !takesPart(bodyB, world)) return cpFalse;

        PairFilter fa = filterOf(bodyA), fb = filterOf(bodyB);
        bool collides = pairCollides(fa, fb);
        if (!pairIsReported(fa, fb)) return collides;

        bool swap = orderRank(bodyB) > orderRank(bodyA);
        cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
        PhysicsContactData contactData;
        contactData.count = std::min(set.count, PhysicsContactData::POINT_MAX);
        for (int i = 0; i < contactData.count; ++i)
            contactData.points[i] = fromCp(cpvlerp(set.points[i].pointA, set.points[i].pointB, 0.5));
        contactData.normal = fromCp(swap ? cpvneg(set.normal) : set.normal);
        PhysicsContact contact(swap ? shapeB : shapeA, swap ? shapeA : shapeB, contactData);
        bool answer = world->report(contact);
        return collides && answer;
    }
};

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _handles(std::make_unique<Handles>()) {
    cpSpace* space = cpSpaceNew();
    _handles->space = space;
    cpSpaceSetGravity(space, toCp(_gravity));
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
    handler->beginFunc = &Callbacks::begin;
    handler->userData = this;
    // Many balls of one group crowd the free rows of a board and never touch each other, yet
    // the broad phase must still pair them up; a spatial hash of about a ball's size does that
    // far more cheaply than Chipmunk's default tree (which wins only with a handful of bodies).
    cpSpaceUseSpatialHash(space, kHashCellSize, kHashCells);
}

PhysicsWorld::~PhysicsWorld() {
    _pending.clear();
    _listeners.clear();
    std::vector<PhysicsBody*> bodies;
    bodies.swap(_bodies);
    for (PhysicsBody* body : bodies) {
        if (body->_inSpace) removeFromSpace(body);
        body->_world = nullptr;
        body->_registered = false;
        body->_queued = false;
        if (body->_rebuild) {
            body->_rebuild = false;
            body->applyType();
        }
    }
    for (PhysicsBody* body : bodies) body->release();
    cpSpaceFree(_handles->space);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!finite(gravity)) return;
    _gravity = gravity;
    cpSpaceSetGravity(_handles->space, toCp(gravity));
}

std::vector<PhysicsBody*> PhysicsWorld::getAllBodies() const {
    return _simulated;
}

// --- membership -----------------------------------------------------------------------------

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (body->_world && body->_world != this) {
        // Still waiting to leave another world's step: that world must let it go first (its
        // step ends before the body can join here). Release builds leave it where it is.
        PhysicsWorld* other = body->_world;
        assert(!other->_stepping && "a body joins a world while another world's step still holds it");
        if (other->_stepping) return;
        other->apply(body);
    }
    if (body->_world != this) {
        body->retain();
        body->_world = this;
        body->_joinOrder = _joins++;
        _bodies.push_back(body);
    }
    body->_registered = true;
    refresh(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body->_world != this) return;
    body->_registered = false;
    refresh(body);
}

void PhysicsWorld::refresh(PhysicsBody* body) {
    if (!_stepping) {
        apply(body);
        return;
    }
    if (!body->_queued) {
        body->_queued = true;
        _pending.emplace_back(body);
    }
}

void PhysicsWorld::apply(PhysicsBody* body) {
    body->_queued = false;
    bool wanted = body->_registered && body->_enabled;
    if (body->_inSpace && (!wanted || body->_rebuild)) removeFromSpace(body);
    if (body->_rebuild) {
        body->_rebuild = false;
        body->applyType();
    }
    if (wanted && !body->_inSpace) insertIntoSpace(body);
    if (!body->_registered && body->_world == this) {
        _bodies.erase(std::find(_bodies.begin(), _bodies.end(), body));
        body->_world = nullptr;
        body->release();
    }
}

void PhysicsWorld::insertIntoSpace(PhysicsBody* body) {
    body->_syncValid = false;
    FrameCache frames;
    syncFromNode(body, frames);
    cpSpace* space = _handles->space;
    cpSpaceAddBody(space, body->_handles->body);
    for (auto& shape : body->_shapes)
        for (cpShape* part : shape->_handles->shapes) cpSpaceAddShape(space, part);
    body->_inSpace = true;
    const auto later =
        std::upper_bound(_simulated.begin(), _simulated.end(), body->_joinOrder,
                         [](uint64_t order, const PhysicsBody* b) { return order < b->_joinOrder; });
    _simulated.insert(later, body);
    if (cpBodyGetType(body->_handles->body) != CP_BODY_TYPE_STATIC) ++_movingInSpace;
}

void PhysicsWorld::removeFromSpace(PhysicsBody* body) {
    cpSpace* space = _handles->space;
    // Only the static index keeps stale entries: the moving one is rebuilt at every step.
    const bool staticIndex = cpBodyGetType(body->_handles->body) == CP_BODY_TYPE_STATIC;
    if (!staticIndex) --_movingInSpace;
    _simulated.erase(std::find(_simulated.begin(), _simulated.end(), body));
    std::vector<cpBB> left;
    for (auto& shape : body->_shapes) {
        for (cpShape* part : shape->_handles->shapes) {
            if (staticIndex) left.push_back(cpShapeGetBB(part));
            cpSpaceRemoveShape(space, part);
        }
    }
    cpSpaceRemoveBody(space, body->_handles->body);
    body->_inSpace = false;
    body->_steppedThisStep = false;
    sweepStaleEntries(space, left);
}

void PhysicsWorld::applyPending() {
    std::vector<RefPtr<PhysicsBody>> pending;
    pending.swap(_pending);
    for (auto& body : pending)
        if (body->_queued) apply(body.get());
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsWorld::update(float dt) {
    step(dt);
}

void PhysicsWorld::step(float dt) {
    // A step from a contact callback of this step would re-enter the solver; release builds
    // ignore it.
    assert(!_stepping && "PhysicsWorld::step inside a step");
    if (!(dt > 0.0f) || !std::isfinite(dt) || _stepping) return;
    _stepping = true;
    syncFromNodes();
    // Without a body to move, a step finds no pair (static shapes never meet each other) and
    // holds no contact from earlier (a body's contacts leave with it), so it changes nothing.
    if (_movingInSpace > 0) cpSpaceStep(_handles->space, dt);
    syncToNodes();
    _listeners.clear();
    _listenersFetched = false;
    _stepping = false;
    applyPending();
}

void PhysicsWorld::syncFromNodes() {
    FrameCache frames;
    for (PhysicsBody* body : _simulated) {
        syncFromNode(body, frames);
        // What the step's end compares and keeps, for the bodies it moves (a body whose type
        // changes during the step takes its new type from the next one).
        if (!body->_dynamic) continue;
        _moving.push_back(body);
        cpBody* cp = body->_handles->body;
        body->_steppedThisStep = true;
        body->_velocitySetInStep = false;
        body->_speedAtStep = cpvlength(cpBodyGetVelocity(cp));
        if (Node* node = body->getNode()) {
            body->_nodePosAtStep = node->getPosition();
            body->_nodeRotationAtStep = node->getRotation();
        }
    }
}

void PhysicsWorld::syncFromNode(PhysicsBody* body, FrameCache& frames) {
    Node* node = body->getNode();
    if (!node) return;
    // A static body whose node has not moved in the world since it took its place keeps it,
    // without any transform worked out (a board's cells stand still through most steps).
    const uint64_t stamp = body->_dynamic ? 0 : frames.stampOf(node);
    if (!body->_dynamic && body->_syncValid && stamp == body->_syncedStamp) return;
    const Frame& frame = frames.of(node->getParent());
    Vec2 centre = frame.toWorld.apply(centreInParent(node));
    float angle = frame.angleOf(node);
    if (body->_syncValid && centre == body->_syncedWorldPos && angle == body->_syncedWorldAngle) {
        body->_syncedStamp = stamp;
        return;
    }
    if (!indexable(centre) || !std::isfinite(angle)) return;
    cpBody* cp = body->_handles->body;
    cpBodySetPosition(cp, toCp(centre));
    cpBodySetAngle(cp, angle);
    body->_nodeAngle = angle;
    body->_syncedWorldPos = centre;
    body->_syncedWorldAngle = angle;
    body->_syncValid = true;
    body->_syncedStamp = stamp;
    if (!body->_dynamic && body->_inSpace) {
        std::vector<cpBB> before;
        for (auto& shape : body->_shapes)
            for (cpShape* part : shape->_handles->shapes) before.push_back(cpShapeGetBB(part));
        cpSpaceReindexShapesForBody(_handles->space, cp);
        sweepStaleEntries(_handles->space, before);
    }
}

void PhysicsWorld::syncToNodes() {
    FrameCache frames;
    // Joins and leaves wait for the end of the step, so these bodies are all still held here.
    for (PhysicsBody* body : _moving) {
        if (!body->_steppedThisStep) continue;
        body->_steppedThisStep = false;
        if (!body->_dynamic) continue;
        keepSpeed(body);
        Node* node = body->getNode();
        if (!node || !body->_registered || !body->_enabled) continue;
        // The game placed the node during the step: its placement wins at the next step.
        if (node->getPosition() != body->_nodePosAtStep || node->getRotation() != body->_nodeRotationAtStep)
            continue;
        writeBack(body, frames);
    }
    _moving.clear();
}

void PhysicsWorld::writeBack(PhysicsBody* body, FrameCache& frames) {
    Node* node = body->getNode();
    cpBody* cp = body->_handles->body;
    const Frame& frame = frames.of(node->getParent());
    // Solver round-off turns even a frictionless ball by a hair; such turns stay in the body
    // until they add up to something a node can show.
    double angle = cpBodyGetAngle(cp);
    if (body->_rotationEnabled && std::fabs(angle - body->_nodeAngle) > kSmallestTurn) {
        node->setRotation(static_cast<float>((frame.angle - angle) * kDegreesPerRadian));
        body->_nodeAngle = angle;
    }
    Vec2 target = frame.fromWorld.apply(fromCp(cpBodyGetPosition(cp)));
    if (finite(target)) node->setPosition(node->getPosition() + (target - centreInParent(node)));
    // Bodies below this node have moved with it.
    frames.forgetBelow(node);
    // Remember what the node says now, so the next step keeps the body's own precision.
    const Frame& after = frames.of(node->getParent());
    body->_syncedWorldPos = after.toWorld.apply(centreInParent(node));
    body->_syncedWorldAngle = after.angleOf(node);
    body->_syncValid = true;
}

void PhysicsWorld::keepSpeed(PhysicsBody* body) {
    // Chipmunk's solver loses a little energy where contacts meet (corners, two shapes at once);
    // a perfectly elastic, frictionless body bouncing off static ones must not.
    if (body->_velocitySetInStep) return;
    if (body->_gravityEnabled && (_gravity.x != 0.0f || _gravity.y != 0.0f)) return;
    double before = body->_speedAtStep;
    cpBody* cp = body->_handles->body;
    cpVect v = cpBodyGetVelocity(cp);
    double now = cpvlength(v);
    if (!(before > 0.0) || !(now > 0.0) || now == before) return;
    bool lossless = true;
    cpBodyEachArbiter(cp, &checkLossless, &lossless);
    if (lossless) cpBodySetVelocity(cp, cpvmult(v, before / now));
}

bool PhysicsWorld::report(PhysicsContact& contact) {
    if (!_listenersFetched) {
        _listenersFetched = true;
        if (Director* director = Director::peekInstance())
            for (EventListener* listener :
                 director->getEventDispatcher()->listenersInOrder(Event::Type::PhysicsContact))
                _listeners.emplace_back(listener);
    }
    bool collide = true;
    for (auto& entry : _listeners) {
        EventListener* base = entry.get();
        if (!base->isRegistered() || !base->isEnabled() || base->isPaused()) continue;
        auto* listener = dynamic_cast<EventListenerPhysicsContact*>(base);
        if (!listener || !listener->onContactBegin || !listener->hears(contact)) continue;
        contact.setCurrentTarget(base->getNode());
        if (!listener->onContactBegin(contact)) collide = false;
        if (contact.isStopped()) break;
    }
    return collide;
}

}  // namespace engine
