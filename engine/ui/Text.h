#pragma once
// A text widget: a font file and size, a text colour, bold, outline and shadow, alignment.
// By default its size follows the text; after ignoreContentAdaptWithSize(false) (or
// setTextAreaSize) it keeps a fixed area and wraps lines inside it, aligned as set. With
// fitting on (setFitToArea), a text in a fixed area is drawn smaller when it would not fit:
// at the largest whole font size, from its own size down to a floor, at which its lines fit the
// area without breaking a word. That is how a translated text of any length keeps to its box.
// Touch is off unless a click listener is added (a text used as a button).

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    ~Text() override;
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const;
    // The size asked for; a fitted text may draw smaller (getDrawnFontSize).
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    float getDrawnFontSize() const;
    // Fitting into the fixed area, down to `minFontSize` (at most the font size); a text that
    // does not fit even there is drawn at the floor and overflows its area. Without a fixed area
    // the text keeps its size. A floor of 0 or less turns fitting off.
    void setFitToArea(float minFontSize);
    bool isFitToArea() const { return _fitFloor > 0; }
    float getFitFloor() const { return _fitFloor; }
    // The glyphs' colour and alpha (the node colour tints on top of it).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;

    void setBold(bool bold);
    void enableBold() { setBold(true); }
    bool isBold() const { return _bold; }
    void enableOutline(const Color4B& color, int width = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    // Turns off the outline, the shadow and bold.
    void disableEffect();
    bool isOutlineEnabled() const { return _outlineWidth > 0; }
    bool isShadowEnabled() const { return _shadow; }

    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    // A fixed area: the same as ignoreContentAdaptWithSize(false) and setContentSize(size).
    void setTextAreaSize(const Size& size);
    void ignoreContentAdaptWithSize(bool ignore) override;

    Label* getLabel() const { return _label.get(); }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    Text();

  protected:
    Size getNaturalSize() const override;
    void onSizeChanged() override;

  private:
    void applyEffects();
    // Gives the label the font size to draw at: the asked one, or the fitted one.
    void fitFontSize();
    bool labelFitsArea() const;

    RefPtr<Label> _label;
    float _fontSize = 24.0f;
    float _fitFloor = 0.0f;
    bool _bold = false;
    int _outlineWidth = 0;
    Color4B _outlineColor = Color4B::BLACK;
    bool _shadow = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset{2, -2};
    int _shadowBlur = 0;
};

}  // namespace engine::ui
