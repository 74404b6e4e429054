#pragma once
// A picture as a widget. By default its size is the picture's (loading another picture takes
// the new size); after ignoreContentAdaptWithSize(false) it keeps the size it is given and the
// picture is stretched over it, or sliced in nine with scale-9 on. A missing picture shows the
// renderer's placeholder (and logs once). Touch is off unless a click listener is added.

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {

class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& path);
    ~ImageView() override;
    bool init() override;

    void loadTexture(const std::string& path);
    // The resource name of the picture ("" before one was loaded).
    const std::string& getTexturePath() const { return _texturePath; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    // The centre rectangle in the picture's pixels (origin top-left); empty: the picture's default.
    void setCapInsets(const Rect& insets);

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    ImageView();

  protected:
    Size getNaturalSize() const override;
    void onSizeChanged() override;

  private:
    std::string _texturePath;
    bool _scale9 = false;
    Rect _capInsets;
    RefPtr<Sprite> _sprite;
    RefPtr<Scale9Sprite> _slices;
};

}  // namespace engine::ui
