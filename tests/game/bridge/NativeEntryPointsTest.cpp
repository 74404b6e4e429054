/*
 * Calls the JNI entry points directly as C functions, with the env from JniHelper, and checks what
 * they change on the native side. Text goes in as a jstring and comes out as an event payload, a
 * cleared ad latch, a gold balance or a recharge report. The fixture supplies the player state,
 * the recording host and the event listener, so a test first listens or notes a starting value,
 * then makes the call and compares.
 */
#include "game/bridge/NativeEntryPoints.h"

#include <gtest/gtest.h>

#include "engine/host/JniHelper.h"
#include "engine/host/JniString.h"
#include "support/state/PlayerStateFixture.h"

namespace {

using Entry = void (*)(JNIEnv*, jclass, jstring);

class NativeEntryPointsTest : public testsupport::PlayerStateFixture {
  protected:
    JNIEnv* env() { return engine::JniHelper::getEnv(); }
};

TEST_F(NativeEntryPointsTest, RewardPassesThePlacementOnUnchanged) {
    // Listening has to come before the call, because the count and text checked below are gathered
    // from what this listener hears.
    listen(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED, Data::Text);
    engine::JniString id("REWORD_AD_OPEN_TREASURE");
    Java_com_zaf_ball_ad_AdPlayer_nativeOnRewardAdReward(env(), nullptr, id);
    EXPECT_EQ(heard(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED).count, 1);
    EXPECT_EQ(heard(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED).text, "REWORD_AD_OPEN_TREASURE");
}

TEST_F(NativeEntryPointsTest, NullOrEmptyPlacementArrivesAsEmptyText) {
    listen(AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD, Data::Text);
    Java_com_zaf_ball_ad_AdPlayer_nativeOnInterstitialAdLoaded(env(), nullptr, nullptr);
    engine::JniString empty("");
    Java_com_zaf_ball_ad_AdPlayer_nativeOnInterstitialAdLoaded(env(), nullptr, empty);
    // A count of 2 shows that the null jstring is still dispatched and not dropped, just like the
    // empty one.
    EXPECT_EQ(heard(AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD).count, 2);
    EXPECT_EQ(heard(AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD).text, "");
}

TEST_F(NativeEntryPointsTest, ShownAndClickedClearTheForegroundLatchClosedDoesNot) {
    struct Case {
        Entry entry;
        bool latchAfter;
    };
    for (Case c : {Case{Java_com_zaf_ball_ad_AdPlayer_nativeOnAdShowed, false},
                   Case{Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClicked, false},
                   Case{Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClosed, true}}) {
        // Set again for each case: otherwise the false left by one entry would let the next pass
        // without doing anything, and the closed case could not show that it leaves the latch
        // alone.
        ads()->setShowForegroundInterstitialAd(true);
        engine::JniString id("INTER_AD_FOREGROUND");
        c.entry(env(), nullptr, id);
        EXPECT_EQ(ads()->isShowForegroundInterstitialAd(), c.latchAfter);
    }
}

TEST_F(NativeEntryPointsTest, PurchaseResultBuildsThePurchaseFromItsText) {
    int before = state()->getGold();
    engine::JniString message("OK");
    engine::JniString json(R"({"orderId":"GPA.1","productId":"com.quarvelo.gold_600"})");
    Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(env(), nullptr, 0, message, json);
    // The grant follows the product id in the JSON: gold_600 raises the balance by 600. The
    // orderId comes back as "tranId" in the report.
    EXPECT_EQ(state()->getGold(), before + 600);
    // An assertion, because the next line indexes element 0.
    ASSERT_EQ(host.eventsNamed("EVENT_RECHARGE_FINISH").size(), 1u);
    EXPECT_EQ(host.eventsNamed("EVENT_RECHARGE_FINISH")[0].params.at("tranId"), "GPA.1");
}

TEST_F(NativeEntryPointsTest, PurchaseResultWithEmptyOrMissingTextGrantsNothing) {
    int before = state()->getGold();
    engine::JniString empty("");
    // The code is 0, as in the purchase that succeeds above, so it is the lack of text alone that
    // stops the grant.
    Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(env(), nullptr, 0, empty, empty);
    Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(env(), nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(state()->getGold(), before);
    EXPECT_TRUE(host.eventsNamed("EVENT_RECHARGE_FINISH").empty());
}

TEST_F(NativeEntryPointsTest, RestoreAnswersWhetherTheSavedBattleWasReloaded) {
    // Called for its side effect: building the player state saves a battle, which gives the
    // restore something to load.
    state();
    EXPECT_EQ(Java_com_zaf_ball_AppActivity_nativeRestoreBattleStatus(env(), nullptr), JNI_TRUE)
        << "the player state saved its new battle when it was built";
    // Malformed JSON over the saved battle makes the reload fail, and the entry answers JNI_FALSE.
    writeFile("game.json", "{broken");
    EXPECT_EQ(Java_com_zaf_ball_AppActivity_nativeRestoreBattleStatus(env(), nullptr), JNI_FALSE);
}

}  // namespace
