// What widgets draw: pictures per state, the pressed highlight, panel backgrounds and clipping,
// sizes that follow pictures and texts, rich-text wrapping, and a screenshot of a layout with
// every widget kind.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Keeps the order of the frame's commands, so comparing the list with an expected one checks what
// is drawn and also what lies over what. A command without a texture, such as a plain colour fill,
// becomes "(solid)".
std::vector<std::string> textureNames(const NullRenderer& r) {
    std::vector<std::string> names;
    for (const DrawCommand& c : r.lastFrame()) names.push_back(c.texture ? c.texture->getName() : "(solid)");
    return names;
}

// Alpha is left out: two colours that differ only there count as near. The tolerance is per
// channel and inclusive, so 50 and 53 still match while 50 and 54 do not.
bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string str(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace

class WidgetDrawTest : public uitest::UiTest {
  protected:
    void TearDown() override {
        // The renderers are locals of the test bodies and the director gets a bare pointer, so it
        // is cleared before the base tear-down could make use of a renderer that is already gone.
        Director::getInstance()->setRenderer(nullptr);
        UiTest::TearDown();
    }
    // The renderer stays set after the call. No frame may run between the end of its scope and the
    // next drawWith, which matters in loops that make a new one per case.
    void drawWith(Renderer* renderer) {
        Director::getInstance()->setRenderer(renderer);
        runFrames(1);
    }
};

// The state is set up first and only then is a frame drawn. The expected lists are in drawing
// order, so the highlight must come after the pressed picture.
TEST_F(WidgetDrawTest, ButtonShowsThePictureOfItsState) {
    struct Case {
        const char* what;
        bool enabled;
        bool held;
        bool highlight;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"normal", true, false, true, {"img/button_normal.png"}},
        {"held, with highlight", true, true, true, {"img/button_pressed.png", "common/res/anniuxiaoguo.png"}},
        {"held, without highlight", true, true, false, {"img/button_pressed.png"}},
        {"disabled", false, false, true, {"img/button_disabled.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button* b =
            Button::create("img/button_normal.png", "img/button_pressed.png", "img/button_disabled.png");
        b->setPosition(375, 667);
        b->setEnabled(c.enabled);
        b->setPressedHighlightEnabled(c.highlight);
        scene->addChild(b);
        // The finger goes down before the frame and lifts after it, so the frame shows the held
        // state and the next case starts without a touch.
        if (c.held) touchDown({375, 667});
        NullRenderer r;
        drawWith(&r);
        EXPECT_EQ(textureNames(r), c.drawn);
        if (c.held) touchUp();
        // Everything a button draws covers its own box, highlight included.
        for (const DrawCommand& cmd : r.lastFrame()) {
            // The button picture is 160 x 72 and centred on (375, 667), so its left edge is 375 -
            // 80 = 295 and its top edge 667 + 36 = 703. A highlight of another size must be
            // stretched to the same box to pass.
            EXPECT_FLOAT_EQ(cmd.quad.pos[0].x, 375 - 80);
            EXPECT_FLOAT_EQ(cmd.quad.pos[2].y, 667 + 36);
        }
        b->removeFromParent();
    }
    // A missing pressed picture falls back to the normal one.
    Button* single = Button::create("img/button_normal.png");
    scene->addChild(single);
    single->setPosition(375, 667);
    touchDown({375, 667});
    NullRenderer r;
    drawWith(&r);
    // One entry only: the highlight was not switched on for this button, so holding it adds no
    // second picture.
    EXPECT_EQ(textureNames(r), std::vector<std::string>{"img/button_normal.png"});
    touchUp();
}

TEST_F(WidgetDrawTest, PanelBackgroundSitsUnderEveryChildAndClipsThem) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setPosition(50, 50);
    panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor(Color3B(10, 20, 30));
    panel->setBackGroundColorOpacity(204);
    panel->setOpacity(128);
    panel->setClippingEnabled(true);
    ImageView* below = ImageView::create("img/star.png");
    // The negative order puts the star before the ball but must not put it under the panel's own
    // background, which is why "(solid)" is expected first.
    panel->addChild(below, -1);
    ImageView* above = ImageView::create("img/ball.png");
    // The 40 x 40 ball at (90, 90) reaches past the panel's 100 x 100 box, so there is something
    // to clip.
    above->setPosition(90, 90);
    panel->addChild(above);
    scene->addChild(panel);

    NullRenderer r;
    drawWith(&r);
    ASSERT_EQ(textureNames(r), (std::vector<std::string>{"(solid)", "img/star.png", "img/ball.png"}));
    const DrawCommand& bg = r.lastFrame()[0];
    EXPECT_EQ(bg.color, Color4B(10, 20, 30, 102));  // 204 x 128 / 255
    // One clip: the panel's box in the world, over all three.
    ASSERT_EQ(r.lastClips().size(), 2u);
    // Commands name their clip by its index in this list. The panel's rectangle is entry 1, and
    // the loop below expects that index on the background and on both children.
    EXPECT_EQ(r.lastClips()[1].kind, ClipState::Kind::Rect);
    EXPECT_EQ(r.lastClips()[1].rect.origin, Vec2(50, 50));
    EXPECT_EQ(r.lastClips()[1].rect.size, Size(100, 100));
    for (const DrawCommand& c : r.lastFrame()) EXPECT_EQ(c.clip, 1u);
    // The children fade with the panel (widgets cascade).
    EXPECT_EQ(r.lastFrame()[2].color.a, 128);
}

TEST_F(WidgetDrawTest, SizesFollowPicturesUnlessFixed) {
    ImageView* image = ImageView::create("img/star.png");
    EXPECT_EQ(image->getContentSize(), Size(48, 48));
    image->setContentSize(Size(10, 10));  // remembered, not taken, while the picture decides
    EXPECT_EQ(image->getContentSize(), Size(48, 48));
    image->loadTexture("img/ball.png");
    EXPECT_EQ(image->getContentSize(), Size(40, 40));
    // Fixing the size brings back the 10 x 10 asked for earlier, although two pictures of other
    // sizes decided the size in between. From here on a new picture no longer changes it.
    image->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(image->getContentSize(), Size(10, 10));
    image->loadTexture("img/frame.png");
    EXPECT_EQ(image->getContentSize(), Size(10, 10));

    Button* button = Button::create("img/button_normal.png");
    EXPECT_EQ(button->getContentSize(), Size(160, 72));
    button->setScale9Enabled(true);
    // Must come before setContentSize for the new size to be taken at once; as the image above
    // shows, a size set while the picture decides is only remembered.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(400, 100));
    EXPECT_EQ(button->getContentSize(), Size(400, 100));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(WidgetDrawTest, TextsSizeToTheirTextOrWrapInAFixedArea) {
    if (uitest::mainFontPath().empty()) GTEST_SKIP() << "no font";
    Text* text = Text::create("Score", "lang/tivok_01.ttf", 40);
    Size one = text->getContentSize();
    EXPECT_GT(one.width, 0);
    text->setString("Score Score");
    // The doubled text is a little over twice as wide. Asking for 1.5 times leaves room for
    // whichever font was found.
    EXPECT_GT(text->getContentSize().width, one.width * 1.5f);
    // An area 1.2 words wide holds one "Score" but not two, so the text must break at the space
    // into exactly two lines. Setting an area also fixes the content size, with no further call.
    text->setTextAreaSize(Size(one.width * 1.2f, 200));
    EXPECT_EQ(text->getContentSize(), Size(one.width * 1.2f, 200));
    EXPECT_EQ(text->getLabel()->getStringNumLines(), 2);
    // Going back to a size that follows the text drops the wrapping width too, so the two words
    // share one line again.
    text->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(text->getLabel()->getStringNumLines(), 1);
    EXPECT_GT(text->getContentSize().width, one.width * 1.5f);
    text->setBold(true);
    EXPECT_TRUE(text->getLabel()->isBold());
    text->enableOutline(Color4B::BLACK, 2);
    // Clears the bold style together with the outline, not just the effect that was set last.
    text->disableEffect();
    EXPECT_FALSE(text->getLabel()->isBold());
    EXPECT_EQ(text->getLabel()->getOutlineSize(), 0);
}

// The asked size and the drawn size are separate values: fitting lowers only the drawn one, and
// never under the floor passed to setFitToArea.
TEST_F(WidgetDrawTest, AFittedTextShrinksIntoItsAreaDownToItsFloor) {
    if (uitest::mainFontPath().empty()) GTEST_SKIP() << "no font";
    const Size box(200, 50);  // one line of the 36-point font
    struct Case {
        const char* what;
        const char* text;
        float floor;
        bool fixedArea;
        bool shrinks;  // drawn below the asked 36
        bool fits;     // drawn inside the box
    };
    const Case cases[] = {
        {"a short text keeps its size", "OK", 12, true, false, true},
        {"a long text shrinks until it fits", "A LONG TRANSLATION", 12, true, true, true},
        {"a text too long for the floor stays at the floor", "SUPERCALIFRAGILISTICEXPIALIDOCIOUS", 30, true,
         true, false},
        {"without a fixed area the text keeps its size", "A LONG TRANSLATION", 12, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text* text = Text::create(c.text, "lang/tivok_01.ttf", 36);
        text->setBold(true);
        if (c.fixedArea) text->setTextAreaSize(box);
        text->setFitToArea(c.floor);
        // Must hold in all cases, as the asked size is what the text grows back to when it gets
        // shorter.
        EXPECT_FLOAT_EQ(text->getFontSize(), 36);
        if (c.shrinks) {
            EXPECT_LT(text->getDrawnFontSize(), 36);
            EXPECT_GE(text->getDrawnFontSize(), c.floor);
        } else {
            EXPECT_FLOAT_EQ(text->getDrawnFontSize(), 36);
        }
        // Without a fixed area there is no box to measure against, so the `fits` column of that
        // case is not checked.
        if (!c.fixedArea) continue;
        const Rect drawn = text->getLabel()->getTextBounds();
        // Half a unit of slack on each side keeps rounding in the glyph bounds from failing a text
        // that just fits.
        const bool inside = drawn.getMinX() >= -0.5f && drawn.getMaxX() <= box.width + 0.5f &&
                            drawn.getMinY() >= -0.5f && drawn.getMaxY() <= box.height + 0.5f;
        EXPECT_EQ(inside, c.fits) << drawn.getMinX() << ", " << drawn.getMinY() << " " << drawn.size.width
                                  << " x " << drawn.size.height;
        // Breaking inside words is the last resort: it is expected only where the text is still
        // too big at the floor, as with the single long word at 30.
        EXPECT_EQ(text->getLabel()->breaksWords(), !c.fits);
        if (!c.fits) {
            EXPECT_FLOAT_EQ(text->getDrawnFontSize(), c.floor);
        }
    }

    // The fitted size follows the text: a short text again gets the whole size back.
    Text* text = Text::create("A LONG TRANSLATION", "lang/tivok_01.ttf", 36);
    text->setTextAreaSize(box);
    text->setFitToArea(12);
    EXPECT_LT(text->getDrawnFontSize(), 36);
    text->setString("OK");
    EXPECT_FLOAT_EQ(text->getDrawnFontSize(), 36);
    // A floor of 0 switches fitting off, so the same long text that shrank above is now drawn at
    // the full 36.
    text->setFitToArea(0);
    text->setString("A LONG TRANSLATION");
    EXPECT_FLOAT_EQ(text->getDrawnFontSize(), 36);
}

// Both cases push the same three runs. With a free width they stay on one line and the size
// follows them; with a fixed width they wrap and the size stays as set.
TEST_F(WidgetDrawTest, RichTextWrapsInsideItsFixedWidth) {
    if (uitest::mainFontPath().empty()) GTEST_SKIP() << "no font";
    struct Case {
        bool fixed;
        float width;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 300}}) {
        RichText* rich = RichText::create();
        if (c.fixed) {
            rich->ignoreContentAdaptWithSize(false);
            rich->setContentSize(Size(c.width, 200));
        }
        rich->pushBackElement({1, Color3B(87, 232, 254), 255, "BEAT ", "lang/tivok_01.ttf", 33});
        rich->pushBackElement({2, Color3B(252, 232, 64), 255, "87%", "lang/tivok_01.ttf", 40});
        rich->pushBackElement(
            {1, Color3B(87, 232, 254), 255, " of the players who have ever played", "lang/tivok_01.ttf", 33});
        ASSERT_FALSE(rich->getPieces().empty());
        if (!c.fixed) {
            EXPECT_EQ(rich->getLineCount(), 1);
            // The width ends where the last piece ends, so no padding is added after the text.
            EXPECT_FLOAT_EQ(rich->getContentSize().width, rich->getPieces().back().rect.getMaxX());
            continue;
        }
        EXPECT_GT(rich->getLineCount(), 1);
        EXPECT_EQ(rich->getContentSize(), Size(300, 200));
        for (const auto& piece : rich->getPieces()) {
            EXPECT_LE(piece.rect.getMaxX(), 300.5f) << piece.text;
            EXPECT_LE(piece.rect.getMaxY(), 200.5f) << piece.text;
        }
        // The first line starts at the top-left; the big run shares the baseline of its line.
        EXPECT_FLOAT_EQ(rich->getPieces()[0].rect.getMinX(), 0);
        // The y axis points up, so the first line of a 200 high box has its top near 200. A text
        // laid out from the bottom would stay below 150 here.
        EXPECT_GT(rich->getPieces()[0].rect.getMaxY(), 150);
        // This is the index of the pushed element, counted from 0, and not the number given as its
        // first value, which is 2 for this run.
        EXPECT_EQ(rich->getPieces()[1].element, 1u);
        // On a shared baseline the size 40 run hangs at least as far below it as the size 33 run,
        // so its bottom edge may not be higher, apart from the half unit of slack.
        EXPECT_LT(rich->getPieces()[1].rect.getMinY(), rich->getPieces()[0].rect.getMinY() + 0.5f);
    }
}

TEST_F(WidgetDrawTest, ScreenshotOfEveryWidgetKind) {
    Node* root = LayoutReader::createNode("layouts/all_kinds.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    auto* content = findChild<Layout>(root, "Panel_content");
    auto* list = findChild<ListView>(content, "ListView_1");
    list->setScrollOffset(30);
    findChild<Node>(content, "Node_group")->setVisible(true);
    // Hold the play button down to show its pressed picture under the highlight.
    Vec2 play = findChild<Button>(content, "Button_play")->convertToWorldSpace(Vec2(80, 36));
    touchDown(play);

    SoftwareRenderer r;
    drawWith(&r);
    const std::string png = "ui_every_widget_kind.png";
    EXPECT_TRUE(r.saveScreenshot(png));
    // The picture stays on disk when the variable is set at all, even to an empty value.
    if (std::getenv("TIVOK_KEEP_SCREENSHOTS") == nullptr) std::remove(png.c_str());

    struct Probe {
        const char* what;
        Vec2 at;
        Color4B expected;
    };
    // Colours are those after blending. The panel's (50, 57, 71) is what a colour near (60, 70,
    // 90) at half opacity gives over the background's (40, 44, 52): (40 + 60) / 2 = 50.
    const Probe probes[] = {
        {"screen background", {5, 5}, {40, 44, 52, 255}},
        {"half-transparent content panel", {30, 1260}, {50, 57, 71, 255}},
        {"held button: pressed picture under the highlight", {140, 1000}, {128, 165, 190, 255}},
        {"disabled button", {365, 1017}, {127, 140, 141, 255}},
        {"first list row", {120, 600}, {142, 68, 173, 255}},
    };
    for (const Probe& p : probes) {
        Color4B got = r.getPixelAt(p.at);
        EXPECT_TRUE(near(got, p.expected)) << p.what << ": " << str(got);
    }
    // Below the list's bottom edge the last row is clipped away.
    EXPECT_FALSE(near(r.getPixelAt({120, 212}), {211, 84, 0, 255}));
    EXPECT_TRUE(near(r.getPixelAt({120, 222}), {211, 84, 0, 255}));
    touchUp();
}
