#pragma once
// The application object: what the engine calls when the app starts, goes to the background and
// comes back. It fixes the GL context, frame rate, design resolution and resource path, starts
// the process-wide managers in their order, runs the first scene, and turns the background and
// foreground transitions into custom events for the running scene.

#include <string>

#include "engine/core/Application.h"

class GameApp : public engine::Application {
  public:
    static constexpr const char* GL_VIEW_NAME = "tivokcpp";
    static constexpr const char* RESOURCE_PATH = "res";

    GameApp() = default;
    // Ends the sound engine when this is the application in use.
    ~GameApp() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The process-wide managers, started in their launch order (benchmarks start the game so).
    static void startManagers();
    // How sound names find their files: inside the resource tree.
    static std::string soundPath(const std::string& name);

  private:
    static void runFirstScene();
};
