#pragma once
// A nine-slice image: the corners keep their size, the edges stretch along one axis and the centre
// along both, to fill the content size. The cap insets are the centre rectangle in the image's
// pixels (origin at its top-left). Without insets they come from the image's sidecar file, the
// image's name with ".slice.json" for its extension ({"left", "top", "right", "bottom"}: the caps
// in pixels; read once and kept by the texture cache), when there is one, else one third of the
// image on each side. A content size smaller than the corners shrinks them evenly. Anchor
// (0.5, 0.5) by default.

#include <string>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Scale9Sprite : public Node {
  public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& path);
    static Scale9Sprite* create(const std::string& path, const Rect& capInsets);
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& capInsets = Rect::ZERO);

    bool init() override;
    bool initWithFile(const std::string& path, const Rect& capInsets);
    bool initWithTexture(Texture2D* texture, const Rect& capInsets);

    // Takes the new image, its insets (as for create) and its size as the content size.
    void setTexture(const std::string& path);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    // An empty rectangle means the default for the image (sidecar or thirds).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getOriginalSize() const;
    void setBlendMode(BlendMode mode) { _blend = mode; }

    // The insets an image gets when none are given.
    static Rect defaultCapInsets(const Texture2D* texture);

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    Scale9Sprite();

  private:
    RefPtr<Texture2D> _texture;
    Rect _capInsets;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
