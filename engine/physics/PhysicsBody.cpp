/*
 * Builds a rigid body out of Chipmunk objects and keeps their type, mass, moment and group filter
 * in line with the settings held here. The factories go through create and init first, since
 * addShape needs a Chipmunk body to attach its parts to. After adding a shape, addShape calls
 * applyFilter and updateMass, and updateMass ends in applyType. When the node enters a scene the
 * body registers with that scene's world, and on exit or removal it unregisters. The world decides
 * membership, so a type change on a simulated body is only flagged here and carried out through
 * the world's refresh.
 */
#include "engine/physics/PhysicsBody.h"

#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::fromCp;
using physics_detail::toCp;

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr float kMinimumSize = 0.01f;  // points

PhysicsBody* bodyOf(cpBody* body) {
    return static_cast<PhysicsBody*>(cpBodyGetUserData(body));
}

// Gravity is the world's; a body may opt out of it.
void integrateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    // The owner's flag is read at each velocity update, which is why setGravityEnable has nothing
    // to pass on to Chipmunk; damping still applies to a body that opts out.
    PhysicsBody* owner = bodyOf(body);
    if (owner && !owner->isGravityEnabled()) gravity = cpvzero;
    cpBodyUpdateVelocity(body, gravity, damping, dt);
}

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

PhysicsBody::PhysicsBody() : _handles(std::make_unique<Handles>()) {}

PhysicsBody::~PhysicsBody() {
    // A body in a world is held by that world, so it is out of every space by now.
    _shapeViews.clear();
    _shapes.clear();
    if (_handles->body) cpBodyFree(_handles->body);
}

bool PhysicsBody::init() {
    _handles->body = cpBodyNew(_mass, _moment);
    cpBodySetUserData(_handles->body, this);
    cpBodySetVelocityUpdateFunc(_handles->body, &integrateVelocity);
    return true;
}

PhysicsBody* PhysicsBody::create() {
    auto* body = new PhysicsBody();
    body->init();
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    // The sign is dropped and a non-finite radius becomes 0, which addShape raises to the minimum:
    // -5 gives a 10 x 10 size and radius 5, NaN a radius of 0.005.
    float r = std::isfinite(radius) ? std::fabs(radius) : 0.0f;
    body->addShape(PhysicsShape::Type::Circle, material, Size(2 * r, 2 * r), 0.0f, offset);
    return body;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShape::Type::Box, material, size, 0.0f, offset);
    return body;
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float borderWidth,
                                        const Vec2& offset) {
    PhysicsBody* body = create();
    float border = std::isfinite(borderWidth) ? std::fabs(borderWidth) : 0.0f;
    body->addShape(PhysicsShape::Type::EdgeBox, material, size, border, offset);
    body->setDynamic(false);
    return body;
}

PhysicsShape* PhysicsBody::addShape(PhysicsShape::Type type, const PhysicsMaterial& material,
                                    const Size& size, float borderWidth, const Vec2& offset) {
    // Degenerate shapes would give Chipmunk zero-length normals; keep every size above a hair.
    auto clean = [](float v) {
        return std::isfinite(v) ? std::max(std::fabs(v), kMinimumSize) : kMinimumSize;
    };
    Size s(clean(size.width), clean(size.height));
    Vec2 o = finite(offset) ? offset : Vec2::ZERO;
    auto shape = std::unique_ptr<PhysicsShape>(new PhysicsShape(this, type, material, s, borderWidth, o));
    cpBody* body = _handles->body;
    std::vector<cpShape*>& parts = shape->_handles->shapes;
    switch (type) {
        case PhysicsShape::Type::Circle:
            parts.push_back(cpCircleShapeNew(body, s.width * 0.5, toCp(o)));
            break;
        case PhysicsShape::Type::Box:
            // The offset is built into the box, not into the body's position: size 20 x 10 at
            // offset (10, 0) spans x 0 to 20 and y -5 to 5.
            parts.push_back(cpBoxShapeNew2(
                body,
                cpBBNew(o.x - s.width * 0.5, o.y - s.height * 0.5, o.x + s.width * 0.5, o.y + s.height * 0.5),
                0.0));
            break;
        case PhysicsShape::Type::EdgeBox: {
            // The walls are as thick as the border on both sides of the outline, so a fast body
            // that sinks in by up to its radius plus the border is still pushed back inside.
            const cpVect corners[4] = {cpv(o.x - s.width * 0.5, o.y - s.height * 0.5),
                                       cpv(o.x + s.width * 0.5, o.y - s.height * 0.5),
                                       cpv(o.x + s.width * 0.5, o.y + s.height * 0.5),
                                       cpv(o.x - s.width * 0.5, o.y + s.height * 0.5)};
            for (int i = 0; i < 4; ++i)
                parts.push_back(cpSegmentShapeNew(body, corners[i], corners[(i + 1) % 4], borderWidth));
            break;
        }
    }
    for (cpShape* part : parts) {
        cpShapeSetElasticity(
            part, std::isfinite(material.restitution) ? std::max(0.0f, material.restitution) : 0.0);
        cpShapeSetFriction(part, std::isfinite(material.friction) ? std::max(0.0f, material.friction) : 0.0);
        cpShapeSetUserData(part, shape.get());
    }
    // Taken before the move empties the pointer; the view stays valid as _shapes grows, because
    // the shape itself lives on the heap.
    PhysicsShape* view = shape.get();
    _shapes.push_back(std::move(shape));
    _shapeViews.push_back(view);
    applyFilter();
    updateMass();
    return view;
}

void PhysicsBody::updateMass() {
    // Each shape's share of the mass: density x area; when that leaves the body without mass
    // (density 0, or edges only) it gets a mass of 1 spread by area, or evenly.
    std::vector<double> shares;
    double total = 0.0, area = 0.0;
    for (auto& shape : _shapes) {
        double density =
            std::isfinite(shape->_material.density) ? std::max(0.0f, shape->_material.density) : 0.0;
        shares.push_back(density * shape->getArea());
        total += shares.back();
        area += shape->getArea();
    }
    if (!(total > 0.0) || !std::isfinite(total)) {
        total = 1.0;
        // Two shapes of density 0 with areas 100 and 300 get 0.25 and 0.75; a lone edge box has no
        // area and gets the whole 1.
        for (size_t i = 0; i < _shapes.size(); ++i)
            shares[i] = area > 0.0 ? _shapes[i]->getArea() / area : 1.0 / static_cast<double>(_shapes.size());
    }
    // The moments can be summed because each is taken about the body's centre, offset included,
    // not about the shape's own centre.
    double moment = 0.0;
    for (size_t i = 0; i < _shapes.size(); ++i) {
        const PhysicsShape& shape = *_shapes[i];
        double m = shares[i];
        cpVect o = toCp(shape._offset);
        switch (shape._type) {
            case PhysicsShape::Type::Circle:
                moment += cpMomentForCircle(m, 0.0, shape.getRadius(), o);
                break;
            case PhysicsShape::Type::Box: {
                double w = shape._size.width * 0.5, h = shape._size.height * 0.5;
                moment += cpMomentForBox2(m, cpBBNew(o.x - w, o.y - h, o.x + w, o.y + h));
                break;
            }
            case PhysicsShape::Type::EdgeBox:
                for (cpShape* part : shape._handles->shapes)
                    moment += cpMomentForSegment(m / 4.0, cpSegmentShapeGetA(part), cpSegmentShapeGetB(part),
                                                 cpSegmentShapeGetRadius(part));
                break;
        }
    }
    _mass = static_cast<float>(total);
    // A moment of zero would mean an infinite inverse in the solver, so the mass stands in for a
    // sum that is not positive and finite.
    _moment = moment > 0.0 && std::isfinite(moment) ? static_cast<float>(moment) : _mass;
    applyType();
}

void PhysicsBody::applyType() {
    cpBody* body = _handles->body;
    if (_dynamic) {
        // The type goes first: Chipmunk resets mass and moment when a body turns dynamic, and
        // accepts a mass only on a dynamic body.
        cpBodySetType(body, CP_BODY_TYPE_DYNAMIC);
        cpBodySetMass(body, _mass);
        cpBodySetMoment(body, _rotationEnabled ? _moment : INFINITY);
    } else {
        cpBodySetType(body, CP_BODY_TYPE_STATIC);
    }
}

void PhysicsBody::applyFilter() {
    // Categories stay wide open because the masks are checked in the world's begin callback. Group
    // -2 is passed on so that Chipmunk skips equal pairs early, while 3 becomes no group.
    cpShapeFilter filter =
        cpShapeFilterNew(physics_detail::chipmunkGroup(_group), CP_ALL_CATEGORIES, CP_ALL_CATEGORIES);
    for (auto& shape : _shapes)
        for (cpShape* part : shape->_handles->shapes) cpShapeSetFilter(part, filter);
}

PhysicsWorld* PhysicsBody::getWorld() const {
    // Inside a step a leaving body keeps _world until the step ends, but removeBody clears
    // _registered at once, so this already answers null.
    return _registered ? _world : nullptr;
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == _dynamic) return;
    _dynamic = dynamic;
    if (_inSpace) {
        // Chipmunk may not change a body's type inside a step: the world does it when it can.
        _rebuild = true;
        // Outside a step this takes the body out, switches its type and puts it back at once;
        // inside one it is queued until the step ends.
        _world->refresh(this);
    } else {
        applyType();
    }
}

void PhysicsBody::setRotationEnable(bool enable) {
    _rotationEnabled = enable;
    if (!_dynamic) return;
    cpBodySetMoment(_handles->body, enable ? _moment : INFINITY);
    // An infinite moment stops new turning but not the spin the body already has.
    if (!enable) cpBodySetAngularVelocity(_handles->body, 0.0);
}

void PhysicsBody::setGroup(int group) {
    _group = group;
    // Unlike the bitmasks, which are read when a contact begins, the group is stored in the
    // Chipmunk shapes and must be pushed to them.
    applyFilter();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (_world) _world->refresh(this);
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    // Static bodies do not move; a velocity on them would only disturb the contacts.
    if (!_dynamic || !finite(velocity)) return;
    cpBodySetVelocity(_handles->body, toCp(velocity));
    // Makes keepSpeed leave this velocity alone when it is set during a step; syncFromNodes clears
    // the flag as a step begins.
    _velocitySetInStep = true;
}

Vec2 PhysicsBody::getVelocity() const {
    return fromCp(cpBodyGetVelocity(_handles->body));
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    if (!_dynamic || !_rotationEnabled || !std::isfinite(degreesPerSecond)) return;
    // Degrees here run clockwise, Chipmunk's radians counter-clockwise: 90 becomes about -1.571.
    cpBodySetAngularVelocity(_handles->body, -degreesPerSecond / kDegreesPerRadian);
}

float PhysicsBody::getAngularVelocity() const {
    return static_cast<float>(-cpBodyGetAngularVelocity(_handles->body) * kDegreesPerRadian);
}

Vec2 PhysicsBody::getPosition() const {
    return fromCp(cpBodyGetPosition(_handles->body));
}

// --- component --------------------------------------------------------------------------------

void PhysicsBody::onRemove() {
    leaveWorld();
    Component::onRemove();
}

void PhysicsBody::onEnter() {
    joinWorldOfOwner();
}

void PhysicsBody::onExit() {
    leaveWorld();
}

void PhysicsBody::joinWorldOfOwner() {
    Node* node = getOwner();
    Scene* scene = node ? node->getScene() : nullptr;
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    // A disabled body is registered too but stays out of the simulation; one that re-enters during
    // the step it left in only gets its registration back.
    if (world) world->addBody(this);
}

void PhysicsBody::leaveWorld() {
    // The check lets onExit and onRemove both call this: the second finds _registered already
    // false.
    if (_world && _registered) _world->removeBody(this);
}

}  // namespace engine
