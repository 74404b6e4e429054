// The gift, lottery, treasure and revival-drawing tables from remote configuration.

#include <string>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/ConfigTables.h"
#include "game/state/JsonText.h"

namespace {

constexpr const char* GIFT_SETTING = "config/giftSetting.json";

// The remote text, or the default when the host returns exactly nothing.
std::string remoteOr(const char* key, const char* fallback) {
    std::string text = RemoteConfigHelper::getString(key);
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

// The GIFT_SETTING file is read only when the remote text is empty. A remote text that is present
// but broken does not bring the file in: the parser then gives no gifts and nothing is appended.
// Entries are added behind what the list holds, so a second call would repeat them.
void BattleStatusManager::loadFixedGiftConfig() {
    std::string text = RemoteConfigHelper::getString("level_gift_config");
    if (text.empty()) {
        auto& files = engine::FileUtils::getInstance();
        const std::string path = files.fullPathForFilename(GIFT_SETTING);
        if (!path.empty()) text = files.getStringFromFile(path, jsontext::MAX_TEXT_BYTES);
    }
    auto gifts = configtables::parseGiftConfigs(text);
    giftConfigList.insert(giftConfigList.end(), gifts.begin(), gifts.end());
    // Runs after the append because the step is taken from the last two entries of the whole list.
    configtables::extendGiftTail(giftConfigList);
}

// With the default text the last step is 800 - 600 = 200, so the tail adds 1000, 1200 and so on up
// to 10000, the first level above 9999: 46 entries.
void BattleStatusManager::loadLotteryLevelConfig() {
    constexpr const char* KEY = "lottery_level_config";
    if (auto levels = configtables::parseIntArray(KEY, remoteOr(KEY, "[10,15,30,40,50,250,600,800]"))) {
        lotteryLevels.insert(lotteryLevels.end(), levels->begin(), levels->end());
    }
    configtables::extendLevelTail(lotteryLevels);
}

void BattleStatusManager::loadHitTreasureRewardGoldConfig() {
    constexpr const char* KEY = "hit_treasure_reward_gold_config";
    std::string text = remoteOr(KEY, "[25,30]");
    // The getters read the range again while its minimum is 0: the same text again changes
    // nothing, and its fallbacks were said the first time.
    if (hitTreasureRangeText && *hitTreasureRangeText == text) return;
    auto range = configtables::parseIntElements(KEY, text);
    // Kept even when the parse failed, so a broken text is logged once and not at every getter
    // call. The move has to follow the parse, which reads the same string.
    hitTreasureRangeText = std::move(text);
    if (!range) return;
    if (range->size() < 2)
        engine::log("config", std::string(KEY) + ": " + std::to_string(range->size()) +
                                  " elements, not two (a minimum and a maximum); the missing ones stay 0");
    // The two ends are set independently: [null,30] leaves the minimum as it was and sets the
    // maximum to 30.
    if (range->size() > 0 && (*range)[0]) hitTreasureRewardMinGold = *(*range)[0];
    if (range->size() > 1 && (*range)[1]) hitTreasureRewardMaxGold = *(*range)[1];
}

int BattleStatusManager::getHitTreasureRewardMinGold() {
    if (hitTreasureRewardMinGold == 0) loadHitTreasureRewardGoldConfig();
    return hitTreasureRewardMinGold;
}

int BattleStatusManager::getHitTreasureRewardMaxGold() {
    // Tests the minimum, not the maximum: one load sets both, and a minimum of 0 stands for a
    // range not yet read.
    if (hitTreasureRewardMinGold == 0) loadHitTreasureRewardGoldConfig();
    return hitTreasureRewardMaxGold;
}

void BattleStatusManager::loadRevivalLotteryTreasureConfig() {
    constexpr const char* GOLD_KEY = "revival_treasure_gold_config";
    constexpr const char* WEIGHT_KEY = "revival_treasure_probability_config";
    auto golds = configtables::parseIntElements(GOLD_KEY, remoteOr(GOLD_KEY, "[10,20,50,75]"));
    auto weights = configtables::parseIntElements(WEIGHT_KEY, remoteOr(WEIGHT_KEY, "[10,45,40,5]"));
    if (!golds || !weights) {
        if (golds || weights)
            engine::log("config", std::string("the revival drawing takes ") + GOLD_KEY + " and " +
                                      WEIGHT_KEY + " together; with one of them unusable it has no boxes");
        return;
    }
    // Only positions that both tables fill with integers make a box of the drawing.
    const size_t n = std::min(golds->size(), weights->size());
    if (golds->size() != weights->size())
        engine::log("config", std::string(GOLD_KEY) + " has " + std::to_string(golds->size()) +
                                  " elements and " + WEIGHT_KEY + " " + std::to_string(weights->size()) +
                                  "; the elements past " + std::to_string(n) + " are left out");
    // A position is dropped from both lists together, so equal indexes still belong to one box.
    // Golds [10,null,50] with weights [10,45,40] give the pairs 10/10 and 50/40.
    for (size_t i = 0; i < n; ++i) {
        if (!(*golds)[i] || !(*weights)[i]) continue;
        revivalGoldList.push_back(*(*golds)[i]);
        revivalProbabilityList.push_back(*(*weights)[i]);
    }
}

void BattleStatusManager::loadLotteryConfig() {
    auto prizes = configtables::parseLotteryConfigs(RemoteConfigHelper::getString("vip_lottery_setting"));
    lotteryConfigList.insert(lotteryConfigList.end(), prizes.begin(), prizes.end());
    // The pointers refer to elements inside lotteryConfigList, so they are rebuilt after the
    // insert, which may have moved those elements. Code that adds prizes elsewhere has to rebuild
    // them too.
    lotteryConfigPointers.clear();
    for (LotteryConfig& prize : lotteryConfigList) lotteryConfigPointers.push_back(&prize);
}
