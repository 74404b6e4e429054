/*
 * Checks which widget gets a touch by sending finger events through the dispatcher and counting
 * the clicks that come out. The widgets are mostly buttons without pictures, given a fixed size by
 * one helper. Each table case builds its own nodes under the scene and removes them before the
 * next, so a leftover button cannot take a later tap. No frame runs between the events, so results
 * must not depend on drawing.
 */
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A button of a fixed size with no pictures (touch routing needs none).
Button* box(const std::string& name, const Vec2& center, const Size& size) {
    Button* b = Button::create();
    b->setName(name);
    // Without this the size would go on following the picture, and there is none, so the size set
    // next would not be taken.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(size);
    b->setPosition(center);
    return b;
}

}  // namespace

class WidgetTouchTest : public uitest::UiTest {};

TEST_F(WidgetTouchTest, HitTestFollowsTheWholeTransform) {
    // The plain widget reaches 50 sideways and 25 up from its centre. Scaled by 2 it reaches 100,
    // so 470 (95 away) hits and 480 (105 away) misses. Turned 45, the offset (31.8, 31.8) is 45
    // long: within 50 along its x axis, but past 25 along its y axis. With the parent turned 90
    // and scaled 0.5 it reaches 25 up and 12.5 sideways, so 23 up hits and 25 sideways misses.
    struct Case {
        const char* what;
        float parentRotation;
        Vec2 parentScale;
        float rotation;
        Vec2 scale;
        Vec2 point;
        bool hit;
    };
    // A 100 x 50 widget centred on (375, 667); the parent (if turned) turns about that point.
    const Case cases[] = {
        {"plain, inside the width", 0, {1, 1}, 0, {1, 1}, {420, 667}, true},
        {"plain, above the height", 0, {1, 1}, 0, {1, 1}, {375, 700}, false},
        {"turned 90, the width is now vertical", 0, {1, 1}, 90, {1, 1}, {375, 710}, true},
        {"turned 90, outside the new width", 0, {1, 1}, 90, {1, 1}, {420, 667}, false},
        {"turned 45 clockwise, along its x axis", 0, {1, 1}, 45, {1, 1}, {375 + 31.8f, 667 - 31.8f}, true},
        {"turned 45 clockwise, along its y axis beyond the height",
         0,
         {1, 1},
         45,
         {1, 1},
         {375 + 31.8f, 667 + 31.8f},
         false},
        {"scaled 2, inside", 0, {1, 1}, 0, {2, 2}, {470, 667}, true},
        {"scaled 2, outside", 0, {1, 1}, 0, {2, 2}, {480, 667}, false},
        {"scaled 0.5 in y only, inside", 0, {1, 1}, 0, {1, 0.5f}, {375, 678}, true},
        {"scaled 0.5 in y only, outside", 0, {1, 1}, 0, {1, 0.5f}, {375, 682}, false},
        {"parent turned 90 and scaled 0.5", 90, {0.5f, 0.5f}, 0, {1, 1}, {375, 690}, true},
        {"parent turned 90 and scaled 0.5, outside", 90, {0.5f, 0.5f}, 0, {1, 1}, {400, 667}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->setPosition(375, 667);
        parent->setRotation(c.parentRotation);
        parent->setScale(c.parentScale.x, c.parentScale.y);
        // Placed at the parent's origin, so the centre stays at (375, 667) whatever the parent's
        // rotation and scale.
        Button* b = box("b", Vec2::ZERO, Size(100, 50));
        b->setRotation(c.rotation);
        b->setScale(c.scale.x, c.scale.y);
        parent->addChild(b);
        scene->addChild(parent);
        // The direct query and the real tap below must agree; the tap also goes through the
        // dispatcher and the listener.
        EXPECT_EQ(b->hitTest(c.point), c.hit);
        int clicks = 0;
        b->addClickEventListener([&](Ref*) { ++clicks; });
        tap(c.point);
        EXPECT_EQ(clicks, c.hit ? 1 : 0);
        parent->removeFromParent();
    }
}

// The front button is added last and so lies over the back one. Each case changes one property of
// the front button or the path of the finger, then compares the clicks of both.
TEST_F(WidgetTouchTest, OverlappingButtonsFollowTheClickAndSwallowRules) {
    enum Path { Tap, ReleaseOutside, OutAndBackIn };
    struct Case {
        const char* what;
        bool frontSwallows, frontVisible, frontEnabled, frontTouch;
        uint8_t frontOpacity;
        Path path;
        int frontClicks, backClicks;
    };
    const Case cases[] = {
        {"the front one swallows", true, true, true, true, 255, Tap, 1, 0},
        {"a front one that does not swallow lets the back one click too", false, true, true, true, 255, Tap,
         1, 1},
        {"a hidden front one takes nothing", true, false, true, true, 255, Tap, 0, 1},
        {"a transparent front one still takes the tap", true, true, true, true, 0, Tap, 1, 0},
        {"a disabled front one takes nothing", true, true, false, true, 255, Tap, 0, 1},
        {"a front one without touch takes nothing", true, true, true, false, 255, Tap, 0, 1},
        {"released outside: no click at all", true, true, true, true, 255, ReleaseOutside, 0, 0},
        {"moved out and back in: still a click", true, true, true, true, 255, OutAndBackIn, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* root = Node::create();
        // The boxes span x 275 to 475 and 300 to 500, so the press at (380, 667) lies in both and
        // only the touch rules decide who gets it.
        Button* back = box("back", {375, 667}, {200, 100});
        Button* front = box("front", {400, 667}, {200, 100});
        root->addChild(back);
        root->addChild(front);
        scene->addChild(root);
        front->setSwallowTouches(c.frontSwallows);
        front->setVisible(c.frontVisible);
        front->setEnabled(c.frontEnabled);
        front->setOpacity(c.frontOpacity);
        int frontClicks = 0, backClicks = 0;
        front->addClickEventListener([&](Ref*) { ++frontClicks; });
        back->addClickEventListener([&](Ref*) { ++backClicks; });
        // Set after the listeners because adding a click listener switches touch on; set earlier,
        // a false here would be undone.
        front->setTouchEnabled(c.frontTouch);

        touchDown({380, 667});
        // Both boxes end at y 717, so (375, 900) is outside them. The back button must not get a
        // click either, as the front one swallowed the touch when it began.
        if (c.path == ReleaseOutside) touchMove({375, 900});
        if (c.path == OutAndBackIn) {
            touchMove({375, 900});
            // (390, 660) is inside again. Where the finger lifts decides the click, not whether it
            // left on the way.
            touchMove({390, 660});
        }
        touchUp();
        EXPECT_EQ(frontClicks, c.frontClicks);
        EXPECT_EQ(backClicks, c.backClicks);
        root->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, TouchEventsEndInEndedOrCanceled) {
    struct Case {
        Vec2 release;
        std::vector<TouchEventType> expected;
        // Whether the highlight is still on after the move but before the release; it goes off as
        // soon as the finger leaves the box.
        bool highlightedWhileHeld;
    };
    const Case cases[] = {
        {{375, 667}, {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}, true},
        {{375, 900}, {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled}, false},
    };
    for (const Case& c : cases) {
        Button* b = box("b", {375, 667}, {200, 100});
        scene->addChild(b);
        std::vector<TouchEventType> seen;
        b->addTouchEventListener([&](Ref* sender, TouchEventType type) {
            EXPECT_EQ(sender, b);
            seen.push_back(type);
        });
        touchDown({375, 667});
        EXPECT_TRUE(b->isHighlighted());
        // In the first case this moves to the point already touched, and a Moved event is still
        // expected.
        touchMove(c.release);
        EXPECT_EQ(b->isHighlighted(), c.highlightedWhileHeld);
        touchUp();
        // The highlight ends with the touch, whether that was a click or a cancel.
        EXPECT_FALSE(b->isHighlighted());
        EXPECT_EQ(seen, c.expected);
        b->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, HiddenAncestorOrClippingAncestorKeepsTouchesAway) {
    struct Case {
        const char* what;
        bool panelVisible;
        bool panelClips;
        Vec2 buttonAt;  // in the panel (the panel covers (0, 0) to (300, 300))
        int clicks;
    };
    const Case cases[] = {
        {"inside a visible panel", true, false, {150, 150}, 1},
        {"under a hidden panel", false, false, {150, 150}, 0},
        {"outside a panel that does not clip", true, false, {400, 150}, 1},
        {"outside a clipping panel", true, true, {400, 150}, 0},
        {"inside a clipping panel", true, true, {150, 150}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout* panel = Layout::create();
        panel->setContentSize(Size(300, 300));
        panel->setVisible(c.panelVisible);
        panel->setClippingEnabled(c.panelClips);
        // Centred on x 400 and 80 wide, the outside button starts at 360, wholly past the panel's
        // edge at 300, so clipping leaves no part of it to hit.
        Button* b = box("b", c.buttonAt, {80, 80});
        panel->addChild(b);
        scene->addChild(panel);
        int clicks = 0;
        b->addClickEventListener([&](Ref*) { ++clicks; });
        // A position in the panel serves as a world position here because the panel stays at the
        // scene's origin.
        tap(c.buttonAt);
        EXPECT_EQ(clicks, c.clicks);
        panel->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, WidgetsDrawnInFrontHearFirst) {
    // A view's own touch listener (as the battle view's aim listener) sits behind its widgets.
    Node* view = Node::create();
    scene->addChild(view);
    int viewTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Swallowing concerns only listeners further back. The view lies behind its own children, so
    // its listener gets just what they let pass.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++viewTouches;
        return true;
    };
    // The listener takes its priority from the view's place in the scene, not from the order of
    // registration, so the button added later still comes before it.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, view);

    Button* button = box("b", {375, 667}, {200, 100});
    view->addChild(button);
    // A full-screen dimming panel added later draws over the button and swallows everything.
    Layout* dim = Layout::create();
    dim->setContentSize(Size(750, 1334));
    dim->setVisible(false);
    int dimClicks = 0;
    // The listener is also what makes the panel take touches, and it stays on while the panel is
    // hidden.
    dim->addClickEventListener([&](Ref*) { ++dimClicks; });
    view->addChild(dim);

    int buttonClicks = 0;
    button->addClickEventListener([&](Ref*) { ++buttonClicks; });
    // The first tap hits the button, which swallows it; the second misses the button and reaches
    // the view. That makes one each, and the hidden panel takes neither.
    tap({375, 667});
    tap({100, 100});
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(viewTouches, 1);

    // The same two taps now both end at the panel: its count goes to 2 and the other two stay at
    // 1.
    dim->setVisible(true);
    tap({375, 667});
    tap({100, 100});
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(viewTouches, 1);
    EXPECT_EQ(dimClicks, 2);

    // Switching its touch off lets touches through at once, though it stays visible.
    dim->setTouchEnabled(false);
    tap({375, 667});
    EXPECT_EQ(buttonClicks, 2);
}

TEST_F(WidgetTouchTest, TextWithAClickListenerActsAsAButton) {
    Text* text = Text::create("No,Thanks!", "lang/tivok_01.ttf", 30);
    // A fixed 200 x 40 box keeps the hit area the same whichever font was found, or none.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(200, 40));
    text->setPosition(375, 200);
    scene->addChild(text);
    // A text takes no touch by itself; adding the click listener is what switches it on, with no
    // separate call.
    EXPECT_FALSE(text->isTouchEnabled());
    int clicks = 0;
    text->addClickEventListener([&](Ref* sender) {
        EXPECT_EQ(sender, text);
        ++clicks;
    });
    EXPECT_TRUE(text->isTouchEnabled());
    tap({375, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, AClickMayRemoveAndDestroyItsOwnWidget) {
    Button* b = box("b", {375, 667}, {200, 100});
    scene->addChild(b);
    bool clicked = false;
    b->addClickEventListener([&](Ref* sender) {
        // Set before the removal, which may destroy the widget and this listener with it, captures
        // included.
        clicked = true;
        static_cast<Node*>(sender)->removeFromParent();  // the last reference goes here
    });
    tap({375, 667});
    EXPECT_TRUE(clicked);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The test passes if this tap does no harm: the dispatcher must not still reach for the
    // destroyed button.
    tap({375, 667});  // nothing left to hear it
}

TEST_F(WidgetTouchTest, WidgetsOffTheRunningSceneTakeNoTouch) {
    Node* detached = Node::create();
    Button* b = box("b", {375, 667}, {200, 100});
    detached->addChild(b);
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });
    // The point is right but the button is not under the running scene, so being registered for
    // clicks is not enough.
    tap({375, 667});
    EXPECT_EQ(clicks, 0);
    // Joining the scene is all it takes: the listener added while detached works without being
    // added again, and the earlier tap is not delivered late.
    scene->addChild(detached);
    tap({375, 667});
    EXPECT_EQ(clicks, 1);
}
