/*
 * Creates the contact listeners and decides, for the group variant, whether a contact concerns its
 * group.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* listener = new EventListenerPhysicsContact();
    listener->autorelease();
    return listener;
}

EventListenerPhysicsContactWithGroup* EventListenerPhysicsContactWithGroup::create(int group) {
    auto* listener = new EventListenerPhysicsContactWithGroup(group);
    listener->autorelease();
    return listener;
}

bool EventListenerPhysicsContactWithGroup::hears(const PhysicsContact& contact) const {
    // One matching body is enough. A missing shape or a shape without a body is passed over, so a
    // contact with neither is not heard.
    for (PhysicsShape* shape : {contact.getShapeA(), contact.getShapeB()})
        if (shape && shape->getBody() && shape->getBody()->getGroup() == _group) return true;
    return false;
}

}  // namespace engine
