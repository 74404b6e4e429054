// Text layout and drawing: sizes right after a change, wrapping, alignment, effects, fallback.
#include "engine/render/Label.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/FontCache.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

using rendertest::drawFrame;

// Skipping in SetUp() keeps the test body from running, so the tests can take a main font for
// granted. CJK fonts are not covered by this, and the tests that need them check for themselves.
class LabelTest : public rendertest::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (rendertest::mainFontPath().empty()) GTEST_SKIP() << "no font on this machine";
    }
};

// The bounding box of pixels that differ from the background, in design coordinates.
struct Ink {
    int count = 0;
    // The limits start inside out, so the first differing pixel sets all four. With no ink they
    // stay that way and mean nothing: check `count` before using them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

// Samples once per design unit at pixel centres: an area from 0 to 400 is read at 0.5, 1.5 and so
// on to 399.5. The box therefore runs through the centres of the outermost pixels, half a unit
// inside their edges.
Ink inkOf(const SoftwareRenderer& r, const Rect& area, const Color4B& background = Color4B(0, 0, 0, 255)) {
    Ink ink;
    for (float y = area.getMinY() + 0.5f; y < area.getMaxY(); y += 1.0f)
        for (float x = area.getMinX() + 0.5f; x < area.getMaxX(); x += 1.0f) {
            Color4B p = r.getPixelAt({x, y});
            // Alpha is left out of the comparison, so drawing in the background's own colour does
            // not count as ink.
            if (p.r == background.r && p.g == background.g && p.b == background.b) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

// Passes no box, so the label takes its size from the text.
Label* label(const std::string& text, float size = 32) {
    return Label::createWithTTF(text, Label::DEFAULT_FONT, size);
}

TEST_F(LabelTest, ContentSizeFollowsTheTextAtOnce) {
    Label* l = label("Hi");
    float shortWidth = l->getContentSize().width;
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(l->getContentSize().height, 30);
    l->setString("Hi there, a longer text");
    EXPECT_GT(l->getContentSize().width, shortWidth * 3);
    // Measured on a single line of text, to serve as the unit for the two-line height below.
    float oneLine = l->getContentSize().height;
    l->setString("two\nlines");
    EXPECT_EQ(l->getStringNumLines(), 2);
    EXPECT_NEAR(l->getContentSize().height, 2 * oneLine, 1.0f);
    l->setString("");
    // Empty text has no texture at all, so code that calls getTexture() must be ready for null.
    EXPECT_EQ(l->getContentSize(), Size::ZERO);
    EXPECT_EQ(l->getTexture(), nullptr);
}

TEST_F(LabelTest, EffectsChangeTheSizeTheyShould) {
    Label* plain = label("Score 1234");
    Size base = plain->getContentSize();
    Label* outlined = label("Score 1234");
    outlined->enableOutline(Color4B::WHITE, 1);
    // An outline of 1 surrounds the text, adding 1 on both sides: 2 to the width and 2 to the
    // height.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, base.width + 2);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, base.height + 2);
    Label* bold = label("Score 1234");
    bold->enableBold();
    // Bold may leave the advances as they are, so the test asks only that the text is not
    // narrower.
    EXPECT_GE(bold->getContentSize().width, base.width);
    Label* shadowed = label("Score 1234");
    shadowed->enableShadow(Color4B(205, 39, 0, 255), Size(2, -2), 0);
    EXPECT_EQ(shadowed->getContentSize(), base);  // a shadow spills over, it does not grow the box
    shadowed->disableEffect();
    EXPECT_EQ(shadowed->getContentSize(), base);
}

TEST_F(LabelTest, FixedWidthWrapsBetweenWords) {
    struct Case {
        const char* text;
        float width;
        int minLines;
    };
    // The line counts are lower bounds, because the exact breaks depend on the font found on the
    // machine.
    const Case cases[] = {
        {"one two three four five six seven eight", 200, 3},
        {"Supercalifragilisticexpialidocious", 120, 2},  // no space: breaks inside the word
        {"short", 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::createWithTTF(c.text, Label::DEFAULT_FONT, 32, Size(c.width, 0));
        EXPECT_GE(l->getStringNumLines(), c.minLines);
        // The content width is the fixed width even where the text is narrower: "short" still
        // reports 300.
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.width);
        RefPtr<Node> root = Node::create();
        // Anchored at its bottom left corner, the label spans x from 10 to 10 + width, which is
        // what the ink limit below counts on: 211 for the width of 200, with one unit of slack.
        l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        l->setPosition(10, 10);
        root->addChild(l);
        SoftwareRenderer r(Size(400, 400));
        drawFrame(r, root.get());
        Ink ink = inkOf(r, Rect(0, 0, 400, 400));
        EXPECT_GT(ink.count, 0);
        EXPECT_LE(ink.maxX, 10 + c.width + 1);  // nothing spills past the width
    }
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectMidX;  // of the ink, within a 300 x 200 box at (0, 0)
        float expectMidY;
    };
    // The expected centres mirror each other in the 300 x 200 box: 30 from the left against 270,
    // and 20 from the bottom against 180, as y grows upwards.
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 30, 180},
        {TextHAlignment::Center, TextVAlignment::Center, 150, 100},
        {TextHAlignment::Right, TextVAlignment::Bottom, 270, 20},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF("mmmm", Label::DEFAULT_FONT, 24, Size(300, 200), c.h, c.v);
        l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        RefPtr<Node> root = Node::create();
        root->addChild(l);
        // The frame has the size of the box, so positions in the label and in the frame agree
        // without an offset.
        SoftwareRenderer r(Size(300, 200));
        drawFrame(r, root.get());
        Ink ink = inkOf(r, Rect(0, 0, 300, 200));
        ASSERT_GT(ink.count, 0);
        // The tolerance takes up differences between fonts, yet stays far below the steps between
        // the cases, 120 across and 80 up, so a wrong alignment cannot pass.
        EXPECT_NEAR((ink.minX + ink.maxX) / 2, c.expectMidX, 25);
        EXPECT_NEAR((ink.minY + ink.maxY) / 2, c.expectMidY, 25);
    }
}

// The text bounds are where the pixels land, also when the text overflows its fixed box; a word
// too wide for the width is reported broken.
TEST_F(LabelTest, TextBoundsHoldWhatIsDrawn) {
    struct Case {
        const char* what;
        const char* text;
        Size box;
        int outline;
        bool shadow;
        bool broken;
    };
    // The second and fourth cases make the text overflow its box, in height and in width; the
    // third adds ink outside the glyphs themselves.
    const Case cases[] = {
        {"a line that follows its text", "Score 1234", Size::ZERO, 0, false, false},
        {"two lines centred in a box too low for them", "WATCH THE AD", Size(150, 30), 0, false, false},
        {"an outline and a shadow", "Gold", Size::ZERO, 3, true, false},
        {"a word wider than the box", "SUPERCALIFRAGILISTIC", Size(120, 200), 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* l = Label::createWithTTF(c.text, Label::DEFAULT_FONT, 32, c.box, TextHAlignment::Center,
                                        TextVAlignment::Center);
        if (c.outline > 0) l->enableOutline(Color4B::WHITE, c.outline);
        // A shadow leaves the content size alone but is drawn ink, so the text bounds have to take
        // it in: here 4 further right and 4 further down.
        if (c.shadow) l->enableShadow(Color4B(255, 0, 0, 255), Size(4, -4), 0);
        l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // Placed well inside the 600 x 600 frame, so that text spilling out of its box on any side
        // is still drawn and measured rather than cut off.
        l->setPosition(200, 200);
        RefPtr<Node> root = Node::create();
        root->addChild(l);
        SoftwareRenderer r(Size(600, 600));
        drawFrame(r, root.get());
        Ink ink = inkOf(r, Rect(0, 0, 600, 600));
        ASSERT_GT(ink.count, 0);
        const Rect bounds = l->getTextBounds();
        // The bounds are relative to the label's bottom left corner; adding its position, 200,
        // brings them into the frame's coordinates.
        EXPECT_LE(200 + bounds.getMinX(), ink.minX);
        EXPECT_GE(200 + bounds.getMaxX(), ink.maxX);
        EXPECT_LE(200 + bounds.getMinY(), ink.minY);
        EXPECT_GE(200 + bounds.getMaxY(), ink.maxY);
        // Tight across: the advance of the first and last glyphs, a few pixels at most.
        EXPECT_NEAR(200 + bounds.getMinX(), ink.minX, 6);
        EXPECT_NEAR(200 + bounds.getMaxX(), ink.maxX, 6);
        // Wrapping between words, as "WATCH THE AD" may do, does not count as broken; splitting a
        // single word does.
        EXPECT_EQ(l->breaksWords(), c.broken);
    }
}

TEST_F(LabelTest, TextColourOutlineAndShadowShowInThePixels) {
    RefPtr<Node> root = Node::create();
    Label* l = label("IIII", 48);
    l->setTextColor(Color4B(0, 255, 0, 255));
    l->enableShadow(Color4B(255, 0, 0, 255), Size(6, -6), 0);
    l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    l->setPosition(20, 20);
    root->addChild(l);
    SoftwareRenderer r(Size(300, 120));
    drawFrame(r, root.get());
    int green = 0, red = 0;
    // Walks the raw pixels four bytes at a time, with red, green and blue in the first three. The
    // thresholds pass over blended edge pixels, so only nearly pure text or shadow colour counts.
    for (const uint8_t* p = r.getPixels().data(); p < r.getPixels().data() + r.getPixels().size(); p += 4) {
        if (p[1] > 200 && p[0] < 50) ++green;
        if (p[0] > 200 && p[1] < 50) ++red;
    }
    EXPECT_GT(green, 50);
    EXPECT_GT(red, 20);  // the shadow peeks out to the lower right

    // Takes the red shadow away before the outline goes on, and the same label is drawn again, so
    // the change has to reach a node that was already drawn once.
    l->disableEffect();
    l->enableOutline(Color4B(0, 0, 255, 255), 2);
    drawFrame(r, root.get());
    int blue = 0;
    for (const uint8_t* p = r.getPixels().data(); p < r.getPixels().data() + r.getPixels().size(); p += 4)
        if (p[2] > 200 && p[0] < 50 && p[1] < 50) ++blue;
    EXPECT_GT(blue, 20);

    // Node opacity fades the text.
    l->setOpacity(0);
    drawFrame(r, root.get());
    // No ink at all also means that nothing of the previous frame, with its text and blue outline,
    // is left in the renderer.
    EXPECT_EQ(inkOf(r, Rect(0, 0, 300, 120)).count, 0);
}

TEST_F(LabelTest, TextureIsRemadeOnlyAfterAChange) {
    Label* l = label("42");
    // The address stands for the texture's identity: while it stays the same, the text was not
    // rendered again. It is only compared later, not followed.
    Texture2D* first = l->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(l->getTexture(), first);
    // Setting the text it already has is no change and keeps the texture.
    l->setString("42");
    EXPECT_EQ(l->getTexture(), first);
    l->setString("43");
    EXPECT_NE(l->getTexture(), first);
}

TEST_F(LabelTest, MissingGlyphsComeFromTheFallbackFont) {
    if (rendertest::cjkFontPath().empty()) GTEST_SKIP() << "no CJK font on this machine";
    FontCache* fonts = FontCache::getInstance();
    const std::string text = "\xe6\x97\xa5\xe6\x9c\xac";  // two CJK characters
    float viaFallback = fonts->measureLine(Label::DEFAULT_FONT, 32, text, false);
    // Naming the CJK font directly gives the width to compare with: characters borrowed from the
    // fallback must be as wide as in their own font.
    float direct = fonts->measureLine(rendertest::cjkFontPath(), 32, text, false);
    EXPECT_FLOAT_EQ(viaFallback, direct);
    fonts->setFallbackFont("");
    float alone = fonts->measureLine(Label::DEFAULT_FONT, 32, text, false);
    // The different width proves that the match above came from the fallback font and not from the
    // main font having these characters.
    EXPECT_NE(alone, direct);
}

// Bold CJK text takes the bold face of the fallback, not the regular face emboldened; without the
// bold face (logged once) it takes the regular face emboldened.
TEST_F(LabelTest, BoldCjkTextTakesTheBoldFallbackFace) {
    if (rendertest::cjkFontPath().empty() || rendertest::cjkBoldFontPath().empty())
        GTEST_SKIP() << "no CJK fonts on this machine";
    FontCache* fonts = FontCache::getInstance();
    const std::string text = "\xe8\xa9\x95\xe4\xbe\xa1\xe3\x81\x99\xe3\x82\x8b";  // four CJK characters
    // Full-width characters advance alike in both faces: the ink tells the faces apart.
    const Color4B white(255, 255, 255, 255);
    // The ink of a line (its images differ in size with the main font's line height).
    auto pixels = [&](const std::string& font, bool asBold) {
        const std::vector<uint8_t> rgba = fonts->renderLine(font, 40, text, asBold, white).rgba;
        long ink = 0;
        // Adds up the alpha bytes, which stand at 3, 7, 11 and so on. Empty margins add nothing,
        // so images of different sizes can be compared by this sum.
        for (size_t k = 3; k < rgba.size(); k += 4) ink += rgba[k];
        return ink;
    };
    // Two references to tell the faces apart: the real bold face drawn as it is, and the regular
    // face made bold.
    const long bold = pixels(rendertest::cjkBoldFontPath(), false);
    const long emboldened = pixels(rendertest::cjkFontPath(), true);
    // If both sums were equal, the checks below could not show which face was used, so the test
    // stops here.
    ASSERT_NE(bold, emboldened);
    EXPECT_EQ(pixels(Label::DEFAULT_FONT, true), bold);
    EXPECT_EQ(pixels(Label::DEFAULT_FONT, false), pixels(rendertest::cjkFontPath(), false))
        << "regular text keeps the regular face";

    LogCapture logs;
    fonts->setBoldFallbackFont("lang/none_bold.ttc");
    // Rendered twice on purpose: both calls must fall back to the emboldened regular face, while
    // the missing file is logged a single time.
    EXPECT_EQ(pixels(Label::DEFAULT_FONT, true), emboldened);
    EXPECT_EQ(pixels(Label::DEFAULT_FONT, true), emboldened);
    EXPECT_EQ(logs.countContaining("lang/none_bold.ttc"), 1u);
}

TEST_F(LabelTest, CjkTextWrapsBetweenCharacters) {
    if (rendertest::cjkFontPath().empty()) GTEST_SKIP() << "no CJK font on this machine";
    // Twelve CJK characters without spaces in a width of about four.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "\xe6\x97\xa5";
    // Full-width characters advance by about the font size, so 140 / 32 gives four to a line, and
    // twelve of them need at least three lines.
    Label* l = Label::createWithTTF(text, Label::DEFAULT_FONT, 32, Size(140, 0));
    EXPECT_GE(l->getStringNumLines(), 3);
}

TEST_F(LabelTest, MissingFontDrawsNothingAndLogsOnce) {
    LogCapture logs;
    // Two labels with different texts share the missing font, so the single log line expected
    // below shows that the failure is reported per font, not per label or text.
    Label* a = Label::createWithTTF("abc", "lang/none.ttf", 32);
    Label* b = Label::createWithTTF("abcd", "lang/none.ttf", 32);
    // A missing font still yields a label, one with zero size and no texture, so callers get an
    // object they can add and position.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size::ZERO);
    EXPECT_EQ(b->getTexture(), nullptr);
    EXPECT_EQ(logs.countContaining("lang/none.ttf"), 1u);
}

TEST_F(LabelTest, BrokenUtf8StillLaysOut) {
    // The bytes 0xff and 0xfe cannot occur in UTF-8, and 0xe6 0x97 is a three-byte character cut
    // off after two. The explicit length of 8 covers exactly these bytes, so the text ends in the
    // middle of a character.
    Label* l = label(std::string("ok \xff\xfe \xe6\x97", 8));
    EXPECT_GT(l->getContentSize().width, 0);
    EXPECT_NE(l->getTexture(), nullptr);
}

}  // namespace
}  // namespace engine
