/*
 * Sends toast text as a custom event, so a view needs no pointer to its scene.
 */
#include "game/framework/BaseView.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/framework/BaseScene.h"

void BaseView::showToast(const std::string& text) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        BaseScene::EVENT_SHOW_TOAST, const_cast<char*>(text.c_str()));
}
