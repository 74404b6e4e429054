#pragma once
// Listeners registered with the EventDispatcher. A listener is either bound to a node
// (scene-graph priority: heard in front-to-back draw order, only while the node runs) or
// has a fixed priority (negative ones before the scene graph, positive ones after).

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
  public:
    Event::Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Paused while its node is not in the running scene.
    bool isPaused() const { return _paused; }
    Node* getNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

  protected:
    explicit EventListener(Event::Type type) : _type(type) {}

  private:
    friend class EventDispatcher;
    Event::Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    uint64_t _serial = 0;
};

class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }
    std::function<void(EventCustom*)> onEvent;

  private:
    EventListenerCustom() : EventListener(Event::Type::Custom) {}
    std::string _eventName;
};

// One touch at a time: began answers whether the listener claims the touch; a claiming
// listener hears moved, ended and cancelled, and when it swallows, listeners behind it don't.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}
    bool _swallow = false;
    bool _claimed = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Event::Type::Keyboard) {}
};

}  // namespace engine
