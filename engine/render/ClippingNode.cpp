/*
 * Records the stencil's draw commands, pushes them as a mask, draws the node and its children
 * through it and pops the mask again. It also runs enter and exit for a stencil that has no parent
 * to do so, in setStencil, onEnter and onExit, each checking isRunning so that neither call is
 * made twice.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (_stencil.get() == stencil) return;
    // A stencil outside the tree runs with the clipping node; one in the tree runs with its parent.
    if (_stencil && _stencil->isRunning() && !_stencil->getParent()) _stencil->onExit();
    // The old stencil has to exit first, since this assignment may release its last reference.
    _stencil = stencil;
    if (_stencil && isRunning() && !_stencil->isRunning() && !_stencil->getParent()) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning() && !_stencil->getParent()) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning() && !_stencil->getParent()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                         const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor) {
    // A clipping node met while a stencil is being captured adds its children to that capture
    // unclipped.
    if (!_stencil || !isVisible() || renderer->isCapturing()) {
        Node::visit(renderer, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity,
                    parentCascadesColor);
        return;
    }
    // The stencil sits in this node's space; it is drawn into the mask only.
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    renderer->beginCapture();
    // Full opacity and white keep the parent's fade out of the mask: at opacity 128 an opaque
    // stencil would have alpha 0.5 and fail a threshold of 0.6.
    _stencil->visit(renderer, toWorld, 255, Color3B::WHITE, false, false);
    std::vector<DrawCommand> shapes = renderer->endCapture();
    renderer->pushStencil(std::move(shapes), _alphaThreshold, _inverted);
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity,
                parentCascadesColor);
    renderer->popClip();
}

}  // namespace engine
