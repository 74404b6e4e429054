#pragma once
// Armatures of the screens: built by name from the preloaded data, anchored and placed in their
// parent, and optionally playing one animation. A missing armature (its data not loaded) or a
// missing parent gives null and the screen goes on without it.

#include <string>

#include "engine/core/Types.h"

namespace engine {
class ArmatureDisplay;
class Node;
}  // namespace engine

namespace screenanim {

// The armature anchored at `anchor`, at `position` of `parent`, added with local z-order `z`, not
// playing. Null when the armature cannot be built.
engine::ArmatureDisplay* addArmature(engine::Node* parent, const std::string& armature,
                                     const engine::Vec2& anchor, const engine::Vec2& position, int z = 0);

// The armature centred (anchor (0.5, 0.5)) at `position` of `parent`, playing `animation`
// `playTimes` times (0 loops for ever).
engine::ArmatureDisplay* addPlayingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& position, const std::string& animation,
                                            int playTimes);

// The armature looping the animation of its own name for ever (a button glows); centred when no
// anchor is given.
engine::ArmatureDisplay* addLoopingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& anchor, const engine::Vec2& position);
engine::ArmatureDisplay* addLoopingArmature(engine::Node* parent, const std::string& armature,
                                            const engine::Vec2& position);

// Removes the armature from its parent when its animation completes.
void removeWhenComplete(engine::ArmatureDisplay* armature);

// The centre of a node's content box, in the node's own space.
engine::Vec2 centreOf(const engine::Node* node);

}  // namespace screenanim
