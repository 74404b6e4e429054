// A small scene on the full design canvas, saved as a PNG without any display and read back.
// Set TIVOK_SCREENSHOT_DIR to keep a copy of the picture for a look.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

using rendertest::drawFrame;

class ScreenshotTest : public rendertest::RenderTest {};

Node* buildScene() {
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(20, 24, 48, 255), 750, 1334));
    // A board of tinted cells.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            Sprite* cell = Sprite::create("white.png");
            cell->setContentSize(Size(92, 95));
            cell->setPosition(60 + col * 105, 900 - row * 107);
            cell->setColor(
                Color3B(static_cast<uint8_t>(255 - col * 30), static_cast<uint8_t>(60 + row * 50), 90));
            Label* number = Label::createWithTTF(std::to_string(row * 7 + col + 1), Label::DEFAULT_FONT, 32);
            number->setTextColor(Color4B(0, 0, 0, 230));
            number->setPosition(46, 47);
            cell->addChild(number);
            root->addChild(cell);
        }
    // A toast: nine-slice behind a shadowed text.
    Label* text = Label::createWithTTF("Not enough gold", Label::DEFAULT_FONT, 32);
    text->enableShadow(Color4B(205, 39, 0, 255), Size(2, -2), 0);
    Size box(std::max(378.0f, text->getContentSize().width + 120),
             std::max(124.0f, text->getContentSize().height + 92));
    Scale9Sprite* toast = Scale9Sprite::create("nine.png");
    toast->setContentSize(box);
    toast->setPosition(375, 160 + box.height / 2);
    text->setPosition(box.width / 2, box.height / 2);
    toast->addChild(text);
    root->addChild(toast);
    // A dimmed layer with a hole, as a guide draws it.
    ClippingNode* guide = ClippingNode::create();
    Sprite* hole = Sprite::create("disc.png");
    hole->setScale(4);
    hole->setPosition(375, 500);
    guide->setStencil(hole);
    guide->setAlphaThreshold(0.01f);
    guide->setInverted(true);
    guide->addChild(LayerColor::create(Color4B(0, 0, 0, 204), 750, 480));
    root->addChild(guide);
    // A rotated sprite and a marker lifted above everything by global z.
    Sprite* turned = Sprite::create("quadrants.png");
    turned->setContentSize(Size(80, 80));
    turned->setRotation(30);
    turned->setPosition(640, 1200);
    root->addChild(turned);
    LayerColor* marker = LayerColor::create(Color4B(255, 255, 255, 255), 20, 20);
    marker->setPosition(50, 890);
    marker->setGlobalZOrder(999);
    root->addChild(marker, -1);  // under the board but for its global z
    return root;
}

TEST_F(ScreenshotTest, OffscreenFrameSavesAsPngWithTheSceneInIt) {
    RefPtr<Node> root = buildScene();
    SoftwareRenderer r;
    drawFrame(r, root.get());
    testsupport::ScratchDir dir;
    const std::string path = dir.file("scene.png");
    ASSERT_TRUE(r.saveScreenshot(path));
    if (const char* keep = std::getenv("TIVOK_SCREENSHOT_DIR"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "render_scene.png",
                                   std::filesystem::copy_options::overwrite_existing);

    std::optional<std::string> png = FileUtils::readWholeFile(path, 1u << 24);
    ASSERT_TRUE(png.has_value());
    RefPtr<Texture2D> shot = TextureCache::decodeImage("scene", png->data(), png->size());
    ASSERT_NE(shot.get(), nullptr);
    ASSERT_EQ(shot->getPixelsWide(), 750);
    ASSERT_EQ(shot->getPixelsHigh(), 1334);
    EXPECT_EQ(shot->getPixels(), r.getPixels());

    auto at = [&](float x, float y) { return r.getPixelAt({x, y}); };
    EXPECT_EQ(at(60, 900), Color4B(255, 255, 255, 255));  // global z over the first cell
    EXPECT_EQ(at(20, 880), Color4B(255, 60, 90, 255));    // first cell's tint
    EXPECT_EQ(at(5, 1300), Color4B(20, 24, 48, 255));     // background
    EXPECT_EQ(at(375, 500), Color4B(20, 24, 48, 255));    // the guide's hole
    Color4B dimmed = at(100, 300);                        // the guide's dimming
    EXPECT_LT(dimmed.b, 48 / 3);
    // The number in the first cell and the toast's text leave ink inside their boxes.
    int ink = 0;
    for (float y = 880; y < 920; ++y)
        for (float x = 40; x < 80; ++x)
            if (at(x, y).r < 200) ++ink;
    EXPECT_GT(ink, 10);
}

TEST_F(ScreenshotTest, DirectorFramesDrawTheRunningScene) {
    SoftwareRenderer r;
    Director* director = Director::getInstance();
    director->setRenderer(&r);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 128, 0, 255), 750, 1334));
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(r.getPixelAt({375, 667}), Color4B(0, 128, 0, 255));
    director->setRenderer(nullptr);
}

}  // namespace
}  // namespace engine
