/*
 * Exercises the node tree: drawing order, lookup by name, ownership of children and components,
 * autorelease, transforms, hit tests and opacity. Nodes from Node::create() belong to the
 * autorelease pool at first, so a test keeps one by holding it in a RefPtr or by attaching it to a
 * parent. The misuse tests rely on EXPECT_DEBUG_DEATH, which runs its statement in a child process
 * in debug builds and in the test process itself in release builds, so the state compared
 * afterwards must come out the same either way.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

namespace {

// The root is dropped by pointer, not by position or name, so the result holds only the nodes
// below it, wherever the root itself falls in the order.
std::vector<std::string> drawOrderNames(Node* root) {
    std::vector<Node*> order;
    root->collectInDrawOrder(order);
    std::vector<std::string> names;
    for (Node* n : order)
        if (n != root) names.push_back(n->getName());
    return names;
}

// The caller gets no reference of its own: the node lives on only if it is added to a parent or
// retained before the pool drains.
Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

}  // namespace

class NodeTreeTest : public EngineFixture {};

TEST_F(NodeTreeTest, DrawOrderIsLocalZThenArrival) {
    struct Case {
        std::vector<std::pair<std::string, int>> adds;
        std::vector<std::string> expected;
    };
    // Lower z draws first and equal z keeps the order of adding. In the third case c (1) precedes
    // a and b (both 5), and a stays before b because it was added earlier.
    const Case cases[] = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
        {{{"a", 1}, {"b", 0}, {"c", -1}}, {"c", "b", "a"}},
        {{{"a", 5}, {"b", 5}, {"c", 1}}, {"c", "a", "b"}},
        {{{"a", -2}, {"b", -2}, {"c", 990}, {"d", 0}}, {"a", "b", "d", "c"}},
    };
    for (const auto& c : cases) {
        RefPtr<Node> root(Node::create());
        for (const auto& [name, z] : c.adds) root->addChild(named(name), z);
        EXPECT_EQ(drawOrderNames(root.get()), c.expected);
    }
}

TEST_F(NodeTreeTest, ReorderMovesAChildAfterItsNewEquals) {
    RefPtr<Node> root(Node::create());
    Node* a = named("a");
    root->addChild(a, 0);
    root->addChild(named("b"), 0);
    root->addChild(named("c"), 1);
    a->setLocalZOrder(0);  // re-adding at the same z puts it last among equals
    EXPECT_EQ(drawOrderNames(root.get()), (std::vector<std::string>{"b", "a", "c"}));
    // A z above c's 1 takes a from the middle to the end.
    a->setLocalZOrder(2);
    EXPECT_EQ(drawOrderNames(root.get()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(NodeTreeTest, LookupByNameIsAmongDirectChildrenOnly) {
    RefPtr<Node> root(Node::create());
    Node* panel = named("Panel");
    root->addChild(panel);
    panel->addChild(named("Text_title"));
    // Text_title is a grandchild of the root, so the search must not descend into Panel to find
    // it.
    EXPECT_EQ(root->getChildByName("Text_title"), nullptr);
    EXPECT_NE(panel->getChildByName("Text_title"), nullptr);
    EXPECT_EQ(root->getChildByName("Panel"), panel);
}

TEST_F(NodeTreeTest, ADestroyedParentDetachesChildrenOthersStillHold) {
    RefPtr<Node> kept(Node::create());
    {
        RefPtr<Node> parent(Node::create());
        parent->addChild(kept.get());
        EXPECT_EQ(kept->getParent(), parent.get());
    }
    // Leaving the block drops only the RefPtr's reference. The pool still holds the one from
    // create(), so the parent is destroyed at this drain, which also leaves kept with its RefPtr
    // as the sole holder.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // It can join a new parent.
    scene->addChild(kept.get());
    EXPECT_TRUE(kept->isRunning());
}

TEST_F(NodeTreeTest, UnattachedObjectsAreFreedAtTheEndOfTheFrame) {
    // Reports its own destruction through a flag that lives outside it, so the test never has to
    // touch the freed object.
    struct Probe : Node {
        bool* flag;
        explicit Probe(bool* f) : flag(f) {}
        ~Probe() override { *flag = true; }
    };
    bool destroyed = false;
    (new Probe(&destroyed))->autorelease();
    EXPECT_FALSE(destroyed);
    runFrames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTreeTest, TransformsPlaceTheAnchorAtThePosition) {
    RefPtr<Node> parent(Node::create());
    parent->setContentSize(Size(200, 100));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor lies at (100, 50) inside the 200 x 100 node, which cancels the position and makes
    // parent space equal world space.
    parent->setPosition(100, 50);  // its lower-left corner is at the origin
    Node* child = Node::create();
    child->setContentSize(Size(92, 95));
    child->setPosition(17, 791);
    parent->addChild(child);
    // With the default anchor, the child's own origin lands on its position.
    Vec2 world = child->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(world.x, 17);
    EXPECT_FLOAT_EQ(world.y, 791);
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    // (46, 47.5) is the middle of the 92 x 95 child. Once the anchor is the centre, that point and
    // no longer the corner sits at (17, 791).
    Vec2 centre = child->convertToWorldSpace(Vec2(46, 47.5f));
    EXPECT_FLOAT_EQ(centre.x, 17);
    EXPECT_FLOAT_EQ(centre.y, 791);
}

TEST_F(NodeTreeTest, HitTestFollowsRotationAndScale) {
    struct Case {
        float rotation, scaleX, scaleY;
        Vec2 point;
        bool inside;
    };
    // A 100 x 20 node centred at (200, 200).
    const Case cases[] = {
        {0, 1, 1, {245, 200}, true},   {0, 1, 1, {200, 215}, false},   {90, 1, 1, {200, 245}, true},
        {90, 1, 1, {245, 200}, false}, {0, 2, 1, {290, 200}, true},    {0, 0.5f, 1, {240, 200}, false},
        {45, 1, 1, {230, 170}, true},  {-45, 1, 1, {230, 170}, false},
    };
    // Unrotated, the node reaches 50 to each side and 10 up and down. Scale x 0.5 cuts the 50 to
    // 25, so an offset of 40 misses. The offset (30, -30) is about 42 long: at rotation 45 it runs
    // along the long axis and hits, at -45 it runs across the short one and misses, which shows
    // that positive rotation is clockwise.
    for (const auto& c : cases) {
        RefPtr<Node> n(Node::create());
        n->setContentSize(Size(100, 20));
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(200, 200);
        n->setRotation(c.rotation);
        n->setScale(c.scaleX, c.scaleY);
        EXPECT_EQ(n->hitTestWorld(c.point), c.inside)
            << "rotation " << c.rotation << " scale " << c.scaleX << "x" << c.scaleY << " at " << c.point.x
            << "," << c.point.y;
    }
}

TEST_F(NodeTreeTest, OpacityCascadesOnlyWhenTheParentAsksForIt) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 200 * 128 / 255 = 25600 / 255, truncated to 100.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
}

// A child with a parent is a caller's mistake, whichever addChild is called: debug builds stop at
// the assert, release builds leave the child with its parent.
TEST_F(NodeTreeTest, AddingAChildThatHasAParentIsAssertedAndLeavesItThere) {
    struct Case {
        const char* what;
        std::function<void(Node* parent, Node* child)> add;
    };
    const Case cases[] = {
        {"plain", [](Node* p, Node* c) { p->addChild(c); }},
        {"with a z-order", [](Node* p, Node* c) { p->addChild(c, 3); }},
        {"with a tag", [](Node* p, Node* c) { p->addChild(c, 3, 7); }},
        {"with a name", [](Node* p, Node* c) { p->addChild(c, 3, "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> first(Node::create()), second(Node::create()), child(Node::create());
        first->addChild(child.get());
        EXPECT_DEBUG_DEATH(c.add(second.get(), child.get()), "already has a parent");
        EXPECT_EQ(child->getParent(), first.get());
        EXPECT_EQ(second->getChildrenCount(), 0u);
        // The refused add passed z 3 in three of the cases, so 0 shows that not even the z-order
        // was taken over.
        EXPECT_EQ(child->getLocalZOrder(), 0);
    }
}

// Reordering a node that is not a child, or adding a component that has an owner, is a caller's
// mistake: debug builds stop at the assert, release builds change nothing.
TEST_F(NodeTreeTest, ReorderingAStrangerOrAddingAnOwnedComponentIsAssertedAndChangesNothing) {
    RefPtr<Node> parent(Node::create()), child(Node::create()), stranger(Node::create());
    parent->addChild(child.get(), 1);
    EXPECT_DEBUG_DEATH(parent->reorderChild(stranger.get(), 4), "not a child");
    EXPECT_DEBUG_DEATH(parent->reorderChild(nullptr, 4), "not a child");
    EXPECT_EQ(stranger->getLocalZOrder(), 0);
    EXPECT_EQ(child->getLocalZOrder(), 1);

    RefPtr<Component> component(new Component());
    // Gives up the reference from new, leaving the RefPtr as the holder; unlike a node from
    // create(), this object was never handed to the pool.
    component->release();
    child->addComponent(component.get());
    EXPECT_DEBUG_DEATH(stranger->addComponent(component.get()), "already has an owner");
    EXPECT_EQ(component->getOwner(), child.get());
    EXPECT_TRUE(stranger->getComponents().empty());
    child->removeComponent(component.get());
}
