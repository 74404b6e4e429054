/*
 * Builds an armature through the factory, places it in a parent and starts its animation. The
 * armature is null when the parent is null or the factory builds nothing, so callers check the
 * result before using it; removeWhenComplete accepts that null as it is.
 */
#include "game/menus/MenuArmature.h"

#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Node.h"

namespace menuanim {

engine::ArmatureDisplay* addArmature(engine::Node* parent, const std::string& armature,
                                     const engine::Vec2& position, const std::string& animation,
                                     int playTimes) {
    if (parent == nullptr) return nullptr;
    engine::ArmatureDisplay* display = engine::ArmatureFactory::getInstance()->buildArmatureDisplay(armature);
    if (display == nullptr) return nullptr;
    display->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    display->setPosition(position);
    parent->addChild(display);
    display->getAnimation()->play(animation, playTimes);
    return display;
}

engine::ArmatureDisplay* addLoopingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& position) {
    // The armature's name also serves as the animation's name, so its data must hold an animation
    // called the same.
    return addArmature(parent, armature, position, armature, 0);
}

void removeWhenComplete(engine::ArmatureDisplay* armature) {
    if (armature == nullptr) return;
    armature->addCompleteListener([armature](const std::string&) { armature->removeFromParent(); });
}

engine::Vec2 centreOf(const engine::Node* node) {
    if (node == nullptr) return engine::Vec2::ZERO;
    // A content size of 300 by 80 gives (150, 40); a null node gives (0, 0).
    return engine::Vec2(node->getContentSize().width / 2.0f, node->getContentSize().height / 2.0f);
}

}  // namespace menuanim
