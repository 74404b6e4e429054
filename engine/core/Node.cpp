/*
 * Implements the scene-graph node: editing the tree, composing transforms, entering and leaving
 * the running scene, and walking the subtree to draw it. The addChild overloads lead through
 * canAdopt to insertChild, and removals lead to detachChild, so ownership and enter or exit calls
 * are kept in step there. Actions, timers and listeners are held by the Director's managers under
 * the node's pointer, and _running decides whether new actions and timers start paused. Drawing
 * passes transform, opacity and colour down from parent to child, while the on-demand getters
 * reach the same values by climbing the parents. Changes to order move s_treeVersion, and changes
 * to placement move the node's transform stamp.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Component.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {
// Shared by all nodes and incremented before use, so no two arrivals get the same number and 0
// means the node was never added to a parent.
uint64_t g_arrivalCounter = 0;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
}  // namespace

Node::Node() {
    ++s_treeVersion;
}

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    // The scheduler keeps the node as a bare pointer and its update callback captures this, so
    // those entries must go before the memory does. With no Director left there is nothing to
    // unregister from.
    if (Director* d = Director::peekInstance()) {
        d->getEventDispatcher()->removeEventListenersForTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getActionManager()->removeAllActionsFromTarget(this);
    }
    // A child retained elsewhere outlives this node, so its parent pointer is cleared before the
    // release; otherwise getScene() or a world transform would climb into freed memory.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    for (Component* c : _components) {
        c->onRemove();
        c->release();
    }
}

// --- tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has. A null child gets 0 here just so that the call can
    // go on to canAdopt, which refuses it.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!canAdopt(child)) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child)) return;
    // Set after the check, so a refused child keeps its old tag.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

bool Node::canAdopt(const Node* child) const {
    if (!child || child == this) return false;
    // A child has one parent: the caller must take it from the old one first. Release builds
    // leave it where it is.
    assert(!child->_parent && "addChild: the node already has a parent");
    return !child->_parent;
}

void Node::insertChild(Node* child, int localZOrder) {
    // This is the parent's reference, given back by detachChild or the destructor.
    child->retain();
    child->_parent = this;
    child->touchTransform();
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrivalCounter;
    _children.push_back(child);
    // Sorting waits until the order is needed, so adding many children in a row costs one sort.
    _childrenSorted = false;
    ++s_treeVersion;
    // Comes last because onEnter may look at the parent, the scene or the sibling list, and may
    // even remove the child again.
    if (_running) child->onEnter();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Does nothing for a null pointer or a node that is not a direct child.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    child->retain();  // keep it alive through its exit and clean-up
    // Leaves the list before the callbacks run, so a second removal of the same child from its
    // onExit finds nothing. _parent stays set until they finish, so they can still reach the
    // parent and the scene.
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    ++s_treeVersion;
    if (child->_running) child->onExit();
    // Without cleanup, actions and timers stay registered but paused, and carry on when the node
    // enters a running tree again.
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    child->touchTransform();
    // A child held by its parent alone had count 1, went to 2 above, drops to 1 here and is
    // deleted by the next release.
    child->release();  // the parent's reference
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Takes children from the back, so the erase shifts nothing. The list is tested afresh each time,
// so a child added by an exit callback is removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

// Returns the first match in the current list order. Sorting can change that order, so with
// duplicate tags the result may change as well.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Climbs to the root and gives null when the root is not a Scene. A scene returns itself.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// With a parent the change must go through reorderChild, which marks the list unsorted. Without
// one the value is just stored, and addChild(child) uses it later.
void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
        return;
    }
    _localZOrder = z;
}

void Node::reorderChild(Node* child, int localZOrder) {
    // Only a child of this node can be reordered in it; release builds leave a stranger as it is.
    assert(child && child->_parent == this && "reorderChild: not a child of this node");
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh arrival number is taken even when z stays the same. With A, B, C at z 0 and arrivals
    // 1, 2, 3, reordering A to 0 gives it 4, and the order becomes B, C, A.
    child->_orderOfArrival = ++g_arrivalCounter;
    _childrenSorted = false;
    ++s_treeVersion;
}

void Node::sortAllChildren() {
    // Removing a child keeps the rest in order, so only insertChild and reorderChild clear this
    // flag.
    if (_childrenSorted) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenSorted = true;
}

// --- geometry -----------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    touchTransform();
}
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    touchTransform();
}
void Node::setContentSize(const Size& size) {
    _contentSize = size;
    touchTransform();
}
void Node::setScale(float scale) {
    setScale(scale, scale);
}
// Goes through the virtual per-axis setters, so a subclass that overrides those also sees uniform
// scaling.
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) {
    _scaleX = sx;
    touchTransform();
}
void Node::setScaleY(float sy) {
    _scaleY = sy;
    touchTransform();
}
void Node::setRotation(float degreesClockwise) {
    _rotation = degreesClockwise;
    touchTransform();
}

// The rightmost factor acts first: move the anchor to the origin, scale, rotate, then move to the
// position. With size 100x50, anchor (0.5, 0.5), scale 2 and position (200, 100), the corner (0,
// 0) goes to (-50, -25), then (-100, -50), then (100, 50).
AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t = AffineTransform::translation(_position.x, _position.y);
    if (_rotation != 0.0f) t = t * AffineTransform::rotationClockwise(_rotation);
    if (_scaleX != 1.0f || _scaleY != 1.0f) t = t * AffineTransform::scaling(_scaleX, _scaleY);
    return t * AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, because its transform applies after those below it.
    // The root's own transform is included.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Covers this node's content size alone; children that reach beyond it do not widen it.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// Testing in node space keeps the check exact for rotated and scaled nodes. Visibility plays no
// part, so a hidden node can be hit.
bool Node::hitTestWorld(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

// --- appearance ---------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    // The product is computed as int, so it cannot overflow a byte, and the division rounds down:
    // 128 under a displayed 128 gives 16384 / 255 = 64. The climb stops at the first parent that
    // does not cascade.
    if (_parent && _parent->_cascadeOpacity)
        return static_cast<uint8_t>(_realOpacity * _parent->getDisplayedOpacity() / 255);
    return _realOpacity;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColor) {
        Color3B p = _parent->getDisplayedColor();
        return Color3B(static_cast<uint8_t>(_realColor.r * p.r / 255),
                       static_cast<uint8_t>(_realColor.g * p.g / 255),
                       static_cast<uint8_t>(_realColor.b * p.b / 255));
    }
    return _realColor;
}

// --- lifecycle ----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the components enter, so actions and timers they start on this node are not added
    // paused.
    _running = true;
    resume();
    for (Component* c : _components) c->onEnter();
    // Callbacks may add or remove children, so the loop runs over a retained copy. The test below
    // skips a child that was taken away meanwhile or that insertChild has already entered.
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && !child->_running) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    // The node is paused and marked as not running before components and children hear of the
    // exit, so anything they start on it now waits for the next onEnter.
    pause();
    _running = false;
    for (Component* c : _components) c->onExit();
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
        child->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = _children;
    for (Node* child : children) child->cleanup();
}

// Leaves _running alone, so an action or timer added to a running node after a manual pause is not
// registered as paused. The resume() in onEnter also ends a manual pause.
void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and the resume() in onEnter starts
    // it.
    actionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // Priority 0 runs after the action manager's PRIORITY_SYSTEM, so update() sees what actions
    // changed in the same tick. The lambda holds a bare this, which the destructor's unscheduling
    // keeps from outliving the node.
    scheduler()->scheduleUpdate(this, 0, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Zero extra repeats means one call. With a delay of 0 it comes on the next tick, since the
    // interval is 0 too.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

// Also stops the per-frame update, not just the keyed timers.
void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

// --- components ---------------------------------------------------------------------------

void Node::addComponent(Component* component) {
    // A component has one owner: the caller must remove it from the old one first. Release builds
    // leave it with its owner.
    assert((!component || !component->getOwner()) && "addComponent: the component already has an owner");
    if (!component || component->getOwner()) return;
    component->retain();
    _components.push_back(component);
    // onAdd comes before onEnter. On a node that is not running, onEnter waits until the node
    // itself enters.
    component->onAdd(this);
    if (_running) component->onEnter();
}

void Node::removeComponent(Component* component) {
    auto it = std::find(_components.begin(), _components.end(), component);
    if (it == _components.end()) return;
    // Erasing drops only the list entry; the node's reference keeps the component alive through
    // onExit and onRemove until the release at the end.
    _components.erase(it);
    if (_running) component->onExit();
    component->onRemove();
    if (component == _physicsBody) _physicsBody = nullptr;
    component->release();
}

void Node::setPhysicsBody(PhysicsBody* body) {
    // Setting the same body again must stop here, or removing it could drop its last reference
    // before it is added back.
    if (body == _physicsBody) return;
    if (_physicsBody) removeComponent(_physicsBody);
    if (body) {
        addComponent(body);
        _physicsBody = body;
    }
}

// --- drawing ------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor) {
    // Computed before the visibility test, so a hidden node still gets current values, while its
    // children, which are not visited, keep those of their last visit.
    _displayedOpacity =
        parentCascadesOpacity ? static_cast<uint8_t>(_realOpacity * parentOpacity / 255) : _realOpacity;
    _displayedColor = parentCascadesColor ? Color3B(static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                                                    static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                                                    static_cast<uint8_t>(_realColor.b * parentColor.b / 255))
                                          : _realColor;
    if (!_visible) return;
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // The split below relies on the sort putting negative z-orders first. With children at -1, 0
    // and 3, the one at -1 draws behind this node and the other two over it.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, toWorld, _displayedOpacity, _displayedColor, _cascadeOpacity,
                            _cascadeColor);
    draw(renderer, toWorld);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, toWorld, _displayedOpacity, _displayedColor, _cascadeOpacity,
                            _cascadeColor);
}

// Must split the children just as visit() does, or the collected order would differ from the drawn
// one. Unlike visit(), it includes hidden nodes and their subtrees.
void Node::collectInDrawOrder(std::vector<Node*>& out) {
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->collectInDrawOrder(out);
    out.push_back(this);
    for (; i < _children.size(); ++i) _children[i]->collectInDrawOrder(out);
}

}  // namespace engine
