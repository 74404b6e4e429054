#pragma once
// The scene-graph node: a tree of retained children drawn in local z-order, then in the
// order they arrived. A node's position is where its anchor point sits in its parent's
// space (origin at the parent's lower-left corner). Rotation is in degrees, clockwise.
//
// Lifecycle: a node is "running" while it is in the running scene. Actions and timers
// started on a node that is not running wait until it enters; leaving pauses them (and
// the node's event listeners); cleanup() stops them for good.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Action;
class Component;
class PhysicsBody;
class Renderer;
class Scene;

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree -----------------------------------------------------------------------
    // A child that already has a parent is a caller's mistake: asserted in debug builds, left
    // with its parent in release builds. A null child, or the node itself, is ignored.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes from the parent; cleanup stops the subtree's actions and timers for good.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Direct children only.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is in (walking up the parents), or null.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Moves a child to a new z-order; it then draws after its new equals.
    void reorderChild(Node* child, int localZOrder);
    // Draw order across the whole frame: higher global z draws later, over everything else.
    void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    // Sorts the children by local z-order, then arrival (done before drawing and touch routing).
    void sortAllChildren();
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- geometry --------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale (callers that set a uniform scale read it back here).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return _rotation; }

    // Counts up whenever this node's place in its parent may change: position, rotation, scale,
    // anchor, content size, or the parent itself. Stamps only grow and are never shared, so a node
    // whose own stamp and its ancestors' are all no larger than before has not moved in the world.
    uint64_t getTransformStamp() const { return _transformStamp; }

    // Transforms: node space has its origin at the node's lower-left content corner.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The node's rectangle in its parent's space.
    Rect getBoundingBox() const;
    // True when the world point falls inside the node's content rectangle.
    bool hitTestWorld(const Vec2& worldPoint) const;

    // --- appearance -------------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity) { _realOpacity = opacity; }
    uint8_t getOpacity() const { return _realOpacity; }
    // The opacity drawn: own opacity times the parent's displayed one when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _realColor = color; }
    const Color3B& getColor() const { return _realColor; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- lifecycle --------------------------------------------------------------------
    // Overriders call the base first.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree for good.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Pauses or resumes this node's actions, timers and listeners (not its children's).
    void pause();
    void resume();

    // --- actions ----------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------------------
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Keyed timers: every `interval` seconds (0 = every frame), `repeat` extra times after the
    // first (REPEAT_FOREVER for no end), the first call `delay` seconds after scheduling (or one
    // interval later when delay is 0). Scheduling a key again replaces its timer.
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- components and physics ---------------------------------------------------------
    void addComponent(Component* component);
    void removeComponent(Component* component);
    const std::vector<Component*>& getComponents() const { return _components; }
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // --- drawing ----------------------------------------------------------------------
    // Walks the subtree in draw order: children below zero, this node, then the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor);
    // Draws this node only, with its world transform, displayed opacity and colour.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld) {}
    // Counts the nodes of a subtree in draw order (used to order scene-graph listeners).
    void collectInDrawOrder(std::vector<Node*>& out);
    // Counts every change that can move a node in some tree's draw order: a node made, a child
    // added or removed, a z-order set. Whoever keeps a draw order walks the tree again only
    // after this has moved.
    static uint64_t getTreeVersion() { return s_treeVersion; }

    Node();

  protected:
    // The displayed values computed by the last visit (or on demand).
    uint8_t _displayedOpacity = 255;
    Color3B _displayedColor;

  private:
    friend class EventDispatcher;
    static inline uint64_t s_treeVersion = 0;
    static inline uint64_t s_transformClock = 0;

    void touchTransform() { _transformStamp = ++s_transformClock; }

    // Whether a child may be added here (not null, not this node, without a parent).
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);

    // The node's place in the event dispatcher's last walk of the running scene, valid while
    // `_eventWalk` is that walk's number.
    size_t _eventOrder = 0;
    uint64_t _eventWalk = 0;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _childrenSorted = true;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    uint64_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    uint64_t _transformStamp = 0;

    bool _visible = true;
    uint8_t _realOpacity = 255;
    Color3B _realColor;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    bool _running = false;
    std::vector<Component*> _components;
    PhysicsBody* _physicsBody = nullptr;
};

}  // namespace engine
