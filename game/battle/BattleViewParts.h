#pragma once
// Private to the source files of the battle view and its top bar: what they share and no other
// file includes. They all read and drive the one player state.

#include "game/state/BattleStatusManager.h"

namespace battleview {

inline BattleStatusManager* state() {
    return BattleStatusManager::getInstance();
}

}  // namespace battleview
