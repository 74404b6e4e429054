// Economy rules: gifts, board clears, revivals, props, laser sight, lottery milestones, the
// flash sale, the rating reward, login days and the gold-ad time.

#include <sstream>

#include "engine/core/Event.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/JsonText.h"
#include "game/state/PlayerKeys.h"
#include "game/state/StateUtil.h"

namespace {

// Gold price by the number of revivals already used: the first costs 20 and the seventh 80.
// getReviveSetting repeats the last entry past the end, so the eighth costs 80 too.
constexpr const char* REVIVE_COSTS = "20,20,40,40,60,60,80";
// Gold for each board clear in order: the first two give 2 each and the tenth 10. Past the end
// getAllEliminateSetting gives 0, so the eleventh clear pays nothing.
constexpr const char* ALL_ELIMINATE_GOLD = "2,2,4,5,5,5,5,8,8,10";
constexpr int LASER_SIGHT_PRICE = 400;
constexpr int LASER_SIGHT_DAY = 86400;
constexpr int FLASH_SALE_GOLD = 7800;
constexpr int FLASH_SALE_PROPS = 20;
constexpr int RATE_GOLD = 20;
constexpr int GIFT_AD_BONUS = 20;
// Seconds, so 12 hours after regTime.
constexpr int64_t RATE_AFTER_INSTALL = 43200;
// Seven days in seconds, counted from regTime.
constexpr int64_t LOGIN_DAYS_WINDOW = 604800;
constexpr int64_t DAY = 86400;

// A piece that scanInt cannot read becomes 0 instead of being dropped, so the entries after it
// keep their index.
std::vector<int> splitNumbers(const char* text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) out.push_back(jsontext::scanInt(piece).value_or(0));
    return out;
}

// Counts of a ascending list of levels that lie below the row (or at it while alive).
int milestoneIndex(const std::vector<int>& levels, int row, bool dead) {
    // The result is the index of the next milestone. With levels 10, 20, 30 and row 20 it is 2
    // while alive, but 1 when dead, as the milestone at 20 is still ahead. Past the last level it
    // equals the list's size, so callers must check the bounds before indexing.
    int index = 0;
    for (int level : levels) {
        if (level < row || (level == row && !dead))
            ++index;
        else
            break;
    }
    return index;
}

engine::UserDefault& store() {
    return engine::UserDefault::getInstance();
}

}  // namespace

// ---- Level gifts

GiftConfig* BattleStatusManager::getNextGiftConfig() {
    // An index equal to the size means that every gift level is passed. The pointer leads into
    // giftConfigList itself, so don't keep it across a change of that list.
    if (giftIndex < 0 || static_cast<size_t>(giftIndex) >= giftConfigList.size()) return nullptr;
    return &giftConfigList[static_cast<size_t>(giftIndex)];
}

// The index is worked out afresh from rowIndex and dead instead of being counted up, so it also
// comes out right after a saved battle is restored.
void BattleStatusManager::updateFixedGiftIndex() {
    std::vector<int> levels;
    levels.reserve(giftConfigList.size());
    for (const GiftConfig& gift : giftConfigList) levels.push_back(gift.getLevel());
    giftIndex = milestoneIndex(levels, rowIndex, dead);
}

int BattleStatusManager::getGiftGoldMultiple() {
    const GiftConfig* gift = getNextGiftConfig();
    // The gift's own multiple applies from a counter of 3 on; below that, or with no gift left,
    // the answer is 2.
    if (notDoubleCounter > 2 && gift) return gift->getMultiple();
    return 2;
}

void BattleStatusManager::receiveProps() {
    const GiftConfig* gift = getNextGiftConfig();
    if (!gift || gift->getGiftType() == GiftConfig::GIFT_NONE) return;
    if (gift->getGiftType() == GiftConfig::GIFT_ROLLBACK) {
        updatePropsRollback(stateutil::saturatingAdd(propsRollback, gift->getGiftNumber()));
    } else if (gift->getGiftType() == GiftConfig::GIFT_REFLECTION) {
        updatePropsReflection(stateutil::saturatingAdd(propsReflection, gift->getGiftNumber()));
    }
    // The event goes out for every type but GIFT_NONE. The data is a local, so a listener may use
    // it only while post runs.
    PropsFlyAnimData data{gift->getGiftType(), gift->getGiftNumber()};
    post(EVENT_PROPS_SHOW_FLY_ANIM, &data);
}

void BattleStatusManager::receiveGift() {
    const GiftConfig* gift = getNextGiftConfig();
    if (gift) {
        std::map<std::string, std::string> params{{"isDouble", isMultiplyGift ? "1" : "0"}};
        int multiple = 1;
        if (isMultiplyGift) {
            isMultiplyGift = false;
            // Must come before the reset below: getGiftGoldMultiple reads notDoubleCounter, and a
            // zero there would always give 2.
            multiple = getGiftGoldMultiple();
            notDoubleCounter = 0;
        }
        // The product is taken in 64 bits and clamped, so a large gift cannot overflow int.
        int goldGained = stateutil::clampToInt(int64_t{gift->getGold()} * multiple);
        if (watchedLevelGiftRewardAd) {
            watchedLevelGiftRewardAd = false;
            // The ad bonus is added after the multiplication and isn't multiplied itself: a gift
            // of 50 taken double with the ad gives 50 * 2 + 20 = 120.
            goldGained = stateutil::saturatingAdd(goldGained, GIFT_AD_BONUS);
            multiple = 20;
        }
        store().setIntegerForKey(PlayerKeys::NOT_DOUBLE_COUNTER, notDoubleCounter);
        params["giftGold"] = std::to_string(goldGained);
        params["multiple"] = std::to_string(multiple);
        addGold(goldGained, true);
        reportBattleStatus(EventReportManager::EVENT_OPEN_GIFT, params);
    }
    updateFixedGiftIndex();
}

// ---- Board clears and revivals

void BattleStatusManager::initAllEliminateSetting() {
    allEliminateSettings = splitNumbers(ALL_ELIMINATE_GOLD);
}

void BattleStatusManager::initReviveSetting() {
    reviveCosts = splitNumbers(REVIVE_COSTS);
}

int BattleStatusManager::getAllEliminateSetting(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= allEliminateSettings.size()) return 0;
    return allEliminateSettings[static_cast<size_t>(n)];
}

int BattleStatusManager::allEliminate() {
    // Read before the counter goes up, so the first clear uses entry 0. A bonus of 0 adds no gold,
    // but the clear is still counted and reported.
    const int bonus = getAllEliminateSetting(allEliminateCounter);
    if (bonus > 0) addGold(bonus, true);
    allEliminateCounter = stateutil::saturatingAdd(allEliminateCounter, 1);
    allEliminateScore = rowIndex;
    reportBattleStatus(EventReportManager::EVENT_AWESOME, {{"awesome_gold", std::to_string(bonus)}});
    return bonus;
}

int BattleStatusManager::getReviveSetting(int n) const {
    // Until initReviveSetting has filled the list, the price is 0. A negative n gets the last
    // price, like one past the end.
    if (reviveCosts.empty()) return 0;
    if (n < 0 || static_cast<size_t>(n) >= reviveCosts.size()) return reviveCosts.back();
    return reviveCosts[static_cast<size_t>(n)];
}

bool BattleStatusManager::canRevive() const {
    // Compares only; no gold is taken here, and freeRevivalTimes plays no part in the answer.
    return gold >= getReviveSetting(revived);
}

void BattleStatusManager::setFreeRevivalTimes(int times) {
    freeRevivalTimes = times;
    store().setIntegerForKey(PlayerKeys::FREE_REVIVAL_TIMES, times);
    store().flush();
}

void BattleStatusManager::setLastFreeRevivalRefillDay(int day) {
    lastFreeRevivalRefillDay = day;
    store().setIntegerForKey(PlayerKeys::LAST_REFRSH_VIP_DAY, day);
    store().flush();
}

// ---- Props

void BattleStatusManager::updatePropsHammer(int count) {
    // Takes the new total, not a difference. The field is set before the event, so a listener that
    // reads it sees the new count; the other two prop updates work the same way.
    propsHammer = count;
    store().setIntegerForKey(PlayerKeys::PROPS_HAMMER_COUNTER, count);
    post(EVENT_PROPS_HAMMER_UPDATED);
}

void BattleStatusManager::updatePropsRollback(int count) {
    propsRollback = count;
    store().setIntegerForKey(PlayerKeys::PROPS_ROLLBACK_COUNTER, count);
    post(EVENT_PROPS_ROLLBACK_UPDATED);
}

void BattleStatusManager::updatePropsReflection(int count) {
    propsReflection = count;
    store().setIntegerForKey(PlayerKeys::PROPS_REFLECTION_COUNTER, count);
    post(EVENT_PROPS_REFLECTION_UPDATED);
}

// ---- Laser sight

void BattleStatusManager::addReflectionsTime(int seconds) {
    // Time left is extended, and expired time is not counted. At now = 1000, adding 86400 to an
    // expiry of 5000 gives 91400, while an expiry of 400 gives 87400.
    reflectionsExpiredTime = std::max(reflectionsExpiredTime, engine::Clock::now()) + seconds;
    store().setIntegerForKey(PlayerKeys::REFLECTIONS_EXPIRED_TIME,
                             stateutil::toStoredTime(reflectionsExpiredTime));
    store().flush();
    post(EVENT_GUIDELINE_TIME_UPDATED);
}

bool BattleStatusManager::buyReflections() {
    if (gold < LASER_SIGHT_PRICE) return false;
    addGold(-LASER_SIGHT_PRICE, false);
    addReflectionsTime(LASER_SIGHT_DAY);
    reportBattleStatus(EventReportManager::EVENT_BUY_PROPS, {{"id", "guide_line_1"},
                                                             {"cost", std::to_string(LASER_SIGHT_PRICE)},
                                                             {"gold", std::to_string(gold)}});
    return true;
}

// ---- Gold-ad time

void BattleStatusManager::setLastPlayRewardAdTime(int64_t time) {
    lastPlayRewardAdTime = time;
    store().setIntegerForKey(PlayerKeys::PLAY_REWARD_LAST_TIME, stateutil::toStoredTime(time));
    store().flush();
}

void BattleStatusManager::loadLastPlayRewardAdTimeFromUserDefualt() {
    lastPlayRewardAdTime = store().getIntegerForKey(PlayerKeys::PLAY_REWARD_LAST_TIME, 0);
}

// ---- Lottery

void BattleStatusManager::updateLotteryLevelIndex() {
    // In the battle with id 1, getNextLotteryLevel answers 25 until that row is reached, whatever
    // the list says.
    isFirstBattleLottery = id == 1 && rowIndex < 25;
    lotteryLevelIndex = milestoneIndex(lotteryLevels, rowIndex, dead);
}

int BattleStatusManager::getNextLotteryLevel() const {
    if (isFirstBattleLottery) return 25;
    // -1 tells the caller that no lottery level is left.
    if (lotteryLevelIndex < 0 || static_cast<size_t>(lotteryLevelIndex) >= lotteryLevels.size()) return -1;
    return lotteryLevels[static_cast<size_t>(lotteryLevelIndex)];
}

void BattleStatusManager::setCurLotteryIndex(int index) {
    curLotteryIndex = index;
    store().setIntegerForKey(PlayerKeys::CUR_LOTTERY_INDEX, index);
}

void BattleStatusManager::updateLastLotteryTime(int64_t time) {
    lastLotteryTime = time;
    store().setIntegerForKey(PlayerKeys::LAST_LOTTERY_TIME, stateutil::toStoredTime(time));
    store().flush();
}

// ---- Flash sale

void BattleStatusManager::listenToWatchAdCounterUpdate(engine::EventCustom*) {
    const int64_t now = engine::Clock::now();
    const int counter = AdPlayerManager::getInstance()->getWatchedRewardAdCounter();
    const int32_t gap = static_cast<int32_t>(RemoteConfigHelper::getLong("flash_sale_gap_time"));
    // A sale needs enough watched ads and the gap fully past since the last end. With an end of
    // 1000 and a gap of 600, 1600 is still too early and 1601 starts one.
    if (counter < RemoteConfigHelper::getLong("flash_sale_max_ad") ||
        stateutil::saturatingAdd64(flashSaleEndTime, gap) >= now)
        return;
    flashSaleEndTime = stateutil::saturatingAdd64(now, RemoteConfigHelper::getLong("flash_sale_time"));
    store().setIntegerForKey(PlayerKeys::FLASH_SALE_END_TIME, stateutil::toStoredTime(flashSaleEndTime));
    post(EVENT_FLASH_SALE_START);
}

void BattleStatusManager::buyFlashSale7800() {
    updatePropsReflection(stateutil::saturatingAdd(propsReflection, FLASH_SALE_PROPS));
    updatePropsRollback(stateutil::saturatingAdd(propsRollback, FLASH_SALE_PROPS));
    // The sale's end is stored before the gold, whose flush then writes the whole pack at once.
    flashSaleEndTime = engine::Clock::now();
    store().setIntegerForKey(PlayerKeys::FLASH_SALE_END_TIME, stateutil::toStoredTime(flashSaleEndTime));
    addGold(FLASH_SALE_GOLD, true);
    post(EVENT_BUY_FLASH_SALE);
}

void BattleStatusManager::rereadPackValues() {
    // The defaults are those of construction.
    gold = store().getIntegerForKey(PlayerKeys::GOLD, 0);
    // Reloads the four values that buyFlashSale7800 changes. The events follow only when all of
    // them are set, so no listener sees half a pack.
    flashSaleEndTime = store().getIntegerForKey(PlayerKeys::FLASH_SALE_END_TIME, 0);
    propsReflection = store().getIntegerForKey(PlayerKeys::PROPS_REFLECTION_COUNTER, 1);
    propsRollback = store().getIntegerForKey(PlayerKeys::PROPS_ROLLBACK_COUNTER, 1);
    post(EVENT_GOLD_UPDATED);
    post(EVENT_PROPS_REFLECTION_UPDATED);
    post(EVENT_PROPS_ROLLBACK_UPDATED);
}

// ---- Rating

bool BattleStatusManager::canShowRateGuide() const {
    const int64_t now = engine::Clock::now();
    // Both waits must be strictly over: the one since regTime and the one since the guide was last
    // shown.
    return rateGuideEnabled && !hasClickRate && now > regTime + RATE_AFTER_INSTALL &&
           now > lastShowRateGuideTime + rateGuideGapTime;
}

void BattleStatusManager::showRateGuide() {
    lastShowRateGuideTime = engine::Clock::now();
    store().setIntegerForKey(PlayerKeys::LAST_SHOW_RATE_GUIDE_TIME,
                             stateutil::toStoredTime(lastShowRateGuideTime));
}

void BattleStatusManager::clickRate() {
    hasClickRate = true;
    // Stored before the gold, whose flush writes both: the reward cannot be taken twice.
    store().setBoolForKey(PlayerKeys::HAS_CLICK_RATE, true);
    addGold(RATE_GOLD, true);
    reportBattleStatus(EventReportManager::EVENT_CLICK_RATE_BTN);
}

// ---- Login days

void BattleStatusManager::checkLoginDay() {
    const int64_t now = engine::Clock::now();
    if (now - regTime >= LOGIN_DAYS_WINDOW) return;
    const int day = store().getIntegerForKey(PlayerKeys::LOGIN_DAY, 0);
    const int64_t last = store().getIntegerForKey(PlayerKeys::LAST_LOGIN_TIME, 0);
    // Counts by elapsed time, not by calendar date. The stored time moves only when a login
    // counts, so after one at hour 0, a login at hour 20 is skipped and one at hour 25 counts.
    if (now - last <= DAY) return;
    const int counted = stateutil::saturatingAdd(day, 1);
    store().setIntegerForKey(PlayerKeys::LAST_LOGIN_TIME, stateutil::toStoredTime(now));
    store().setIntegerForKey(PlayerKeys::LOGIN_DAY, counted);
    // The first two counted days go unreported; the third appends "3" to the event name.
    if (counted > 2) reportBattleStatus(EventReportManager::EVENT_USE_LOGIN_DAY_ + std::to_string(counted));
}
