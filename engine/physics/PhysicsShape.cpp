/*
 * Keeps what a shape was made from and works out the area its mass is based on.
 * PhysicsBody::addShape fills in the Chipmunk parts after construction and the destructor frees
 * them, while filter values are read from the body at each call.
 */
#include "engine/physics/PhysicsShape.h"

#include <cmath>
#include <numbers>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

PhysicsShape::PhysicsShape(PhysicsBody* body, Type type, const PhysicsMaterial& material, const Size& size,
                           float borderWidth, const Vec2& offset)
    : _body(body),
      _type(type),
      _material(material),
      _size(size),
      _borderWidth(borderWidth),
      _offset(offset),
      _handles(std::make_unique<Handles>()) {}

PhysicsShape::~PhysicsShape() {
    // The body has taken the shapes out of any space before it lets them go.
    for (cpShape* shape : _handles->shapes) cpShapeFree(shape);
}

float PhysicsShape::getArea() const {
    switch (_type) {
        case Type::Circle:
            // The radius is half the stored width, so a 10 x 10 size gives pi x 5 x 5, about 78.5.
            return std::numbers::pi_v<float> * getRadius() * getRadius();
        case Type::Box:
            return _size.width * _size.height;
        case Type::EdgeBox:
            // With no area here, updateMass falls back to a mass of 1 for a body of edges only.
            return 0.0f;
    }
    return 0.0f;
}

int PhysicsShape::getCategoryBitmask() const {
    return _body->getCategoryBitmask();
}
int PhysicsShape::getContactTestBitmask() const {
    return _body->getContactTestBitmask();
}
int PhysicsShape::getCollisionBitmask() const {
    return _body->getCollisionBitmask();
}
int PhysicsShape::getGroup() const {
    return _body->getGroup();
}

}  // namespace engine
