/*
 * Cuts a texture into a 3 by 3 grid along its cap insets and submits up to nine textured quads to
 * fill the content size. Insets pass through setCapInsets, which trims them to the image or falls
 * back to a default. Setting a texture resets both the insets and the content size, so custom
 * insets and a preferred size have to be applied after it.
 */
#include "engine/render/Scale9Sprite.h"

#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The caps of the image's sidecar file as a centre rectangle, or an empty rectangle when there is
// no usable file (or the caps leave no centre).
Rect readSidecar(const std::string& imageName, const Size& imageSize) {
    std::optional<TextureCache::SliceCaps> caps = TextureCache::getInstance()->sliceCapsFor(imageName);
    if (!caps) return Rect::ZERO;
    // Caps of 10 on both sides of an image 30 wide leave a centre 10 wide; caps of 15 leave none
    // and the file is ignored.
    float w = imageSize.width - caps->left - caps->right;
    float h = imageSize.height - caps->top - caps->bottom;
    if (w <= 0 || h <= 0) return Rect::ZERO;
    return Rect(caps->left, caps->top, w, h);
}

}  // namespace

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Scale9Sprite* Scale9Sprite::create() {
    return createAutoreleased<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& path) {
    return create(path, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::create(const std::string& path, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    if (!s->initWithFile(path, capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    if (!s->initWithTexture(texture, capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scale9Sprite::init() {
    return Node::init();
}

bool Scale9Sprite::initWithFile(const std::string& path, const Rect& capInsets) {
    return initWithTexture(TextureCache::getInstance()->addImage(path), capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& capInsets) {
    if (!texture || !init()) return false;
    setTexture(texture);
    // Comes after setTexture, which has just put the default insets in place.
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setTexture(const std::string& path) {
    setTexture(TextureCache::getInstance()->addImage(path));
}

void Scale9Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    // The new texture must already be stored, because the insets are measured against its size.
    setCapInsets(Rect::ZERO);
    setContentSize(getOriginalSize());
}

Size Scale9Sprite::getOriginalSize() const {
    return _texture ? _texture->getContentSize() : Size::ZERO;
}

Rect Scale9Sprite::defaultCapInsets(const Texture2D* texture) {
    if (!texture) return Rect::ZERO;
    Size s = texture->getContentSize();
    // A placeholder image skips the sidecar lookup and is cut into thirds.
    Rect fromFile = texture->isPlaceholder() ? Rect::ZERO : readSidecar(texture->getName(), s);
    if (!fromFile.isEmpty()) return fromFile;
    return Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    Size s = getOriginalSize();
    // Insets at (80, 80) sized 40 by 40 on a 100 by 100 image shrink to 20 by 20; a rectangle
    // wholly outside the image becomes empty and selects the default.
    Rect inside = capInsets.intersection(Rect(Vec2::ZERO, s));
    _capInsets = inside.isEmpty() ? defaultCapInsets(_texture.get()) : inside;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    if (!_texture || size.width <= 0 || size.height <= 0) return;
    const Size tex = _texture->getContentSize();
    // Caps in image pixels; texture rows run from the top, node rows from the bottom.
    float left = _capInsets.getMinX(), right = tex.width - _capInsets.getMaxX();
    float top = _capInsets.getMinY(), bottom = tex.height - _capInsets.getMaxY();
    // When the caps don't fit, both shrink by one factor. Caps of 30 and 30 in a width of 30 give
    // 0.5, so each is drawn 15 wide and the centre column vanishes.
    float sx = left + right > size.width ? size.width / (left + right) : 1.0f;
    float sy = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;
    const float dx[4] = {0, left * sx, size.width - right * sx, size.width};
    const float dy[4] = {0, bottom * sy, size.height - top * sy, size.height};  // node space, from the bottom
    const float tx[4] = {0, left, tex.width - right, tex.width};
    // Row 0 is the bottom of the node, so it must read the last image rows: with a height of 90
    // and a bottom cap of 30 it takes rows 60 to 90.
    const float ty[4] = {tex.height, tex.height - bottom, top, 0};  // image rows matching dy
    const Color4B color(_displayedColor, _displayedOpacity);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect dest(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            Rect src(tx[col], ty[row + 1], tx[col + 1] - tx[col], ty[row] - ty[row + 1]);
            // Zero caps or a squeezed centre leave cells without area, which are skipped.
            if (dest.isEmpty() || src.isEmpty()) continue;
            renderer->drawQuad(_texture.get(), Quad::fromRect(nodeToWorld, dest, src, tex), color, _blend,
                               getGlobalZOrder());
        }
    }
}

}  // namespace engine
