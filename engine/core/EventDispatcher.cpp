/*
 * Routes events to listeners through one shared path: deliver() takes a sorted snapshot from
 * listenersInOrder(), offers the event to each listener in turn until one stops it, and settles
 * additions and removals when the outermost dispatch ends. While _dispatchDepth is above zero the
 * contents of _listeners stay fixed, so callbacks can add and remove listeners freely. Scene-graph
 * order rests on numbers that walkRunningScene() stamps on nodes. Nodes are not retained here;
 * they report their pausing, resuming and destruction themselves.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// The retain is the dispatcher's own reference, given back in removeEventListener() or
// flushPending(). The serial breaks ties between listeners of equal rank: the one registered first
// hears first.
void EventDispatcher::registerListener(EventListener* listener) {
    if (!listener) return;
    // A listener is registered once; release builds leave it registered once.
    assert(!listener->_registered && "the listener is already registered");
    if (listener->_registered) return;
    listener->retain();
    listener->_registered = true;
    listener->_serial = _serial++;
    (_dispatchDepth > 0 ? _pending : _listeners).push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    // Starts paused if the node is not running; Node::resume() and Node::pause() keep the flag in
    // step from then on.
    listener->_paused = !node->isRunning();
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority == 0 ? 1 : fixedPriority;
    listener->_paused = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    // During a dispatch clearing this flag is enough: deliver() tests it before each call, and
    // flushPending() gives the reference back later. Outside one, the listener is erased and
    // released here, which may delete it.
    listener->_registered = false;
    if (_dispatchDepth > 0) return;  // dropped from the lists once the dispatch is over
    for (auto* list : {&_listeners, &_pending}) {
        auto it = std::find(list->begin(), list->end(), listener);
        if (it != list->end()) {
            list->erase(it);
            listener->_node = nullptr;
            listener->release();
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Gathered first, since removeEventListener() may erase from the very lists being walked.
    std::vector<EventListener*> doomed;
    for (auto* list : {&_listeners, &_pending})
        for (auto* l : *list)
            if (l->_node == node && l->_registered) doomed.push_back(l);
    for (auto* l : doomed) {
        removeEventListener(l);
        if (_dispatchDepth > 0) l->_node = nullptr;  // the node is going away
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    for (auto* list : {&_listeners, &_pending})
        for (auto* l : *list)
            if (l->_type == Event::Type::Custom &&
                static_cast<EventListenerCustom*>(l)->getEventName() == eventName)
                doomed.push_back(l);
    for (auto* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    all.insert(all.end(), _pending.begin(), _pending.end());
    for (auto* l : all) removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto* list : {&_listeners, &_pending})
        for (auto* l : *list)
            if (l->_node == node) l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto* list : {&_listeners, &_pending})
        for (auto* l : *list)
            if (l->_node == node) l->_paused = false;
}

// Splits the eligible listeners into three groups, sorts each and joins them. Pending ones are
// left out, so a listener added in a callback misses even an event dispatched from that same
// callback.
std::vector<EventListener*> EventDispatcher::listenersInOrder(Event::Type type) {
    std::vector<EventListener*> before, graph, after;
    for (auto* l : _listeners) {
        if (l->_type != type || !l->_registered || !l->_enabled || l->_paused) continue;
        if (l->_node)
            graph.push_back(l);
        else
            (l->_fixedPriority < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](EventListener* a, EventListener* b) {
        return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority
                                                      : a->_serial < b->_serial;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        const uint64_t walk = walkRunningScene();
        // Keeps only listeners whose node was numbered in the current walk; with no running scene,
        // all of them go. A node taken out of the tree keeps its old stamp, which no longer
        // matches.
        std::erase_if(graph, [walk](EventListener* l) { return walk == 0 || l->_node->_eventWalk != walk; });
        // Of nodes numbered 0, 1 and 2 in draw order, node 2 comes first; listeners on the same
        // node go by serial.
        std::sort(graph.begin(), graph.end(), [](EventListener* a, EventListener* b) {
            size_t ia = a->_node->_eventOrder, ib = b->_node->_eventOrder;
            return ia != ib ? ia > ib : a->_serial < b->_serial;
        });
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

uint64_t EventDispatcher::walkRunningScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        _walkedScene = nullptr;
        return 0;
    }
    // The old numbers are reused only if scene and tree version both match; _walk is 0 until the
    // first walk, so nothing is reused before it.
    if (scene == _walkedScene && Node::getTreeVersion() == _walkedVersion && _walk != 0) return _walk;
    _drawOrder.clear();
    scene->collectInDrawOrder(_drawOrder);
    ++_walk;
    for (size_t i = 0; i < _drawOrder.size(); ++i) {
        _drawOrder[i]->_eventOrder = i;
        _drawOrder[i]->_eventWalk = _walk;
    }
    _drawOrder.clear();  // holds no pointers between walks
    _walkedScene = scene;
    _walkedVersion = Node::getTreeVersion();
    return _walk;
}

void EventDispatcher::deliver(Event* event, const std::function<bool(EventListener*)>& hear) {
    // Raised before the snapshot so that callbacks can no longer alter _listeners. An event
    // dispatched from a callback takes the depth from 1 to 2 and back to 1, so only the outer
    // call, reaching 0, flushes.
    ++_dispatchDepth;
    std::vector<EventListener*> order = listenersInOrder(event->getType());
    for (auto* l : order) l->retain();
    for (auto* l : order) {
        // Tested again because an earlier callback may have removed, disabled or paused this
        // listener since the snapshot.
        if (!l->_registered || !l->_enabled || l->_paused) continue;
        event->setCurrentTarget(l->_node);
        bool stop = hear(l);
        if (stop || event->isStopped()) break;
    }
    for (auto* l : order) l->release();
    if (--_dispatchDepth == 0) flushPending();
}

void EventDispatcher::flushPending() {
    std::vector<EventListener*> gone;
    for (auto* l : _listeners)
        if (!l->_registered) gone.push_back(l);
    std::erase_if(_listeners, [](EventListener* l) { return !l->_registered; });
    for (auto* l : _pending) {
        if (l->_registered)
            _listeners.push_back(l);
        else
            gone.push_back(l);
    }
    _pending.clear();
    // Released last, once both lists are settled, as a release can delete the listener and the
    // callbacks it holds.
    for (auto* l : gone) {
        l->_node = nullptr;
        l->release();
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (auto* custom = dynamic_cast<EventCustom*>(event)) {
        deliver(event, [&](EventListener* l) {
            // The cast holds because deliver() picks listeners by the event's type, which each
            // listener class fixes in its constructor. Returning false leaves stopPropagation() as
            // the one way to end the round early.
            auto* c = static_cast<EventListenerCustom*>(l);
            if (c->getEventName() == custom->getEventName() && c->onEvent) c->onEvent(custom);
            return false;
        });
        return;
    }
    if (auto* key = dynamic_cast<EventKeyboard*>(event)) {
        deliver(event, [&](EventListener* l) {
            auto* k = static_cast<EventListenerKeyboard*>(l);
            auto& fn = key->isPressed() ? k->onKeyPressed : k->onKeyReleased;
            if (fn) fn(key->getKeyCode(), key);
            return false;
        });
        return;
    }
    // Other kinds (physics contacts) are delivered by their owners through listenersInOrder.
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouch(EventTouch::Code code, Touch* touch) {
    EventTouch event(code);
    if (code == EventTouch::Code::Began)
        for (auto* l : _listeners)
            if (l->_type == Event::Type::Touch) static_cast<EventListenerTouchOneByOne*>(l)->_claimed = false;

    // Began asks who wants the touch; later phases reach only claimers. Say A, B, C and D stand
    // front to back: A declines, B claims, C claims and swallows. D is not asked, and a following
    // Moved goes to B, then C, where the round ends.
    deliver(&event, [&](EventListener* base) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (code == EventTouch::Code::Began) {
            l->_claimed = l->onTouchBegan ? l->onTouchBegan(touch, &event) : false;
            return l->_claimed && l->_swallow;
        }
        if (!l->_claimed) return false;
        if (code == EventTouch::Code::Moved && l->onTouchMoved) l->onTouchMoved(touch, &event);
        if (code == EventTouch::Code::Ended && l->onTouchEnded) l->onTouchEnded(touch, &event);
        if (code == EventTouch::Code::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch, &event);
        return l->_swallow;
    });

    if (code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled) cancelClaims();
}

// Forgets the claims without calling onTouchCancelled; later phases are then ignored until a new
// Began is claimed.
void EventDispatcher::cancelClaims() {
    for (auto* list : {&_listeners, &_pending})
        for (auto* l : *list)
            if (l->_type == Event::Type::Touch) static_cast<EventListenerTouchOneByOne*>(l)->_claimed = false;
}

}  // namespace engine
