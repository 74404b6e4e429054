// Pictures decoded ahead on the preload's worker thread: handed to the texture cache once, as the
// same pixels a direct decode gives; files the cache asked for first, or already holds, are left
// alone; files that are not PNGs, whatever their name, and folders left out by name are left out;
// the budget, counted from the headers, stops the workers; stopping them at any moment is safe.
#include "engine/render/TexturePreload.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/TextureCache.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A picture whose every pixel differs from its neighbours, with alpha, seeded so two differ.
std::vector<uint8_t> patternPixels(int w, int h, int seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed) * 31) % 251);
    return px;
}

void writePng(const std::string& path, int w, int h, int seed) {
    fs::create_directories(fs::path(path).parent_path());
    std::vector<uint8_t> px = patternPixels(w, h, seed);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

class TexturePreloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TextureCache::destroyInstance();
        // Names map to the scratch folder whether or not the file is still there.
        TextureCache::getInstance()->setResolver([this](const std::string& name) { return dir.file(name); });
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        AutoreleasePool::getInstance().drain();
    }
    std::string key(const std::string& name) const { return TexturePreload::keyFor(dir.file(name)); }

    testsupport::ScratchDir dir;
};

TEST_F(TexturePreloadTest, APreloadedPictureIsTheDecodedFileAndNeedsTheFileNoMore) {
    writePng(dir.file("a.png"), 5, 3, 1);
    writePng(dir.file("sub/b.png"), 4, 4, 2);
    const std::string aText = FileUtils::readWholeFile(dir.file("a.png"), 1u << 20).value();
    TextureCache* cache = TextureCache::getInstance();
    cache->startPreload({dir.path()});
    cache->waitForPreload();
    fs::remove(dir.file("a.png"));
    fs::remove(dir.file("sub/b.png"));

    Texture2D* a = cache->addImage("a.png");
    ASSERT_FALSE(a->isPlaceholder());
    EXPECT_EQ(a->getName(), "a.png");
    EXPECT_EQ(a->getPixelsWide(), 5);
    EXPECT_EQ(a->getPixelsHigh(), 3);
    EXPECT_EQ(a->getPixels(), patternPixels(5, 3, 1));
    RefPtr<Texture2D> direct(TextureCache::decodeImage("a.png", aText.data(), aText.size()));
    EXPECT_EQ(a->getPixels(), direct->getPixels());
    EXPECT_EQ(cache->addImage("a.png"), a) << "decoded once, then kept";
    EXPECT_EQ(cache->addImage("sub/b.png")->getPixels(), patternPixels(4, 4, 2));
}

TEST_F(TexturePreloadTest, FilesAlreadyHeldOrAskedForFirstAreLeftToTheCache) {
    writePng(dir.file("held.png"), 2, 2, 1);
    writePng(dir.file("asked.png"), 2, 2, 2);
    writePng(dir.file("other.png"), 2, 2, 3);
    TexturePreload preload({dir.path()}, {key("held.png")});
    // Asked for at once: whether or not the worker had finished it, it is handed over at most
    // once and the worker keeps no copy of it afterwards.
    const bool handedOver = preload.take(key("asked.png")).has_value();
    preload.wait();
    EXPECT_FALSE(preload.take(key("asked.png")).has_value());
    EXPECT_FALSE(preload.take(key("held.png")).has_value());
    EXPECT_EQ(preload.readyCount(), 1u) << (handedOver ? "handed over" : "left to the cache");
    std::optional<TextureCache::DecodedImage> other = preload.take(key("other.png"));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->rgba, patternPixels(2, 2, 3));
}

TEST_F(TexturePreloadTest, WhatIsNotAGoodPictureIsLeftOutAndTheCacheStillSaysWhy) {
    writePng(dir.file("good.png"), 3, 3, 1);
    std::ofstream(dir.file("broken.png")) << "not a picture";
    std::ofstream(dir.file("empty.png"));
    std::ofstream(dir.file("notes.txt")) << "words";
    writePng(dir.file("picture.bmp.txt"), 2, 2, 2);  // a picture, but not by its name
    fs::create_directory(dir.file("folder.png"));
    TexturePreload preload({dir.path(), dir.file("no/such/folder")}, {});
    preload.wait();
    EXPECT_EQ(preload.readyCount(), 1u);
    EXPECT_TRUE(preload.take(key("good.png")).has_value());

    TextureCache* cache = TextureCache::getInstance();
    cache->startPreload({dir.path()});
    cache->waitForPreload();
    LogCapture logs;
    EXPECT_TRUE(cache->addImage("broken.png")->isPlaceholder());
    EXPECT_EQ(logs.count(), 1u);
}

// Only the PNG signature makes a picture, whatever the name says, and a header giving a side over
// the cap is refused before anything is decoded: by the preload and by the cache alike.
TEST_F(TexturePreloadTest, OnlyPngsWithinTheCapAreDecodedWhateverTheirName) {
    writePng(dir.file("good.png"), 3, 3, 1);
    std::ofstream(dir.file("pnm.png"), std::ios::binary) << "P6\n2 2\n255\n" << std::string(12, '\x7f');
    std::vector<uint8_t> px = patternPixels(2, 2, 3);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 2, 2, 32, 8, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(SDL_SaveBMP(s, dir.file("bmp.png").c_str()), 0);
    SDL_FreeSurface(s);
    const uint8_t wide[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                              13,   'I', 'H', 'D', 'R',  0,    0,    0x23, 0x29, 0, 0,
                              0,    1,   8,   6,   0,    0,    0,    0,    0,    0, 0};
    std::ofstream(dir.file("wide.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(wide), sizeof wide);

    TexturePreload preload({dir.path()}, {});
    preload.wait();
    EXPECT_EQ(preload.readyCount(), 1u);
    EXPECT_TRUE(preload.take(key("good.png")).has_value());
    TextureCache* cache = TextureCache::getInstance();
    for (const char* name : {"pnm.png", "bmp.png", "wide.png"}) {
        LogCapture logs;
        EXPECT_TRUE(cache->addImage(name)->isPlaceholder()) << name;
        EXPECT_EQ(logs.count(), 1u) << name;
    }
}

TEST_F(TexturePreloadTest, LeftOutFolderNamesAreSkippedAtAnyDepth) {
    for (const char* name : {"top.png", "a/shop/x.png", "shop/y.png", "a/shopping/z.png", "a/b/shop/w.png"})
        writePng(dir.file(name), 2, 2, 1);
    TexturePreload preload({dir.path()}, {}, TexturePreload::MAX_BYTES, 2, {"shop"});
    preload.wait();
    EXPECT_EQ(preload.readyCount(), 2u);
    EXPECT_TRUE(preload.take(key("top.png")).has_value());
    EXPECT_TRUE(preload.take(key("a/shopping/z.png")).has_value());
}

TEST_F(TexturePreloadTest, SeveralWorkersDecodeEachPictureOnceAndTheSame) {
    for (int i = 0; i < 16; ++i) writePng(dir.file("p" + std::to_string(i) + ".png"), 9 + i, 7, i);
    for (unsigned workers : {1u, 4u}) {
        TexturePreload preload({dir.path()}, {}, TexturePreload::MAX_BYTES, workers);
        preload.wait();
        EXPECT_EQ(preload.readyCount(), 16u) << workers;
        for (int i = 0; i < 16; ++i) {
            std::optional<TextureCache::DecodedImage> p = preload.take(key("p" + std::to_string(i) + ".png"));
            ASSERT_TRUE(p.has_value()) << workers << " workers, picture " << i;
            EXPECT_EQ(p->width, 9 + i);
            EXPECT_EQ(p->rgba, patternPixels(9 + i, 7, i));
        }
    }
}

TEST_F(TexturePreloadTest, TheBudgetStopsTheWorkerInPathOrder) {
    for (const char* name : {"1.png", "2.png", "3.png"}) writePng(dir.file(name), 8, 8, 1);
    TexturePreload preload({dir.path()}, {}, 2 * 8 * 8 * 4);  // room for two
    preload.wait();
    EXPECT_EQ(preload.readyCount(), 2u);
    EXPECT_TRUE(preload.take(key("1.png")).has_value());
    EXPECT_TRUE(preload.take(key("2.png")).has_value());
    EXPECT_FALSE(preload.take(key("3.png")).has_value());
}

TEST_F(TexturePreloadTest, StoppingOrDroppingAtAnyMomentIsSafe) {
    for (int i = 0; i < 24; ++i) writePng(dir.file("p" + std::to_string(i) + ".png"), 96, 96, i);
    TextureCache* cache = TextureCache::getInstance();
    for (int round = 0; round < 4; ++round) {
        cache->startPreload({dir.path()});
        // The engine thread asks for pictures while the worker decodes them.
        for (int i = 0; i < 24; i += 1 + round) {
            Texture2D* t = cache->addImage("p" + std::to_string(i) + ".png");
            ASSERT_FALSE(t->isPlaceholder());
            EXPECT_EQ(t->getPixels(), patternPixels(96, 96, i));
        }
        if (round % 2 == 0)
            cache->removeAllTextures();  // drops the preload under way
        else
            cache->stopPreload();
    }
    cache->startPreload({dir.path()});
    TextureCache::destroyInstance();  // with the worker still busy
}

}  // namespace
}  // namespace engine
