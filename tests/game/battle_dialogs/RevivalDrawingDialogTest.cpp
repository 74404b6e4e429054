// The revival drawing: the weighted draw, the light chase counted in frames, the first prize
// and the mystery-ball box, the second draw after a rewarded ad, and short remote tables.

#include "game/battle_dialogs/RevivalDrawingDialog.h"

#include <array>
#include <climits>

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/BallConfig.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;

namespace {

class RevivalDrawingDialogTest : public DialogFixture {
  protected:
    RevivalDrawingDialog* open() {
        dialog = show<RevivalDrawingDialog>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Runs frames until the draw in progress has shown its prize and its buttons.
    void finishDraw() {
        for (int i = 0;
             i < 600 && !(dialog->getSpinAgainBtn()->isVisible() || dialog->getOkBtn()->isVisible()); ++i) {
            runFrames(1);
        }
        runFrames(70);
    }
    void ownEverySkin() {
        for (BallConfig* skin : state()->getBallConfigList()) state()->getNewBallSkin(skin->getId());
    }
    int countSounds() const {
        int n = 0;
        for (const auto& s : sounds()) n += s == "music/cardlotterycount.mp3";
        return n;
    }

    RevivalDrawingDialog* dialog = nullptr;
};

}  // namespace

TEST_F(RevivalDrawingDialogTest, FirstDrawPaysGoldAndHidesASkinInTheBox) {
    state()->addGold(100 - state()->getGold(), false);
    host.clearRecords();
    open();
    clearSounds();
    const std::array<int, 4> gold = dialog->getGoldList();
    EXPECT_EQ(gold, (std::array<int, 4>{10, 20, 50, 75}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(dialog->getBoxGoldText(k)->getString(), "+" + std::to_string(gold[k]));
    EXPECT_FALSE(dialog->getOkBtn()->isVisible());
    EXPECT_FALSE(dialog->getQuitBtn()->isVisible());
    EXPECT_FALSE(dialog->getSpinAgainBtn()->isVisible());

    // The intro (0.75 s) ends in the first draw.
    for (int i = 0; i < 60 && !dialog->isRunning(); ++i) runFrames(1);
    ASSERT_TRUE(dialog->isRunning());
    const int k = dialog->getResultIndex();
    EXPECT_EQ(dialog->getTotalFrames(), 28 * dialog->getCycles() + 7 * k + 7);
    EXPECT_LE(countSounds(), 1);
    finishDraw();
    // The light rested on every box it passed, once more on the drawn one at the end.
    EXPECT_EQ(countSounds(), dialog->getTotalFrames() / 7 + 1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(dialog->getHighlight(i)->isVisible());

    EXPECT_EQ(state()->getGold(), 100 + gold[static_cast<size_t>(k)]);
    const auto reports = host.eventsNamed("EVENT_GET_REVIVAL_TREASURE");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.at("addGold"), std::to_string(gold[static_cast<size_t>(k)]));
    EXPECT_EQ(reports[0].params.count("lastGainScore"), 1u);
    ASSERT_NE(dialog->getPrizeBall(), nullptr);
    EXPECT_FALSE(state()->isBallBuyed(dialog->getPrizeBall()->getId()));
    EXPECT_EQ(dialog->getBoxGoldText(k)->getString(), "Ball");
    EXPECT_EQ(dialog->getBox(k)->getScale(), 1.0f);
    EXPECT_EQ(dialog->getLastResultIndex(), k);
    // The second draw's weights, in percent, by the first result.
    const std::array<std::array<int, 4>, 4> again{
        {{5, 90, 3, 2}, {85, 5, 5, 5}, {5, 90, 3, 2}, {5, 90, 3, 2}}};
    EXPECT_EQ(dialog->getProbabilityList(), again[static_cast<size_t>(k)]);
    EXPECT_TRUE(dialog->getSpinAgainBtn()->isVisible());
    EXPECT_EQ(dialog->getSpinAgainBtn()->getOpacity(), 255);
    EXPECT_TRUE(dialog->getQuitBtn()->isVisible());
    EXPECT_EQ(dialog->getQuitBtn()->getOpacity(), 255);  // faded in a second after the spin button

    // Neither the back key nor an outside tap closes it.
    backKey();
    tap(engine::Vec2(10.0f, 10.0f));
    EXPECT_TRUE(isOnStack(dialog));
}

TEST_F(RevivalDrawingDialogTest, SecondDrawAfterAnyRewardedPayout) {
    open();
    runFrames(40);
    finishDraw();
    const int first = dialog->getResultIndex();
    BallConfig* prize = dialog->getPrizeBall();
    ASSERT_NE(prize, nullptr);
    const int goldBefore = state()->getGold();
    host.clearRecords();

    tapNode(dialog->getSpinAgainBtn());
    EXPECT_EQ(host.argsOf("showRewardedVideoAd"), std::vector<std::string>{"REWORD_AD_AGAIN_DRAWING"});
    // The drawing reacts to every payout, whatever its placement.
    ads()->onRewardAdReward(AdPlayerManager::ID_REWARD_AD_GIFT_LEVEL);
    EXPECT_FALSE(dialog->getSpinAgainBtn()->isVisible());
    EXPECT_FALSE(dialog->getQuitBtn()->isVisible());
    ASSERT_TRUE(dialog->isRunning());
    finishDraw();

    const int second = dialog->getResultIndex();
    const auto reports = host.eventsNamed("EVENT_GET_REVIVAL_TREASURE_AGAIN");
    ASSERT_EQ(reports.size(), 1u);
    if (second == first) {
        EXPECT_TRUE(state()->isBallBuyed(prize->getId()));
        EXPECT_EQ(reports[0].params.at("ball"), prize->getId());
        EXPECT_EQ(state()->getGold(), goldBefore);
    } else {
        EXPECT_FALSE(state()->isBallBuyed(prize->getId()));
        EXPECT_EQ(state()->getGold(), goldBefore + dialog->getGoldList()[static_cast<size_t>(second)]);
        EXPECT_EQ(reports[0].params.at("addGold"),
                  std::to_string(dialog->getGoldList()[static_cast<size_t>(second)]));
        EXPECT_EQ(dialog->getBoxGoldText(first)->getString(), "Ball");
    }
    EXPECT_TRUE(dialog->getOkBtn()->isVisible());
    EXPECT_FALSE(dialog->getSpinAgainBtn()->isVisible());
    tapNode(dialog->getOkBtn());
    EXPECT_FALSE(isOnStack(dialog));
}

TEST_F(RevivalDrawingDialogTest, WithEverySkinOwnedTheFirstBoxIsWorthSixty) {
    ownEverySkin();
    open();
    runFrames(40);
    finishDraw();
    const int k = dialog->getResultIndex();
    EXPECT_EQ(dialog->getPrizeBall(), nullptr);
    EXPECT_EQ(dialog->getBoxGoldText(k)->getString(), "+60");
    EXPECT_EQ(dialog->getGoldList()[static_cast<size_t>(k)], 60);
}

TEST_F(RevivalDrawingDialogTest, ADrawPastEveryWeightKeepsThePreviousBox) {
    // Find a seed whose first draw in [0, 100] is 100: with weights summing to 100 no box matches.
    uint32_t seed = 0;
    for (;; ++seed) {
        engine::Random::seed(seed);
        if (engine::Random::uniformInt(0, 100) == 100) break;
    }
    open();
    ASSERT_EQ(dialog->getResultIndex(), 0);
    engine::Random::seed(seed);
    EXPECT_EQ(dialog->getRandomLotteryFlag(), 0);
}

TEST_F(RevivalDrawingDialogTest, ShortRemoteTablesLeaveTheMissingBoxesEmpty) {
    host.strings["revival_treasure_gold_config"] = "[10,20]";
    host.strings["revival_treasure_probability_config"] = "[50,50]";
    relaunch();
    open();
    EXPECT_EQ(dialog->getGoldList(), (std::array<int, 4>{10, 20, 0, 0}));
    EXPECT_EQ(dialog->getProbabilityList(), (std::array<int, 4>{50, 50, 0, 0}));
    EXPECT_EQ(dialog->getBoxGoldText(3)->getString(), "+0");
    runFrames(40);
    finishDraw();
    EXPECT_LT(dialog->getResultIndex(), 2);
}

// The weights come from a remote table and may sit at the ends of the int range: they add up in
// 64 bits, so two weights of INT_MIN are never cancelled by wrapping and no box matches (the
// previous box stays).
TEST_F(RevivalDrawingDialogTest, WeightsAtTheEndsOfTheIntRangeAddUpWithoutOverflow) {
    host.strings["revival_treasure_probability_config"] = "[-2147483648,-2147483648,2147483647,2147483647]";
    relaunch();
    open();
    ASSERT_EQ(dialog->getProbabilityList(), (std::array<int, 4>{INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
    EXPECT_EQ(dialog->getResultIndex(), 0);
    EXPECT_EQ(dialog->getRandomLotteryFlag(), 0);
}
