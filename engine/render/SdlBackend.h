#pragma once
// Desktop host only (the game never includes this): the window backend on SDL_Renderer. It draws
// the design canvas into a target texture and presents it letterboxed into the window, where the
// GL view's viewport says. Clip rectangles become scissors; stencil clips use a mask layer when the
// SDL renderer supports custom blending, else the stencil's bounding rectangle.

#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class GLView;

// Makes an accelerated SDL renderer for the window (software when none is available). Null, with
// a log line, when SDL cannot make one.
std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, GLView* view, bool vsync = true);
// Draws through an SDL renderer that the caller made and keeps (tests use one on a surface).
// `view` may be null: the canvas then fills the output.
std::unique_ptr<Renderer> createSdlRenderer(SDL_Renderer* renderer, GLView* view);

}  // namespace engine
