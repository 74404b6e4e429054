#pragma once
// What nodes draw through. During a scene visit nodes submit textured and solid quads in world
// (design) coordinates, each with the node's global z-order, and push or pop clips around their
// children. endFrame() orders the frame's commands by global z (stable, so equal z keeps the
// visit's order) and hands them to the backend, which draws each command through the clips that
// were in force when it was submitted.
//
// Backends: SoftwareRenderer (offscreen, PNG screenshots), NullRenderer (records, for tests) and
// the SDL window backend (engine/render/SdlBackend.h, desktop host only).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DesignSize.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class BlendMode : uint8_t { Normal, Additive };

// Four corners in world space and their texture coordinates, in the order bottom-left,
// bottom-right, top-right, top-left. Texture coordinates run 0..1 with v = 0 at the image's top
// row. The corners must form a convex shape (any affine image of a rectangle does).
struct Quad {
    std::array<Vec2, 4> pos;
    std::array<Vec2, 4> uv{Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};

    // The quad of a node-space rectangle under a transform, with the texture's pixel rectangle
    // `texRect` (origin at the image's top-left) of a texture of `texSize` pixels.
    static Quad fromRect(const AffineTransform& toWorld, const Rect& nodeRect);
    static Quad fromRect(const AffineTransform& toWorld, const Rect& nodeRect, const Rect& texRect,
                         const Size& texSize, bool flipX = false, bool flipY = false);
};

struct DrawCommand {
    RefPtr<Texture2D> texture;  // null: a solid quad in `color`
    Quad quad;
    Color4B color;  // multiplies the texture's colour and alpha
    BlendMode blend = BlendMode::Normal;
    float globalZ = 0.0f;
    uint32_t clip = 0;  // index of the clip in force (ClipState list of the frame); 0 = none
};

// One pushed clip. Each clip also keeps its parent's: a command drawn under a clip passes every
// clip up the chain.
struct ClipState {
    enum class Kind : uint8_t { None, Rect, Stencil };
    Kind kind = Kind::None;
    uint32_t parent = 0;
    Rect rect;  // Rect: the world rectangle
    // Stencil: the shapes whose pixels count where their alpha is above the threshold
    // (a threshold of 1 or more counts the shapes' whole quads).
    std::vector<DrawCommand> shapes;
    float alphaThreshold = 1.0f;
    bool inverted = false;  // true: draw only outside the shapes
};

class Renderer {
  public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: forgets the previous frame's commands and clips.
    virtual void beginFrame();
    // Orders the frame's commands by global z and draws them (see the top of this file).
    virtual void endFrame();

    void drawQuad(Texture2D* texture, const Quad& quad, const Color4B& color, BlendMode blend, float globalZ);
    void drawSolidQuad(const Quad& quad, const Color4B& color, BlendMode blend, float globalZ);

    // Commands submitted from now on are clipped to the world rectangle (inside the current clips).
    void pushClipRect(const Rect& worldRect);
    // Commands submitted from now on draw only where the shapes are (or, inverted, are not).
    void pushStencil(std::vector<DrawCommand> shapes, float alphaThreshold, bool inverted);
    // Ends the last pushed clip of either kind; an unbalanced pop is ignored.
    void popClip();
    // The clip in force now (0 = none) and the frame's clips.
    uint32_t currentClip() const { return _clipStack.empty() ? 0u : _clipStack.back(); }
    const std::vector<ClipState>& clips() const { return _clips; }

    // The world rectangle of a node's content box (its axis-aligned bounds when rotated): what a
    // clipping panel pushes around its children.
    static Rect worldRectOf(const AffineTransform& nodeToWorld, const Size& contentSize);

    // Writes the last finished frame as a PNG. False (with one log line) when the backend has no
    // pixels or the file cannot be written.
    virtual bool saveScreenshot(const std::string& pngPath);

    // The design canvas that world coordinates map onto (the design size by default).
    void setCanvasSize(const Size& size) { _canvasSize = size; }
    const Size& getCanvasSize() const { return _canvasSize; }
    // The colour the canvas is cleared to at the start of each frame.
    void setClearColor(const Color4B& color) { _clearColor = color; }
    const Color4B& getClearColor() const { return _clearColor; }

    // The frame's commands in submission order (during a frame) and in drawing order (after endFrame).
    const std::vector<DrawCommand>& submitted() const { return _commands; }
    const std::vector<const DrawCommand*>& drawOrder() const { return _order; }

    // While capturing, submitted commands go to the capture list instead of the frame (a clipping
    // node gathers its stencil's shapes this way). Captures do not nest.
    void beginCapture();
    std::vector<DrawCommand> endCapture();
    bool isCapturing() const { return _capturing; }

  protected:
    // Draws one finished frame: the commands in drawing order with the frame's clips.
    virtual void renderFrame(const std::vector<const DrawCommand*>& order,
                             const std::vector<ClipState>& clips) = 0;

  private:
    void submit(DrawCommand&& command);

    Size _canvasSize = DESIGN_SIZE;
    Color4B _clearColor{0, 0, 0, 255};
    std::vector<DrawCommand> _commands;
    std::vector<const DrawCommand*> _order;
    std::vector<ClipState> _clips;  // [0] is "no clip"
    std::vector<uint32_t> _clipStack;
    std::vector<DrawCommand> _captured;
    bool _capturing = false;
};

}  // namespace engine
