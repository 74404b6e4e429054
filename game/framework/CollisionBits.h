#pragma once
// The physics filter of every body in the game's scenes, in one place so the balls, the cells and
// the edges agree. A contact is reported when each body's category meets the other's contact
// test; bodies of one negative group never collide, so balls pass through each other. The groups
// also name the contact listeners: the battle hears its cells on CELL_GROUP and its edge on
// EDGE_GROUP.

namespace CollisionBits {

// Categories (and contact tests) as bits.
inline constexpr int BALL = 0x1;
inline constexpr int EDGE = 0x2;
// A cell is met by balls and by edges alike.
inline constexpr int CELL = BALL | EDGE;

inline constexpr int BALL_GROUP = -1;
inline constexpr int EDGE_GROUP = -2;
inline constexpr int CELL_GROUP = -3;

}  // namespace CollisionBits
