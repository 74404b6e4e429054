// The main menu: the first launch into a battle, the buttons, the bouncing balls stepped once a
// frame, the lottery entry and its start-up opening, the flash-sale badge and its timer, the
// laser-sight marker, the sound switch, the gold text and the back key.

#include "game/menus/MainView.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleScene.h"
#include "game/lottery/LotteryDialog.h"
#include "game/menus/MainScene.h"
#include "game/menus/QuitDialog.h"
#include "game/offers/FlashSaleDialog.h"
#include "game/services/AudioManager.h"
#include "game/shop/ShopScene.h"
#include "support/menus/ScreenFixture.h"

namespace {

using testsupport::T0;

// The menu balls fly at 550 points a second; the world steps by 0.02 s a frame.
constexpr float kBallSpeed = 550.0f;
// At 550 points a second, one step of 0.02 s moves a ball 11 points, the distance the ball test
// expects from a single frame.
constexpr float kStepSeconds = 0.02f;

// A test first sets up its stored and remote values, then calls openMenu(), which fills menu and
// view. The widget helpers search below view and topDialog() dereferences it, so they have a
// meaning only after openMenu() has returned true.
class MainViewTest : public testsupport::ScreenFixture {
  protected:
    // The base set-up has to run first, because the values here are laid on top of it. Clearing
    // IS_FIRST_BATTLE keeps the menu on screen; left true, entering the menu would lead straight
    // into a battle. The 14400 s lottery interval is four hours, and tests that need another value
    // overwrite it before they open the menu.
    void SetUp() override {
        ScreenFixture::SetUp();
        host.longs["lottery_time"] = 14400;
        store().setBoolForKey("IS_FIRST_BATTLE", false);
    }
    static engine::UserDefault& store() { return engine::UserDefault::getInstance(); }

    // Builds and enters the menu; false when its view did not come up.
    bool openMenu() {
        // Both checks on the view matter: the cast gives null when the running view is of another
        // type, and isRunning() tells that the view was really entered and not just created.
        menu = engine::createAutoreleased<MainScene>();
        if (menu == nullptr) return false;
        enterScene(menu);
        view = dynamic_cast<MainView*>(menu->getRunningView());
        return view != nullptr && view->isRunning();
    }
    engine::Node* widget(const std::string& name) { return findByName(view, name); }
    // A missing label yields a marker such as "<no Text_gold>" instead of a null dereference, so
    // the failed comparison names the widget.
    std::string text(const std::string& name) {
        auto* label = dynamic_cast<engine::ui::Text*>(widget(name));
        return label ? label->getString() : "<no " + name + ">";
    }
    // False covers both a hidden widget and one that is not in the tree, so a negative expectation
    // does not prove that the widget exists.
    bool shown(const std::string& name) { return widget(name) != nullptr && widget(name)->isVisible(); }
    engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    template <class D>
    D* topDialog() {
        // Null means either that no dialog is open or that the top one is of another type; tests
        // use it to check both presence and kind.
        return dynamic_cast<D*>(view->getTopDialog());
    }

    MainScene* menu = nullptr;
    MainView* view = nullptr;
};

TEST_F(MainViewTest, TheFirstLaunchGoesStraightIntoABattle) {
    // This has to be stored before the menu is entered, since it replaces the false written by
    // SetUp().
    store().setBoolForKey("IS_FIRST_BATTLE", true);
    menu = engine::createAutoreleased<MainScene>();
    ASSERT_NE(menu, nullptr);
    enterScene(menu);
    runFrames(1);
    EXPECT_NE(dynamic_cast<BattleScene*>(running()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
    // Leave the battle while the scratch store still exists: it saves as it goes.
    engine::Director::getInstance()->popScene();
    runFrames(2);
}

TEST_F(MainViewTest, LaterLaunchesStayOnTheMenu) {
    ASSERT_TRUE(openMenu());
    runFrames(2);
    EXPECT_EQ(running(), menu);
    EXPECT_FALSE(shown("Button_pk_play"));
    EXPECT_FALSE(shown("Sprite_redbot"));
}

TEST_F(MainViewTest, ButtonsPushTheirScenes) {
    struct {
        const char* widget;
        bool battle;
    } buttons[] = {{"Button_play", true}, {"Button_shop", false}, {"Panel_gold", false}};
    ASSERT_TRUE(openMenu());
    for (const auto& b : buttons) {
        // The sounds are cleared in each round so that the count of one belongs to this tap alone.
        clearSounds();
        tapNode(widget(b.widget));
        // The pushed scene is looked up only after a frame has run, and the pop below is likewise
        // followed by frames before running() is read.
        runFrames(1);
        EXPECT_EQ(clicks(), 1u) << b.widget;
        if (b.battle) {
            EXPECT_NE(dynamic_cast<BattleScene*>(running()), nullptr) << b.widget;
        } else {
            EXPECT_NE(dynamic_cast<ShopScene*>(running()), nullptr) << b.widget;
        }
        engine::Director::getInstance()->popScene();
        runFrames(2);
        // This is an assertion because the next round taps a widget of the menu, which makes sense
        // only if the menu is the running scene again.
        ASSERT_EQ(running(), menu);
    }
}

TEST_F(MainViewTest, RateButtonOpensTheStorePageWithoutAReward) {
    ASSERT_TRUE(openMenu());
    const int gold = state()->getGold();
    tapNode(widget("Button_rate"));
    EXPECT_EQ(storePageCalls, 1);
    EXPECT_EQ(state()->getGold(), gold);
}

TEST_F(MainViewTest, BallsBounceInTheEdgeBoxOneStepPerFrame) {
    ASSERT_TRUE(openMenu());
    runFrames(1);
    engine::PhysicsWorld* world = view->getPhysicsWorld();
    ASSERT_NE(world, nullptr);
    // With automatic stepping off, the length of a frame does not reach the physics by itself; the
    // fixed step sets how far the balls move.
    EXPECT_FALSE(world->isAutoStep());
    engine::Node* ball = widget("qiu_1");
    ASSERT_NE(ball->getPhysicsBody(), nullptr);
    EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().length(), kBallSpeed, 0.5f);
    EXPECT_FALSE(ball->getPhysicsBody()->isGravityEnabled());
    // A slow frame still moves the balls by one step of 0.02 s.
    const engine::Vec2 before = ball->getPosition();
    // Scaled by the frame time, a quarter of a second would carry the ball 137.5 points; one fixed
    // step gives 11, so the tolerance of one point tells the two apart clearly.
    engine::Director::getInstance()->mainLoop(0.25f);
    const float moved = (ball->getPosition() - before).length();
    EXPECT_NEAR(moved, kBallSpeed * kStepSeconds, 1.0f);

    // 900 steps are 18 s of simulated time and about 9,900 points of travel for each ball. The
    // position limits leave one point of slack at the edges, and the speed check shows that
    // bouncing neither slows the balls nor speeds them up.
    runFrames(900);
    const engine::Size box = view->getContentPanel()->getContentSize();
    for (const char* name : {"qiu_1", "qiu_2", "qiu_3"}) {
        engine::Node* b = widget(name);
        EXPECT_GE(b->getPositionX(), -1.0f) << name;
        EXPECT_LE(b->getPositionX(), box.width + 1.0f) << name;
        EXPECT_GE(b->getPositionY(), -1.0f) << name;
        EXPECT_LE(b->getPositionY(), box.height + 1.0f) << name;
        EXPECT_NEAR(b->getPhysicsBody()->getVelocity().length(), kBallSpeed, 1.0f) << name;
    }
}

// ---- the lottery entry

struct LotteryEntryCase {
    const char* name;
    int64_t lastSpin;  // 0: none stored; else seconds before now
    // The panel depends on whether a spin time is stored, not on whether the next spin is due: it
    // shows with one second to go, but not for a player who has never spun.
    bool panel;
    // The dialog opens by itself once the time since the last spin reaches the interval: 14400 of
    // 14400 s opens it, 14399 does not.
    bool dialogAtStart;
    int64_t interval = 14400;  // the remote "lottery_time"
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const LotteryEntryCase& c, std::ostream* os) {
    *os << c.name;
}

class MainViewLottery : public MainViewTest, public testing::WithParamInterface<LotteryEntryCase> {};

TEST_P(MainViewLottery, EntryAndStartUpDialogFollowTheFreeSpinTime) {
    const LotteryEntryCase& c = GetParam();
    host.longs["lottery_time"] = c.interval;
    // Zero skips the call, so the never_spun case runs with no stored time rather than with a spin
    // at T0.
    if (c.lastSpin > 0) state()->updateLastLotteryTime(T0 - c.lastSpin);
    ASSERT_TRUE(openMenu());
    runFrames(1);
    EXPECT_EQ(shown("Panel_lottery"), c.panel);
    EXPECT_FALSE(shown("daojishidikuang_2"));
    EXPECT_EQ(topDialog<LotteryDialog>() != nullptr, c.dialogAtStart);
    if (c.dialogAtStart) {
        EXPECT_EQ(topDialog<LotteryDialog>()->getType(), LotteryDialog::TYPE_MAIN_PAGE);
    }
    // The hint animation is checked only where its armature is available; it follows the same
    // condition as the start-up dialog.
    if (engine::ArmatureFactory::getInstance()->hasArmature("zhuanpan_tishi_tx_01")) {
        EXPECT_EQ(view->getLotteryHintAnim() != nullptr, c.dialogAtStart);
    }
}

// The last two cases guard the arithmetic: adding INT64_MAX to a spin time of T0 - 100 does not
// fit in 64 bits, and a wrapped negative sum would look long overdue. The expected result is never
// due for the largest interval and due at once for the smallest. The names become test name
// suffixes, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Times, MainViewLottery,
    testing::Values(LotteryEntryCase{"never_spun", 0, false, false},
                    LotteryEntryCase{"due_exactly_now", 14400, true, true},
                    LotteryEntryCase{"one_second_to_go", 14399, true, false},
                    LotteryEntryCase{"long_due", 90000, true, true},
                    // Remote intervals at the ends of the 64-bit range.
                    LotteryEntryCase{"interval_never_ends", 100, true, false, INT64_MAX},
                    LotteryEntryCase{"interval_far_below_zero", 100, true, true, INT64_MIN}),
    [](const testing::TestParamInfo<LotteryEntryCase>& info) { return info.param.name; });

TEST_F(MainViewTest, StartUpLotteryOpensOnlyOnTheFirstEntry) {
    // 20000 s is past the 14400 s interval, and the test records no new spin, so the stored time
    // alone would still call for the dialog on the second entry.
    state()->updateLastLotteryTime(T0 - 20000);
    ASSERT_TRUE(openMenu());
    ASSERT_NE(topDialog<LotteryDialog>(), nullptr);
    topDialog<LotteryDialog>()->backBtnCallback(nullptr);
    ASSERT_FALSE(view->isShowingDialog());
    engine::Director::getInstance()->pushScene(engine::createAutoreleased<ShopScene>());
    runFrames(2);
    engine::Director::getInstance()->popScene();
    runFrames(2);
    ASSERT_EQ(running(), menu);
    EXPECT_FALSE(view->isShowingDialog());
}

TEST_F(MainViewTest, LotteryEntryOpensTheMainPageWheel) {
    // A spin 100 s ago shows the panel but is not yet due, so no dialog opens by itself and the
    // one found below comes from the tap.
    state()->updateLastLotteryTime(T0 - 100);
    ASSERT_TRUE(openMenu());
    runFrames(1);
    clearSounds();
    tapNode(widget("Panel_lottery"));
    ASSERT_NE(topDialog<LotteryDialog>(), nullptr);
    EXPECT_EQ(topDialog<LotteryDialog>()->getType(), LotteryDialog::TYPE_MAIN_PAGE);
    EXPECT_EQ(clicks(), 1u);
}

// ---- the flash-sale badge

struct BadgeCase {
    int remaining;
    const char* text;  // null: hidden
};

class MainViewBadge : public MainViewTest, public testing::WithParamInterface<BadgeCase> {};

TEST_P(MainViewBadge, ShowsTheTimeLeftOfARunningSale) {
    // The end of the sale is stored as an absolute time in an int, so T0 plus the remaining
    // seconds has to fit in that type.
    store().setIntegerForKey("FLASH_SALE_END_TIME", static_cast<int>(T0 + GetParam().remaining));
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(shown("Image_flash_sale"), GetParam().text != nullptr);
    if (GetParam().text) {
        EXPECT_EQ(text("Text_countdown"), GetParam().text);
    }
}

// A sale ending exactly now counts as over. 3661 s is one hour, one minute and one second; 360000
// s is 100 hours, which shows that hours are not wrapped into days and may take three digits.
INSTANTIATE_TEST_SUITE_P(Remaining, MainViewBadge,
                         testing::Values(BadgeCase{0, nullptr}, BadgeCase{-50, nullptr},
                                         BadgeCase{1, "00:00:01"}, BadgeCase{3661, "01:01:01"},
                                         BadgeCase{360000, "100:00:00"}));

TEST_F(MainViewTest, BadgeTimerTicksEverySecondAndStopsWithTheSale) {
    store().setIntegerForKey("FLASH_SALE_END_TIME", static_cast<int>(T0 + 2));
    ASSERT_TRUE(openMenu());
    ASSERT_EQ(text("Text_countdown"), "00:00:02");
    // Clock time and frames move separately: advancing the clock changes the time left, but the
    // label is rewritten only when the frame-driven timer fires. After 50 frames the old text
    // still stands; 15 more bring the tick.
    engine::Clock::advance(1);
    runFrames(50);
    EXPECT_EQ(text("Text_countdown"), "00:00:02");
    runFrames(15);
    EXPECT_EQ(text("Text_countdown"), "00:00:01");
    engine::Clock::advance(1);
    runFrames(62);
    EXPECT_FALSE(shown("Image_flash_sale"));
    EXPECT_FALSE(view->isScheduled(MainView::FLASH_SALE_TIMER_KEY));
}

TEST_F(MainViewTest, BadgeOpensTheFlashSaleSilently) {
    store().setIntegerForKey("FLASH_SALE_END_TIME", static_cast<int>(T0 + 600));
    ASSERT_TRUE(openMenu());
    clearSounds();
    tapNode(widget("Image_flash_sale"));
    EXPECT_NE(topDialog<FlashSaleDialog>(), nullptr);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(MainViewTest, ASaleStartingOnTheMenuShowsTheBadge) {
    // With no gap and an ad threshold of zero, one rewarded ad is enough to start a sale of 3600
    // s.
    host.longs["flash_sale_time"] = 3600;
    host.longs["flash_sale_gap_time"] = 0;
    host.longs["flash_sale_max_ad"] = 0;
    ASSERT_TRUE(openMenu());
    ASSERT_FALSE(shown("Image_flash_sale"));
    engine::Clock::advance(10);
    AdPlayerManager::getInstance()->onRewardAdReward("REWARD_AD_SHOP_GOLD");
    // No frame runs between the reward and this check, so the badge has to appear within the
    // reward call. The full hour in the text shows that the sale is counted from the reward, not
    // from the opening of the menu ten seconds earlier.
    EXPECT_TRUE(shown("Image_flash_sale"));
    EXPECT_EQ(text("Text_countdown"), "01:00:00");
}

// ---- laser marker, sound, gold, back key

TEST_F(MainViewTest, LaserMarkerShowsUntilTheLaserSightExpires) {
    ASSERT_TRUE(openMenu());
    EXPECT_FALSE(shown("fangshexian_biaoshi"));
    // The amount is worked out from the later of the current expiry and T0, so that the end lands
    // on T0 + 2; with no time left over it is simply 2.
    state()->addReflectionsTime(
        static_cast<int>(T0 + 2 - std::max<int64_t>(state()->getReflectionsExpiredTime(), T0)));
    ASSERT_EQ(state()->getReflectionsExpiredTime(), T0 + 2);
    view->refreshReflectionSprite();
    EXPECT_TRUE(shown("fangshexian_biaoshi"));
    // The clock is not advanced here, so the marker is hidden by a delay that runs on frames: it
    // is still up after 110 of them and gone after 125.
    runFrames(110);
    EXPECT_TRUE(shown("fangshexian_biaoshi"));
    runFrames(15);
    EXPECT_FALSE(shown("fangshexian_biaoshi"));
    // Expiring exactly now hides it.
    engine::Clock::advance(2);
    view->refreshReflectionSprite();
    EXPECT_FALSE(shown("fangshexian_biaoshi"));
}

TEST_F(MainViewTest, SoundSwitchClicksOnlyWhenTurnedOn) {
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(shown("Button_music"));
    ASSERT_FALSE(shown("Button_music_disable"));
    clearSounds();
    tapNode(widget("Button_music"));
    EXPECT_FALSE(AudioManager::getInstance()->isAudioEnabled());
    EXPECT_FALSE(shown("Button_music"));
    EXPECT_TRUE(shown("Button_music_disable"));
    // This counts plays of any kind, not just clicks, so switching off has to be completely
    // silent.
    EXPECT_EQ(sounds->plays().size(), 0u);
    tapNode(widget("Button_music_disable"));
    EXPECT_TRUE(AudioManager::getInstance()->isAudioEnabled());
    EXPECT_TRUE(shown("Button_music"));
    EXPECT_EQ(clicks(), 1u);
    // The fallback is false, so a true result can come only from a value that was really stored.
    EXPECT_TRUE(store().getBoolForKey(AudioManager::KEY_AUDIO_ENABLED, false));
}

TEST_F(MainViewTest, GoldTextChangesOnlyOnEntry) {
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(text("Text_gold"), std::to_string(state()->getGold()));
    const int before = state()->getGold();
    // The gold changes at once in the state, but the label keeps the old number until the menu is
    // entered again, here by pushing the shop and popping it.
    state()->addGold(50, true);
    runFrames(3);
    EXPECT_EQ(text("Text_gold"), std::to_string(before));
    engine::Director::getInstance()->pushScene(engine::createAutoreleased<ShopScene>());
    runFrames(2);
    engine::Director::getInstance()->popScene();
    runFrames(2);
    EXPECT_EQ(text("Text_gold"), std::to_string(before + 50));
}

TEST_F(MainViewTest, BackKeyOpensAndClosesTheQuitDialog) {
    // The placement has to be enabled and the configuration loaded before the dialog opens, since
    // the test expects the dialog to ask the host for this ad.
    host.strings["android_ad_setting"] =
        R"([{"id": "NATIVE_AD_QUIT_DIALOG", "isEnabled": "true", "playTime": "", "playCount": ""}])";
    AdPlayerManager::getInstance()->loadAdConfig();
    ASSERT_TRUE(openMenu());
    backKey();
    QuitDialog* first = topDialog<QuitDialog>();
    ASSERT_NE(first, nullptr);
    runFrames(20);
    EXPECT_EQ(host.argsOf("showDialogNativeAd"), std::vector<std::string>{"NATIVE_AD_QUIT_DIALOG"});
    // The second press goes to the open dialog: it closes it and hides the ad once, and the menu
    // stays the running scene.
    backKey();
    EXPECT_FALSE(view->isShowingDialog());
    EXPECT_EQ(host.argsOf("hideDialogNativeAd").size(), 1u);
    EXPECT_EQ(running(), menu);
    backKey();
    ASSERT_NE(topDialog<QuitDialog>(), nullptr);
    EXPECT_NE(topDialog<QuitDialog>(), first);
}

}  // namespace
