#pragma once
// The base of every touchable UI element: a node that can take one-by-one touches, swallow
// them, and report clicks. Panels, buttons, texts, image views and the list view derive from it.
//
// Touch routing. A widget with touch enabled registers a one-by-one touch listener at its own
// scene-graph priority, so widgets drawn in front hear a touch first. A widget claims a touch
// when it begins on it and the widget is:
//   - visible, and every ancestor is visible (opacity does not matter: a fully transparent
//     widget still takes touches);
//   - enabled, and so is every widget ancestor;
//   - hit through its whole transform (rotation and scale of the widget and its ancestors);
//   - inside the rectangle of every clipping ancestor (a clipping panel, a list view).
// A claiming widget that swallows (the default) hides the touch from everything behind it; one
// that does not swallow lets the next receiver claim it too (a button inside a list lets the
// list scroll).
//
// Click = the touch ends inside the widget after it began inside. Moving out and back in still
// clicks; ending outside reports CANCELED and no click. A widget inside a list view is not
// cancelled by the list's drag: the code that handles the click asks the list isScrolling().
// While a touch is held on a widget it is "highlighted" (a button shows its pressed look); the
// highlight goes off while the touch is outside the widget or its list is scrolling.

#include <functional>
#include <string>

#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
  public:
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // --- touch ----------------------------------------------------------------------------
    // Off by default (buttons and list views switch it on in their init).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // On by default.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // A disabled widget takes no touch (a button shows its disabled image).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Replaces the click listener; also switches touch on (a text or an image used as a button).
    void addClickEventListener(ClickCallback callback);
    // Replaces the touch listener: BEGAN, MOVED, then ENDED (release inside) or CANCELED.
    void addTouchEventListener(TouchCallback callback);

    // The world point falls inside the content rectangle, through the whole transform.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping ancestor's rectangle leaves the point out.
    bool isInsideClippingAncestors(const Vec2& worldPoint) const;
    // Whether a touch beginning at the world point would be claimed (the rules at the top).
    bool canTakeTouchAt(const Vec2& worldPoint) const;

    // The pressed look while a touch is held on the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // Where the current (or last) touch began, moved and ended, in world coordinates.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // A clipping widget cuts its children's drawing and touches to its content rectangle.
    virtual bool isClippingEnabled() const { return false; }

    // When true (the default for images, buttons and texts) the content size follows the
    // picture or the text and setContentSize() only remembers the size for later; when false
    // the widget takes the size it is given (a picture is stretched, a text wraps inside it).
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreContentSize; }
    void setContentSize(const Size& size) override;
    // The size last given to setContentSize (used when the size is not ignored).
    const Size& getCustomSize() const { return _customSize; }

    // The layout editor's per-node user data (free text, often JSON).
    void setCustomProperty(const std::string& text) { _customProperty = text; }
    const std::string& getCustomProperty() const { return _customProperty; }

    // The touch listener while touch is enabled (null otherwise).
    EventListenerTouchOneByOne* getTouchListener() const { return _touchListener.get(); }

    Widget();

  protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The pressed or enabled look changed (buttons swap their images).
    virtual void onPressStateChanged() {}
    // True when a list view above this widget is being dragged or coasting.
    bool isAncestorListScrolling() const;
    // The size of what the widget shows (picture, text); the custom size for plain widgets.
    virtual Size getNaturalSize() const { return _customSize; }
    // Takes the natural or the custom size again (after the picture or text changed).
    void refreshContentSize();
    // The content size changed (renderers follow it).
    virtual void onSizeChanged() {}
    // Draws a detached drawing node (a sprite, a label) as part of this widget: the node's own
    // position, anchor and size are in this widget's space, and it takes this widget's displayed
    // opacity, colour and global z.
    void drawPart(Node* part, Renderer* renderer, const AffineTransform& nodeToWorld);
    // Places a drawing part over the whole of a box of this size (anchor and position at zero).
    static void fitPart(Node* part, const Size& size);

  private:
    void fireTouchEvent(TouchEventType type);

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _enabled = true;
    bool _highlighted = false;
    bool _ignoreContentSize = true;
    Size _customSize;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    ClickCallback _clickCallback;
    TouchCallback _touchCallback;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    std::string _customProperty;
};

}  // namespace engine::ui
