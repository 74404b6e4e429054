#pragma once
// Something attached to a node that follows the node's life: it hears when the node
// enters and leaves the running scene. The physics body is one.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
  public:
    Node* getOwner() const { return _owner; }

    // Called by the node; a component needs none of these to be meaningful.
    virtual void onAdd(Node* owner) { _owner = owner; }
    virtual void onRemove() { _owner = nullptr; }
    virtual void onEnter() {}
    virtual void onExit() {}

  private:
    Node* _owner = nullptr;
};

}  // namespace engine
