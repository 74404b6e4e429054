#pragma once
// A physics body attached to a node as a component. (The physics module fills this in.)

#include "engine/core/Component.h"

namespace engine {

class PhysicsBody : public Component {
public:
    ~PhysicsBody() override = default;

protected:
    PhysicsBody() = default;
};

}  // namespace engine
