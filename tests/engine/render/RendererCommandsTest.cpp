// What a tree submits to the renderer: order by global z, clips, stencil capture.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using rendertest::drawFrame;

class RendererCommandsTest : public rendertest::RenderTest {};

// A layer whose colour names it in the recorded frame.
LayerColor* tagged(uint8_t id, float globalZ = 0, int localZ = 0) {
    // The id travels in the red channel, where drawnIds reads it back, so it must fit 0 to 255.
    // Alpha stays at 255 because a fully transparent layer would leave no command to find.
    LayerColor* l = LayerColor::create(Color4B(id, 0, 0, 255), 10, 10);
    l->setGlobalZOrder(globalZ);
    l->setLocalZOrder(localZ);
    return l;
}

// Gives the ids in drawing order, after the sort by global z, not in the order they were
// submitted.
std::vector<int> drawnIds(const NullRenderer& r) {
    std::vector<int> ids;
    for (const DrawCommand& c : r.lastFrame()) ids.push_back(c.color.r);
    return ids;
}

TEST_F(RendererCommandsTest, DrawsInVisitOrderThenStablyByGlobalZ) {
    struct Case {
        const char* name;
        std::vector<float> globalZ;  // of children 1..n, added in order
        std::vector<int> localZ;
        std::vector<int> expected;
    };
    // Local z decides the visit order and global z then sorts it, keeping ties in place. In the
    // last case the local values 1, 0, 0 visit 2, 3, 1; the global values 7, 7, 0 then move 3 to
    // the front and leave 2 before 1.
    const Case cases[] = {
        {"arrival order", {0, 0, 0}, {0, 0, 0}, {1, 2, 3}},
        {"local z first", {0, 0, 0}, {5, -1, 0}, {2, 3, 1}},
        {"global z over all", {999, 0, 0}, {0, 0, 0}, {2, 3, 1}},
        {"negative global z under all", {0, 0, -1}, {0, 0, 0}, {3, 1, 2}},
        {"equal global z keeps visit order", {7, 7, 0}, {1, 0, 0}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        for (size_t i = 0; i < c.globalZ.size(); ++i)
            root->addChild(tagged(static_cast<uint8_t>(i + 1), c.globalZ[i], c.localZ[i]), c.localZ[i]);
        NullRenderer r;
        drawFrame(r, root.get());
        EXPECT_EQ(drawnIds(r), c.expected);
    }
}

TEST_F(RendererCommandsTest, GlobalZOfADeepChildLiftsOnlyThatChild) {
    RefPtr<Node> root = Node::create();
    Node* panel = Node::create();
    root->addChild(panel);
    panel->addChild(tagged(1));
    panel->addChild(tagged(2, 999));
    root->addChild(tagged(3));
    NullRenderer r;
    drawFrame(r, root.get());
    // The visit order is 1, 2, 3. Only 2 moves to the end: its sibling in the same panel stays
    // where it was.
    EXPECT_EQ(drawnIds(r), (std::vector<int>{1, 3, 2}));
}

TEST_F(RendererCommandsTest, CommandsCarryTheClipInForceWhenSubmitted) {
    NullRenderer r;
    // Drives the renderer without a tree, so pushes and pops fall exactly between the chosen
    // quads.
    r.beginFrame();
    Quad q = Quad::fromRect(AffineTransform::IDENTITY, Rect(0, 0, 1, 1));
    r.drawSolidQuad(q, Color4B(1, 0, 0, 255), BlendMode::Normal, 0);
    r.pushClipRect(Rect(0, 0, 50, 50));
    r.drawSolidQuad(q, Color4B(2, 0, 0, 255), BlendMode::Normal, 0);
    r.pushClipRect(Rect(10, 10, 50, 50));
    r.drawSolidQuad(q, Color4B(3, 0, 0, 255), BlendMode::Normal, 5);
    r.popClip();
    r.drawSolidQuad(q, Color4B(4, 0, 0, 255), BlendMode::Normal, 0);
    r.popClip();
    r.popClip();  // unbalanced: ignored
    r.drawSolidQuad(q, Color4B(5, 0, 0, 255), BlendMode::Normal, 0);
    r.endFrame();
    ASSERT_EQ(r.lastFrame().size(), 5u);
    // Quad 3 has global z 5 and sorts last, after both clips were popped.
    EXPECT_EQ(drawnIds(r), (std::vector<int>{1, 2, 4, 5, 3}));
    std::vector<uint32_t> clips;
    for (const DrawCommand& c : r.lastFrame()) clips.push_back(c.clip);
    // In drawn order 1, 2, 4, 5, 3. Clip 0 means no clipping, 1 is the outer rectangle and 2 the
    // nested one, so quad 3 keeps clip 2 although it is drawn when no clip is pushed any more.
    EXPECT_EQ(clips, (std::vector<uint32_t>{0, 1, 1, 0, 2}));
    // The unclipped entry and two pushes. Popping does not remove an entry, since commands refer
    // to it by index.
    ASSERT_EQ(r.lastClips().size(), 3u);
    // A nested clip points to the one it lies within.
    EXPECT_EQ(r.lastClips()[2].parent, 1u);
    EXPECT_EQ(r.lastClips()[2].kind, ClipState::Kind::Rect);
}

TEST_F(RendererCommandsTest, FullyTransparentCommandsAreDropped) {
    RefPtr<Node> root = Node::create();
    LayerColor* clear = tagged(1);
    clear->setOpacity(0);
    root->addChild(clear);
    root->addChild(tagged(2));
    NullRenderer r;
    drawFrame(r, root.get());
    EXPECT_EQ(drawnIds(r), (std::vector<int>{2}));
}

TEST_F(RendererCommandsTest, StencilIsAMaskNotADrawing) {
    RefPtr<Node> root = Node::create();
    ClippingNode* clip = ClippingNode::create();
    Sprite* stencil = Sprite::create("disc.png");
    stencil->setPosition(20, 20);
    clip->setStencil(stencil);
    clip->setAlphaThreshold(0.01f);
    clip->setInverted(true);
    clip->addChild(tagged(7));
    root->addChild(clip);
    NullRenderer r;
    drawFrame(r, root.get());
    ASSERT_EQ(r.lastFrame().size(), 1u);  // the stencil itself is not drawn
    const DrawCommand& drawn = r.lastFrame()[0];
    // Guards the lookup on the next line, as a wrong index would read past the end of the list.
    ASSERT_LT(drawn.clip, r.lastClips().size());
    const ClipState& s = r.lastClips()[drawn.clip];
    EXPECT_EQ(s.kind, ClipState::Kind::Stencil);
    EXPECT_TRUE(s.inverted);
    EXPECT_FLOAT_EQ(s.alphaThreshold, 0.01f);
    ASSERT_EQ(s.shapes.size(), 1u);
    EXPECT_EQ(s.shapes[0].texture.get(), stencil->getTexture());
    EXPECT_FLOAT_EQ(s.shapes[0].quad.pos[0].x, 0.0f);  // centred on (20, 20), 40 wide
    // Corner 0 is the bottom left and corner 2 the top right, so 20 + 40 / 2 gives 40.
    EXPECT_FLOAT_EQ(s.shapes[0].quad.pos[2].y, 40.0f);

    // The same sprite also added as a child draws as a child, through its own mask.
    clip->addChild(stencil);
    drawFrame(r, root.get());
    // The layer and the sprite, with no third command for the mask.
    EXPECT_EQ(r.lastFrame().size(), 2u);
}

TEST_F(RendererCommandsTest, StencilOutsideTheTreeRunsWithTheClippingNode) {
    RefPtr<ClippingNode> clip = ClippingNode::create();
    Sprite* stencil = Sprite::create("disc.png");
    clip->setStencil(stencil);
    // Called directly, as no scene is running. The stencil is not a child here, so the clipping
    // node itself has to pass enter and exit on to it.
    clip->onEnter();
    EXPECT_TRUE(stencil->isRunning());
    clip->onExit();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(RendererCommandsTest, QuadTextureCoordinatesFollowRegionAndFlips) {
    struct Case {
        bool flipX, flipY;
        Vec2 bottomLeftUv;
        Vec2 topRightUv;
    };
    // Region (8, 4, 8, 4) of a 16 x 16 image: u 0.5..1, v 0.25..0.5 (v grows downwards).
    const Case cases[] = {
        {false, false, {0.5f, 0.5f}, {1.0f, 0.25f}},
        {true, false, {1.0f, 0.5f}, {0.5f, 0.25f}},
        {false, true, {0.5f, 0.25f}, {1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        // u runs from 8 / 16 to 16 / 16 and v from 4 / 16 to 8 / 16. The bottom corners take the
        // larger v because image rows count downwards, and a flip swaps the two ends of its axis.
        Quad q = Quad::fromRect(AffineTransform::translation(100, 50), Rect(0, 0, 8, 4), Rect(8, 4, 8, 4),
                                Size(16, 16), c.flipX, c.flipY);
        // Flips change only the texture coordinates; the corners stay where the transform puts
        // them.
        EXPECT_EQ(q.pos[0], Vec2(100, 50));
        EXPECT_EQ(q.pos[2], Vec2(108, 54));
        EXPECT_EQ(q.uv[0], c.bottomLeftUv);
        EXPECT_EQ(q.uv[2], c.topRightUv);
    }
}

TEST_F(RendererCommandsTest, RendererWithoutPixelsRefusesScreenshots) {
    NullRenderer r;
    EXPECT_FALSE(r.saveScreenshot("/tmp/never.png"));
}

}  // namespace
}  // namespace engine
