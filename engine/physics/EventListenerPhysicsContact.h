#pragma once
// Listeners of contacts that begin inside a physics step. The begin callback answers whether
// the two bodies collide: false lets them pass through each other until they separate. A
// contact that every hearing listener answers true (or that none answers) collides.

#include <functional>

#include "engine/core/EventListener.h"
#include "engine/physics/PhysicsContact.h"

namespace engine {

// Hears every reported contact.
class EventListenerPhysicsContact : public EventListener {
  public:
    static EventListenerPhysicsContact* create();
    // Whether this listener hears the contact at all.
    virtual bool hears(const PhysicsContact& contact) const { return true; }

    std::function<bool(PhysicsContact&)> onContactBegin;

  protected:
    EventListenerPhysicsContact() : EventListener(Event::Type::PhysicsContact) {}
};

// Hears only contacts in which either body belongs to the group.
class EventListenerPhysicsContactWithGroup : public EventListenerPhysicsContact {
  public:
    static EventListenerPhysicsContactWithGroup* create(int group);
    bool hears(const PhysicsContact& contact) const override;
    int getGroup() const { return _group; }

  private:
    explicit EventListenerPhysicsContactWithGroup(int group) : _group(group) {}
    int _group;
};

}  // namespace engine
