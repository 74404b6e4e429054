/*
 * Draws a node as one textured quad. Setting a texture ends in setTextureRect, which stores the
 * region and makes its size the content size; draw then maps the content box through nodeToWorld
 * and submits it with the displayed colour and opacity. The region picks the texels and the
 * content size the area covered, so a content size set afterwards stretches the image.
 */
#include "engine/render/Sprite.h"

#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& path) {
    auto* s = new Sprite();
    // Failure is handled before autorelease, while this function is still the sole owner and may
    // delete directly.
    if (!s->initWithFile(path)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, rect)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& path) {
    if (!init()) return false;
    setTexture(path);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture || !init()) return false;
    // Stored directly, since setTexture would first select the whole image.
    _texture = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& path) {
    setTexture(TextureCache::getInstance()->addImage(path));
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    // A null texture also resets the region and the content size to zero.
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTextureRect(const Rect& rect) {
    _textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    if (!_texture || size.width <= 0 || size.height <= 0) return;
    Quad q = Quad::fromRect(nodeToWorld, Rect(Vec2::ZERO, size), _textureRect, _texture->getContentSize(),
                            _flipX, _flipY);
    renderer->drawQuad(_texture.get(), q, Color4B(_displayedColor, _displayedOpacity), _blend,
                       getGlobalZOrder());
}

}  // namespace engine
