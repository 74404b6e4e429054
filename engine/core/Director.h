#pragma once
// Runs the game: a stack of scenes of which the top one runs, and one frame per mainLoop():
// the pending scene change, the scheduler (actions first, then updates, timers and posted
// work), automatic physics steps, end-of-frame writes, drawing, the autorelease pool, and the
// sound engine's frame end (each sound starts at most once a frame). Scene changes asked for
// during a frame take effect at the start of the next one.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
  public:
    static Director* getInstance();
    // The director if one exists (for code that runs during shutdown).
    static Director* peekInstance();
    // Ends and deletes the director with its scenes (tests use it to start afresh).
    static void destroyInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _glView; }
    // The design size (DESIGN_SIZE once the game has set its resolution).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }

    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene ends the director, and with it the app.
    void popScene();
    void replaceScene(Scene* scene);
    // The scene that runs now (after the last applied change).
    Scene* getRunningScene() const { return _runningScene; }
    size_t getSceneCount() const { return _sceneStack.size(); }
    // Asks the app to end; isEnded() turns true at the start of the next frame.
    void end();
    bool isEnded() const { return _ended; }

    // The frame loop stops in the background and starts again in the foreground.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // One frame of dt seconds. Does nothing while the loop is stopped.
    void mainLoop(float dt);
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // Draws the running scene with the current renderer (mainLoop does it too).
    void drawScene();
    uint64_t getTotalFrames() const { return _totalFrames; }

  private:
    Director();
    ~Director();
    void applyPendingSceneChange();
    // Pops the top scene for good; clears `running` when it was the running one.
    void dropTopScene(Scene*& running);
    void purgeScenes();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    GLView* _glView = nullptr;
    Renderer* _renderer = nullptr;
    double _animationInterval = 1.0 / 60.0;

    std::vector<Scene*> _sceneStack;  // retained
    Scene* _runningScene = nullptr;
    enum class Change { Push, Pop, Replace, End };
    struct PendingChange {
        Change change;
        Scene* scene;  // retained while pending
    };
    std::vector<PendingChange> _pending;
    bool _ended = false;
    bool _animating = true;
    uint64_t _totalFrames = 0;
};

}  // namespace engine
