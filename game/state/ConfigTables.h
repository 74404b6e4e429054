#pragma once
// Readers of the configuration tables: the three resource files and the remote JSON tables.
// Each takes the whole text and gives the records it holds; elements of the wrong shape (not an
// object, a member missing or not a string, a number that is not a 32-bit JSON integer) are
// skipped, and a text that does not parse or whose root is not an array gives nothing.

#include <optional>
#include <string_view>
#include <vector>

#include "game/state/BallConfig.h"
#include "game/state/GiftConfig.h"
#include "game/state/LotteryConfig.h"
#include "game/state/StartLevelConfig.h"

namespace configtables {

// Level tables are extended up to the first level above this.
inline constexpr int TAIL_LIMIT = 9999;
// A guard against absurd remote tables (levels far below zero with a tiny step).
inline constexpr size_t MAX_TAIL_ENTRIES = 100000;

// "config/BallsSetting.json": {"id","name","icon","price","particle"}, all strings.
std::vector<BallConfig> parseBallConfigs(std::string_view text);

// "config/startLevelSetting.json": {"id","level","balls","firstAnim","notFirstAnim"}, all strings.
std::vector<StartLevelConfig> parseStartLevelConfigs(std::string_view text);

// Level gifts: {"id","level","gifttype","giftnumber","gold","ad","multiple"}, number texts.
std::vector<GiftConfig> parseGiftConfigs(std::string_view text);

// Prizes of the wheel: {"id","key","count","probability"}, texts.
std::vector<LotteryConfig> parseLotteryConfigs(std::string_view text);

// The readers of remote numbers below take the remote key the text came from: each value that
// falls back (an element that is not a 32-bit JSON integer, a text that is not an array or not
// an integer) gets one log line naming the key, the element and the reason. An empty text is a
// value the host does not supply and says nothing.

// An array's elements as 32-bit JSON integers, position by position (empty where an element is
// anything else). Nothing when the text is not an array.
std::optional<std::vector<std::optional<int>>> parseIntElements(std::string_view key, std::string_view text);

// The integers of an array, in order, other elements skipped. Nothing when not an array.
std::optional<std::vector<int>> parseIntArray(std::string_view key, std::string_view text);

// One JSON integer value (the remote levels such as "80").
std::optional<int> parseIntValue(std::string_view key, std::string_view text);

// Repeats the last gift with the last step of levels until the first level above TAIL_LIMIT.
// Tables of fewer than two entries, or whose last step is not rising, stay as they are.
void extendGiftTail(std::vector<GiftConfig>& gifts);

// The same on a bare list of levels.
void extendLevelTail(std::vector<int>& levels);

}  // namespace configtables
