#pragma once
// The Chipmunk objects behind the physics classes. Only the physics module's sources include
// this header; nothing outside engine/physics sees Chipmunk.

#include <vector>

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsShape::Handles {
    // An edge box is four segments; the other kinds are one shape.
    std::vector<cpShape*> shapes;
};

struct PhysicsBody::Handles {
    cpBody* body = nullptr;
};

struct PhysicsWorld::Handles {
    cpSpace* space = nullptr;
};

namespace physics_detail {

inline cpVect toCp(const Vec2& v) {
    return cpv(v.x, v.y);
}
inline Vec2 fromCp(cpVect v) {
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

// Chipmunk rejects pairs in the same non-zero group before any test; only the negative groups
// are handed to it, because equal positive groups must always collide.
inline cpGroup chipmunkGroup(int group) {
    return group < 0 ? static_cast<cpGroup>(static_cast<uintptr_t>(static_cast<intptr_t>(group)))
                     : CP_NO_GROUP;
}

}  // namespace physics_detail

}  // namespace engine
