/*
 * Turns one-by-one touches into highlight changes, touch events and clicks, and decides which size
 * a widget takes. The listener made when touch is switched on forwards its four callbacks to the
 * onTouch methods, which store the position, update the highlight and then call the user's
 * callbacks. Sizes pass through refreshContentSize, which chooses between natural and custom size
 * and informs subclasses only on a change.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/ListView.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a raw `this`, so it must leave the dispatcher before the widget
    // is gone. The director may no longer exist by then, hence the null check.
    if (_touchListener) {
        if (Director* d = Director::peekInstance())
            d->getEventDispatcher()->removeEventListener(_touchListener.get());
    }
}

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

bool Widget::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// --- touch -----------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (_touchListener) dispatcher->removeEventListener(_touchListener.get());
        _touchListener.reset();
        if (_highlighted) setHighlighted(false);
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    // Kept in the widget too, so a value set while touch is off is applied when the next listener
    // is created.
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // Cleared directly, not through setHighlighted, so onPressStateChanged runs once for both
    // changes.
    if (!enabled) _highlighted = false;
    onPressStateChanged();
}

void Widget::addClickEventListener(ClickCallback callback) {
    _clickCallback = std::move(callback);
    setTouchEnabled(true);
}

// Unlike addClickEventListener, this leaves touch as it is; the caller switches it on.
void Widget::addTouchEventListener(TouchCallback callback) {
    _touchCallback = std::move(callback);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreContentSize = ignore;
    refreshContentSize();
}

void Widget::setContentSize(const Size& size) {
    _customSize = size;
    refreshContentSize();
}

void Widget::refreshContentSize() {
    // With a natural size of 80x20, setContentSize(200x50) only stores 200x50;
    // ignoreContentAdaptWithSize(false) then applies it and calls onSizeChanged once.
    Size size = _ignoreContentSize ? getNaturalSize() : _customSize;
    if (size == getContentSize()) return;
    // The base version is named explicitly: the override would overwrite _customSize and call back
    // into this method.
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::drawPart(Node* part, Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!part) return;
    part->setGlobalZOrder(getGlobalZOrder());
    part->visit(renderer, nodeToWorld, _displayedOpacity, _displayedColor, true, true);
}

void Widget::fitPart(Node* part, const Size& size) {
    if (!part) return;
    part->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    part->setPosition(Vec2::ZERO);
    part->setContentSize(size);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    return hitTestWorld(worldPoint);
}

bool Widget::isInsideClippingAncestors(const Vec2& worldPoint) const {
    // Starts at the parent, since the widget's own rectangle is hitTest's job.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(p);
        if (w && w->isClippingEnabled() && !w->hitTestWorld(worldPoint)) return false;
    }
    return true;
}

bool Widget::canTakeTouchAt(const Vec2& worldPoint) const {
    if (!_touchEnabled || !isVisibleInTree()) return false;
    // Starts at the widget itself; plain nodes in between have no enabled state and are passed
    // over.
    for (const Node* n = this; n; n = n->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(n);
        if (w && !w->_enabled) return false;
    }
    return hitTest(worldPoint) && isInsideClippingAncestors(worldPoint);
}

bool Widget::isAncestorListScrolling() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (const auto* list = dynamic_cast<const ListView*>(p); list && list->isScrolling()) return true;
    return false;
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (_touchCallback) {
        TouchCallback callback = _touchCallback;  // the callback may replace itself
        callback(this, type);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _touchBeganPosition = touch->getLocation();
    if (!canTakeTouchAt(_touchBeganPosition)) return false;
    RefPtr<Widget> keep(this);  // a handler may remove this widget
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    RefPtr<Widget> keep(this);
    // Only the highlight depends on where the touch is; Moved is reported outside the widget as
    // well.
    setHighlighted(hitTest(_touchMovePosition) && isInsideClippingAncestors(_touchMovePosition) &&
                   !isAncestorListScrolling());
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    // The full claim test runs again, so a widget hidden or disabled while held reports Canceled
    // and gives no click.
    if (!canTakeTouchAt(_touchEndPosition)) {
        fireTouchEvent(TouchEventType::Canceled);
        return;
    }
    fireTouchEvent(TouchEventType::Ended);
    // The Ended callback may have switched touch off, which suppresses the click. The copy keeps
    // the running callable alive if the handler replaces it.
    if (_clickCallback && _touchEnabled) {
        ClickCallback callback = _clickCallback;
        callback(this);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

}  // namespace engine::ui
