/*
 * Points the player at one button by dimming the screen around it. initDialog finds the button
 * area, places a looping pointer above it and binds the tap; initBg then cuts the hole at the same
 * position. initBg must therefore run after initDialog, which sets buttonLayout. A tap on the area
 * notifies the callback and closes the guide.
 */
#include "game/battle_dialogs/HammerGuideDialog.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/services/AudioManager.h"

namespace ui = engine::ui;

HammerGuideDialog::~HammerGuideDialog() = default;

void HammerGuideDialog::initDialog(engine::Node* rootNode) {
    buttonLayout = ui::findChild<ui::Widget>(rootNode, "Panel_btn_layout");
    const engine::Vec2 at = buttonLayout->getPosition();
    screenanim::addLoopingArmature(this, "zhiyin_dh_01", engine::Vec2::ANCHOR_MIDDLE,
                                   engine::Vec2(at.x, at.y + POINTER_RAISE));
    buttonLayout->addClickEventListener([this](engine::Ref*) { layoutClickCallback(); });
}

void HammerGuideDialog::initBg() {
    const engine::Size size = getContentSize();
    maskNode = engine::ClippingNode::create();
    maskNode->setContentSize(size);
    maskNode->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    maskNode->setPosition(0.0f, 0.0f);

    engine::Sprite* hole = engine::Sprite::create(MASK_IMAGE);
    hole->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    hole->setPosition(buttonLayout->getPosition());
    maskNode->setStencil(hole);
    maskNode->addChild(hole);
    maskNode->setAlphaThreshold(0.01f);
    // Inverting makes the stencil a hole: the dim layer is drawn everywhere except where the mask
    // image's alpha exceeds 0.01. Without it only the button area would be darkened.
    maskNode->setInverted(true);

    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, MASK_OPACITY), size.width, size.height);
    dim->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    dim->setPosition(0.0f, 0.0f);
    maskNode->addChild(dim);
    // The negative order keeps the dimming beneath the pointer and the dialog's content.
    addChild(maskNode, -1);
}

void HammerGuideDialog::layoutClickCallback() {
    AudioManager::getInstance()->playGiftClick();
    notifyResult(resultCallback, this);
    dialogs::close(this);
}
