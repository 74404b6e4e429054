/*
 * Owns the scene stack and drives one frame at a time. Requests to push, pop, replace or end are
 * only queued; mainLoop() updates the scheduler, applies the queue, steps physics, draws, and then
 * drains the autorelease pool. The stack and the queue each hold a reference to their scenes, and
 * a queued reference passes to the stack when its change is applied. Leaving the last scene purges
 * everything and stops further frames.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/DesignSize.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() {
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    Director* d = g_director;
    d->purgeScenes();
    // The first drain runs while the director is still reachable, so destructors that call
    // getInstance() find this one instead of creating another. The second drain collects what
    // deleting the director autoreleased.
    AutoreleasePool::getInstance().drain();
    g_director = nullptr;
    delete d;
    AutoreleasePool::getInstance().drain();
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    // The raw pointer is good for as long as the director lives, since it owns both objects.
    ActionManager* actions = _actionManager.get();
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    purgeScenes();
    if (_glView) _glView->release();
    // Members die in reverse order, the action manager before the scheduler, so the callback
    // holding its raw pointer is dropped first.
    _scheduler->removeAll();
}

void Director::setOpenGLView(GLView* view) {
    if (view == _glView) return;
    if (view) view->retain();
    if (_glView) _glView->release();
    _glView = view;
}

Size Director::getWinSize() const {
    return _glView ? _glView->getDesignResolutionSize() : DESIGN_SIZE;
}
Size Director::getVisibleSize() const {
    return _glView ? _glView->getVisibleSize() : getWinSize();
}
Vec2 Director::getVisibleOrigin() const {
    return _glView ? _glView->getVisibleOrigin() : Vec2::ZERO;
}

void Director::runWithScene(Scene* scene) {
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // Without this reference, a scene held only by the autorelease pool could be gone before the
    // queue is applied.
    scene->retain();
    _pending.push_back({Change::Push, scene});
}

void Director::popScene() {
    _pending.push_back({Change::Pop, nullptr});
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    _pending.push_back({Change::Replace, scene});
}

void Director::end() {
    _pending.push_back({Change::End, nullptr});
}

// The stack must not be empty. A scene that was pushed but never ran gets cleanup() without
// onExit().
void Director::dropTopScene(Scene*& running) {
    Scene* old = _sceneStack.back();
    _sceneStack.pop_back();
    if (old == running) {
        old->onExit();
        running = nullptr;
    }
    old->cleanup();
    old->release();
}

void Director::applyPendingSceneChange() {
    // Swapping the queue out lets scene callbacks queue more changes without disturbing this loop;
    // those wait for the next call.
    std::vector<PendingChange> changes;
    changes.swap(_pending);
    Scene* before = _runningScene;
    for (const PendingChange& c : changes) {
        if (_ended) {
            // These entries have left _pending, so purgeScenes() can't release them and their
            // references must be dropped here.
            if (c.scene) c.scene->release();
            continue;
        }
        switch (c.change) {
            case Change::Push:
                _sceneStack.push_back(c.scene);  // the pending reference becomes the stack's
                break;
            case Change::Replace:
                if (!_sceneStack.empty()) dropTopScene(before);
                _sceneStack.push_back(c.scene);
                break;
            case Change::Pop:
                if (_sceneStack.size() <= 1) {
                    purgeScenes();
                    _ended = true;
                    before = nullptr;
                    break;
                }
                dropTopScene(before);
                break;
            case Change::End:
                purgeScenes();
                _ended = true;
                before = nullptr;
                break;
        }
    }
    Scene* now = _sceneStack.empty() ? nullptr : _sceneStack.back();
    // Only the net result counts: with A running, a queued push of B and a pop drop B again, and A
    // hears neither onExit() nor onEnter().
    if (now == before) return;
    // Reached with a live scene when another was pushed over it: it exits but stays on the stack
    // without cleanup(), ready to enter again.
    if (before && before->isRunning()) before->onExit();
    _runningScene = now;
    _eventDispatcher->cancelClaims();
    if (now) now->onEnter();
}

void Director::purgeScenes() {
    for (auto& c : _pending)
        if (c.scene) c.scene->release();
    _pending.clear();
    // The members are emptied before any callback runs, so scenes being torn down see no running
    // scene, and a second purge finds nothing to release twice.
    std::vector<Scene*> stack;
    stack.swap(_sceneStack);
    Scene* running = _runningScene;
    _runningScene = nullptr;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Scene* s = *it;
        if (s == running && s->isRunning()) s->onExit();
        s->cleanup();
        s->release();
    }
}

void Director::mainLoop(float dt) {
    if (_ended || !_animating) return;
    _scheduler->update(dt);
    applyPendingSceneChange();
    if (_runningScene) {
        if (PhysicsWorld* world = _runningScene->getPhysicsWorld(); world && world->isAutoStep())
            world->update(dt);
    }
    UserDefault::endOfFrame();
    drawScene();
    // Drained after drawing, so objects autoreleased during the update last through the frame.
    AutoreleasePool::getInstance().drain();
    AudioEngine::getInstance()->endOfFrame();
    ++_totalFrames;
}

void Director::drawScene() {
    if (!_renderer || !_runningScene) return;
    _renderer->beginFrame();
    _runningScene->visit(_renderer, AffineTransform::IDENTITY, 255, Color3B::WHITE, false, false);
    _renderer->endFrame();
}

}  // namespace engine
