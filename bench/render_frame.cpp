// Frame cost of the renderers: a stress frame of 1,000 sprites and 200 texts on the software
// backend, and the battle board (56 cells with numbers, 300 balls, 25 aim dots, the top bar) on
// the software backend and on the SDL backend. Without a display the SDL backend runs on SDL's
// own software renderer; set TIVOK_BENCH_WINDOW=1 with a display to time a real window.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace {

using namespace engine;

// A filled disc (balls, aim dots) or a rounded box (cells), made in memory.
Texture2D* makeImage(int w, int h, bool disc) {
    // Every byte starts at 255, so the picture is white and the loop below only has to cut its
    // shape into the alpha channel.
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres are scaled to -0.5..0.5 on both axes, so the shape tests do not depend
            // on the size; 0.25 is the disc's radius of 0.5 squared. The 0.47 limit leaves 3 clear
            // pixels along each side of the 92 by 95 box.
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            bool in = disc ? dx * dx + dy * dy <= 0.25f : std::fabs(dx) < 0.47f && std::fabs(dy) < 0.47f;
            px[static_cast<size_t>((y * w + x) * 4 + 3)] = in ? 255 : 0;
        }
    return Texture2D::createWithPixels(w, h, std::move(px));
}

// Must run before a tree is built, since the sprites name pictures that exist only once they are
// registered here. Each benchmark calls it; the flag makes the repeats do nothing.
void setUpResources() {
    static bool done = false;
    if (done) return;
    done = true;
    // The macro is a string literal joined with "/.." at compile time: the root is the parent of
    // the resource directory, and "res" is then searched below it.
    FileUtils::getInstance().setResourceRoot(TIVOK_RES_DIR "/..");
    FileUtils::getInstance().addSearchPath("res");
    // The game font when it is built, else a system font under the same name.
    FontCache::getInstance()->setResolver([](const std::string& name) {
        std::string found = FileUtils::getInstance().fullPathForFilename(name);
        if (!found.empty()) return found;
        return std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    });
    TextureCache* cache = TextureCache::getInstance();
    cache->addTexture("bench/ball.png", makeImage(24, 24, true));
    cache->addTexture("bench/dot.png", makeImage(12, 12, true));
    cache->addTexture("bench/box.png", makeImage(92, 95, false));
    cache->addTexture("bench/icon.png", makeImage(60, 60, true));
}

Node* stressFrame() {
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(20, 24, 48, 255), 750, 1334));
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::create(i % 3 == 0 ? "bench/box.png" : "bench/ball.png");
        // 37 and 91 share no factor with 750 and 1334, so the sprites scatter over the screen
        // without two on one spot: i = 30 lands at (360, 62).
        s->setPosition(static_cast<float>((i * 37) % 750), static_cast<float>((i * 91) % 1334));
        // The casts wrap modulo 256, so the tints keep changing: at i = 40 the red value 280
        // becomes 24.
        s->setColor(Color3B(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13), 200));
        // Only sprites whose index is a multiple of 4 can be turned (i = 100 by 10 degrees), so
        // the frame mixes rotated and upright ones.
        s->setRotation(static_cast<float>(i % 4 == 0 ? i % 90 : 0));
        root->addChild(s);
    }
    for (int i = 0; i < 200; ++i) {
        Label* l = Label::createWithTTF(std::to_string(i * 17), Label::DEFAULT_FONT, 32);
        l->setPosition(static_cast<float>((i * 53) % 750), static_cast<float>((i * 67) % 1334));
        root->addChild(l);
    }
    return root;
}

Node* battleBoard() {
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(20, 24, 48, 255), 750, 1334));
    // Top bar: a strip, icons and texts.
    LayerColor* bar = LayerColor::create(Color4B(40, 40, 80, 255), 750, 120);
    // 1214 + 120 reaches the design height of 1334, and 1274, used for icons and texts, is the
    // bar's middle.
    bar->setPosition(0, 1214);
    root->addChild(bar);
    for (int i = 0; i < 4; ++i) {
        Sprite* icon = Sprite::create("bench/icon.png");
        icon->setPosition(60 + i * 180, 1274);
        root->addChild(icon);
        Label* text = Label::createWithTTF(std::to_string(1000 + i * 250), Label::DEFAULT_FONT, 30);
        text->enableOutline(Color4B::WHITE, 1);
        text->setPosition(130 + i * 180, 1274);
        root->addChild(text);
    }
    Node* board = Node::create();
    board->setPosition(3, 300);
    root->addChild(board);
    for (int i = 0; i < 56; ++i) {
        Sprite* cell = Sprite::create("bench/box.png");
        // Eight columns by seven rows, one point apart, as the steps of 93 and 96 exceed the 92 by
        // 95 picture by 1. The last cell, i = 55, is at (697, 623) within the board.
        cell->setPosition(46 + (i % 8) * 93, 47 + (i / 8) * 96);
        cell->setColor(Color3B(static_cast<uint8_t>(255 - i * 3), static_cast<uint8_t>(80 + i * 2), 90));
        Label* n = Label::createWithTTF(std::to_string(i * 3 + 1), Label::DEFAULT_FONT, 32);
        n->setTextColor(Color4B(0, 0, 0, 230));
        // The number is a child of its cell, so this is a place in the cell's own coordinates,
        // about the middle of the picture.
        n->setPosition(46, 47);
        cell->addChild(n);
        board->addChild(cell);
    }
    for (int i = 0; i < 300; ++i) {
        Sprite* ball = Sprite::create("bench/ball.png");
        // Balls hang on the root, not the board: x runs within 20..729 and y within 300..1059, so
        // many of them overlap the cells.
        ball->setPosition(static_cast<float>(20 + (i * 41) % 710), static_cast<float>(300 + (i * 73) % 760));
        root->addChild(ball);
    }
    for (int i = 0; i < 25; ++i) {
        Sprite* dot = Sprite::create("bench/dot.png");
        dot->setPosition(375 + i * 6.0f, 200 + i * 30.0f);
        dot->setGlobalZOrder(999);
        root->addChild(dot);
    }
    return root;
}

// Draws the tree without a Director or a running scene: the visit starts from the identity
// transform, full opacity and a white tint.
void drawOnce(Renderer& r, Node* root) {
    r.beginFrame();
    root->visit(&r, AffineTransform::IDENTITY, 255, Color3B::WHITE, false, false);
    r.endFrame();
}

void runFrames(benchmark::State& state, Renderer& r, Node* root) {
    drawOnce(r, root);  // texts rendered and textures uploaded before timing
    for (auto _ : state) drawOnce(r, root);
}

void BM_SoftwareStressFrame(benchmark::State& state) {
    setUpResources();
    // No scene or parent holds this tree, so the RefPtr is what keeps it alive through the timed
    // loop.
    RefPtr<Node> root = stressFrame();
    SoftwareRenderer r;
    runFrames(state, r, root.get());
}
BENCHMARK(BM_SoftwareStressFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareStressFrameChangingTexts(benchmark::State& state) {
    setUpResources();
    RefPtr<Node> root = stressFrame();
    SoftwareRenderer r;
    drawOnce(r, root.get());
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Looks at direct children only, which is enough because stressFrame adds its 200 labels
        // straight to the root. They all get the frame's number, so the text differs in each
        // iteration, and setting it is part of the measured time.
        for (Node* child : root->getChildren())
            if (auto* l = dynamic_cast<Label*>(child)) l->setString(std::to_string(frame));
        drawOnce(r, root.get());
    }
}
BENCHMARK(BM_SoftwareStressFrameChangingTexts)->Unit(benchmark::kMillisecond);

void BM_SoftwareBattleBoard(benchmark::State& state) {
    setUpResources();
    RefPtr<Node> root = battleBoard();
    SoftwareRenderer r;
    runFrames(state, r, root.get());
}
BENCHMARK(BM_SoftwareBattleBoard)->Unit(benchmark::kMillisecond);

void BM_SdlBattleBoard(benchmark::State& state) {
    setUpResources();
    RefPtr<Node> root = battleBoard();
    // Only the variable's presence counts; a value of 0 asks for a window too.
    const bool window = std::getenv("TIVOK_BENCH_WINDOW") != nullptr;
    SDL_Window* win = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> r;
    // ShowAll takes the smaller of 540 / 750 = 0.72 and 960 / 1334 = 0.7196, so the design fills
    // the height and is about 539.7 wide.
    RefPtr<GLView> view = GLView::createWithFrameSize("bench", Size(540, 960));
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::ShowAll);
    // If the video start or the window creation fails, win stays null and the run falls back to
    // the in-memory surface below.
    if (window && SDL_Init(SDL_INIT_VIDEO) == 0)
        win = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
    if (win) {
        r = createWindowRenderer(win, view.get(), false);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        r = createSdlRenderer(sdl, view.get());
    }
    // Skipping does not leave the function by itself, and r is dereferenced further down, hence
    // the return.
    if (!r) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    SDL_RendererInfo info{};
    // A window without an SDL renderer of its own leaves info.name null, and the label then shows
    // "?".
    if (win && SDL_GetRenderer(win)) SDL_GetRendererInfo(SDL_GetRenderer(win), &info);
    state.SetLabel(win ? std::string("window, ") + (info.name ? info.name : "?")
                       : std::string("SDL software renderer"));
    runFrames(state, *r, root.get());
    // Teardown goes from user to used: the backend before the SDL renderer it was built on, and
    // that before the surface it draws into. Pointers of the path not taken are null and skipped.
    r.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    if (win) SDL_DestroyWindow(win);
}
BENCHMARK(BM_SdlBattleBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
