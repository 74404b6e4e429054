#pragma once
// The player state's loaders as fuzz targets: each takes arbitrary bytes as the text it reads and
// answers whether the loader kept its promises (the libFuzzer programs trap on a false answer; the
// corpus replay test expects true). Round trips check that whatever loads also writes back to the
// same thing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/monetization/AdPlayerManager.h"
#include "game/monetization/Purchase.h"
#include "game/state/BoardRules.h"
#include "game/state/ConfigTables.h"
#include "game/state/SavedBattle.h"

namespace statefuzz {

inline std::string_view asText(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// "game.json": a decoded battle writes back to a text that decodes to the same battle.
inline bool savedBattle(const uint8_t* data, size_t size) {
    auto battle = SavedBattle::decode(asText(data, size));
    if (!battle) return true;
    const std::string text = battle->encode();
    auto again = SavedBattle::decode(text);
    return again && again->encode() == text;
}

// "ball_status.json".
inline bool ballStatus(const uint8_t* data, size_t size) {
    auto ids = decodeIdList(asText(data, size));
    if (!ids) return true;
    auto again = decodeIdList(encodeIdList(*ids));
    return again && *again == *ids;
}

inline bool ballsSetting(const uint8_t* data, size_t size) {
    auto skins = configtables::parseBallConfigs(asText(data, size));
    return skins.size() <= size;
}

inline bool startLevelSetting(const uint8_t* data, size_t size) {
    auto levels = configtables::parseStartLevelConfigs(asText(data, size));
    return levels.size() <= size;
}

// The level gifts, from the file or the remote table, with their tail.
inline bool giftSetting(const uint8_t* data, size_t size) {
    auto gifts = configtables::parseGiftConfigs(asText(data, size));
    const size_t read = gifts.size();
    configtables::extendGiftTail(gifts);
    return gifts.size() <= read + configtables::MAX_TAIL_ENTRIES;
}

// The remote tables: the same text as every table and value the board, gift, lottery, treasure
// and ad rules read.
inline bool remoteTables(const uint8_t* data, size_t size) {
    const std::string text(asText(data, size));
    if (auto levels = configtables::parseIntArray("fuzz", text)) {
        const size_t read = levels->size();
        configtables::extendLevelTail(*levels);
        if (levels->size() > read + configtables::MAX_TAIL_ENTRIES) return false;
    }
    configtables::parseIntElements("fuzz", text);
    configtables::parseIntValue("fuzz", text);
    configtables::parseLotteryConfigs(text);
    AdPlayerManager::parseAdConfigs(text);
    BoardRules rules;
    const RemoteString remote = [&text](const char*) { return text; };
    rules.loadDoubleScoreSetting(remote);
    rules.loadNewBieProtectionConfig(remote);
    // Every draw the rules make must have a range to draw from.
    bool ranges = true;
    const IntDraw draw = [&ranges](int lo, int hi) {
        if (lo > hi) ranges = false;
        return lo;
    };
    for (int row : {1, 9, 10, 80, 100, 1000, 2147483647}) {
        auto answer = rules.isDoubleScore(row, 0, 0, draw);
        rules.isDoubleScore(row, 1000000, row - 1, draw);
        rules.protectNumber(answer.doubled ? row / 2 : row, row, 0, draw);
    }
    return ranges;
}

// The host's purchase text.
inline bool purchase(const uint8_t* data, size_t size) {
    Purchase p;
    p.setJsonStr(asText(data, size));
    return p.getOrderId().size() <= size && p.getProductId().size() <= size;
}

}  // namespace statefuzz
