#pragma once
// What nodes draw through. (The render module fills this in.)

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
};

}  // namespace engine
