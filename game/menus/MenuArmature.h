#pragma once
// Armatures of the menus, shop, offers and lottery: built by name, centred on a point of their
// parent and playing one animation. A missing armature (its data not loaded) gives null and the
// screen goes on without it.

#include <string>

#include "engine/core/Types.h"

namespace engine {
class ArmatureDisplay;
class Node;
}  // namespace engine

namespace menuanim {

// The armature at `position` of `parent` with anchor (0.5, 0.5), playing `animation`
// `playTimes` times (0 loops for ever). Null when the armature cannot be built.
engine::ArmatureDisplay* addArmature(engine::Node* parent, const std::string& armature,
                                     const engine::Vec2& position, const std::string& animation,
                                     int playTimes);

// The same, looping the animation of the armature's own name.
engine::ArmatureDisplay* addLoopingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& position);

// Removes the armature from its parent when its animation completes.
void removeWhenComplete(engine::ArmatureDisplay* armature);

// The centre of a node's content box, in the node's own space.
engine::Vec2 centreOf(const engine::Node* node);

}  // namespace menuanim
