/*
 * Builds a node around one chest sprite, sized to the image and with the sprite centred, so the
 * node's middle anchor falls on the picture's centre.
 */
#include "game/battle/Treasure.h"

#include "engine/render/Sprite.h"

Treasure* Treasure::create() {
    return engine::createAutoreleased<Treasure>();
}

bool Treasure::init() {
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    sprite = engine::Sprite::create(IMAGE);
    size = sprite->getContentSize();
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(size.width / 2, size.height / 2);
    addChild(sprite);
    setContentSize(size);
    return true;
}
