#pragma once
// A vertical list of widgets that scrolls with a finger. Items are stacked from the top in the
// order they were pushed, `itemsMargin` points apart, placed left, centred or right. The list
// clips its items (drawing and touches) to its own box by default.
//
// Scrolling: a touch that begins on the list (or on a non-swallowing item) and moves more than
// DRAG_THRESHOLD points drags the items; on release they coast with the finger's speed and slow
// down until they stop or reach an end (no overscroll). isScrolling() is true while a drag or
// its coasting runs, and also while a finger holds a list that was coasting when it was
// touched (catching a moving list is not a tap). Item handlers check isScrolling() to ignore
// taps that were drags: an item hears the touch's end before the list does, so the answer
// still covers the drag that just ended.

#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ListView : public Layout {
  public:
    enum class Gravity { Left, CenterHorizontal, Right };
    static constexpr float DRAG_THRESHOLD = 10.0f;
    // Coasting speed falls by this factor every second.
    static constexpr float COAST_DECAY_PER_SECOND = 0.02f;
    static constexpr float STOP_SPEED = 20.0f;
    static constexpr float MAX_SPEED = 8000.0f;

    static ListView* create();
    ~ListView() override;
    bool init() override;

    // The item becomes a child of the inner container (the list holds it).
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeAllItems();
    std::vector<Widget*> getItems() const;
    size_t getItemCount() const { return _items.size(); }
    Widget* getItem(size_t index) const { return index < _items.size() ? _items[index].get() : nullptr; }
    // The position of an item in the list, or -1.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setGravity(Gravity gravity);
    // Positions the items again (after an item changed its size).
    void refreshView();

    bool isScrolling() const { return _state == State::Dragging || _state == State::Coasting; }
    // The offset scrolled from the top (0 = first item at the top, up to getMaxScroll()).
    float getScrollOffset() const;
    float getMaxScroll() const;
    void jumpToTop() { setScrollOffset(0); }
    void jumpToBottom() { setScrollOffset(getMaxScroll()); }
    void setScrollOffset(float offset);
    // The container that holds the items and moves when the list scrolls.
    Layout* getInnerContainer() const { return _inner; }

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    ListView();

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  private:
    enum class State { Idle, Pressed, Dragging, Coasting };
    struct Move {
        uint64_t frame;
        float dy;
    };
    void layoutItems();
    float releaseSpeed() const;
    void dropStrayItems();

    Layout* _inner = nullptr;            // a child of the list
    std::vector<RefPtr<Widget>> _items;  // children of _inner (held, so one removed elsewhere is safe)
    float _itemsMargin = 0.0f;
    Gravity _gravity = Gravity::CenterHorizontal;
    float _contentHeight = 0.0f;

    State _state = State::Idle;
    float _dragStartY = 0.0f;  // touch y where the drag took hold
    float _dragStartOffset = 0.0f;
    float _speed = 0.0f;       // coasting, points per second along the offset
    std::vector<Move> _moves;  // recent moves of the touch, for the release speed
};

}  // namespace engine::ui
