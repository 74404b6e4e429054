#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
    delete _physicsWorld;
}

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    if (scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    // Not the virtual init(): a subclass's init may itself be what calls this.
    if (!Scene::init()) return false;
    _physicsWorld = new PhysicsWorld(this);
    return true;
}

}  // namespace engine
