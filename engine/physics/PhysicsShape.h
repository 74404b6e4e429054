#pragma once
// One collision shape of a physics body (a circle, a box or the four walls of an edge box),
// with the material it was made of. Shapes belong to their body; the filter values
// (category, masks, group) are the body's.

#include <memory>

#include "engine/core/Types.h"

namespace engine {

class PhysicsBody;

// Density gives the mass of a dynamic body (mass = density x area); restitution and friction
// are multiplied with those of the shape touched.
struct PhysicsMaterial {
    float density = 1.0f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
};

class PhysicsShape {
  public:
    enum class Type { Circle, Box, EdgeBox };

    ~PhysicsShape();
    PhysicsShape(const PhysicsShape&) = delete;
    PhysicsShape& operator=(const PhysicsShape&) = delete;

    Type getType() const { return _type; }
    PhysicsBody* getBody() const { return _body; }
    const PhysicsMaterial& getMaterial() const { return _material; }
    // Centre of the shape relative to its body's centre.
    const Vec2& getOffset() const { return _offset; }
    // Circle: (2r, 2r); box and edge box: the size they were made with.
    const Size& getSize() const { return _size; }
    float getRadius() const { return _size.width * 0.5f; }
    float getBorderWidth() const { return _borderWidth; }
    // Area that counts for the mass (edges have none).
    float getArea() const;

    int getCategoryBitmask() const;
    int getContactTestBitmask() const;
    int getCollisionBitmask() const;
    int getGroup() const;

  private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    struct Handles;

    PhysicsShape(PhysicsBody* body, Type type, const PhysicsMaterial& material, const Size& size,
                 float borderWidth, const Vec2& offset);

    PhysicsBody* _body;
    Type _type;
    PhysicsMaterial _material;
    Size _size;
    float _borderWidth;
    Vec2 _offset;
    std::unique_ptr<Handles> _handles;
};

}  // namespace engine
