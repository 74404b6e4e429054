// Pixels of small scenes drawn by the software backend.
#include "engine/render/SoftwareRenderer.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using rendertest::drawFrame;

// What a clipping panel does: its children draw only inside its content box.
class ClipPanel : public Node {
  public:
    static ClipPanel* create() { return createAutoreleased<ClipPanel>(); }
    // Pushes the clip, lets the base class visit the node and its children, then pops. Push and
    // pop must stay paired in one visit, or the clip would reach nodes visited later.
    void visit(Renderer* r, const AffineTransform& parentToWorld, uint8_t opacity, const Color3B& color,
               bool cascadeOpacity, bool cascadeColor) override {
        // The clip is given in world coordinates, so the node's own transform is applied here. The
        // base visit still receives the parent's transform unchanged.
        r->pushClipRect(Renderer::worldRectOf(parentToWorld * getNodeToParentTransform(), getContentSize()));
        Node::visit(r, parentToWorld, opacity, color, cascadeOpacity, cascadeColor);
        r->popClip();
    }
};

// Also the expected value where nothing was drawn: expectNear compares red, green and blue but not
// alpha.
const Color4B BLACK(0, 0, 0, 255);
const Color4B RED(255, 0, 0, 255);
const Color4B LIME(0, 255, 0, 255);
const Color4B BLUE(0, 0, 255, 255);
const Color4B YELLOW(255, 255, 0, 255);
const Color4B WHITE(255, 255, 255, 255);

// One point in scene coordinates, y upwards from the bottom left, and the colour expected there.
struct Probe {
    Vec2 at;
    Color4B expected;
};

// One row of the scene table: build fills an empty root, and the probes are read after a single
// frame.
struct SceneCase {
    const char* name;
    std::function<void(Node* root)> build;
    std::vector<Probe> probes;
};

// The position is the layer's lower left corner, so layer(c, 30, 30, 60, 60) covers 30 to 90 both
// ways.
LayerColor* layer(const Color4B& c, float x, float y, float w, float h) {
    LayerColor* l = LayerColor::create(c, w, h);
    l->setPosition(x, y);
    return l;
}

// A new sprite is anchored at its middle. The default here moves the anchor to the lower left, so
// x and y name a corner as they do for layer(). The size replaces the image's own and stretches
// it.
Sprite* spriteAt(const std::string& path, float x, float y, const Size& size,
                 const Vec2& anchor = Vec2::ANCHOR_BOTTOM_LEFT) {
    Sprite* s = Sprite::create(path);
    s->setAnchorPoint(anchor);
    s->setPosition(x, y);
    s->setContentSize(size);
    return s;
}

// The stencil's quad spans 80 to 120 both ways within a red layer of 200 x 200. The probe at (115,
// 100) is 15 from the centre, in the half-transparent rim: inside the shape at threshold 0.01,
// outside at 0.9. At threshold 1 the whole quad counts, so (82, 82) is cut although it is about 25
// from the centre and off the disc.
ClippingNode* discClip(float threshold, bool inverted) {
    ClippingNode* clip = ClippingNode::create();
    Sprite* disc = Sprite::create("disc.png");  // 40 x 40: opaque to radius 12, half alpha to 18
    disc->setPosition(100, 100);
    clip->setStencil(disc);
    clip->setAlphaThreshold(threshold);
    clip->setInverted(inverted);
    clip->addChild(layer(RED, 0, 0, 200, 200));
    return clip;
}

void expectNear(const Color4B& got, const Color4B& want, int tolerance, const Vec2& at) {
    // The channels widen to int, so the difference can be negative instead of wrapping round.
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    // Alpha is left out on purpose of the table, whose BLACK also stands for untouched pixels. The
    // int casts below print numbers where a uint8_t would come out as a character.
    EXPECT_TRUE(close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
        << "at (" << at.x << ", " << at.y << "): got (" << int(got.r) << ", " << int(got.g) << ", "
        << int(got.b) << ") want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

class SoftwareRendererTest : public rendertest::RenderTest {};

// Runs a table of small scenes, each with its own root and renderer, so a failing case leaves
// nothing behind for the next. To add a case, give it a name, a builder and probes inside the 200
// x 200 canvas.
TEST_F(SoftwareRendererTest, ScenesDrawTheExpectedPixels) {
    const SceneCase cases[] = {
        {"tint multiplies the image",
         [](Node* root) {
             // The image covers 40 to 60. White times the tint is the tint itself, and the probe
             // at x = 70 shows that nothing spills past the edge.
             Sprite* s = spriteAt("white.png", 40, 40, Size(20, 20));
             s->setColor(Color3B(255, 128, 0));
             root->addChild(s);
         },
         {{{50, 50}, Color4B(255, 128, 0, 255)}, {{70, 50}, BLACK}}},
        {"opacity cascades when the parent asks",
         [](Node* root) {
             Node* parent = Node::create();
             // White at opacity 128 over black gives 128. The second parent has the same opacity
             // without the cascade flag, so its child stays fully white.
             parent->setCascadeOpacityEnabled(true);
             parent->setOpacity(128);
             parent->addChild(layer(WHITE, 0, 0, 40, 40));
             root->addChild(parent);
             Node* plain = Node::create();
             plain->setOpacity(128);
             plain->addChild(layer(WHITE, 100, 0, 40, 40));
             root->addChild(plain);
         },
         {{{20, 20}, Color4B(128, 128, 128, 255)}, {{120, 20}, WHITE}}},
        {"colour cascades when the parent asks",
         [](Node* root) {
             Node* parent = Node::create();
             // The product is taken per channel: yellow (255, 255, 0) times green (0, 255, 0)
             // leaves green.
             parent->setCascadeColorEnabled(true);
             parent->setColor(Color3B(0, 255, 0));
             parent->addChild(layer(YELLOW, 0, 0, 40, 40));
             root->addChild(parent);
         },
         {{{20, 20}, LIME}}},
        {"local z then arrival decide overlaps",
         [](Node* root) {
             // Red is added first but has local z 1, so it covers green where they overlap at (45,
             // 45). Blue and yellow share z 0, and there the later one, yellow, wins.
             root->addChild(layer(RED, 0, 0, 60, 60), 1);
             root->addChild(layer(LIME, 30, 30, 60, 60), 0);
             root->addChild(layer(BLUE, 100, 0, 60, 60));
             root->addChild(layer(YELLOW, 130, 30, 60, 60));
         },
         {{{45, 45}, RED}, {{75, 75}, LIME}, {{145, 45}, YELLOW}, {{110, 10}, BLUE}}},
        {"global z draws over later nodes",
         [](Node* root) {
             Node* early = Node::create();
             LayerColor* top = layer(BLUE, 0, 0, 50, 50);
             // The lifted layer sits inside an earlier sibling, so by tree order red would cover
             // it at (35, 35). Global z is compared across the whole tree and not just among
             // siblings.
             top->setGlobalZOrder(999);
             early->addChild(top);
             root->addChild(early);
             root->addChild(layer(RED, 25, 25, 50, 50));
         },
         {{{35, 35}, BLUE}, {{60, 60}, RED}}},
        {"additive blending adds",
         [](Node* root) {
             root->addChild(layer(Color4B(100, 0, 0, 255), 0, 0, 50, 50));
             Sprite* glow = spriteAt("white.png", 0, 0, Size(50, 50));
             glow->setColor(Color3B(0, 100, 200));
             // The channels are summed with what is already there: (100, 0, 0) plus (0, 100, 200)
             // is (100, 100, 200).
             glow->setBlendMode(BlendMode::Additive);
             root->addChild(glow);
         },
         {{{25, 25}, Color4B(100, 100, 200, 255)}}},
        {"clip rectangle cuts children",
         [](Node* root) {
             ClipPanel* panel = ClipPanel::create();
             panel->setPosition(50, 50);
             panel->setContentSize(Size(40, 40));
             // In the world this layer runs from 20 to 220 and the panel from 50 to 90. The layer
             // sticks out on each side, and the four black probes lie 5 units outside the panel's
             // edges.
             panel->addChild(layer(LIME, -30, -30, 200, 200));
             root->addChild(panel);
         },
         {{{70, 70}, LIME}, {{45, 70}, BLACK}, {{95, 70}, BLACK}, {{70, 45}, BLACK}, {{70, 95}, BLACK}}},
        {"nested clip rectangles intersect",
         [](Node* root) {
             ClipPanel* outer = ClipPanel::create();
             outer->setContentSize(Size(100, 100));
             ClipPanel* inner = ClipPanel::create();
             inner->setPosition(50, 50);
             inner->setContentSize(Size(100, 100));
             // The outer panel covers 0 to 100 and the inner one 50 to 150, so only 50 to 100 may
             // show. The layer covers 0 to 200, so the black probes at 25 and 125 are due to the
             // clips: one is in the outer panel only, the other in the inner only.
             inner->addChild(layer(LIME, -50, -50, 200, 200));
             outer->addChild(inner);
             root->addChild(outer);
         },
         {{{75, 75}, LIME}, {{25, 25}, BLACK}, {{125, 125}, BLACK}}},
        {"inverted stencil at 0.01 keeps only what lies outside the shape",
         [](Node* root) { root->addChild(discClip(0.01f, true)); },
         {{{100, 100}, BLACK}, {{115, 100}, BLACK}, {{100, 125}, RED}, {{10, 10}, RED}}},
        {"inverted stencil at 0.9 lets the half-transparent rim through",
         [](Node* root) { root->addChild(discClip(0.9f, true)); },
         {{{100, 100}, BLACK}, {{115, 100}, RED}, {{100, 125}, RED}}},
        {"plain stencil keeps only what lies inside",
         [](Node* root) { root->addChild(discClip(0.01f, false)); },
         {{{100, 100}, RED}, {{115, 100}, RED}, {{100, 125}, BLACK}, {{10, 10}, BLACK}}},
        {"stencil threshold 1 counts the whole quad",
         [](Node* root) { root->addChild(discClip(1.0f, true)); },
         {{{82, 82}, BLACK}, {{100, 125}, RED}}},
        {"content size stretches the image",
         [](Node* root) { root->addChild(spriteAt("quadrants.png", 0, 0, Size(100, 100))); },
         {{{25, 75}, RED}, {{75, 75}, LIME}, {{25, 25}, BLUE}, {{75, 25}, YELLOW}}},
        {"flipped x mirrors the image",
         [](Node* root) {
             Sprite* s = spriteAt("quadrants.png", 0, 0, Size(100, 100));
             // Left and right change places while top and bottom stay: green comes to the upper
             // left and blue to the lower right.
             s->setFlippedX(true);
             root->addChild(s);
         },
         {{{25, 75}, LIME}, {{75, 25}, BLUE}}},
        {"rotation turns clockwise about the anchor",
         [](Node* root) {
             Sprite* s = spriteAt("quadrants.png", 100, 100, Size(100, 100), Vec2::ANCHOR_MIDDLE);
             // A positive angle turns clockwise on screen although y points up. Red goes from the
             // upper left to the upper right, green to the lower right and blue to the upper left.
             s->setRotation(90);
             root->addChild(s);
         },
         {{{125, 125}, RED}, {{125, 75}, LIME}, {{75, 125}, BLUE}}},
        {"atlas region of a texture",
         [](Node* root) {
             // The region is counted from the image's top left, so (2, 2) picks the lower right
             // quarter, which is yellow. Counted from the bottom it would be the green one.
             Sprite* s = Sprite::createWithTexture(TextureCache::getInstance()->addImage("quadrants.png"),
                                                   Rect(2, 2, 2, 2));
             s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
             s->setContentSize(Size(20, 20));
             root->addChild(s);
         },
         {{{10, 10}, YELLOW}}},
        {"nine-slice keeps its corners and stretches the rest",
         [](Node* root) {
             Scale9Sprite* s = Scale9Sprite::create("nine.png");  // sidecar: 4-pixel caps
             s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
             // The corners keep their 4 pixels at 100 x 60, so they end at 4 and begin again at 96
             // and 56. Probes half a pixel either side, such as 3.5 and 4.5, pin these borders
             // down.
             s->setContentSize(Size(100, 60));
             root->addChild(s);
         },
         {{{2, 2}, RED},
          {{3.5f, 3.5f}, RED},
          {{4.5f, 3.5f}, LIME},
          {{97, 57}, RED},
          {{96.5f, 56.5f}, RED},
          {{95.5f, 56.5f}, LIME},
          {{50, 2}, LIME},
          {{2, 30}, LIME},
          {{50, 30}, BLUE},
          {{50, 58}, LIME}}},
        {"nine-slice smaller than its corners shrinks them",
         [](Node* root) {
             Scale9Sprite* s = Scale9Sprite::create("nine.png");
             s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
             // Two caps of 4 need 8 and only 6 are there, so the corners must shrink. The probe at
             // (7, 3) checks that they do not run over the node's edge.
             s->setContentSize(Size(6, 6));
             root->addChild(s);
         },
         {{{1, 1}, RED}, {{5, 5}, RED}, {{7, 3}, BLACK}}},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        c.build(root.get());
        // A canvas of 200 x 200 instead of the full design size keeps each case small.
        SoftwareRenderer r(Size(200, 200));
        drawFrame(r, root.get());
        for (const Probe& p : c.probes) expectNear(r.getPixelAt(p.at), p.expected, 2, p.at);
    }
}

TEST_F(SoftwareRendererTest, ClipsEndWithTheirNodeEvenForLaterGlobalZ) {
    // A command lifted by global z still draws through the clip it was submitted under.
    RefPtr<Node> root = Node::create();
    ClipPanel* panel = ClipPanel::create();
    panel->setContentSize(Size(50, 50));
    LayerColor* lifted = layer(LIME, 0, 0, 100, 100);
    // Lifts the layer over the red one added after the panel, so its drawing is put off until
    // after the panel's clip was popped.
    lifted->setGlobalZOrder(10);
    panel->addChild(lifted);
    root->addChild(panel);
    root->addChild(layer(RED, 0, 0, 200, 200));
    SoftwareRenderer r(Size(200, 200));
    drawFrame(r, root.get());
    expectNear(r.getPixelAt({25, 25}), LIME, 0, {25, 25});
    // The lifted layer reaches to 100 and would lie on top of red here; red shows that the panel's
    // 50 x 50 clip still held.
    expectNear(r.getPixelAt({75, 75}), RED, 0, {75, 75});
}

// The insets come from the image's sidecar file when it can be read, else from a third of the
// image on each side. For these 16 x 16 images that is 4 with the sidecar and 16 / 3 without it or
// with a broken one.
TEST_F(SoftwareRendererTest, NineSliceInsetsComeFromSidecarThenThirds) {
    struct Case {
        const char* image;
        Rect expected;
    };
    const Case cases[] = {
        {"nine.png", Rect(4, 4, 8, 8)},
        {"nine_nosidecar.png", Rect(16.0f / 3, 16.0f / 3, 16.0f / 3, 16.0f / 3)},
        {"nine_badsidecar.png", Rect(16.0f / 3, 16.0f / 3, 16.0f / 3, 16.0f / 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        Scale9Sprite* s = Scale9Sprite::create(c.image);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->getCapInsets().origin.x, c.expected.origin.x);
        EXPECT_FLOAT_EQ(s->getCapInsets().size.height, c.expected.size.height);
        // The insets do not change the node's size: it starts at the image's own.
        EXPECT_EQ(s->getContentSize(), Size(16, 16));
    }
    // Insets outside the image are cut to it; given insets win over the sidecar.
    Scale9Sprite* given = Scale9Sprite::create("nine.png", Rect(2, 2, 100, 100));
    // From offset 2 there are 16 - 2 = 14 pixels left, so the asked 100 is cut to 14.
    EXPECT_EQ(given->getCapInsets().size, Size(14, 14));
}

TEST_F(SoftwareRendererTest, SetTextureTakesTheNewImageSize) {
    Sprite* s = Sprite::create("white.png");
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    // A size set by hand, to show that the new texture replaces it and does not stretch into it.
    s->setContentSize(Size(92, 95));
    s->setTexture("disc.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 40));
    EXPECT_EQ(s->getTextureRect().size, Size(40, 40));
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
}

TEST_F(SoftwareRendererTest, MissingImageDrawsACheckerAndLogsOnce) {
    // Must exist before the sprites are created, as the message about a missing image is logged
    // while they load.
    LogCapture logs;
    RefPtr<Node> root = Node::create();
    Sprite* a = Sprite::create("battle/res/nothere.png");
    // The same missing name a second time: the count of 1 below holds only because the cache
    // remembers the failure.
    Sprite* b = Sprite::create("battle/res/nothere.png");
    // A file that exists but does not decode ends in the same placeholder as one that is missing.
    Sprite* broken = Sprite::create("corrupt.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    EXPECT_TRUE(broken->getTexture()->isPlaceholder());
    EXPECT_EQ(a->getContentSize(), Size(32, 32));
    a->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    root->addChild(a);
    // Hidden, so that the probes below see the checker of the first sprite alone.
    b->setVisible(false);
    root->addChild(b);
    EXPECT_EQ(logs.countContaining("battle/res/nothere.png"), 1u);
    EXPECT_EQ(logs.countContaining("corrupt.png"), 1u);
    SoftwareRenderer r(Size(100, 100));
    drawFrame(r, root.get());
    // The three probes go from one square to the next, 8 to the right and then 8 down: magenta,
    // black, magenta.
    expectNear(r.getPixelAt({4, 28}), Color4B(255, 0, 255, 255), 0, {4, 28});
    expectNear(r.getPixelAt({12, 28}), BLACK, 0, {12, 28});
    expectNear(r.getPixelAt({12, 20}), Color4B(255, 0, 255, 255), 0, {12, 20});
    EXPECT_FALSE(TextureCache::getInstance()->isImageAvailable("battle/res/nothere.png"));
    EXPECT_TRUE(TextureCache::getInstance()->isImageAvailable("white.png"));
    // Asking whether the image is available has not added a second message.
    EXPECT_EQ(logs.countContaining("nothere"), 1u);
}

TEST_F(SoftwareRendererTest, DegenerateAndFarAwayQuadsDoNotBreakTheFrame) {
    RefPtr<Node> root = Node::create();
    Sprite* flat = spriteAt("quadrants.png", 10, 10, Size(50, 50));
    // A height of zero makes the quad's transform impossible to invert; the next sprite is nearly
    // so, with a width scaled by a millionth.
    flat->setScaleY(0);
    root->addChild(flat);
    Sprite* tiny = spriteAt("quadrants.png", 10, 10, Size(50, 50));
    tiny->setScale(1e-6f, 1.0f);
    root->addChild(tiny);
    // Far outside the canvas, with coordinates that an int pixel position would hold only barely:
    // 1e9 against a limit of about 2.1e9.
    Sprite* far = spriteAt("quadrants.png", 1e9f, -1e9f, Size(50, 50));
    root->addChild(far);
    // Runs from -1e7 to 2e7 both ways, so the canvas is a tiny part of it. It must be cut to the
    // canvas before pixels are walked, and it covers what the sprites before it may have left.
    Sprite* huge = spriteAt("white.png", -1e7f, -1e7f, Size(3e7f, 3e7f));
    huge->setColor(Color3B(0, 255, 0));
    root->addChild(huge);
    // Not a number in the position. Comparisons with it are false, so a bounds check can let it
    // through. It is added last, over the green.
    Sprite* nan = spriteAt("white.png", std::nanf(""), 0, Size(50, 50));
    root->addChild(nan);
    SoftwareRenderer r(Size(100, 100));
    drawFrame(r, root.get());
    expectNear(r.getPixelAt({50, 50}), LIME, 0, {50, 50});
}

// On demand, a frame is only recorded: drawFrame leaves the pixels alone and rasterize() paints
// the most recent one.
TEST_F(SoftwareRendererTest, DrawOnDemandKeepsTheLastFrameUntilAsked) {
    RefPtr<Node> root = Node::create();
    LayerColor* l = layer(LIME, 0, 0, 50, 50);
    root->addChild(l);
    SoftwareRenderer r(Size(100, 100));
    r.setDrawOnDemand(true);
    drawFrame(r, root.get());
    // Changed between the two frames, so blue after rasterize() can only come from the second.
    l->setColor(Color3B(0, 0, 255));
    drawFrame(r, root.get());
    // Alpha 0 marks a pixel that was never painted, which black alone would not tell.
    EXPECT_EQ(r.getPixelAt({25, 25}).a, 0);  // nothing drawn yet
    r.rasterize();
    expectNear(r.getPixelAt({25, 25}), BLUE, 0, {25, 25});  // the last frame
    expectNear(r.getPixelAt({75, 75}), BLACK, 0, {75, 75});
}

TEST_F(SoftwareRendererTest, BadPixelBuffersMakeNoTexture) {
    EXPECT_EQ(Texture2D::createWithPixels(0, 4, {}), nullptr);
    // Four pixels of four bytes need 16, and one byte short is refused instead of being read past
    // the end.
    EXPECT_EQ(Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(15)), nullptr);
    EXPECT_EQ(TextureCache::decodeImage("x", "abc", 3), nullptr);
    // A PNG header claiming 100000 x 100000 pixels is refused before decoding.
    const uint8_t huge[33] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                              13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xA0, 0, 1,
                              0x86, 0xA0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    EXPECT_EQ(TextureCache::decodeImage("huge", huge, sizeof huge), nullptr);
    Texture2D* t = Texture2D::createWithPixels(1, 1, {1, 2, 3, 4});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixel(0, 0), Color4B(1, 2, 3, 4));
    // A read outside the image returns a transparent pixel.
    EXPECT_EQ(t->getPixel(1, 0).a, 0);
}

}  // namespace
}  // namespace engine
