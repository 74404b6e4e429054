#pragma once
// A panel: a widget that groups others, with an optional solid background colour (drawn under
// all its children, faded by its own background opacity) and optional rectangular clipping of
// its children's drawing and touches to its content box. Touch is off by default; a panel with
// a click listener takes touches (and swallows them unless told otherwise).

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
  public:
    enum class BackGroundColorType { None, Solid };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _backGroundColorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _backGroundColorType; }
    void setBackGroundColor(const Color3B& color) { _backGroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    // 0..255, on top of the panel's own (cascaded) opacity.
    void setBackGroundColorOpacity(uint8_t opacity) { _backGroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backGroundOpacity; }

    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const override { return _clipping; }

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor) override;

    Layout();

  protected:
  private:
    BackGroundColorType _backGroundColorType = BackGroundColorType::None;
    Color3B _backGroundColor = Color3B::WHITE;
    uint8_t _backGroundOpacity = 255;
    bool _clipping = false;
};

}  // namespace engine::ui
