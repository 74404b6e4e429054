/*
 * Shows the Director's frames on an offscreen software canvas or in an SDL window, and for the
 * window turns mouse, key and window events into calls on the InputFeeder. attach hands over the
 * view and has to come before the window loop, which needs it to convert mouse positions. The
 * window itself must be open before attach, which createWindowDisplay sees to. Each turn of the
 * loop empties the event queue, runs one fixed step of the game and waits for the next frame's
 * time.
 */
#include "desktop/Display.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "desktop/InputFeeder.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/Log.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SoftwareRenderer.h"

namespace desktop {

namespace {

// Both the step given to the game and the pace of the window loop, so game time follows real time
// while the machine keeps up.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Headless: the canvas of the design size; a frame is drawn only when a screenshot is asked
// for (a software frame costs milliseconds, and most runs show nobody anything).
class HeadlessDisplay : public Display {
  public:
    // Sets no renderer; saveScreenshot lends the Director one for a single drawing.
    void attach() override {
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithFrameSize("tivokcpp", engine::DESIGN_SIZE));
    }

    bool saveScreenshot(const std::string& path) override {
        auto* director = engine::Director::getInstance();
        engine::Renderer* previous = director->getRenderer();
        director->setRenderer(&_renderer);
        director->drawScene();
        // Put back before the file is written, so a failed write still leaves the Director as it
        // was.
        director->setRenderer(previous);
        bool ok = _renderer.saveScreenshot(path);
        if (!ok) std::fprintf(stderr, "tivok: could not write the screenshot %s\n", path.c_str());
        return ok;
    }

  private:
    engine::SoftwareRenderer _renderer;
};

// A portrait window scaled to the screen; the mouse is the finger.
class WindowDisplay : public Display {
  public:
    // The renderer was made from the window, so it goes first, and the Director must let go of it
    // before that. The Director is only peeked at because it may already be gone, and a renderer
    // set by someone else is left in place.
    ~WindowDisplay() override {
        if (auto* d = engine::Director::peekInstance(); d && d->getRenderer() == _renderer.get())
            d->setRenderer(nullptr);
        _renderer.reset();
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "tivok: SDL video: %s\n", SDL_GetError());
            return false;
        }
        const int designWidth = static_cast<int>(engine::DESIGN_SIZE.width);
        const int designHeight = static_cast<int>(engine::DESIGN_SIZE.height);
        // Starts as the design size, a fallback because the result of the query below is not
        // checked.
        SDL_Rect usable{0, 0, designWidth, designHeight};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Never taller than the design. Were the design 750 by 1334 with 1000 usable lines, the
        // window would be 920 high and 920 * 750 / 1334 = 517 wide. Multiplying first matters: in
        // whole numbers 750 / 1334 is 0.
        int height = std::min(designHeight, int(usable.h * 0.92));
        int width = height * designWidth / designHeight;
        _window = SDL_CreateWindow("Tivok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            std::fprintf(stderr, "tivok: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    // The view is sized in pixels, which on a high-density screen outnumber the window's own
    // units. It has to exist before the renderer, which is built from it.
    void attach() override {
        auto* director = engine::Director::getInstance();
        _view = engine::GLView::createWithFrameSize("tivokcpp", pixelSize());
        director->setOpenGLView(_view);
        _renderer = engine::createWindowRenderer(_window, _view);
        director->setRenderer(_renderer.get());
    }

    // Draws nothing new here, and fails before attach, when there is no renderer yet.
    bool saveScreenshot(const std::string& path) override {
        const bool ok = _renderer && _renderer->saveScreenshot(path);
        if (!ok) std::fprintf(stderr, "tivok: could not write the screenshot %s\n", path.c_str());
        return ok;
    }

    void runWindowLoop(InputFeeder& feeder) override {
        auto* director = engine::Director::getInstance();
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 next = SDL_GetPerformanceCounter();
        bool quit = false;
        while (!quit && !director->isEnded()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) quit |= handle(e, feeder);
            // Still runs once after a quit event, since the flag is tested only at the top of the
            // loop.
            director->mainLoop(float(kFrameSeconds));
            // Fixed 60 frames per second: the game counts frames.
            next += Uint64(kFrameSeconds * frequency);
            Uint64 now = SDL_GetPerformanceCounter();
            // An early frame sleeps off the rest: at 1000000 ticks a second a frame is 16666
            // ticks, and being 6666 ahead sleeps 6 ms. A late one restarts the schedule from now,
            // so the game slows down instead of rushing through the missed frames.
            if (next > now)
                SDL_Delay(Uint32((next - now) * 1000 / frequency));
            else
                next = now;
        }
    }

  private:
    engine::Size pixelSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(_window, &w, &h);
        return engine::Size(float(w), float(h));
    }

    // Mouse positions come in window units while the view works in pixels: in a window 400 units
    // and 800 pixels wide, x = 100 becomes 200 before the view maps it to the design. The sizes
    // start at 1 so that they can be divided by even if the query sets nothing.
    engine::Vec2 toDesign(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        engine::Size px = pixelSize();
        return _view->frameToDesign(engine::Vec2(x * px.width / ww, y * px.height / wh));
    }

    // Answers true when the window was closed.
    bool handle(const SDL_Event& e, InputFeeder& feeder) {
        switch (e.type) {
            case SDL_QUIT:
                return true;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) feeder.touchDown(toDesign(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Only a drag with the left button held counts as a finger; plain hovering sends
                // nothing.
                if (e.motion.state & SDL_BUTTON_LMASK) feeder.touchMove(toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) feeder.touchUp(toDesign(e.button.x, e.button.y));
                break;
            // Acts on release, because a held key repeats its press events and would go back
            // several times.
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    feeder.backKey();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) feeder.enterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) feeder.enterForeground();
                // Keeps the view's frame size in step with the pixels that toDesign feeds it.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && _view) _view->setFrameSize(pixelSize());
                break;
            default:
                break;
        }
        return false;
    }

    SDL_Window* _window = nullptr;
    // Null until attach and not deleted here, unlike the window and the renderer, which the
    // destructor releases.
    engine::GLView* _view = nullptr;
    std::unique_ptr<engine::Renderer> _renderer;
};

// A variable set to an empty text counts as not set.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool windowSystemAvailable() {
    return isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

std::unique_ptr<Display> createHeadlessDisplay() {
    return std::make_unique<HeadlessDisplay>();
}

std::unique_ptr<Display> createWindowDisplay() {
    auto display = std::make_unique<WindowDisplay>();
    // A display that failed to open is destroyed here, so callers never get one without a window.
    if (!display->open()) return nullptr;
    return display;
}

}  // namespace desktop
