/*
 * Shows one picture through a plain sprite or, with scale-9 on, through a sliced one created when
 * first needed. The plain sprite is loaded in both modes because getNaturalSize measures it.
 * loadTexture and setScale9Enabled prepare the parts, onSizeChanged fits them to the content size,
 * and draw picks one.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& path) {
    ImageView* view = create();
    if (view) view->loadTexture(path);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _sprite = Sprite::create();
    return _sprite != nullptr;
}

void ImageView::loadTexture(const std::string& path) {
    _texturePath = path;
    if (path.empty()) {
        // A fresh sprite is how the old texture is let go.
        _sprite = Sprite::create();
        _slices.reset();
    } else {
        _sprite->setTexture(path);
        if (_scale9) {
            if (!_slices) _slices = Scale9Sprite::create();
            _slices->setTexture(path);
            _slices->setCapInsets(_capInsets);
        }
    }
    refreshContentSize();
    // Fits the parts even if the content size did not change; the sprite or slices may be new.
    onSizeChanged();
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    if (enabled && !_texturePath.empty()) {
        if (!_slices) _slices = Scale9Sprite::create();
        // Set again even when the slices already exist: loadTexture leaves them alone while
        // scale-9 is off, so they may hold an earlier picture.
        _slices->setTexture(_texturePath);
        _slices->setCapInsets(_capInsets);
    }
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& insets) {
    _capInsets = insets;
    // Without slices the insets are only remembered, and applied when the slices are made.
    if (_slices) _slices->setCapInsets(insets);
}

Size ImageView::getNaturalSize() const {
    if (_texturePath.empty() || !_sprite->getTexture()) return Size::ZERO;
    return _sprite->getTextureRect().size;
}

void ImageView::onSizeChanged() {
    fitPart(_sprite.get(), getContentSize());
    if (_slices) fitPart(_slices.get(), getContentSize());
}

void ImageView::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (_texturePath.empty()) return;
    if (_scale9 && _slices)
        drawPart(_slices.get(), renderer, nodeToWorld);
    else
        drawPart(_sprite.get(), renderer, nodeToWorld);
}

}  // namespace engine::ui
