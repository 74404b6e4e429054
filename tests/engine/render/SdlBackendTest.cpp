// The window backend drawn through SDL's software renderer on a surface (no display needed).
#include "engine/render/SdlBackend.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/GLView.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

using rendertest::drawFrame;

// Gives each test a 300 x 300 surface in memory and an SDL software renderer that draws into it. A
// test builds its backend on sdl, keeps it in renderer and reads the result with surfacePixel.
class SdlBackendTest : public rendertest::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_RGBA32);
        // A fatal failure in SetUp skips the test body but not TearDown, which is why the pointers
        // start as null and are checked there.
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The order is the reverse of creation: the backend uses sdl, and sdl draws into the
        // surface, so each must go before what it stands on.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        RenderTest::TearDown();
    }
    // Coordinates are output pixels with y counted from the top, unlike the scene's y, which runs
    // upwards. They are not range-checked.
    Color4B surfacePixel(int x, int y) const {
        // Rows are pitch bytes apart, which need not be width * 4. RGBA32 means the bytes lie as
        // R, G, B, A in memory on either byte order.
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
};

// With ShowAll the scale is the smaller of 300 / 750 and 300 / 1334, about 0.2249. The canvas
// becomes about 168.7 x 300 pixels, starting at x = 65.7 and ending at 234.3, with an empty bar on
// each side.
TEST_F(SdlBackendTest, PresentsTheCanvasLetterboxedIntoTheViewport) {
    RefPtr<GLView> view = GLView::createWithFrameSize("test", Size(300, 300));
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
    Rect vp = view->getViewportInPixels();
    // Uniform scale, centred, touching the top and bottom.
    EXPECT_NEAR(vp.size.width / vp.size.height, 750.0f / 1334.0f, 1e-4);
    EXPECT_NEAR(vp.size.height, 300, 1e-3);
    EXPECT_NEAR(vp.origin.x, (300 - vp.size.width) / 2, 1e-3);

    renderer = createSdlRenderer(sdl, view.get());
    ASSERT_NE(renderer, nullptr);
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 750, 1334));
    drawFrame(*renderer, root.get());
    // Truncation gives 65 and 234. The probes stay 3 pixels away from these edges, at 62, 68 and
    // 237, so that rounding at the border cannot decide the result.
    int left = static_cast<int>(vp.getMinX()), right = static_cast<int>(vp.getMaxX());
    EXPECT_EQ(surfacePixel(left - 3, 150).r, 0);
    EXPECT_EQ(surfacePixel(left + 3, 150).r, 255);
    EXPECT_EQ(surfacePixel(150, 150).r, 255);
    EXPECT_EQ(surfacePixel(right + 3, 150).r, 0);
}

// A window's frames go straight into the letterbox of the output, and its screenshots are the
// canvas pixel for pixel as when frames go through the canvas.
TEST_F(SdlBackendTest, StraightToTheOutputInTheLetterboxWithTheSameScreenshots) {
    RefPtr<GLView> view = GLView::createWithFrameSize("test", Size(300, 300));
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
    const Rect vp = view->getViewportInPixels();
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 750, 1334));
    // The scene mixes a plain fill, a tinted and stretched image and a stencil clip, so the two
    // screenshots are compared over more than one kind of drawing.
    Sprite* tinted = Sprite::create("quadrants.png");
    tinted->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    tinted->setContentSize(Size(300, 300));
    tinted->setPosition(100, 100);
    tinted->setColor(Color3B(255, 255, 0));
    root->addChild(tinted);
    ClippingNode* clip = ClippingNode::create();
    Sprite* disc = Sprite::create("disc.png");
    disc->setPosition(375, 900);
    disc->setScale(5);
    clip->setStencil(disc);
    clip->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 750, 1334));
    root->addChild(clip);

    testsupport::ScratchDir dir;
    std::vector<std::vector<uint8_t>> shots;
    // Each pass has its own surface and SDL renderer, so nothing drawn by the first can show up in
    // the second. The tree and the view are shared, as they must be the same for both.
    for (bool straight : {true, false}) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(out, nullptr);
        SDL_Renderer* sdlOut = SDL_CreateSoftwareRenderer(out);
        ASSERT_NE(sdlOut, nullptr);
        std::unique_ptr<Renderer> r = createSdlRenderer(sdlOut, view.get(), straight);
        ASSERT_NE(r, nullptr);
        drawFrame(*r, root.get());
        const auto* px = static_cast<const uint8_t*>(out->pixels);
        // Reads the red byte only, which is enough to tell the red background from the bars.
        auto red = [&](int x, int y) { return px[y * out->pitch + x * 4]; };
        const int left = static_cast<int>(vp.getMinX()), right = static_cast<int>(vp.getMaxX());
        // Row 20 is at a canvas height of about 1334 - 20 / 0.2249 = 1245, above the tinted
        // sprite, which ends at 400, and the disc, which ends at 1000. Only the background can
        // answer here.
        EXPECT_EQ(red(left - 3, 20), 0) << straight;
        EXPECT_EQ(red(left + 3, 20), 255) << straight;
        EXPECT_EQ(red(right + 3, 20), 0) << straight;
        const std::string path = dir.file(straight ? "straight.png" : "canvas.png");
        ASSERT_TRUE(r->saveScreenshot(path));
        std::optional<std::string> png = FileUtils::readWholeFile(path, 1u << 24);
        ASSERT_TRUE(png.has_value());
        RefPtr<Texture2D> shot = TextureCache::decodeImage("shot", png->data(), png->size());
        ASSERT_NE(shot.get(), nullptr);
        // The decoded pixels are kept rather than the file's bytes, so the comparison is about the
        // picture and not about its encoding.
        shots.push_back(shot->getPixels());
        // The backend must go before the SDL renderer it was made on, and that before its surface.
        r.reset();
        SDL_DestroyRenderer(sdlOut);
        SDL_FreeSurface(out);
    }
    // Entry 0 is the straight pass and entry 1 the one through the canvas; one differing byte
    // fails the test.
    EXPECT_TRUE(shots[0] == shots[1]);
}

// A window keeps its frame at the output's resolution and draws only where quads changed: after
// each change the output is, byte for byte, what a fresh renderer draws of the changed tree.
TEST_F(SdlBackendTest, RedrawnWhereQuadsChangedTheOutputIsTheWholeFrame) {
    RefPtr<GLView> view = GLView::createWithFrameSize("test", Size(300, 300));
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
    // The root reference holds the tree; the raw pointers are handles into it for the changes
    // below and are valid only while the tree lives. Inside this test the name hides
    // engine::Scene.
    struct Scene {
        RefPtr<Node> root = Node::create();
        Sprite* ball = nullptr;
        Sprite* glow = nullptr;
        ClippingNode* panel = nullptr;
    };
    // Builds the same tree on each call. The outputs are compared byte for byte, so a value that
    // varied between calls would fail cases whose redraw is right.
    auto build = [] {
        Scene s;
        s.root->addChild(LayerColor::create(Color4B(20, 40, 200, 255), 750, 1334));
        s.ball = Sprite::create("quadrants.png");
        s.ball->setPosition(600, 1100);
        s.ball->setScale(2);
        s.root->addChild(s.ball);
        s.glow = Sprite::create("disc.png");
        // The disc image is 40 x 40, so at scale 3 it spans y from -20 to 100 and hangs over the
        // bottom edge of the canvas. This makes a changed area reach past the visible part.
        s.glow->setPosition(560, 40);
        s.glow->setScale(3);
        s.glow->setOpacity(120);
        s.root->addChild(s.glow);
        s.panel = ClippingNode::create();  // a stencil clips to its bounds here (no mask layers)
        Sprite* stencil = Sprite::create("disc.png");
        // At scale 4 the stencil bounds are 160 x 160, from (120, 320) to (280, 480). The case
        // that moves it to (260, 420) shifts them to (180, 340) to (340, 500), so old and new
        // areas overlap and both have strips of their own.
        stencil->setPosition(200, 400);
        stencil->setScale(4);
        s.panel->setStencil(stencil);
        s.panel->addChild(LayerColor::create(Color4B(250, 200, 0, 255), 750, 1334));
        s.root->addChild(s.panel);
        return s;
    };
    // Each entry is one change applied to the tree between two frames. The first changes nothing,
    // which covers a second frame equal to the first.
    const struct {
        const char* change;
        std::function<void(Scene&)> apply;
    } cases[] = {
        {"nothing", [](Scene&) {}},
        {"a sprite moves a little", [](Scene& s) { s.ball->setPosition(603.4f, 1097.2f); }},
        {"a sprite moves far", [](Scene& s) { s.ball->setPosition(100, 200); }},
        {"two sprites change apart",
         [](Scene& s) {
             // The two sprites are far apart, one near the top of the canvas and one at the
             // bottom, so one frame has two separate changed areas.
             s.ball->setRotation(17);
             s.glow->setOpacity(200);
         }},
        {"a sprite is recoloured", [](Scene& s) { s.glow->setColor(Color3B(255, 0, 0)); }},
        {"a sprite is hidden", [](Scene& s) { s.ball->setVisible(false); }},
        {"a sprite is added",
         [](Scene& s) {
             // The new sprite is the last child, so the second frame has a quad more than the
             // first and no earlier quad has changed.
             Sprite* more = Sprite::create("disc.png");
             more->setPosition(375, 667);
             s.root->addChild(more);
         }},
        {"the clip moves", [](Scene& s) { s.panel->getStencil()->setPosition(260, 420); }},
        {"the clear colour changes", [](Scene&) {}},
    };
    // Copies the whole surface, pitch * h bytes, because the surface is freed before the two
    // outputs are compared.
    auto outputOf = [](SDL_Surface* out) {
        const auto* px = static_cast<const uint8_t*>(out->pixels);
        return std::vector<uint8_t>(px, px + out->pitch * out->h);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // The clear colour belongs to the renderer and not to the tree, so its entry has an empty
        // apply and is recognised by its text. A change to that text has to be made here too, or
        // the case turns into a second "nothing".
        const bool newClear = std::string(c.change) == "the clear colour changes";
        std::vector<std::vector<uint8_t>> outputs;
        // The first pass draws the tree, changes it and draws again with the same renderer; the
        // second has a new renderer that sees only the changed tree. Both build their own scene,
        // so the change is applied once to each.
        for (bool fresh : {false, true}) {
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_NE(out, nullptr);
            SDL_Renderer* sdlOut = SDL_CreateSoftwareRenderer(out);
            ASSERT_NE(sdlOut, nullptr);
            std::unique_ptr<Renderer> r = createSdlRenderer(sdlOut, view.get(), true);
            ASSERT_NE(r, nullptr);
            Scene scene = build();
            // This frame is what the later one can reuse. Without it both passes would be full
            // draws and the comparison would prove nothing.
            if (!fresh) drawFrame(*r, scene.root.get());
            c.apply(scene);
            // Set after the first frame, so in the pass that keeps its renderer the colour changes
            // between two frames.
            if (newClear) r->setClearColor(Color4B(90, 0, 90, 255));
            drawFrame(*r, scene.root.get());
            outputs.push_back(outputOf(out));
            r.reset();
            SDL_DestroyRenderer(sdlOut);
            SDL_FreeSurface(out);
        }
        // Entry 0 is the redrawn output and entry 1 the fresh one.
        EXPECT_TRUE(outputs[0] == outputs[1]);
    }
}

// A frame like the one on the output is not drawn again (the output keeps what was put there),
// until a window event says the output may have lost it.
TEST_F(SdlBackendTest, AFrameLikeTheShownOneIsDrawnAgainOnlyAfterAWindowEvent) {
    // The event queue has to be running for SDL_PushEvent below; the fixture itself starts no SDL
    // subsystem.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    RefPtr<GLView> view = GLView::createWithFrameSize("test", Size(300, 300));
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
    renderer = createSdlRenderer(sdl, view.get(), true);
    ASSERT_NE(renderer, nullptr);
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 750, 1334));
    drawFrame(*renderer, root.get());
    ASSERT_EQ(surfacePixel(150, 150).r, 255);
    // Wipes the surface behind the backend's back. The backend is not told, so whether red comes
    // back shows whether a frame was really drawn.
    SDL_FillRect(surface, nullptr, 0);  // what a covered window would lose
    drawFrame(*renderer, root.get());
    // Still wiped: the tree had not changed, so the second frame put nothing on the output.
    EXPECT_EQ(surfacePixel(150, 150).r, 0);
    // Zero-initialised, so only the event type and the window event kind carry a value.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    // The tree is the same as before; the event alone makes this frame reach the surface.
    drawFrame(*renderer, root.get());
    EXPECT_EQ(surfacePixel(150, 150).r, 255);
    // A screenshot is still the frame.
    testsupport::ScratchDir dir;
    EXPECT_TRUE(renderer->saveScreenshot(dir.file("shot.png")));
    // Events still queued are dropped before the subsystem closes, so they cannot reach a later
    // test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Without a view the frame is checked through its screenshot, which has the canvas size of 750 x
// 1334 although the surface is 300 x 300.
TEST_F(SdlBackendTest, DrawsLikeTheSoftwareBackend) {
    renderer = createSdlRenderer(sdl, nullptr);
    ASSERT_NE(renderer, nullptr);
    SoftwareRenderer reference;
    RefPtr<Node> root = Node::create();
    root->addChild(LayerColor::create(Color4B(0, 0, 80, 255), 750, 1334));
    Sprite* tinted = Sprite::create("quadrants.png");
    tinted->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    tinted->setContentSize(Size(200, 200));
    tinted->setPosition(100, 100);
    // Tinting multiplies, and yellow has no blue: the red, green and yellow quarters keep their
    // colours and the blue one turns black.
    tinted->setColor(Color3B(255, 255, 0));
    root->addChild(tinted);
    // White at alpha 128 over (0, 0, 80) comes to about (128, 128, 168), which checks blending
    // against a ground that is not black.
    LayerColor* faded = LayerColor::create(Color4B(255, 255, 255, 128), 100, 100);
    faded->setPosition(500, 1000);
    root->addChild(faded);
    drawFrame(*renderer, root.get());
    drawFrame(reference, root.get());

    testsupport::ScratchDir dir;
    ASSERT_TRUE(renderer->saveScreenshot(dir.file("sdl.png")));
    std::optional<std::string> png = FileUtils::readWholeFile(dir.file("sdl.png"), 1u << 24);
    ASSERT_TRUE(png.has_value());
    RefPtr<Texture2D> shot = TextureCache::decodeImage("shot", png->data(), png->size());
    ASSERT_NE(shot.get(), nullptr);
    ASSERT_EQ(shot->getPixelsWide(), 750);
    // The points hit the four quarters of the tinted image, the faded layer and the bare
    // background, away from edges where filtering could differ.
    for (Vec2 at :
         {Vec2(150, 250), Vec2(250, 250), Vec2(150, 150), Vec2(250, 150), Vec2(550, 1050), Vec2(20, 20)}) {
        Color4B want = reference.getPixelAt(at);
        // The screenshot counts rows from the top and the scene from the bottom, so y = 250 is
        // read from row 1084.
        Color4B got = shot->getPixel(static_cast<int>(at.x), static_cast<int>(1334 - at.y));
        EXPECT_NEAR(got.r, want.r, 3) << at.x << "," << at.y;
        EXPECT_NEAR(got.g, want.g, 3) << at.x << "," << at.y;
        EXPECT_NEAR(got.b, want.b, 3) << at.x << "," << at.y;
    }
}

// SDL's software renderer has no custom blend modes, which a mask of the stencil's shape would
// need, so the clip works with the stencil's bounds. Here these are x 275 to 475 and y 567 to 767,
// and the inversion leaves red only outside them.
TEST_F(SdlBackendTest, StencilFallsBackToItsRectangleWithoutCustomBlending) {
    renderer = createSdlRenderer(sdl, nullptr);
    ASSERT_NE(renderer, nullptr);
    RefPtr<Node> root = Node::create();
    ClippingNode* clip = ClippingNode::create();
    Sprite* disc = Sprite::create("disc.png");
    disc->setPosition(375, 667);
    disc->setScale(5);  // 200 x 200
    clip->setStencil(disc);
    clip->setAlphaThreshold(0.01f);
    clip->setInverted(true);
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 750, 1334));
    root->addChild(clip);
    drawFrame(*renderer, root.get());
    testsupport::ScratchDir dir;
    ASSERT_TRUE(renderer->saveScreenshot(dir.file("stencil.png")));
    std::optional<std::string> png = FileUtils::readWholeFile(dir.file("stencil.png"), 1u << 24);
    ASSERT_TRUE(png.has_value());
    RefPtr<Texture2D> shot = TextureCache::decodeImage("shot", png->data(), png->size());
    ASSERT_NE(shot.get(), nullptr);
    EXPECT_EQ(shot->getPixel(375, 667).r, 0);  // inside the stencil
    // Row 300 is scene height 1034, above the stencil's bounds; the next probe lies to the left of
    // them.
    EXPECT_EQ(shot->getPixel(375, 300).r, 255);
    EXPECT_EQ(shot->getPixel(100, 667).r, 255);
}

// Where an accelerated renderer exists (the offscreen video driver with EGL here), stencils go
// through mask layers and match the software backend's shapes.
TEST_F(SdlBackendTest, AcceleratedStencilMatchesTheSoftwareBackend) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the system GL driver leaks at exit, which the leak checker reports";
#endif
    // The hint must be set before the video subsystem starts, since the driver is chosen then.
    // Override priority makes it win over the environment variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 375, 667, SDL_WINDOW_HIDDEN);
    std::unique_ptr<Renderer> gpu = window ? createWindowRenderer(window, nullptr, false) : nullptr;
    // Zeroed, so that name is null when there is no window or no renderer, and the check below
    // then reads as not accelerated.
    SDL_RendererInfo info{};
    if (window && SDL_GetRenderer(window)) SDL_GetRendererInfo(SDL_GetRenderer(window), &info);
    // SDL may hand out its own software renderer for the window. That one takes the rectangle
    // fallback tested above and would not match the shapes here.
    const bool accelerated = gpu && info.name && std::string(info.name) != "software";
    if (accelerated) {
        // The disc's rim is half transparent: it belongs to the shape at threshold 0.01 and not at
        // 0.9. With both settings of inverted this makes four combinations.
        for (float threshold : {0.01f, 0.9f}) {
            for (bool inverted : {true, false}) {
                SCOPED_TRACE(std::to_string(threshold) + (inverted ? " inverted" : " plain"));
                RefPtr<Node> root = Node::create();
                ClippingNode* clip = ClippingNode::create();
                Sprite* disc = Sprite::create("disc.png");
                disc->setPosition(375, 667);
                disc->setScale(5);  // opaque to radius 60, half alpha to 90
                clip->setStencil(disc);
                clip->setAlphaThreshold(threshold);
                clip->setInverted(inverted);
                clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 750, 1334));
                root->addChild(clip);
                SoftwareRenderer reference;
                drawFrame(*gpu, root.get());
                drawFrame(reference, root.get());
                testsupport::ScratchDir dir;
                ASSERT_TRUE(gpu->saveScreenshot(dir.file("gpu.png")));
                std::optional<std::string> png = FileUtils::readWholeFile(dir.file("gpu.png"), 1u << 24);
                ASSERT_TRUE(png.has_value());
                RefPtr<Texture2D> shot = TextureCache::decodeImage("shot", png->data(), png->size());
                ASSERT_NE(shot.get(), nullptr);
                // The points lie 0, 75 and 120 from the centre and in a far corner: in the opaque
                // core, in the rim, beyond the 200 x 200 quad, and well away. Only the rim's
                // answer depends on the threshold.
                for (Vec2 at : {Vec2(375, 667), Vec2(375 + 75, 667), Vec2(375, 667 + 120), Vec2(20, 20)})
                    EXPECT_NEAR(shot->getPixel(static_cast<int>(at.x), static_cast<int>(1334 - at.y)).r,
                                reference.getPixelAt(at).r, 3)
                        << at.x << "," << at.y;
            }
        }
    }
    // The backend goes before its window and the window before the video subsystem. The hint is
    // then cleared so later tests do not start on the offscreen driver.
    gpu.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
    // The skip comes last because it returns from the test at once; placed earlier, it would pass
    // over the clean-up above.
    if (!accelerated) GTEST_SKIP() << "no accelerated renderer";
}

// Both factories answer a null SDL object with a null backend, so a caller can test the result.
TEST_F(SdlBackendTest, NoRendererNoBackend) {
    EXPECT_EQ(createSdlRenderer(nullptr, nullptr), nullptr);
    EXPECT_EQ(createWindowRenderer(nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace engine
