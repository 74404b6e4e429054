/*
 * Exercises the event dispatcher: who hears an event, in what order, and what happens when
 * listeners or nodes change between or during dispatches. Tests register listeners either with a
 * fixed priority or bound to a node, dispatch an event and compare a log or a counter with what is
 * expected. Node-bound listeners depend on the scene: they hear only while their node is in the
 * running tree, and its draw order, front to back, sets their order. The handlers write to local
 * variables by reference, so those must outlive every dispatch that can reach them.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

namespace {

// Describes one touch listener: the name it logs, whether it claims the touch when it begins, and
// whether a claimed touch is kept from listeners further back.
struct TouchProbe {
    std::string name;
    bool claims;
    bool swallows;
};

}  // namespace

class EventsTest : public EngineFixture {
  protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // Adds a node at z with a touch listener that logs what it hears.
    Node* addToucher(Node* parent, int z, const TouchProbe& probe, std::vector<std::string>& log) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(probe.swallows);
        std::string name = probe.name;
        bool claims = probe.claims;
        // The name and the claim are copied because the listener outlives this call and need not
        // depend on the caller's probe. The log is held by reference, so it has to live as long as
        // the listener can be called.
        l->onTouchBegan = [&log, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return node;
    }

    // Sends the same touch through both phases, since the dispatcher has to match the end with the
    // listeners that claimed the beginning.
    void tap() {
        Touch t(0, Vec2(10, 10));
        dispatcher()->dispatchTouch(EventTouch::Code::Began, &t);
        dispatcher()->dispatchTouch(EventTouch::Code::Ended, &t);
    }
};

TEST_F(EventsTest, TouchesGoFrontToBackAndStopAtASwallowingClaim) {
    struct Case {
        std::vector<std::pair<int, TouchProbe>> listeners;  // z, probe
        std::vector<std::string> expected;
    };
    // Swallowing counts only together with a claim. In the second case the front listener swallows
    // but does not claim, so the back one still gets the touch, and the front one never hears it
    // end. In the third it claims without swallowing, so both hear both phases.
    const Case cases[] = {
        {{{0, {"back", true, true}}, {1, {"front", true, true}}}, {"front:began", "front:ended"}},
        {{{0, {"back", true, true}}, {1, {"front", false, true}}},
         {"front:began", "back:began", "back:ended"}},
        {{{0, {"back", true, true}}, {1, {"front", true, false}}},
         {"front:began", "back:began", "front:ended", "back:ended"}},
        {{{5, {"a", true, true}}, {5, {"b", true, true}}},
         {"b:began", "b:ended"}},  // later arrival is in front
        {{{-1, {"below", true, true}}, {0, {"plain", false, false}}},
         {"plain:began", "below:began", "below:ended"}},
    };
    for (const auto& c : cases) {
        // Each case gets a layer of its own, removed at the end of the loop body, so that its
        // listeners are out of the running tree when the next case taps.
        RefPtr<Node> layer(Node::create());
        scene->addChild(layer.get());
        std::vector<std::string> log;
        for (const auto& [z, probe] : c.listeners) addToucher(layer.get(), z, probe, log);
        tap();
        EXPECT_EQ(log, c.expected);
        layer->removeFromParent();
    }
}

TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraph) {
    std::vector<std::string> log;
    auto fixed = [&](const std::string& name, int priority) {
        auto* l = EventListenerCustom::create("E", [&log, name](EventCustom*) { log.push_back(name); });
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    // Registered in the reverse of the expected order, so it is the priority that decides:
    // negative ones come before the node-bound listeners, positive ones after them.
    fixed("after", 1);
    fixed("before", -1);
    Node* node = Node::create();
    scene->addChild(node);
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("E", [&](EventCustom*) { log.push_back("graph"); }), node);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, (std::vector<std::string>{"before", "graph", "after"}));
}

TEST_F(EventsTest, NodeBoundListenersHearOnlyWhileTheirNodeRuns) {
    // The handle keeps the node alive while it is outside the tree, so the same listener can be
    // tested again when the node returns.
    RefPtr<Node> node(Node::create());
    int heard = 0;
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("E", [&](EventCustom*) { ++heard; }), node.get());
    // The node has no parent yet, so its listener is registered but must stay silent.
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, 0);
    scene->addChild(node.get());
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, 1);
    node->removeFromParentAndCleanup(true);  // listeners survive clean-up; they pause
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, 1);
    scene->addChild(node.get());
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, 2);
}

TEST_F(EventsTest, ListenersOfADestroyedNodeAreGone) {
    int heard = 0;
    {
        // The handle lives only in this block. Unlike the test above, nothing here holds on to the
        // node when the next event is sent.
        RefPtr<Node> node(Node::create());
        scene->addChild(node.get());
        dispatcher()->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("E", [&](EventCustom*) { ++heard; }), node.get());
        node->removeFromParent();
    }
    runFrames(1);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, 0);
}

TEST_F(EventsTest, AddingAndRemovingDuringADispatchIsSafe) {
    std::vector<std::string> log;
    // Declared before the first listener because that handler captures it by reference; it gets
    // its value before the first dispatch.
    EventListenerCustom* second = nullptr;
    auto* first = EventListenerCustom::create("E", [&](EventCustom*) {
        log.push_back("first");
        dispatcher()->removeEventListener(second);
        dispatcher()->addCustomEventListener("E", [&](EventCustom*) { log.push_back("added"); });
    });
    second = EventListenerCustom::create("E", [&](EventCustom*) { log.push_back("second"); });
    dispatcher()->addEventListenerWithFixedPriority(first, 1);
    dispatcher()->addEventListenerWithFixedPriority(second, 2);
    dispatcher()->dispatchCustomEvent("E");
    // Both changes count at once for this dispatch: the removed listener is not called although
    // its turn was still to come, and the one just added has to wait for the next event.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    log.clear();
    // The first listener is taken out because it would add yet another listener on the second
    // dispatch.
    dispatcher()->removeEventListener(first);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(log, std::vector<std::string>{"added"});
}

TEST_F(EventsTest, AListenerMayDestroyItsOwnNodeWhileHearing) {
    Node* node = Node::create();
    scene->addChild(node);
    int heard = 0;
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("E",
                                    [&, node](EventCustom*) {
                                        ++heard;
                                        // Takes the node, and with it this listener's place in the
                                        // tree, away while the handler is still running. The
                                        // dispatcher must get through the rest of the call, and
                                        // the second event must find nobody.
                                        node->removeFromParent();
                                    }),
        node);
    dispatcher()->dispatchCustomEvent("E");
    runFrames(1);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, 1);
}

TEST_F(EventsTest, CustomEventsCarryTheirUserDataAndEveryListenerHearsThem) {
    int seen = 0;
    int payload = 42;
    for (int i = 0; i < 3; ++i)
        dispatcher()->addCustomEventListener(
            "EVENT_GOLD_UPDATED", [&](EventCustom* e) { seen += *static_cast<int*>(e->getUserData()); });
    dispatcher()->dispatchCustomEvent("EVENT_GOLD_UPDATED", &payload);
    // An event of another name must reach none of the three listeners; had it done so, the sum
    // would be 6 * 42 instead of 3 * 42.
    dispatcher()->dispatchCustomEvent("OTHER", &payload);
    EXPECT_EQ(seen, 3 * 42);
}

TEST_F(EventsTest, BackKeyReachesKeyboardListeners) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<EventKeyboard::KeyCode> released;
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { released.push_back(code); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::Back, true);
    // The flag tells a press from a release. Only the release has a handler here, so the two
    // dispatches log one key.
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::Back, false);
    EXPECT_EQ(released, std::vector<EventKeyboard::KeyCode>{EventKeyboard::KeyCode::Back});
}

// The draw order is kept between dispatches; every change of the tree shows in the next one.
TEST_F(EventsTest, TheOrderFollowsEveryChangeOfTheTreeBetweenDispatches) {
    std::vector<std::string> log;
    auto listenOn = [&](Node* node, const std::string& name) {
        dispatcher()->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("E", [&log, name](EventCustom*) { log.push_back(name); }), node);
    };
    // Clears the log before each dispatch and returns a copy, so every check sees just the names
    // of its own event.
    auto heard = [&] {
        log.clear();
        dispatcher()->dispatchCustomEvent("E");
        return log;
    };
    using Names = std::vector<std::string>;
    // The handles keep the nodes alive when they are taken out of the tree and put back elsewhere.
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    scene->addChild(a.get(), 0);
    scene->addChild(b.get(), 1);
    listenOn(a.get(), "a");
    listenOn(b.get(), "b");
    listenOn(c.get(), "c");
    // The third node has a listener but no parent yet, so it is missing from the order.
    EXPECT_EQ(heard(), (Names{"b", "a"}));
    scene->addChild(c.get(), 2);
    EXPECT_EQ(heard(), (Names{"c", "b", "a"})) << "a child added";
    b->setLocalZOrder(5);
    EXPECT_EQ(heard(), (Names{"b", "c", "a"})) << "a z-order set";
    // a and b now both have z-order 5. Reordering counts as a new arrival, and among equals the
    // later one is in front, so a comes before b.
    scene->reorderChild(a.get(), 5);
    EXPECT_EQ(heard(), (Names{"a", "b", "c"})) << "a child reordered after its new equal";
    c->removeFromParentAndCleanup(false);
    b->addChild(c.get());
    // c is now a child of b, so b's z-order of 5 places it, not its own earlier 2. It is drawn
    // over its parent and therefore hears the event before b, while a stays in front of both.
    EXPECT_EQ(heard(), (Names{"a", "c", "b"})) << "a child moved under another";
    b->removeFromParentAndCleanup(false);
    // Removing b takes c out of the running tree as well, though c was not touched itself.
    EXPECT_EQ(heard(), (Names{"a"})) << "a subtree removed";
}

// Registering a listener again is a caller's mistake: debug builds stop at the assert, release
// builds keep it registered once.
TEST_F(EventsTest, RegisteringAListenerTwiceIsAssertedAndItIsHeardOnce) {
    int heard = 0;
    auto* l = EventListenerCustom::create("E", [&](EventCustom*) { ++heard; });
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    // In a debug build the statement runs in a child process that dies at the assert, so this
    // process keeps its single registration. In a release build it runs right here and must change
    // nothing.
    EXPECT_DEBUG_DEATH(dispatcher()->addEventListenerWithFixedPriority(l, 1), "already registered");
    Node* node = Node::create();
    scene->addChild(node);
    // The second attempt uses the other kind of registration: a listener with a fixed priority
    // cannot be bound to a node as well.
    EXPECT_DEBUG_DEATH(dispatcher()->addEventListenerWithSceneGraphPriority(l, node), "already registered");
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, 1);
}
