/*
 * Supplies stateless helpers that act on the nodes, texts and events handed to them. Most take
 * their node as valid and do not check it; findNearest and setPicture accept null. Only
 * showGoldChange reaches beyond its arguments, reading the gold balance from BattleStatusManager.
 */
#include "game/battle_dialogs/DialogSupport.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/framework/BaseLayout.h"
#include "game/state/BattleStatusManager.h"

namespace dialogsupport {

// The root itself is never tested. Children are tested before their own children are, so a match
// directly under the root wins over one nested in an earlier sibling. A child with the right name
// but the wrong type is still queued, and its descendants are searched.
engine::Node* findNearest(const engine::Node* root, const std::string& name,
                          bool (*fits)(const engine::Node*)) {
    if (root == nullptr) return nullptr;
    std::deque<const engine::Node*> queue{root};
    while (!queue.empty()) {
        const engine::Node* node = queue.front();
        queue.pop_front();
        for (engine::Node* child : node->getChildren()) {
            if (child->getName() == name && fits(child)) return child;
            queue.push_back(child);
        }
    }
    return nullptr;
}

// Only builds the action: the delay starts once the caller runs it on a node.
engine::FiniteTimeAction* after(double seconds, std::function<void()> fn) {
    return engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))});
}

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    // Formatting takes two passes, and the first uses up its argument list, so it works on a copy.
    // For "+%d" with 20 the first pass returns 3, the buffer gets 4 bytes to hold the terminator,
    // and the result is "+20". A failed or empty measurement gives an empty string.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string result;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
        result.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    return result;
}

void setBoldText(engine::ui::Text* label, const std::string& text) {
    label->setBold(true);
    label->setString(text);
}

// A false highlight leaves the button's present setting alone; it does not switch the highlight
// off.
void bindClick(engine::ui::Widget* widget, std::function<void()> handler, bool highlight) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(widget); button != nullptr && highlight) {
        button->setPressedHighlightEnabled(true);
    }
    widget->addClickEventListener([handler = std::move(handler)](engine::Ref*) { handler(); });
}

// Null or a node of another type matches no branch and is left unchanged.
void setPicture(engine::Node* node, const std::string& path) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setTexture(path);
    } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) {
        image->loadTexture(path);
    } else if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
        button->loadTextureNormal(path);
    }
}

void showFadingIn(engine::Node* node, float seconds) {
    node->setVisible(true);
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(seconds));
}

}  // namespace dialogsupport

namespace dialogsupport {

// The event's user data must be null or point to an int, since the cast cannot check it.
void showGoldChange(BaseLayout* layout, engine::ui::Text* goldText, engine::EventCustom* event) {
    if (auto* change = static_cast<int*>(event->getUserData())) {
        layout->showGoldAnim(*change, goldText);
        return;
    }
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
}

}  // namespace dialogsupport
