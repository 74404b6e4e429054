#pragma once
// Text made of runs that each have their own font, size, colour and opacity, laid out one after
// another on shared lines. With automatic sizing off and a content size given, lines wrap inside
// that width (between words, and between CJK characters) and start at the top of the box;
// with automatic sizing on (the default) everything stays on lines broken only at "\n" and the
// content size follows the text. Lines line up on a common baseline. Laid out when an element
// changes or formatText() is called; drawn with the render module's labels.

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

struct RichElementText {
    int tag = 0;
    Color3B color = Color3B::WHITE;
    uint8_t opacity = 255;
    std::string text;
    std::string fontFile = Label::DEFAULT_FONT;
    float fontSize = 24.0f;
};

class RichText : public Widget {
  public:
    static RichText* create();
    ~RichText() override;
    bool init() override;

    void pushBackElement(const RichElementText& element);
    void insertElement(const RichElementText& element, size_t index);
    void removeElement(size_t index);
    const std::vector<RichElementText>& getElements() const { return _elements; }

    // Lays the runs out again (done on every change; callers may also ask).
    void formatText();
    // One laid-out piece: its text, element index and rectangle in node space.
    struct Piece {
        std::string text;
        size_t element = 0;
        Rect rect;
    };
    const std::vector<Piece>& getPieces() const { return _pieces; }
    int getLineCount() const { return _lineCount; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    RichText();

  protected:
    Size getNaturalSize() const override { return _naturalSize; }
    void onSizeChanged() override;

  private:
    std::vector<RichElementText> _elements;
    std::vector<Piece> _pieces;
    std::vector<RefPtr<Label>> _labels;
    Size _naturalSize;
    int _lineCount = 0;
    bool _formatting = false;
};

}  // namespace engine::ui
