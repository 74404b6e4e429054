/*
 * Posts the app's background and foreground events to a running scene and checks what it reports,
 * stores and re-arms. Going to the background sends a report and saves the clock's time; coming
 * back sends another report and deals with the ad latch. The handlers run inside the dispatch, so
 * results can be read without running a frame.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/services/EventReportManager.h"

namespace {

using testsupport::TestLayout;

class SceneLifecycleTest : public testsupport::FrameworkFixture {
  protected:
    void post(const char* event) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    }
};

TEST_F(SceneLifecycleTest, BackgroundReportsAndStoresTheTime) {
    post(BaseScene::EVENT_APP_DID_ENTER_BACKGROUND);
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_ENTER_BACKGROUND).size(), 1u);
    // The fixture's clock is set by hand and still stands at T0, and the default of 0 would give
    // away a key that was not written.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("BACKGROUND_TIME", 0), testsupport::T0);
}

TEST_F(SceneLifecycleTest, QuickRoundTripStillPostsBothAndStoresTheTime) {
    post(BaseScene::EVENT_APP_DID_ENTER_BACKGROUND);
    // No frame runs between the two events, so neither report may depend on one; the stored time
    // must also survive the return.
    post(BaseScene::EVENT_APP_WILL_ENTER_FOREGROUND);
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_ENTER_BACKGROUND).size(), 1u);
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_ENTER_FOREGROUND).size(), 1u);
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("BACKGROUND_TIME", 0), testsupport::T0);
}

TEST_F(SceneLifecycleTest, ForegroundReArmsAClearedLatch) {
    // Starts from a cleared latch, the state that showing or clicking an ad leaves behind.
    ads()->setShowForegroundInterstitialAd(false);
    post(BaseScene::EVENT_APP_WILL_ENTER_FOREGROUND);
    EXPECT_TRUE(ads()->isShowForegroundInterstitialAd());
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_ENTER_FOREGROUND).size(), 1u);
    // With the latch set the time away is compared with the host's "background_ad_time".
    host.clearRecords();
    post(BaseScene::EVENT_APP_WILL_ENTER_FOREGROUND);
    // The records were cleared just before, so this query comes from the second return, made with
    // the latch set.
    EXPECT_EQ(host.argsOf("getLong"), (std::vector<std::string>{"background_ad_time"}));
    EXPECT_TRUE(ads()->isShowForegroundInterstitialAd());
}

TEST_F(SceneLifecycleTest, OnlyTheRunningSceneReacts) {
    auto* covering = engine::createAutoreleased<BaseScene>();
    engine::Director::getInstance()->pushScene(covering);
    // Makes the covering scene the running one while base stays alive beneath it; if both reacted,
    // the report would be counted twice.
    runFrames(1);
    post(BaseScene::EVENT_APP_DID_ENTER_BACKGROUND);
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_ENTER_BACKGROUND).size(), 1u);
}

}  // namespace
