#pragma once
// The design canvas: the portrait size, in points, that layouts and world coordinates are written
// in and that the view scales to the window. The one definition of it; the game sets its design
// resolution from it, and the renderers and the view start out at it.

#include "engine/core/Types.h"

namespace engine {

inline constexpr Size DESIGN_SIZE{750.0f, 1334.0f};

}  // namespace engine
