#pragma once
// Delivers events to listeners in priority order: fixed priorities below zero, then
// scene-graph listeners front to back (the node drawn last hears first), then fixed
// priorities above zero. Listeners added during a dispatch are heard from the next event
// on; listeners removed during a dispatch are skipped at once. The draw order of the running
// scene is kept between dispatches and walked again only when some tree has changed (see
// Node::getTreeVersion) or another scene runs.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/EventListener.h"

namespace engine {

class Node;

class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Adding a listener that is already registered is a caller's mistake: asserted in debug
    // builds; in release builds it stays registered once.
    // Bound to the node: paused while it is not running, removed when it is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Not bound to any node; priority must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // One-by-one touch routing.
    void dispatchTouch(EventTouch::Code code, Touch* touch);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);

    // The listeners of a type that would hear an event now, in delivery order (the physics
    // world uses this for its contact listeners).
    std::vector<EventListener*> listenersInOrder(Event::Type type);
    // Resets who claimed the current touch (when the scene changes under a finger).
    void cancelClaims();

  private:
    struct DispatchGuard;
    void registerListener(EventListener* listener);
    void flushPending();
    void deliver(Event* event, const std::function<bool(EventListener*)>& hear);
    // Numbers the running scene's nodes in draw order, unless nothing has changed since the last
    // walk; answers the walk whose numbers hold (0: no scene runs).
    uint64_t walkRunningScene();

    std::vector<EventListener*> _listeners;
    std::vector<EventListener*> _pending;  // added during a dispatch
    int _dispatchDepth = 0;
    uint64_t _serial = 0;
    // The last walk of the running scene: which scene, at which tree version, its number.
    const Node* _walkedScene = nullptr;
    uint64_t _walkedVersion = 0;
    uint64_t _walk = 0;
    std::vector<Node*> _drawOrder;  // reused by every walk
};

}  // namespace engine
