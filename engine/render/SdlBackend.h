#pragma once
// Desktop host only (the game never includes this): the window backend on SDL_Renderer. The design
// canvas is shown letterboxed in the window, where the GL view's viewport says: a window's frames
// are drawn at the window's resolution into a screen target of that rectangle's size, which keeps
// the shown frame, so that a frame is drawn again only around the quads that changed (and not at
// all when nothing did), and then copied into the rectangle pixel for pixel; a frame with a mask
// layer is drawn into a canvas-sized target texture and presented scaled. A screenshot is
// always the canvas at its own size (a frame drawn straight is drawn into the canvas again for
// it). Clip rectangles become scissors; stencil clips use a mask layer when the SDL renderer
// supports custom blending, else the stencil's bounding rectangle.

#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class GLView;

// Makes an accelerated SDL renderer for the window (software when none is available). Null, with
// a log line, when SDL cannot make one.
std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, GLView* view, bool vsync = true);
// Draws through an SDL renderer that the caller made and keeps (tests use one on a surface), into
// the canvas and then the output, or, with `straightToOutput`, as a window does.
// `view` may be null: the canvas then fills the output.
std::unique_ptr<Renderer> createSdlRenderer(SDL_Renderer* renderer, GLView* view,
                                            bool straightToOutput = false);

}  // namespace engine
