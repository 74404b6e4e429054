#pragma once
// Events carried by the dispatcher: touches, keys, custom events with user data, and
// physics contacts (defined by the physics module).

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Node;

// One finger; on the desktop, the mouse. Locations are in design coordinates (y up).
class Touch {
  public:
    Touch() = default;
    Touch(int id, const Vec2& location)
        : _id(id), _location(location), _previous(location), _start(location) {}
    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

  private:
    int _id = 0;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

class Event {
  public:
    enum class Type { Touch, Keyboard, Custom, PhysicsContact };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    // Listeners after the current one do not hear the event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener that is hearing the event (scene-graph listeners only).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

  private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
  public:
    enum class Code { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Code code) : Event(Type::Touch), _code(code) {}
    Code getEventCode() const { return _code; }

  private:
    Code _code;
};

class EventKeyboard : public Event {
  public:
    enum class KeyCode { None, Back, Escape, Backspace, Enter, Space, Other };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

  private:
    KeyCode _code;
    bool _pressed;
};

// A named event; the user data belongs to the poster and is valid only during the dispatch.
class EventCustom : public Event {
  public:
    EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), _name(std::move(name)), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

  private:
    std::string _name;
    void* _userData;
};

}  // namespace engine
