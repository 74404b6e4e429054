#pragma once
// The keys of the player state in the key-value store. Times are stored as 32-bit ints.

namespace PlayerKeys {

inline constexpr const char* REGISTERED_TIME = "REGISTERED_TIME";
inline constexpr const char* LAST_PLAY_TIME = "LAST_PLAY_TIME";
inline constexpr const char* GOLD = "GOLD";
inline constexpr const char* BEST_SCORE = "BEST_SCORE";
inline constexpr const char* START_LEVEL = "START_LEVEL";
inline constexpr const char* SELECTED_BALL_ID = "SELECTED_BALL_ID";
inline constexpr const char* HAD_MASTER_CHANGE = "HAD_MASTER_CHANGE";
inline constexpr const char* GOT_MASTER_TITLE = "GOT_MASTER_TITLE";
inline constexpr const char* DIETH_ROW = "DIETH_ROW";
inline constexpr const char* IS_MAX_SPEED = "IS_MAX_SPEED";
inline constexpr const char* LAST_GAIN_SCORE = "LAST_GAIN_SCORE";
inline constexpr const char* LAST_DIE_LEVEL = "LAST_DIE_LEVEL";
inline constexpr const char* GOAL_SCORE = "GOAL_SCORE";
inline constexpr const char* PROPS_HAMMER_COUNTER = "PROPS_HAMMER_COUNTER";
inline constexpr const char* PROPS_ROLLBACK_COUNTER = "PROPS_ROLLBACK_COUNTER";
inline constexpr const char* PROPS_REFLECTION_COUNTER = "PROPS_REFLECTION_COUNTER";
inline constexpr const char* NOT_DOUBLE_COUNTER = "NOT_DOUBLE_COUNTER";
inline constexpr const char* REFLECTIONS_EXPIRED_TIME = "REFLECTIONS_EXPIRED_TIME";
inline constexpr const char* LAST_BUY_REFLECTIONS_TIME = "LAST_BUY_REFLECTIONS_TIME";
inline constexpr const char* LAST_LOTTERY_TIME = "LAST_LOTTERY_TIME";
inline constexpr const char* CUR_LOTTERY_INDEX = "CUR_LOTTERY_INDEX";
inline constexpr const char* PLAY_REWARD_LAST_TIME = "PLAY_REWARD_LAST_TIME";
inline constexpr const char* FLASH_SALE_END_TIME = "FLASH_SALE_END_TIME";
inline constexpr const char* LAST_SHOW_RATE_GUIDE_TIME = "LAST_SHOW_RATE_GUIDE_TIME";
inline constexpr const char* HAS_CLICK_RATE = "HAS_CLICK_RATE";
inline constexpr const char* FREE_REVIVAL_TIMES = "FREE_REVIVAL_TIMES";
inline constexpr const char* LAST_REFRSH_VIP_DAY = "LAST_REFRSH_VIP_DAY";
inline constexpr const char* LOGIN_DAY = "LOGIN_DAY";
inline constexpr const char* LAST_LOGIN_TIME = "LAST_LOGIN_TIME";
// Skins won whose save in the owned-skins file failed (a JSON array of ids): kept here until a
// later save of that file succeeds, so that a prize is never lost with a failed write.
inline constexpr const char* UNSAVED_BALL_IDS = "UNSAVED_BALL_IDS";

}  // namespace PlayerKeys
