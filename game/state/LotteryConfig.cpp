/*
 * Holds the prize kind texts themselves; both the pointers and their characters are constant.
 */
#include "game/state/LotteryConfig.h"

const char* const LotteryConfig::KEY_GOLD = "GOLD";
const char* const LotteryConfig::KEY_PROPS_ROLLBACK = "PROPS_ROLLBACK";
const char* const LotteryConfig::KEY_PROPS_HAMMER = "PROPS_HAMMER";
const char* const LotteryConfig::KEY_PROPS_REFLECTION = "PROPS_REFLECTION";
