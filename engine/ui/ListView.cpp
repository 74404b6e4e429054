/*
 * Stacks widgets from the top down inside an inner container and scrolls by moving that container.
 * Each change to the items, margin, gravity or size ends in layoutItems(), which sizes the
 * container, places the items and puts the scroll offset back. The touch handlers take the state
 * from Pressed to Dragging, and the release picks Coasting or Idle; update() then carries a
 * coasting list on frame by frame. Scrolling goes through setScrollOffset(), which clamps to the
 * valid range, so callers need not check it.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"

namespace engine::ui {

ListView::ListView() = default;
ListView::~ListView() = default;

ListView* ListView::create() {
    return createAutoreleased<ListView>();
}

bool ListView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    _inner->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_inner);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    for (const auto& item : _items) items.push_back(item.get());
    return items;
}

long ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item) return static_cast<long>(i);
    return -1;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, _items.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    // A widget that already has a parent is refused, so one item cannot sit in two lists or twice
    // in this one.
    if (!item || item->getParent()) return;
    // Must come before addChild(): a widget removed elsewhere and now inserted again still has its
    // old entry, which could no longer be told from the new one once its parent is _inner again.
    dropStrayItems();
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, _items.size())),
                  RefPtr<Widget>(item));
    _inner->addChild(item);
    layoutItems();
}

void ListView::removeItem(size_t index) {
    if (index >= _items.size()) return;
    // Keeps the widget alive after the erase gives up the list's own reference.
    RefPtr<Widget> item = _items[index];
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    // An item that has since moved to another parent stays there; only the list's entry goes.
    if (item->getParent() == _inner) item->removeFromParent();
    layoutItems();
}

void ListView::removeAllItems() {
    // The list is already empty while the children are being removed, so code that runs during the
    // removal sees no half-removed items.
    std::vector<RefPtr<Widget>> items;
    items.swap(_items);
    for (auto& item : items)
        if (item->getParent() == _inner) item->removeFromParent();
    layoutItems();
}

// Forgets items whose parent is no longer the container, so they take up no space in the stack.
void ListView::dropStrayItems() {
    std::erase_if(_items, [this](const RefPtr<Widget>& item) { return item->getParent() != _inner; });
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    layoutItems();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    layoutItems();
}

void ListView::refreshView() {
    layoutItems();
}

void ListView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // A size set before init() has made the container has nothing to lay out yet.
    if (_inner) layoutItems();
}

float ListView::getMaxScroll() const {
    return std::max(0.0f, _contentHeight - getContentSize().height);
}

float ListView::getScrollOffset() const {
    float innerHeight = _inner->getContentSize().height;
    // With a view of 300 and a container of 500, y is -200 at the top (offset 0) and 0 at the
    // bottom (offset 200).
    return _inner->getPositionY() - (getContentSize().height - innerHeight);
}

void ListView::setScrollOffset(float offset) {
    offset = std::clamp(offset, 0.0f, getMaxScroll());
    float innerHeight = _inner->getContentSize().height;
    _inner->setPosition(Vec2(0, getContentSize().height - innerHeight + offset));
}

void ListView::layoutItems() {
    // Read before the container is resized, because the offset is worked out from its current
    // height. A container without height has not been laid out yet and starts at the top.
    float offset = _inner->getContentSize().height > 0 ? getScrollOffset() : 0.0f;
    dropStrayItems();
    const Size view = getContentSize();
    _contentHeight = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        _contentHeight += _items[i]->getContentSize().height;
        if (i > 0) _contentHeight += _itemsMargin;
    }
    // At least as tall as the view, so a short list hangs from the top of the box instead of its
    // bottom.
    const float innerHeight = std::max(_contentHeight, view.height);
    _inner->setContentSize(Size(view.width, innerHeight));

    float top = innerHeight;
    for (auto& item : _items) {
        const Size s = item->getContentSize();
        const Vec2 anchor = item->getAnchorPoint();
        float left = 0;
        if (_gravity == Gravity::CenterHorizontal)
            left = (view.width - s.width) / 2;
        else if (_gravity == Gravity::Right)
            left = view.width - s.width;
        // Converts the item's box to its anchor. In a container 200 high with a margin of 10, a 40
        // high item with anchor y 0.5 goes to 180 and top drops to 150; a 60 high one after it
        // goes to 120.
        item->setPosition(Vec2(left + anchor.x * s.width, top - s.height + anchor.y * s.height));
        top -= s.height + _itemsMargin;
    }
    // Clamps again, so a list that became shorter does not stay scrolled past its new end.
    setScrollOffset(offset);
}

void ListView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ListView::onExit() {
    // A drag cut short by leaving the screen must not leave the list "scrolling" for ever.
    _state = State::Idle;
    _speed = 0;
    Layout::onExit();
}

void ListView::update(float dt) {
    if (_state != State::Coasting) return;
    float before = getScrollOffset();
    setScrollOffset(before + _speed * dt);
    // Raising the factor to dt makes the slowdown independent of the frame rate: 1000 points per
    // second falls to 20 after one second.
    _speed *= std::pow(COAST_DECAY_PER_SECOND, dt);
    float after = getScrollOffset();
    bool atEnd = (after <= 0.0f && _speed < 0) || (after >= getMaxScroll() && _speed > 0);
    if (std::fabs(_speed) < STOP_SPEED || atEnd) {
        _state = State::Idle;
        _speed = 0;
    }
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    _moves.clear();
    _dragStartY = touch->getLocation().y;
    _dragStartOffset = getScrollOffset();
    // A finger that catches a coasting list holds it: that touch is a drag, not a tap.
    _state = _state == State::Coasting ? State::Dragging : State::Pressed;
    _speed = 0;
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    // A handler run by the base class may drop the last other reference to the list; this one
    // keeps the members valid until the method returns.
    RefPtr<ListView> keep(this);
    Layout::onTouchMoved(touch, event);
    const float y = touch->getLocation().y;
    _moves.push_back({Director::getInstance()->getTotalFrames(), touch->getDelta().y});
    if (_moves.size() > 32) _moves.erase(_moves.begin());
    if (_state == State::Pressed && std::fabs(y - _dragStartY) > DRAG_THRESHOLD) {
        // The list follows the finger from the threshold on, so it does not jump when it takes hold.
        _state = State::Dragging;
        // With a start at 100 and the finger at 112, the start becomes 110 and the list moves 2
        // points, not 12.
        _dragStartY += std::copysign(DRAG_THRESHOLD, y - _dragStartY);
    }
    if (_state == State::Dragging) setScrollOffset(_dragStartOffset + (y - _dragStartY));
}

float ListView::releaseSpeed() const {
    // The finger's speed over its last few frames; none when it stood still before letting go.
    const uint64_t now = Director::getInstance()->getTotalFrames();
    constexpr uint64_t kWindow = 3;
    float distance = 0;
    uint64_t first = now;
    bool any = false;
    for (const Move& m : _moves) {
        // Added on the left because now - kWindow would wrap around in the first frames. At frame
        // 100, moves from frame 97 on count.
        if (m.frame + kWindow < now) continue;
        distance += m.dy;
        first = std::min(first, m.frame);
        any = true;
    }
    if (!any) return 0;
    // At least one frame, so moves made only in the current frame do not divide by zero. Moves of
    // 10 points in frames 97, 98 and 99, released in frame 100 at a 1/60 s interval, give 30 /
    // (3/60) = 600 points per second.
    double frames = std::max<double>(1.0, static_cast<double>(now - first));
    double speed = distance / (frames * Director::getInstance()->getAnimationInterval());
    return static_cast<float>(std::clamp<double>(speed, -MAX_SPEED, MAX_SPEED));
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ListView> keep(this);
    Layout::onTouchEnded(touch, event);
    if (_state == State::Dragging) {
        _speed = releaseSpeed();
        // A list already at the end it is heading for goes straight to Idle, so isScrolling() does
        // not stay true until the next update().
        bool canMove =
            (_speed > 0 && getScrollOffset() < getMaxScroll()) || (_speed < 0 && getScrollOffset() > 0);
        _state = std::fabs(_speed) >= STOP_SPEED && canMove ? State::Coasting : State::Idle;
        if (_state == State::Idle) _speed = 0;
    } else {
        _state = State::Idle;
    }
    _moves.clear();
}

void ListView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ListView> keep(this);
    Layout::onTouchCancelled(touch, event);
    _state = State::Idle;
    _speed = 0;
    _moves.clear();
}

}  // namespace engine::ui
