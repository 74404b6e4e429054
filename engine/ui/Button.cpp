/*
 * Keeps a button's pictures, title and highlight in members rather than adding them as children,
 * and fits and draws them itself. The texture and scale-9 setters lead to loadTextures, which
 * rebuilds the three pictures, refreshes the content size and fits the parts to it. At draw time
 * getShownState picks one picture from the enabled and highlighted flags, the title goes over it,
 * and visit adds the highlight last. init must have succeeded first, since the title is used
 * without a null check.
 */
#include "engine/ui/Button.h"

#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

namespace {

Node* makePicture(const std::string& path, bool scale9, const Rect& insets) {
    if (scale9) return Scale9Sprite::create(path, insets);
    return Sprite::create(path);
}

}  // namespace

Button::Button() = default;
Button::~Button() = default;

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _title = Label::create();
    if (!_title) return false;
    _title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    return true;
}

// Builds with the current scale-9 flag and insets, so a change to either needs a reload. An empty
// path drops the picture, which makes getShownState fall back to 0.
void Button::loadState(int state, const std::string& path) {
    _paths[state] = path;
    if (path.empty())
        _parts[state].reset();
    else
        _parts[state] = makePicture(path, _scale9, _capInsets);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadState(0, normal);
    loadState(1, pressed);
    loadState(2, disabled);
    refreshContentSize();
    // The new pictures still have to be fitted, even when the content size stays the same.
    onSizeChanged();
}

void Button::loadTextureNormal(const std::string& path) {
    // The other two paths are references to the members themselves; loadState assigns each to
    // itself, which leaves it unchanged.
    loadTextures(path, _paths[1], _paths[2]);
}
void Button::loadTexturePressed(const std::string& path) {
    loadTextures(_paths[0], path, _paths[2]);
}
void Button::loadTextureDisabled(const std::string& path) {
    loadTextures(_paths[0], _paths[1], path);
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == _scale9) return;
    _scale9 = enabled;
    // The node class is chosen when a picture is made, so switching means rebuilding from the
    // remembered paths.
    loadTextures(_paths[0], _paths[1], _paths[2]);
}

void Button::setCapInsets(const Rect& insets) {
    _capInsets = insets;
    if (_scale9) loadTextures(_paths[0], _paths[1], _paths[2]);
}

Size Button::getNaturalSize() const {
    // Asks for the picture's own size, not the size it was fitted to. Only the normal picture
    // counts; without one the title decides.
    if (_parts[0]) {
        if (auto* sprite = dynamic_cast<Sprite*>(_parts[0].get())) return sprite->getTextureRect().size;
        if (auto* slices = dynamic_cast<Scale9Sprite*>(_parts[0].get())) return slices->getOriginalSize();
    }
    if (!_title->getString().empty()) return _title->getContentSize();
    return Size::ZERO;
}

void Button::onSizeChanged() {
    for (auto& part : _parts)
        if (part) fitPart(part.get(), getContentSize());
    if (_highlight) fitPart(_highlight.get(), getContentSize());
    _title->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
}

void Button::setTitleText(const std::string& text) {
    _title->setString(text);
    // The title affects the natural size only when there is no normal picture.
    if (!_parts[0]) refreshContentSize();
}

std::string Button::getTitleText() const {
    return _title->getString();
}
void Button::setTitleFontName(const std::string& fontFile) {
    _title->setFontFile(fontFile);
}
void Button::setTitleFontSize(float size) {
    _title->setFontSize(size);
}
void Button::setTitleColor(const Color3B& color) {
    _title->setTextColor(Color4B(color, 255));
}

int Button::getShownState() const {
    // Disabled wins over highlighted.
    if (!isEnabled()) return _parts[2] ? 2 : 0;
    if (isHighlighted()) return _parts[1] ? 1 : 0;
    return 0;
}

Node* Button::partFor(int state) const {
    return _parts[state].get();
}

void Button::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    drawPart(partFor(getShownState()), renderer, nodeToWorld);
    if (!_title->getString().empty()) drawPart(_title.get(), renderer, nodeToWorld);
}

void Button::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                   const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor) {
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity,
                  parentCascadesColor);
    if (!renderer || !isVisible() || !_pressedHighlight || !isHighlighted() || !isEnabled()) return;
    if (!_highlight) {
        _highlight = Sprite::create(HIGHLIGHT_IMAGE);
        // onSizeChanged skips the highlight until it exists, so its first fit happens here.
        fitPart(_highlight.get(), getContentSize());
    }
    drawPart(_highlight.get(), renderer, parentToWorld * getNodeToParentTransform());
}

}  // namespace engine::ui
