#pragma once
// Draws its children only where its stencil is opaque, or only where it is not when inverted. The
// stencil is a node placed in the clipping node's space (as if it were a child) and is not drawn by
// being the stencil; a pixel counts as opaque where the stencil's alpha is above the threshold
// (a threshold of 1 counts the stencil's whole quads). Without a stencil the children draw
// unclipped.

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"

namespace engine {

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    // 0..1; the default 1 counts the whole stencil shape.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor) override;
    // The stencil runs (its actions and timers) while the clipping node does.
    void onEnter() override;
    void onExit() override;

    ClippingNode();
    ~ClippingNode() override;

  private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace engine
