// The ad policy: the switch table, native and banner placements, the rewarded flows and the
// daily counter.

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "support/state/PlayerStateFixture.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;

namespace {

// Gives each test a switch table that mixes usable entries with duplicate, mistyped and incomplete
// ones. The tests call init() themselves, so they can still replace the table or other host values
// first.
class AdPolicy : public PlayerStateFixture {
  protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        // The values are text, even the numbers and the switch. The second "A" must not override
        // the first, "BAD" has a real boolean as its switch, "MISSING" lacks playCount, and the
        // bare 7 is no object at all; none of these may spoil the entries around them.
        host.strings[AdPlayerManager::KEY_AD_SETTING] = R"([
            {"id":"A","isEnabled":"true","playTime":"","playCount":""},
            {"id":"B","isEnabled":"True","playTime":"","playCount":""},
            {"id":"C","isEnabled":"1","playTime":"","playCount":""},
            {"id":"COUNT3","isEnabled":"TRUE","playTime":"-1","playCount":"3"},
            {"id":"COUNT3_HOUR","isEnabled":"true","playTime":"3600","playCount":"3"},
            {"id":"ZERO","isEnabled":"true","playTime":"0","playCount":"0"},
            {"id":"ZERO_UNSET","isEnabled":"true","playTime":"0","playCount":"x"},
            {"id":"A","isEnabled":"false","playTime":"","playCount":""},
            {"id":"BAD","isEnabled":true,"playTime":"","playCount":""},
            {"id":"MISSING","isEnabled":"true","playTime":""},
            7
        ])";
    }
    // Moves the player to a battle by restoring a saved battle text with that id. A failed ASSERT
    // leaves only this helper, so the calling test would go on with the former battle.
    void atBattle(int id) { ASSERT_TRUE(state()->parseBattleStatus(battleAtText(30, false, id))); }
};

}  // namespace

TEST_F(AdPolicy, SwitchTableRules) {
    state();
    ads()->init();
    EXPECT_EQ(ads()->getAdConfig("COUNT3")->getPlayCount(), 3);
    EXPECT_EQ(ads()->getAdConfig("COUNT3")->getPlayTime(), -1);
    // An empty text, like the "x" of ZERO_UNSET, reads as -1, which stands for a limit that is not
    // set.
    EXPECT_EQ(ads()->getAdConfig("A")->getPlayTime(), -1);
    EXPECT_EQ(ads()->getAdConfig("ZERO_UNSET")->getPlayCount(), -1);
    // An entry with a field of the wrong type or without a field is dropped whole, so asking for
    // it gives null, not a config with defaults.
    EXPECT_EQ(ads()->getAdConfig("BAD"), nullptr);
    EXPECT_EQ(ads()->getAdConfig("MISSING"), nullptr);
    // Without limits the switch decides alone. With limits, passing one is enough, and it must be
    // passed, not just reached: a count of 3 opens at battle 4, and 3600 seconds open at 3601. A
    // limit of 0 never opens an ad, even at battle 100. "true" and "TRUE" switch on, while "True"
    // and "1" do not.
    struct Case {
        const char* id;
        int battle;
        int64_t sinceInstall;
        bool want;
    } cases[] = {
        {"A", 1, 0, true},  // the first entry of an id wins
        {"B", 1, 0, false},
        {"C", 1, 0, false},
        {"UNKNOWN", 1, 0, false},
        {"COUNT3", 3, 0, false},
        {"COUNT3", 4, 0, true},
        {"COUNT3_HOUR", 2, 3600, false},
        {"COUNT3_HOUR", 2, 3601, true},
        {"COUNT3_HOUR", 4, 0, true},
        {"ZERO", 100, 100000, false},
        {"ZERO_UNSET", 100, 100000, false},
    };
    for (const auto& c : cases) {
        // The clock is set from T0 each time, not advanced, so a long wait in one row does not
        // leak into the next.
        engine::Clock::setManual(T0 + c.sinceInstall);
        atBattle(c.battle);
        EXPECT_EQ(ads()->isAdEnabled(c.id), c.want) << c.id << " battle " << c.battle;
    }
}

TEST_F(AdPolicy, BrokenTableDisablesEveryNativeAd) {
    // Replaces the table from SetUp(), which works because init() has not run yet.
    host.strings[AdPlayerManager::KEY_AD_SETTING] = "{not json";
    state();
    ads()->init();
    EXPECT_FALSE(ads()->isAdEnabled("A"));
    host.clearRecords();
    ads()->showNativeAd("A");
    EXPECT_TRUE(host.argsOf("showNativeAd").empty());
    ads()->hideNativeAd();
    // The refused show still left its id behind: the hide call names A although the host was never
    // asked to show it.
    EXPECT_EQ(host.argsOf("hideNativeAd"), std::vector<std::string>{"A"});
}

TEST_F(AdPolicy, NativeBannerAndInterstitialCalls) {
    state();
    ads()->init();
    host.clearRecords();
    ads()->showNativeAd("A");
    // A native ad in a dialog has its own remembered id, so the hide below sends B while the plain
    // native placement was last asked for A.
    ads()->showDialogNativeAd("B");
    ads()->hideDialogNativeAd();
    // No revival dialog ad was asked for before, so the hide call still goes out, with an empty
    // id.
    ads()->hideRevivalDialogNativeAd();
    // The banner show does not reach the host, although A is switched on, but its id is kept for
    // the hide call that follows.
    ads()->showBannerAd("A");
    ads()->hideBannerAd();
    // None of these four calls leads to a show or load at the host. The load list is therefore
    // still empty when checkLoadInterstitialAd() is tried below, and what it holds then comes from
    // that call alone.
    ads()->showInterstitialAd("INTER_AD_PLAY");
    ads()->loadInterstitialAd("INTER_AD_PLAY");
    ads()->showBattleInterstitialAd();
    ads()->loadBattleInterstitialAd();
    EXPECT_EQ(host.argsOf("showNativeAd"), std::vector<std::string>{"A"});
    EXPECT_TRUE(host.argsOf("showDialogNativeAd").empty());  // B is switched off
    EXPECT_EQ(host.argsOf("hideDialogNativeAd"), std::vector<std::string>{"B"});
    EXPECT_EQ(host.argsOf("hideRevivalDialogNativeAd"), std::vector<std::string>{""});
    EXPECT_TRUE(host.argsOf("showBannerAd").empty());
    EXPECT_EQ(host.argsOf("hideBannerAd"), std::vector<std::string>{"A"});
    EXPECT_TRUE(host.argsOf("showInterstitialAd").empty());
    EXPECT_TRUE(host.argsOf("loadInterstitialAd").empty());
    // With one of the three interstitials marked as loaded, the check asks about all three in
    // order but loads only the other two.
    host.loadedInterstitials.insert("INTER_AD_REVIVAL");
    ads()->checkLoadInterstitialAd();
    EXPECT_EQ(host.argsOf("isInterstitialAdLoaded"),
              (std::vector<std::string>{"INTER_AD_PLAY", "INTER_AD_REVIVAL", "INTER_AD_FOREGROUND"}));
    EXPECT_EQ(host.argsOf("loadInterstitialAd"),
              (std::vector<std::string>{"INTER_AD_PLAY", "INTER_AD_FOREGROUND"}));
}

TEST_F(AdPolicy, LatchesAndCallbacks) {
    state();
    listen(AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD, Data::Text);
    // The latch is down until init() raises it, so a question asked before that gets false.
    EXPECT_FALSE(ads()->isShowForegroundInterstitialAd());
    ads()->init();
    EXPECT_TRUE(ads()->isShowPlayInterstitialAd());
    EXPECT_TRUE(ads()->isShowForegroundInterstitialAd());
    // Closing an ad leaves the latch as it is. Showing one lowers it, and so does a click.
    ads()->onAdClosed("x");
    EXPECT_TRUE(ads()->isShowForegroundInterstitialAd());
    ads()->onAdShowed("x");
    EXPECT_FALSE(ads()->isShowForegroundInterstitialAd());
    // The latch is raised again, otherwise the shown ad above would already explain the false
    // after the click.
    ads()->setShowForegroundInterstitialAd(true);
    ads()->onAdClicked("x");
    EXPECT_FALSE(ads()->isShowForegroundInterstitialAd());
    ads()->onInterstitialAdLoaded("INTER_AD_PLAY");
    EXPECT_EQ(heard(AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD).text, "INTER_AD_PLAY");
}

TEST_F(AdPolicy, GoldAdFlow) {
    // The gap has to be in the host's values before init(), after which getRewardAdGap() returns
    // it.
    host.longs["reward_ad_gap_time"] = 300;
    BattleStatusManager* s = state();
    ads()->init();
    EXPECT_EQ(ads()->getRewardAdGap(), 300);
    listen(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED, Data::Text);
    listen(BattleStatusManager::EVENT_GOLD_UPDATED, Data::Int);
    // Marking the ad as loaded is what turns the first character of addStatus into 1. The tests
    // below leave their ads unloaded and get 0.
    host.loadedRewardAds.insert("REWARD_AD_SHOP_GOLD");
    host.clearRecords();
    ads()->showGoldAd("REWARD_AD_SHOP_GOLD");
    EXPECT_EQ(host.argsOf("showRewardedVideoAd"), std::vector<std::string>{"REWARD_AD_SHOP_GOLD"});
    auto click = host.eventsNamed("EVENT_CLICK_GOLD_AD_BTN");
    ASSERT_EQ(click.size(), 1u);
    // Comparing the whole map shows that this report carries addStatus and nothing else, unlike
    // the one for the double ad, which also has battleId.
    EXPECT_EQ(click[0].params, (std::map<std::string, std::string>{{"addStatus", "1_REWARD_AD_SHOP_GOLD"}}));
    // The time between show and payout proves that the last play time is taken at the payout, T0 +
    // 30, and not at the show.
    engine::Clock::advance(30);
    host.clearRecords();
    ads()->onRewardAdReward("REWARD_AD_SHOP_GOLD");
    EXPECT_EQ(s->getGold(), 20);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).number, 20);
    EXPECT_EQ(s->getLastPlayRewardAdTime(), T0 + 30);
    auto finish = host.eventsNamed("EVENT_WATCH_GOLD_AD_FINISH");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].params["id"], "RevivalPage");
    EXPECT_EQ(finish[0].params["addGold"], "20");
    // addGold is the amount paid and gold the balance after it. Both are 20 here because the
    // player started with none.
    EXPECT_EQ(finish[0].params["gold"], "20");
    EXPECT_EQ(heard(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED).text, "REWARD_AD_SHOP_GOLD");
    EXPECT_EQ(ads()->getWatchedRewardAdCounter(), 1);
    // A second payout without a new gold ad adds nothing.
    ads()->onRewardAdReward("REWARD_AD_SHOP_GOLD");
    EXPECT_EQ(s->getGold(), 20);
}

TEST_F(AdPolicy, OtherRewardedShowClearsAPendingGoldAd) {
    BattleStatusManager* s = state();
    ads()->init();
    // The ad counts as pending as soon as it is asked for, even though the host has not loaded it.
    ads()->showGoldAd("REWARD_AD_NOT_GOLD");
    EXPECT_TRUE(ads()->isGoldAdPending());
    // Drops the click report of the gold ad, so the single click counted below belongs to the
    // double ad.
    host.clearRecords();
    ads()->showDoubleAd();
    EXPECT_FALSE(ads()->isGoldAdPending());
    // The payout names the gold ad's own id and still pays nothing: the pending flag decides, not
    // the id.
    ads()->onRewardAdReward("REWARD_AD_NOT_GOLD");
    EXPECT_EQ(s->getGold(), 0);
    auto click = host.eventsNamed("EVENT_CLICK_GOLD_AD_BTN");
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].params["addStatus"], "0_REWARD_AD_GIFT_DOUBLE");
    EXPECT_EQ(click[0].params.count("battleId"), 1u);  // through the standard parameters
}

TEST_F(AdPolicy, RewardedShowsAndTheirReports) {
    state();
    ads()->init();
    host.clearRecords();
    // None of these ads is loaded, yet each show is passed on to the host. Only the 0 in addStatus
    // tells of it.
    ads()->showLevelGiftAdd();
    ads()->showHitTreasureAd("REWORD_AD_OPEN_TREASURE");
    ads()->showAginDrawingAd();
    EXPECT_EQ(host.argsOf("showRewardedVideoAd"),
              (std::vector<std::string>{"REWARD_AD_GIFT_LEVEL", "REWORD_AD_OPEN_TREASURE",
                                        "REWORD_AD_AGAIN_DRAWING"}));
    auto clicks = host.eventsNamed("EVENT_CLICK_GOLD_AD_BTN");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].params["addStatus"], "0_REWARD_AD_GIFT_LEVEL");
    // The treasure ad reports its place under placeId and has no addStatus, so the two kinds of
    // click report must be read by different keys.
    EXPECT_EQ(clicks[1].params["placeId"], "REWORD_AD_OPEN_TREASURE");
    EXPECT_EQ(clicks[1].params.count("addStatus"), 0u);
    EXPECT_EQ(clicks[2].params["addStatus"], "0_REWORD_AD_AGAIN_DRAWING");
    auto drawing = host.eventsNamed("EVENT_CLICK_AGAIN_DRAWING_AD");
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_EQ(drawing[0].params["addStatus"], "0_REWORD_AD_AGAIN_DRAWING");
    // The drawing report comes before its gold-ad click.
    EXPECT_EQ(host.events.back().name, "EVENT_CLICK_GOLD_AD_BTN");
}

TEST_F(AdPolicy, DailyCounterStartsOverOnANewLocalDay) {
    listen(AdPlayerManager::EVENT_WATCHED_REWARD_AD_COUNTER_UPDATE);
    state();
    ads()->init();
    // Noon of a local day, so that an hour either way stays on it.
    std::tm noon = engine::Clock::localTime(T0);
    // Taking the local time of day off T0 gives local midnight. If T0 were 15:20:10, that would be
    // 54000 + 1200 + 10 = 55210 seconds.
    const int64_t dayStart = T0 - (noon.tm_hour * 3600 + noon.tm_min * 60 + noon.tm_sec);
    engine::Clock::setManual(dayStart + 12 * 3600);
    // Any payout counts, whatever its id and with no gold ad pending. Each one also sends the
    // update event, hence three of them.
    for (int i = 0; i < 3; ++i) ads()->onRewardAdReward("x");
    EXPECT_EQ(ads()->getWatchedRewardAdCounter(), 3);
    EXPECT_EQ(heard(AdPlayerManager::EVENT_WATCHED_REWARD_AD_COUNTER_UPDATE).count, 3);
    EXPECT_EQ(
        engine::UserDefault::getInstance().getIntegerForKey(AdPlayerManager::KEY_WATCHED_REWARD_AD_COUNTER),
        3);
    // The next day the old count still shows until the first payout.
    engine::Clock::advance(24 * 3600);
    // The relaunch makes the managers start over, so the 3 below comes from the stored counter and
    // not from memory.
    relaunch();
    state();
    ads()->init();
    EXPECT_EQ(ads()->getWatchedRewardAdCounter(), 3);
    // The change of day is noticed here, at the payout: the old 3 is dropped before this one is
    // counted, giving 1 and not 4.
    ads()->onRewardAdReward("x");
    EXPECT_EQ(ads()->getWatchedRewardAdCounter(), 1);
    // Noon plus one day is 36 hours after the first midnight. The date kept is the moment of the
    // payout, not the start of its day.
    EXPECT_EQ(ads()->getLastWatchedRewardAdDate(), dayStart + 36 * 3600);
    EXPECT_EQ(
        engine::UserDefault::getInstance().getIntegerForKey(AdPlayerManager::KEY_LAST_WATCHED_REWARD_AD_DATE),
        dayStart + 36 * 3600);
}
