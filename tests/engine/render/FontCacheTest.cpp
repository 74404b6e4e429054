// The font cache's files: one copy of a font file in memory whatever sizes and styles are opened
// from it, the fallback font read only once a character needs it, line widths kept, and a bound on
// the fonts left open.
#include "engine/render/FontCache.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Label.h"

namespace engine {
namespace {

class FontCacheTest : public rendertest::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (rendertest::mainFontPath().empty()) GTEST_SKIP() << "no font on this machine";
    }
    FontCache* fonts() { return FontCache::getInstance(); }
};

TEST_F(FontCacheTest, OneFileInMemoryForEverySizeAndStyle) {
    struct Case {
        float size;
        bool bold;
        int outline;
    };
    const Case cases[] = {{24, false, 0}, {32, false, 0}, {32, true, 0}, {40, false, 2}, {18, true, 3}};
    for (const Case& c : cases) {
        EXPECT_GT(fonts()->measureLine(Label::DEFAULT_FONT, c.size, "Score 120", c.bold, c.outline), 0.0f);
        TextImage image =
            fonts()->renderLine(Label::DEFAULT_FONT, c.size, "Score 120", c.bold, Color4B::WHITE, c.outline);
        EXPECT_GT(image.width, 0);
    }
    EXPECT_EQ(fonts()->fileCount(), 1u);
}

TEST_F(FontCacheTest, TheFallbackIsReadOnlyWhenACharacterNeedsIt) {
    if (rendertest::cjkFontPath().empty()) GTEST_SKIP() << "no CJK font on this machine";
    fonts()->renderLine(Label::DEFAULT_FONT, 32, "Revive? 3 left", false, Color4B::WHITE, 2);
    fonts()->measureLine(Label::DEFAULT_FONT, 28, "Best 4096", true);
    EXPECT_EQ(fonts()->fileCount(), 1u) << "text the main font covers";
    const std::string cjk = "\xe6\x97\xa5\xe6\x9c\xac";  // two CJK characters
    EXPECT_GT(fonts()->measureLine(Label::DEFAULT_FONT, 32, "x" + cjk, false), 0.0f);
    EXPECT_EQ(fonts()->fileCount(), 2u);
    fonts()->renderLine(Label::DEFAULT_FONT, 20, cjk, false, Color4B::WHITE, 1);
    EXPECT_EQ(fonts()->fileCount(), 2u) << "the fallback's other sizes share its file";
    if (rendertest::cjkBoldFontPath().empty()) return;
    fonts()->renderLine(Label::DEFAULT_FONT, 20, cjk, true, Color4B::WHITE, 1);
    EXPECT_EQ(fonts()->fileCount(), 3u) << "bold CJK text reads the bold face";
    fonts()->measureLine(Label::DEFAULT_FONT, 36, cjk, true);
    EXPECT_EQ(fonts()->fileCount(), 3u) << "once";
}

// Widths are shaped once per font, size, style and text and then kept, up to a bound, until the
// fonts change; a kept width is the one shaped afresh.
TEST_F(FontCacheTest, LineWidthsAreKeptByFontSizeStyleAndText) {
    const float score = fonts()->measureLine(Label::DEFAULT_FONT, 32, "Score 120", false);
    EXPECT_EQ(fonts()->measureLine(Label::DEFAULT_FONT, 32, "Score 120", false), score);
    EXPECT_EQ(fonts()->measureLine(Label::DEFAULT_FONT, 32, "Score 120", false, 2), score + 4) << "outline";
    EXPECT_EQ(fonts()->keptWidthCount(), 1u);
    const float bold = fonts()->measureLine(Label::DEFAULT_FONT, 32, "Score 120", true);
    const float small = fonts()->measureLine(Label::DEFAULT_FONT, 24, "Score 120", false);
    fonts()->measureLine(Label::DEFAULT_FONT, 32, "Score 121", false);
    EXPECT_EQ(fonts()->keptWidthCount(), 4u);

    fonts()->setFallbackFont(fonts()->getFallbackFont());  // the fonts changed
    EXPECT_EQ(fonts()->keptWidthCount(), 0u);
    EXPECT_EQ(fonts()->measureLine(Label::DEFAULT_FONT, 32, "Score 120", true), bold);
    EXPECT_EQ(fonts()->measureLine(Label::DEFAULT_FONT, 24, "Score 120", false), small);

    for (size_t i = 0; i < FontCache::MAX_KEPT_WIDTHS + 10; ++i)
        fonts()->measureLine(Label::DEFAULT_FONT, 20, std::to_string(i), false);
    EXPECT_LE(fonts()->keptWidthCount(), FontCache::MAX_KEPT_WIDTHS);
    EXPECT_GT(fonts()->keptWidthCount(), 0u);
}

// Every size a text fit tries stays within the bound of open fonts; a font closed on the way
// opens again with the same metrics, widths and pixels, from the file already in memory.
TEST_F(FontCacheTest, OpenFontsStayWithinTheBoundAndReopenTheSame) {
    const TextImage before =
        fonts()->renderLine(Label::DEFAULT_FONT, 30, "Score 120", true, Color4B::WHITE, 2);
    const FontMetrics metrics = fonts()->getMetrics(Label::DEFAULT_FONT, 30);
    const int sizes = static_cast<int>(FontCache::MAX_OPEN_FONTS) * 2;
    for (int size = 10; size < 10 + sizes; ++size) {
        fonts()->measureLine(Label::DEFAULT_FONT, static_cast<float>(size), "Level " + std::to_string(size),
                             false);
        fonts()->getMetrics(Label::DEFAULT_FONT, static_cast<float>(size));
        EXPECT_LE(fonts()->openFontCount(), FontCache::MAX_OPEN_FONTS + 1) << size;
    }
    fonts()->getMetrics(Label::DEFAULT_FONT, 10);
    EXPECT_LE(fonts()->openFontCount(), FontCache::MAX_OPEN_FONTS);

    const TextImage after =
        fonts()->renderLine(Label::DEFAULT_FONT, 30, "Score 120", true, Color4B::WHITE, 2);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.rgba, before.rgba);
    const FontMetrics again = fonts()->getMetrics(Label::DEFAULT_FONT, 30);
    EXPECT_EQ(again.ascent, metrics.ascent);
    EXPECT_EQ(again.descent, metrics.descent);
    EXPECT_EQ(again.lineHeight, metrics.lineHeight);
    EXPECT_EQ(fonts()->fileCount(), 1u);
}

}  // namespace
}  // namespace engine
