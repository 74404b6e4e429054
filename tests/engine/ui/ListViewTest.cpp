#include "engine/ui/ListView.h"

#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace engine::ui;

// A 300 x 400 list at (100, 100) with ten 300 x 100 rows; each row holds a 280 x 80 button
// that does not swallow (as the shop's cells), so drags reach the list.
class ListViewTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        list = ListView::create();
        list->setContentSize(Size(300, 400));
        list->setPosition(100, 100);
        for (int i = 0; i < 10; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(300, 100));
            Button* b = Button::create();
            b->ignoreContentAdaptWithSize(false);
            b->setContentSize(Size(280, 80));
            b->setPosition(150, 50);
            b->setSwallowTouches(false);
            b->addClickEventListener([this, i](Ref*) {
                clicks.push_back(i);
                scrollingAtClick.push_back(list->isScrolling());
            });
            row->addChild(b);
            buttons.push_back(b);
            list->pushBackCustomItem(row);
        }
        scene->addChild(list);
    }

    // The world y of the centre of row i.
    float rowCenterY(int i) const {
        Widget* row = list->getItem(static_cast<size_t>(i));
        return row->convertToWorldSpace(Vec2(150, 50)).y;
    }

    ListView* list = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;
    std::vector<bool> scrollingAtClick;
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithMarginAndGravity) {
    struct Case {
        ListView::Gravity gravity;
        float margin;
        float firstX;
    };
    const Case cases[] = {{ListView::Gravity::Left, 0, 0},
                          {ListView::Gravity::CenterHorizontal, 10, 50},
                          {ListView::Gravity::Right, 5, 100}};
    for (const Case& c : cases) {
        ListView* l = ListView::create();
        l->setContentSize(Size(300, 400));
        l->setItemsMargin(c.margin);
        l->setGravity(c.gravity);
        for (int i = 0; i < 3; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(200, 100));
            l->pushBackCustomItem(row);
        }
        // In list space: the first row's top at the list's top, each next one below it.
        for (int i = 0; i < 3; ++i) {
            Vec2 corner =
                l->convertToNodeSpace(l->getItem(static_cast<size_t>(i))->convertToWorldSpace(Vec2::ZERO));
            EXPECT_FLOAT_EQ(corner.x, c.firstX);
            EXPECT_FLOAT_EQ(corner.y, 400 - 100 * (i + 1) - c.margin * static_cast<float>(i));
        }
        EXPECT_FLOAT_EQ(l->getMaxScroll(), 0.0f);  // 300 + margins fit in 400
    }
    EXPECT_FLOAT_EQ(list->getMaxScroll(), 600.0f);
    EXPECT_FLOAT_EQ(rowCenterY(0), 450.0f);
}

TEST_F(ListViewTest, TapsClickAndDragsAreScrolls) {
    struct Case {
        const char* what;
        float moveBy;    // upwards, in points
        int steps;       // frames of moving
        int holdFrames;  // still before letting go
        bool clicked;
        bool scrollingAtClick;
        bool coastsAfter;
    };
    const Case cases[] = {
        {"a tap", 0, 0, 0, true, false, false},
        {"a jitter within the threshold", 6, 2, 0, true, false, false},
        {"a fast drag: the click comes while scrolling, then it coasts", 200, 10, 0, true, true, true},
        {"a drag held still before letting go: no coasting", 200, 10, 10, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->jumpToTop();
        clicks.clear();
        scrollingAtClick.clear();
        Vec2 start(250, rowCenterY(2));
        if (c.steps == 0)
            tap(start);
        else
            drag(start, start + Vec2(0, c.moveBy), c.steps, c.holdFrames);
        ASSERT_EQ(clicks.size(), c.clicked ? 1u : 0u);
        if (c.clicked) {
            EXPECT_EQ(clicks[0], 2);
            EXPECT_EQ(scrollingAtClick[0], c.scrollingAtClick);
        }
        float scrolled = c.moveBy > ListView::DRAG_THRESHOLD ? c.moveBy - ListView::DRAG_THRESHOLD : 0.0f;
        EXPECT_NEAR(list->getScrollOffset(), scrolled, 0.01f);
        EXPECT_EQ(list->isScrolling(), c.coastsAfter);
        runFrames(240);
        EXPECT_FALSE(list->isScrolling());
        if (c.coastsAfter)
            EXPECT_GT(list->getScrollOffset(), scrolled + 50);
        else
            EXPECT_NEAR(list->getScrollOffset(), scrolled, 0.01f);
    }
}

TEST_F(ListViewTest, CatchingACoastingListIsNotATap) {
    drag({250, rowCenterY(0)}, {250, rowCenterY(0) + 150}, 5);
    runFrames(3);
    ASSERT_TRUE(list->isScrolling());
    clicks.clear();
    scrollingAtClick.clear();

    // The finger lands on some row while the list moves: it stops the list, and the release
    // clicks that row's button while the list still counts as scrolling.
    touchDown({250, 300});
    float heldAt = list->getScrollOffset();
    runFrames(5);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), heldAt);
    EXPECT_TRUE(list->isScrolling());
    touchUp();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(scrollingAtClick[0]);
    EXPECT_FALSE(list->isScrolling());

    // The next tap is a plain tap again.
    tap({250, 300});
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(scrollingAtClick[1]);
}

TEST_F(ListViewTest, ScrollingStopsAtTheEnds) {
    // A hard fling upwards runs into the end and stops there.
    drag({250, 150}, {250, 480}, 3);
    runFrames(240);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), list->getMaxScroll());
    EXPECT_FALSE(list->isScrolling());
    // Dragging down past the top stops at the top.
    drag({250, 480}, {250, 150}, 2, 5);
    drag({250, 480}, {250, 150}, 2, 5);
    drag({250, 480}, {250, 150}, 2, 5);
    runFrames(240);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);
}

TEST_F(ListViewTest, RowsOutsideTheListTakeNoTouch) {
    // Row 4 lies just below the list's bottom edge (world y 0..100) and is clipped away.
    EXPECT_FLOAT_EQ(rowCenterY(4), 50.0f);
    tap({250, 50});
    EXPECT_TRUE(clicks.empty());
    // Scrolled into view, it takes taps.
    list->setScrollOffset(100);
    tap({250, rowCenterY(4)});
    EXPECT_EQ(clicks, std::vector<int>{4});
}

TEST_F(ListViewTest, ASwallowingRowButtonKeepsTheDragFromTheList) {
    for (Button* b : buttons) b->setSwallowTouches(true);
    drag({250, rowCenterY(0)}, {250, rowCenterY(0) + 200}, 10);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ListViewTest, RowsRemovedElsewhereLeaveTheList) {
    list->getItem(0)->removeFromParent();
    list->refreshView();
    EXPECT_EQ(list->getItemCount(), 9u);
    EXPECT_FLOAT_EQ(list->getMaxScroll(), 500.0f);
    list->removeItem(0);
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);
}

TEST_F(ListViewTest, LeavingTheSceneMidDragEndsTheScroll) {
    touchDown({250, rowCenterY(0)});
    touchMove({250, rowCenterY(0) + 100});
    ASSERT_TRUE(list->isScrolling());
    list->retain();
    list->removeFromParent();
    EXPECT_FALSE(list->isScrolling());
    list->release();
}
