#pragma once
// A text widget: a font file and size, a text colour, bold, outline and shadow, alignment.
// By default its size follows the text; after ignoreContentAdaptWithSize(false) (or
// setTextAreaSize) it keeps a fixed area and wraps lines inside it, aligned as set. Touch is
// off unless a click listener is added (a text used as a button).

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
    void setFontSize(float size);
    float getFontSize() const;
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

    RefPtr<Label> _label;
    bool _bold = false;
    int _outlineWidth = 0;
    Color4B _outlineColor = Color4B::BLACK;
    bool _shadow = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset{2, -2};
    int _shadowBlur = 0;
};

}  // namespace engine::ui
