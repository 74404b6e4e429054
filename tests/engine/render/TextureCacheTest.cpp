// The slice files the texture cache keeps with its images: read once per image name, and a file
// that is missing or not a set of caps gives no caps (the nine-slice then takes thirds).
#include "engine/render/TextureCache.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Scale9Sprite.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

// The resolver set in SetUp captures this fixture and reads dir, so TearDown destroys the cache
// before dir goes. Names with no file in the scratch folder resolve to no path.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TextureCache::destroyInstance();
        AutoreleasePool::getInstance().drain();
        TextureCache::getInstance()->setResolver([this](const std::string& name) {
            std::ifstream probe(dir.file(name));
            return probe ? dir.file(name) : std::string();
        });
        // A 30 x 12 picture under the name the slices go with.
        TextureCache::getInstance()->addTexture(
            "pill.png",
            Texture2D::createWithPixels(30, 12, std::vector<uint8_t>(30 * 12 * 4, 255), "pill.png"));
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        AutoreleasePool::getInstance().drain();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // cache looks for it.
    void writeSlices(const std::string& text) const { std::ofstream(dir.file("pill.slice.json")) << text; }

    testsupport::ScratchDir dir;
};

TEST_F(TextureCacheTest, SliceFilesGiveCapsOrNothing) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        bool caps;
    };
    const Case cases[] = {
        {"caps", R"({"left": 5, "top": 3, "right": 6, "bottom": 2})", true},
        {"no file", nullptr, false},
        {"not JSON", R"({"left": 5, )", false},
        {"a cap missing", R"({"left": 5, "top": 3, "right": 6})", false},
        {"a cap as text", R"({"left": "5", "top": 3, "right": 6, "bottom": 2})", false},
        {"a negative cap", R"({"left": -1, "top": 3, "right": 6, "bottom": 2})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cache for each case: the old one keeps the caps of its first read, so every later
        // case would still get 5, 3, 6 and 2.
        SetUp();
        if (c.text)
            writeSlices(c.text);
        else
            std::remove(dir.file("pill.slice.json").c_str());
        std::optional<TextureCache::SliceCaps> caps = TextureCache::getInstance()->sliceCapsFor("pill.png");
        // Must end the test on a mismatch, because caps is dereferenced below.
        ASSERT_EQ(caps.has_value(), c.caps);
        RefPtr<Scale9Sprite> slices(Scale9Sprite::create("pill.png"));
        const Rect insets = slices->getCapInsets();
        if (c.caps) {
            EXPECT_EQ(caps->left, 5.0f);
            EXPECT_EQ(caps->bottom, 2.0f);
            EXPECT_EQ(insets.origin, Vec2(5, 3));
            // Insets describe the middle part, not the caps: 30 - 5 - 6 = 19 wide and 12 - 3 - 2 =
            // 7 high.
            EXPECT_EQ(insets.size, Size(19, 7));
        } else {
            // With no caps a third of 30 x 12 is 10 x 4, which is both the origin and the size of
            // the middle part.
            EXPECT_EQ(insets.origin, Vec2(10, 4));  // thirds
            EXPECT_EQ(insets.size, Size(10, 4));
        }
    }
}

TEST_F(TextureCacheTest, ASliceFileIsReadOncePerImage) {
    writeSlices(R"({"left": 5, "top": 3, "right": 6, "bottom": 2})");
    EXPECT_EQ(TextureCache::getInstance()->sliceCapsFor("pill.png")->left, 5.0f);
    // Overwrites the file behind the cache's back; the next call still answers 5 from the first
    // read.
    writeSlices(R"({"left": 1, "top": 1, "right": 1, "bottom": 1})");
    EXPECT_EQ(TextureCache::getInstance()->sliceCapsFor("pill.png")->left, 5.0f);
    // Forgets the slices along with the pictures, so the file is read again and its left cap of 1
    // shows.
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(TextureCache::getInstance()->sliceCapsFor("pill.png")->left, 1.0f);
}

}  // namespace
}  // namespace engine
