#pragma once
// Text drawn from a TrueType font ("lang/tivok_01.ttf", with the cache's fallback font for
// characters it lacks). Lines break at "\n" and, with a fixed width, between words (and between
// CJK characters, by the Japanese line-breaking rules, and at soft hyphens, which show as "-" at
// the end of a line and not at all elsewhere). The content size follows the text (the dimensions when they
// are set; a dimension of 0 follows the text on that axis) and is right as soon as the text or style is set;
// the pixels are rendered into a texture at the next draw after a change. Anchor (0.5, 0.5).
// The text colour is multiplied by the node's displayed colour and opacity.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
  public:
    static constexpr const char* DEFAULT_FONT = "lang/tivok_01.ttf";

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // Outline of `width` pixels around each glyph (the content grows by it on every side).
    void enableOutline(const Color4B& color, int width = 1);
    // A copy of the text in `color` behind it, moved by `offset` (x right, y up); blur is accepted
    // for compatibility and a positive one softens the copy.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableBold();
    // Turns off the outline, shadow and bold.
    void disableEffect();
    bool isBold() const { return _bold; }
    int getOutlineSize() const { return _outlineWidth; }

    // A width > 0 wraps lines inside it; a height > 0 fixes the height (text aligned inside).
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    // Extra points between lines (may be negative).
    void setLineSpacing(float spacing);

    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    // The lines as laid out (without the spaces that end a wrapped line).
    const std::vector<std::string>& getLines() const { return _lines; }
    // The laid-out lines with their outline, as wide as the widest line (no shadow); it may be
    // larger than fixed dimensions, which the text then overflows.
    Size getTextSize() const { return Size(_textWidth, _textHeight); }
    // Where the text draws in node space: its lines placed by the alignment, with outline and
    // shadow. Empty when there is nothing to draw; it reaches outside the content size when the
    // text is larger than fixed dimensions.
    Rect getTextBounds() const;
    // Whether a word wider than the fixed width had to be broken between its characters.
    bool breaksWords() const { return _wordsBroken; }
    float getLineHeight() const { return _lineHeight; }
    // The rendered text (made now if it is out of date); null when nothing draws.
    Texture2D* getTexture();

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    Label();

  private:
    void relayout();
    void renderTexture();
    // Node-space left and top of line i's outlined box, on whole pixels as it is drawn.
    std::pair<int, int> lineOrigin(size_t i) const;
    std::vector<std::string> breakLines(bool& wordsBroken) const;

    std::string _text;
    std::string _fontFile = DEFAULT_FONT;
    float _fontSize = 24.0f;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    float _lineSpacing = 0.0f;
    Color4B _textColor = Color4B::WHITE;
    bool _bold = false;
    int _outlineWidth = 0;
    Color4B _outlineColor = Color4B::WHITE;
    bool _shadow = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset{2, -2};
    int _shadowBlur = 0;

    // Laid out by relayout(): lines and their widths, the line height and ascent.
    std::vector<std::string> _lines;
    std::vector<float> _lineWidths;
    float _lineHeight = 0.0f;
    float _textWidth = 0.0f;
    float _textHeight = 0.0f;
    bool _wordsBroken = false;

    RefPtr<Texture2D> _texture;
    Rect _textureRect;  // where the texture sits in node space (it may spill outside for the shadow)
    bool _textureDirty = true;
};

}  // namespace engine
