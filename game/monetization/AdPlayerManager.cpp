/*
 * Decides which ads the host is asked for and what a watched rewarded ad pays. init reads the
 * remote table into a map of placements, and isAdEnabled checks native ads against it and the
 * player's progress; rewarded ads go to the host without that check. The native and banner show
 * calls keep their placement so that the matching hide can name it. showRewarded notes in
 * goldAdPending whether the coming reward pays gold, and onRewardAdReward reads that flag, pays,
 * tells listeners and updates the daily count. Until the table is loaded, no native ad is shown.
 */
#include "game/monetization/AdPlayerManager.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/AdPlayer.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/JsonText.h"
#include "game/state/StateUtil.h"

namespace {

// A static inside a function is built on first use, so the slot is ready whatever order the
// program's other statics are set up in.
std::unique_ptr<AdPlayerManager>& instanceSlot() {
    static std::unique_ptr<AdPlayerManager> instance;
    return instance;
}

void post(const char* event, void* data = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

// The placement id as a character string for the event's data, valid during the dispatch.
void postPlacement(const char* event, const std::string& placementId) {
    // The event takes a non-const pointer, which data() gives for this local copy but not for the
    // const parameter.
    std::string copy = placementId;
    post(event, copy.data());
}

int timeText(const rapidjson::Value& element, const char* name) {
    const rapidjson::Value* v = jsontext::stringMember(element, name);
    // An empty or unreadable number becomes -1, the value isAdEnabled takes as "no limit set".
    if (!v || v->GetStringLength() == 0) return -1;
    return jsontext::scanInt(std::string_view(v->GetString(), v->GetStringLength())).value_or(-1);
}

}  // namespace

AdPlayerManager* AdPlayerManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new AdPlayerManager());
    return slot.get();
}

void AdPlayerManager::destroyInstance() {
    // Pointers from earlier getInstance calls dangle after this. The next call builds a new
    // manager, which needs init again.
    instanceSlot().reset();
}

AdPlayerManager::~AdPlayerManager() = default;

void AdPlayerManager::init() {
    showPlayInterstitialAd = true;
    showForegroundInterstitialAd = true;
    rewardAdGap = static_cast<int32_t>(RemoteConfigHelper::getLong("reward_ad_gap_time"));
    auto& store = engine::UserDefault::getInstance();
    // Without a stored date this is time 0, whose day differs from today's, so the first ad
    // watched starts the count at 1.
    lastWatchedRewardAdDate = store.getIntegerForKey(KEY_LAST_WATCHED_REWARD_AD_DATE, 0);
    watchedRewardAdCounter = store.getIntegerForKey(KEY_WATCHED_REWARD_AD_COUNTER, 0);
    loadAdConfig();
}

std::vector<AdConfig> AdPlayerManager::parseAdConfigs(std::string_view text) {
    std::vector<AdConfig> out;
    rapidjson::Document doc;
    // Text that is not a JSON array gives an empty list, which leaves the placements it would have
    // described switched off.
    if (!jsontext::parse(text, doc) || !doc.IsArray()) return out;
    for (const auto& element : doc.GetArray()) {
        const rapidjson::Value* placement = jsontext::stringMember(element, "id");
        const rapidjson::Value* enabled = jsontext::stringMember(element, "isEnabled");
        // The two limits only have to be present as strings here; what they contain is judged by
        // timeText.
        if (!placement || !enabled || !jsontext::stringMember(element, "playTime") ||
            !jsontext::stringMember(element, "playCount")) {
            continue;
        }
        // Only these two spellings switch a placement on; "True" or "1" leaves it off.
        const std::string_view on(enabled->GetString(), enabled->GetStringLength());
        out.emplace_back(std::string(placement->GetString(), placement->GetStringLength()),
                         on == "true" || on == "TRUE", timeText(element, "playTime"),
                         timeText(element, "playCount"));
    }
    return out;
}

void AdPlayerManager::loadAdConfig() {
    for (AdConfig& config : parseAdConfigs(RemoteConfigHelper::getString(KEY_AD_SETTING))) {
        // emplace keeps an entry that already exists, so calling this again adds new placements
        // but does not change the known ones.
        adConfigs.emplace(config.getId(), std::move(config));
    }
}

// The pointer leads into the map and stays valid while entries are added, because map nodes do not
// move.
const AdConfig* AdPlayerManager::getAdConfig(const std::string& placementId) const {
    auto it = adConfigs.find(placementId);
    return it == adConfigs.end() ? nullptr : &it->second;
}

bool AdPlayerManager::isAdEnabled(const std::string& placementId) const {
    const AdConfig* config = getAdConfig(placementId);
    if (!config || !config->isEnabled()) return false;
    const int count = config->getPlayCount();
    const int time = config->getPlayTime();
    // With neither limit set, the switch alone decides.
    if (count < 0 && time < 0) return true;
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // Meeting either limit is enough. With a count of 5 and a time of 3600, the ad may show once
    // getId() reaches 6, or earlier if more than 3600 seconds have passed since getRegTime(). A
    // limit of 0 counts as set but is never met, so 0 with -1 gives false.
    if (count > 0 && count < state->getId()) return true;
    if (time > 0) return engine::Clock::now() - state->getRegTime() > time;
    return false;
}

void AdPlayerManager::showNativeAd(const std::string& placementId) {
    // Kept even when the placement is disabled, so a later hide names the latest placement asked
    // for, not the latest one shown.
    nativePlacement = placementId;
    if (isAdEnabled(placementId)) AdPlayer::getInstance()->showNativeAd(placementId);
}

void AdPlayerManager::hideNativeAd() {
    AdPlayer::getInstance()->hideNativeAd(nativePlacement);
}

void AdPlayerManager::showDialogNativeAd(const std::string& placementId) {
    dialogNativePlacement = placementId;
    if (isAdEnabled(placementId)) AdPlayer::getInstance()->showDialogNativeAd(placementId);
}

void AdPlayerManager::hideDialogNativeAd() {
    AdPlayer::getInstance()->hideDialogNativeAd(dialogNativePlacement);
}

void AdPlayerManager::hideRevivalDialogNativeAd() {
    AdPlayer::getInstance()->hideRevivalDialogNativeAd(revivalDialogNativePlacement);
}

void AdPlayerManager::showBannerAd(const std::string& placementId) {
    // Only remembered for hideBannerAd; the host is not asked to show anything.
    bannerPlacement = placementId;
}

void AdPlayerManager::hideBannerAd() {
    AdPlayer::getInstance()->hideBannerAd(bannerPlacement);
}

void AdPlayerManager::loadInterstitialAd(const std::string&) {}
void AdPlayerManager::loadBattleInterstitialAd() {}
void AdPlayerManager::showInterstitialAd(const std::string&) {}
void AdPlayerManager::showBattleInterstitialAd() {}

void AdPlayerManager::checkLoadInterstitialAd() {
    AdPlayer* host = AdPlayer::getInstance();
    for (const char* placement : {ID_INTERSTITIAL_AD_MAIN_PAGE_PLAY, ID_INTERSTITIAL_AD_REVIVAL_PAGE,
                                  ID_INTERSTITIAL_AD_FOREGROUND}) {
        // Placements already loaded are skipped, so repeated calls do not request them again.
        if (!host->isInterstitialAdLoaded(placement)) host->loadInterstitialAd(placement);
    }
}

void AdPlayerManager::loadRewardVideoAd(const std::string& placementId) {
    AdPlayer::getInstance()->loadRewardVideoAd(placementId);
}

bool AdPlayerManager::isRewardAdLoaded(const std::string& placementId) const {
    return AdPlayer::getInstance()->isRewardAdLoaded(placementId);
}

std::string AdPlayerManager::addStatus(const std::string& placementId) const {
    // Gives for example "1_REWARD_AD_GIFT_LEVEL" when the ad is loaded and
    // "0_REWARD_AD_GIFT_LEVEL" when it is not.
    return std::string(isRewardAdLoaded(placementId) ? "1" : "0") + "_" + placementId;
}

void AdPlayerManager::showRewarded(const std::string& placementId, bool goldAd) {
    // Set before the host is called, so a reward arriving during the call already finds it.
    // Showing another kind of ad clears a gold ad still waiting for its reward.
    goldAdPending = goldAd;
    AdPlayer::getInstance()->showRewardVideoAd(placementId);
}

void AdPlayerManager::showGoldAd(const std::string& placementId) {
    showRewarded(placementId, true);
    EventReportManager::getInstance()->logEvent(EventReportManager::EVENT_CLICK_GOLD_AD_BTN,
                                                {{"addStatus", addStatus(placementId)}});
}

void AdPlayerManager::showDoubleAd() {
    showRewarded(ID_REWARD_AD_GIFT_DOUBLE, false);
    BattleStatusManager::getInstance()->reportBattleStatus(
        EventReportManager::EVENT_CLICK_GOLD_AD_BTN, {{"addStatus", addStatus(ID_REWARD_AD_GIFT_DOUBLE)}});
}

void AdPlayerManager::showLevelGiftAdd() {
    showRewarded(ID_REWARD_AD_GIFT_LEVEL, false);
    BattleStatusManager::getInstance()->reportBattleStatus(
        EventReportManager::EVENT_CLICK_GOLD_AD_BTN, {{"addStatus", addStatus(ID_REWARD_AD_GIFT_LEVEL)}});
}

void AdPlayerManager::showHitTreasureAd(const std::string& placementId) {
    showRewarded(placementId, false);
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_CLICK_GOLD_AD_BTN,
                                                           {{"placeId", placementId}});
}

void AdPlayerManager::showAginDrawingAd() {
    showRewarded(ID_REWORD_AD_AGAIN_DRAWING, false);
    // Read once, so that both reports carry the same status.
    const std::string status = addStatus(ID_REWORD_AD_AGAIN_DRAWING);
    BattleStatusManager* state = BattleStatusManager::getInstance();
    state->reportBattleStatus(EventReportManager::EVENT_CLICK_AGAIN_DRAWING_AD, {{"addStatus", status}});
    state->reportBattleStatus(EventReportManager::EVENT_CLICK_GOLD_AD_BTN, {{"addStatus", status}});
}

void AdPlayerManager::onRewardAdReward(const std::string& placementId) {
    if (goldAdPending) {
        BattleStatusManager* state = BattleStatusManager::getInstance();
        state->addGold(GOLD_AD_REWARD, true);
        // Cleared once paid, so a second reward callback without a new gold ad adds no gold.
        goldAdPending = false;
        state->setLastPlayRewardAdTime(engine::Clock::now());
        state->reportBattleStatus(EventReportManager::EVENT_WATCH_GOLD_AD_FINISH,
                                  {{"id", "RevivalPage"}, {"addGold", std::to_string(GOLD_AD_REWARD)}});
    }
    // Sent for every rewarded ad, gold or not. The gold is already added at this point, but the
    // daily count still has its old value.
    postPlacement(EVENT_REWARD_VIDEO_AD_REWARDED, placementId);
    updateWatchRewardAdCounter();
}

void AdPlayerManager::updateWatchRewardAdCounter() {
    const int64_t now = engine::Clock::now();
    const std::tm today = engine::Clock::localTime(now);
    const std::tm last = engine::Clock::localTime(lastWatchedRewardAdDate);
    auto& store = engine::UserDefault::getInstance();
    // The year is compared too, because the same day of another year has the same tm_yday. Both
    // times are in local time, so the count starts over at local midnight.
    if (today.tm_yday == last.tm_yday && today.tm_year == last.tm_year) {
        watchedRewardAdCounter = stateutil::saturatingAdd(watchedRewardAdCounter, 1);
    } else {
        // The date moves only with the first ad of a day. Three ads in one day store the date once
        // and the count as 1, 2 and 3.
        lastWatchedRewardAdDate = now;
        store.setIntegerForKey(KEY_LAST_WATCHED_REWARD_AD_DATE, stateutil::toStoredTime(now));
        watchedRewardAdCounter = 1;
    }
    store.setIntegerForKey(KEY_WATCHED_REWARD_AD_COUNTER, watchedRewardAdCounter);
    // Posted after the field and the store are updated, so a listener that reads the count gets
    // the new one.
    post(EVENT_WATCHED_REWARD_AD_COUNTER_UPDATE);
}

void AdPlayerManager::onInterstitialAdLoaded(const std::string& placementId) {
    postPlacement(EVENT_INTERSTITIAL_AD_LOAD, placementId);
}

void AdPlayerManager::onAdShowed(const std::string&) {
    // Stays off until init or the setter turns it on again; a click on an ad does the same.
    showForegroundInterstitialAd = false;
}

void AdPlayerManager::onAdClicked(const std::string&) {
    showForegroundInterstitialAd = false;
}

void AdPlayerManager::onAdClosed(const std::string&) {}
