#pragma once
// An image (or a rectangle of one) drawn over the node's content box: a content size other than the
// image's stretches it. Anchor (0.5, 0.5) by default. Tinted by the node's displayed colour and
// faded by its displayed opacity.

#include <string>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Node {
  public:
    // An empty sprite (draws nothing until it has a texture).
    static Sprite* create();
    // A missing image gives a sprite with the placeholder texture.
    static Sprite* create(const std::string& path);
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect`: the region in the texture's pixels, origin at its top-left (atlas frames).
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Takes the whole new image and the image's size as its content size.
    virtual void setTexture(const std::string& path);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    // Shows a region of the texture (pixels, origin top-left) and takes its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _textureRect; }

    void setFlippedX(bool flipped) { _flipX = flipped; }
    void setFlippedY(bool flipped) { _flipY = flipped; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    Sprite();

  private:
    RefPtr<Texture2D> _texture;
    Rect _textureRect;
    bool _flipX = false;
    bool _flipY = false;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
