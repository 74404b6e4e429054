#pragma once
// The root of a tree that the Director runs. A scene made with physics owns a physics world
// that the Director steps every frame while automatic stepping is on.

#include "engine/core/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
  public:
    static Scene* create();
    static Scene* createWithPhysics();
    ~Scene() override;

    bool init() override;
    bool initWithPhysics();
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }

    Scene();

  private:
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace engine
