#pragma once
// The physics world of one scene. (The physics module fills this in.)

namespace engine {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : _scene(scene) {}
    ~PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    bool isAutoStep() const { return _autoStep; }
    // The automatic step the Director takes each frame while auto-step is on.
    void update(float dt) {}
    void step(float dt) {}
    Scene* getScene() const { return _scene; }

private:
    Scene* _scene;
    bool _autoStep = true;
};

}  // namespace engine
