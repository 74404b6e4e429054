#pragma once
// A push button: a normal, a pressed and a disabled picture (a missing pressed or disabled one
// falls back to the normal picture), an optional title drawn centred, and an optional pressed-
// state highlight: the picture "common/res/anniuxiaoguo.png" stretched over the whole button,
// over its children, while a touch holds it down. Touch is on by default and swallows; a
// disabled button shows its disabled picture and takes no touch. Its size is the normal
// picture's unless ignoreContentAdaptWithSize(false) (the pictures are then stretched, or
// sliced in nine with scale-9 on).

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}  // namespace engine

namespace engine::ui {

class Button : public Widget {
  public:
    static constexpr const char* HIGHLIGHT_IMAGE = "common/res/anniuxiaoguo.png";

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    ~Button() override;
    bool init() override;

    // One picture may serve for all three ("" leaves a state on the normal picture).
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    const std::string& getNormalTexturePath() const { return _paths[0]; }
    const std::string& getPressedTexturePath() const { return _paths[1]; }
    const std::string& getDisabledTexturePath() const { return _paths[2]; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    // The centre rectangle in the pictures' pixels (origin top-left); empty: each picture's default.
    void setCapInsets(const Rect& insets);

    void setPressedHighlightEnabled(bool enabled) { _pressedHighlight = enabled; }
    bool isPressedHighlightEnabled() const { return _pressedHighlight; }

    // The title drawn centred over the pictures (children such as a "Text_title" draw above it).
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    Label* getTitleRenderer() const { return _title.get(); }

    // Which picture shows now: 0 normal, 1 pressed, 2 disabled.
    int getShownState() const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor) override;

    Button();

  protected:
    Size getNaturalSize() const override;
    void onSizeChanged() override;

  private:
    void loadState(int state, const std::string& path);
    Node* partFor(int state) const;

    std::string _paths[3];
    RefPtr<Node> _parts[3];
    RefPtr<Node> _highlight;
    RefPtr<Label> _title;
    bool _scale9 = false;
    Rect _capInsets;
    bool _pressedHighlight = false;
};

}  // namespace engine::ui
