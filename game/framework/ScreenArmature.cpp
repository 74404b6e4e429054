/*
 * Builds armatures by name through the shared factory, places them under a parent node and
 * optionally starts an animation. The playing variants go through addArmature and pass its null on
 * to their caller, so callers must check the result before using it.
 */
#include "game/framework/ScreenArmature.h"

#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Node.h"

namespace screenanim {

engine::ArmatureDisplay* addArmature(engine::Node* parent, const std::string& armature,
                                     const engine::Vec2& anchor, const engine::Vec2& position, int z) {
    if (parent == nullptr) return nullptr;
    engine::ArmatureDisplay* display = engine::ArmatureFactory::getInstance()->buildArmatureDisplay(armature);
    if (display == nullptr) return nullptr;
    display->setAnchorPoint(anchor);
    display->setPosition(position);
    parent->addChild(display, z);
    return display;
}

engine::ArmatureDisplay* addPlayingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& position, const std::string& animation,
                                            int playTimes) {
    engine::ArmatureDisplay* display = addArmature(parent, armature, engine::Vec2::ANCHOR_MIDDLE, position);
    if (display != nullptr) display->getAnimation()->play(animation, playTimes);
    return display;
}

engine::ArmatureDisplay* addLoopingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& anchor, const engine::Vec2& position) {
    engine::ArmatureDisplay* display = addArmature(parent, armature, anchor, position);
    // The armature's name doubles as the animation's name; data that names its animation
    // differently needs addPlayingArmature.
    if (display != nullptr) display->getAnimation()->play(armature, 0);
    return display;
}

engine::ArmatureDisplay* addLoopingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& position) {
    return addLoopingArmature(parent, armature, engine::Vec2::ANCHOR_MIDDLE, position);
}

void removeWhenComplete(engine::ArmatureDisplay* armature) {
    if (armature == nullptr) return;
    // Once the animation completes the armature leaves its parent, so a pointer kept elsewhere
    // must not be relied on after that.
    armature->addCompleteListener([armature](const std::string&) { armature->removeFromParent(); });
}

engine::Vec2 centreOf(const engine::Node* node) {
    if (node == nullptr) return engine::Vec2::ZERO;
    // Half the content size, without the node's scale or position: a 200 by 100 box gives (100,
    // 50).
    return engine::Vec2(node->getContentSize().width / 2.0f, node->getContentSize().height / 2.0f);
}

}  // namespace screenanim
