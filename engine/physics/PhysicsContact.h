#pragma once
// A contact that begins between two shapes, handed to contact listeners inside a world step.
// Shape A is the one whose body has category bit 1 when only one of them has it, otherwise
// the dynamic one when only one is dynamic; the contact data follow that order.

#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace engine {

class PhysicsShape;

struct PhysicsContactData {
    static constexpr int POINT_MAX = 2;
    // World coordinates: the middle of the two surfaces at each point of contact.
    Vec2 points[POINT_MAX];
    int count = 0;
    // Unit vector from shape A toward shape B.
    Vec2 normal;
};

class PhysicsContact : public Event {
  public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b, const PhysicsContactData& data)
        : Event(Type::PhysicsContact), _shapeA(a), _shapeB(b), _data(data) {}

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    const PhysicsContactData* getContactData() const { return &_data; }

  private:
    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
    PhysicsContactData _data;
};

}  // namespace engine
