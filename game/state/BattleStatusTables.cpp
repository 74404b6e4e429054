// The gift, lottery, treasure and revival-drawing tables from remote configuration.

#include "engine/platform/FileUtils.h"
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

// Remote text takes precedence, and the bundled file is read when that text is empty. Remote text
// that is present but yields no gifts does not bring the file back in.
void BattleStatusManager::loadFixedGiftConfig() {
    std::string text = RemoteConfigHelper::getString("level_gift_config");
    if (text.empty()) {
        auto& files = engine::FileUtils::getInstance();
        const std::string path = files.fullPathForFilename(GIFT_SETTING);
        if (!path.empty()) text = files.getStringFromFile(path, jsontext::MAX_TEXT_BYTES);
    }
    auto gifts = configtables::parseGiftConfigs(text);
    giftConfigList.insert(giftConfigList.end(), gifts.begin(), gifts.end());
    // Runs after the insertion because it works on the complete list, not just on the gifts parsed
    // now.
    configtables::extendGiftTail(giftConfigList);
}

void BattleStatusManager::loadLotteryLevelConfig() {
    if (auto levels =
            configtables::parseIntArray(remoteOr("lottery_level_config", "[10,15,30,40,50,250,600,800]"))) {
        // Skipped when the text does not parse as an integer array; the list then keeps what it
        // had, and the tail extension below still runs on it.
        lotteryLevels.insert(lotteryLevels.end(), levels->begin(), levels->end());
    }
    configtables::extendLevelTail(lotteryLevels);
}

// Each bound is taken separately, so a missing or non-integer element leaves that bound as it was.
// The default gives 25 and 30; the text [40] would set the minimum to 40 and not touch the
// maximum.
void BattleStatusManager::loadHitTreasureRewardGoldConfig() {
    auto range = configtables::parseIntElements(remoteOr("hit_treasure_reward_gold_config", "[25,30]"));
    if (!range) return;
    if (range->size() > 0 && (*range)[0]) hitTreasureRewardMinGold = *(*range)[0];
    if (range->size() > 1 && (*range)[1]) hitTreasureRewardMaxGold = *(*range)[1];
}

int BattleStatusManager::getHitTreasureRewardMinGold() {
    // Loads on demand. A configured minimum of 0 looks the same as not loaded, so the text is then
    // read again on each call.
    if (hitTreasureRewardMinGold == 0) loadHitTreasureRewardGoldConfig();
    return hitTreasureRewardMinGold;
}

int BattleStatusManager::getHitTreasureRewardMaxGold() {
    if (hitTreasureRewardMinGold == 0) loadHitTreasureRewardGoldConfig();
    return hitTreasureRewardMaxGold;
}

void BattleStatusManager::loadRevivalLotteryTreasureConfig() {
    auto golds = configtables::parseIntElements(remoteOr("revival_treasure_gold_config", "[10,20,50,75]"));
    auto weights =
        configtables::parseIntElements(remoteOr("revival_treasure_probability_config", "[10,45,40,5]"));
    // Both tables have to parse, since an amount without its weight is of no use to the drawing;
    // otherwise the lists stay unchanged.
    if (!golds || !weights) return;
    // Only positions that both tables fill with integers make a box of the drawing.
    const size_t n = std::min(golds->size(), weights->size());
    for (size_t i = 0; i < n; ++i) {
        // Skipping the position in both tables keeps the two lists aligned. With golds 10, 20,
        // null, 75 and weights 10, 45, 40, 5 the pairs kept are 10/10, 20/45 and 75/5.
        if (!(*golds)[i] || !(*weights)[i]) continue;
        revivalGoldList.push_back(*(*golds)[i]);
        revivalProbabilityList.push_back(*(*weights)[i]);
    }
}

void BattleStatusManager::loadLotteryConfig() {
    auto prizes = configtables::parseLotteryConfigs(RemoteConfigHelper::getString("vip_lottery_setting"));
    lotteryConfigList.insert(lotteryConfigList.end(), prizes.begin(), prizes.end());
    // Rebuilt from scratch because the insertion above may have moved the earlier prizes to new
    // memory, leaving the old pointers dangling.
    lotteryConfigPointers.clear();
    for (LotteryConfig& prize : lotteryConfigList) lotteryConfigPointers.push_back(&prize);
}
