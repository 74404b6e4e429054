/*
 * Shows one text through a render label and keeps the label's font size, box and effects in step
 * with the widget. _fontSize holds the size asked for, while the label holds the size drawn, which
 * fitting may have lowered. Setters that can change the text's extent first update the label, then
 * run fitFontSize(), then refreshContentSize(), so the size is taken from the final font size.
 * init() creates the label, and the other methods rely on it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Text::Text() = default;
Text::~Text() = default;

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // Set on the label directly, because setFontSize() next does the fitting and the size refresh,
    // even if setString() then returns early for an equal string.
    t->_label->setFontFile(fontFile);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _label = Label::create();
    if (!_label) return false;
    _label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    _fontSize = _label->getFontSize();
    return true;
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore) {
        // Following the text again: the asked size, before the natural size is taken.
        _label->setDimensions(0, 0);
        if (_label->getFontSize() != _fontSize) _label->setFontSize(_fontSize);
    }
    Widget::ignoreContentAdaptWithSize(ignore);
    // Called explicitly because the label's box depends on the mode, even when the widget's size
    // stays the same.
    onSizeChanged();
}

void Text::setString(const std::string& text) {
    if (text == _label->getString()) return;
    _label->setString(text);
    fitFontSize();
    refreshContentSize();
}

const std::string& Text::getString() const {
    return _label->getString();
}

void Text::setFontName(const std::string& fontFile) {
    _label->setFontFile(fontFile);
    fitFontSize();
    refreshContentSize();
}

const std::string& Text::getFontName() const {
    return _label->getFontFile();
}

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    // Must be read back before fitFontSize(), which may lower the label's size.
    _fontSize = _label->getFontSize();  // the label's own floor for a bad size
    fitFontSize();
    refreshContentSize();
}

float Text::getDrawnFontSize() const {
    return _label->getFontSize();
}

void Text::setFitToArea(float minFontSize) {
    _fitFloor = std::max(0.0f, minFontSize);
    fitFontSize();
    refreshContentSize();
}

// A size counts as fitting only if no word is broken and the text stays inside the area. An area
// without height limits the width alone.
bool Text::labelFitsArea() const {
    const Size area = getContentSize();
    const Size text = _label->getTextSize();
    // Half a point of slack for the rounding of line positions.
    return !_label->breaksWords() && text.width <= area.width + 0.5f &&
           (area.height <= 0 || text.height <= area.height + 0.5f);
}

void Text::fitFontSize() {
    if (!isFitToArea() || isIgnoreContentAdaptWithSize() || _label->getString().empty()) {
        // Undoes an earlier reduction when fitting no longer applies.
        if (_label->getFontSize() != _fontSize) _label->setFontSize(_fontSize);
        return;
    }
    // Fonts render at whole pixel sizes: try the asked size, then each whole size below it.
    const float floor = std::min(_fitFloor, _fontSize);
    float size = _fontSize;
    _label->setFontSize(size);
    while (!labelFitsArea() && size > floor) {
        // From 24.5 the next tries are 24, 23 and so on; with a floor of 12.5, 13 is followed by
        // 12.5. At the floor the loop ends, whether the text fits or not.
        size = std::max(floor, std::ceil(size) - 1.0f);
        _label->setFontSize(size);
    }
}

void Text::setTextColor(const Color4B& color) {
    _label->setTextColor(color);
}
const Color4B& Text::getTextColor() const {
    return _label->getTextColor();
}

// The label's effects are cleared together, so those still wanted are switched on again from the
// stored settings. Changing one therefore keeps the others. The text is fitted afterwards because
// effects can change its extent.
void Text::applyEffects() {
    _label->disableEffect();
    if (_bold) _label->enableBold();
    if (_outlineWidth > 0) _label->enableOutline(_outlineColor, _outlineWidth);
    if (_shadow) _label->enableShadow(_shadowColor, _shadowOffset, _shadowBlur);
    fitFontSize();
    refreshContentSize();
}

void Text::setBold(bool bold) {
    _bold = bold;
    applyEffects();
}

void Text::enableOutline(const Color4B& color, int width) {
    _outlineColor = color;
    _outlineWidth = width;
    applyEffects();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = blurRadius;
    applyEffects();
}

void Text::disableEffect() {
    _bold = false;
    _outlineWidth = 0;
    _shadow = false;
    applyEffects();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _label->setHorizontalAlignment(alignment);
}
TextHAlignment Text::getTextHorizontalAlignment() const {
    return _label->getHorizontalAlignment();
}
void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _label->setVerticalAlignment(alignment);
}
TextVAlignment Text::getTextVerticalAlignment() const {
    return _label->getVerticalAlignment();
}

void Text::setTextAreaSize(const Size& size) {
    // The mode is switched first, so that onSizeChanged() hands the new size to the label instead
    // of zero.
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
}

Size Text::getNaturalSize() const {
    // The label follows the text while no fixed area is set.
    return _label->getContentSize();
}

void Text::onSizeChanged() {
    // Zero dimensions let the label follow its text; a fixed size becomes its wrapping box.
    Size wanted = isIgnoreContentAdaptWithSize() ? Size::ZERO : getContentSize();
    if (_label->getDimensions() != wanted) _label->setDimensions(wanted.width, wanted.height);
    _label->setPosition(Vec2::ZERO);
    // Comes after the box is set, because the wrapping width decides which font size fits.
    fitFontSize();
}

void Text::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!_label->getString().empty()) drawPart(_label.get(), renderer, nodeToWorld);
}

}  // namespace engine::ui
