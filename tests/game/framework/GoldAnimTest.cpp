/*
 * Checks the gold-gain animation that a layout plays over itself. showGoldAnim only posts the
 * work; the next frame adds the animation node, which shows the change in gold, later writes the
 * new balance into the label, and then removes itself. The tests step through frames to see each
 * stage, with and without the flying coins, and also when the layout is let go or leaves the
 * screen.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/ui/Text.h"

namespace {

using testsupport::TestLayout;

class GoldAnimTest : public testsupport::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        view = TestLayout::make("A");
        base->pushView(view);
        runFrames(1);
    }
    void TearDown() override {
        // Skeletons loaded by one test stay in this singleton; dropping it keeps the coins out of
        // tests that expect to run without them.
        engine::ArmatureFactory::destroyInstance();
        FrameworkFixture::TearDown();
    }
    // The gold-gain animation: tag 1, z-order 1000 in its layout.
    engine::Node* anim() const { return view->getChildByTag(1); }
    TestLayout* view = nullptr;
};

TEST(GoldDeltaText, SignedUnlessNegative) {
    // Zero counts as not negative, so it gets a plus sign.
    EXPECT_EQ(BaseLayout::goldDeltaText(0), "+0");
    EXPECT_EQ(BaseLayout::goldDeltaText(20), "+20");
    EXPECT_EQ(BaseLayout::goldDeltaText(-20), "-20");
}

TEST_F(GoldAnimTest, RunsAtTheNextTickAndRemovesItselfAtTheEnd) {
    // The balance is changed first, as the animation only displays it: the flying text shows the
    // change, +35, and the label ends on the total.
    state()->addGold(35, false);
    engine::ui::Text* label = engine::ui::Text::create("0", "lang/tivok_01.ttf", 30);
    view->addChild(label);
    view->showGoldAnim(35, label);
    // Nothing is added within the call itself.
    EXPECT_EQ(anim(), nullptr);
    runFrames(1);
    ASSERT_NE(anim(), nullptr);
    EXPECT_EQ(anim()->getLocalZOrder(), 1000);
    auto* text = anim()->getChildByName<engine::ui::Text*>("Text_gold");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "+35");
    runFrames(90);
    EXPECT_EQ(anim(), nullptr);
    EXPECT_EQ(label->getString(), std::to_string(state()->getGold()));
}

TEST_F(GoldAnimTest, GoldLandsWhenTheFlyingCoinsHaveFinished) {
    // Half a second of coins, then the 0.5 s "gold" timeline of the fixture layout.
    ASSERT_NE(engine::ArmatureFactory::getInstance()->loadSkeletonData(
                  "common/anim/xinshoujiangli_feijinbi_ske.json"),
              nullptr);
    state()->addGold(7, false);
    engine::ui::Text* label = engine::ui::Text::create("0", "lang/tivok_01.ttf", 30);
    view->addChild(label);
    view->showGoldAnim(7, label);
    // The coins' half second ends between frame 20 and frame 35, so the label is still "0" here
    // and holds the balance at the next stop.
    runFrames(20);
    ASSERT_NE(anim(), nullptr);
    EXPECT_EQ(label->getString(), "0") << "the coins are still flying";
    runFrames(15);
    EXPECT_EQ(label->getString(), std::to_string(state()->getGold()));
    // The label is updated before the end: the node stays to play its "gold" timeline and is gone
    // by frame 75.
    EXPECT_NE(anim(), nullptr);
    runFrames(40);
    EXPECT_EQ(anim(), nullptr);
}

TEST_F(GoldAnimTest, KeepsTheLayoutAndLabelAliveUntilItHasRun) {
    bool alive = false;
    TestLayout* other = TestLayout::make("B", &alive);
    engine::ui::Text* label = engine::ui::Text::create("0", "lang/tivok_01.ttf", 30);
    // The label belongs to the layout, so both would go together if the posted work did not hold
    // them.
    other->addChild(label);
    other->showGoldAnim(-20, label);
    // Nothing else holds the layout: the end of the frame would free it.
    runFrames(1);
    // False also shows that the posted work keeps no reference once it is done.
    EXPECT_FALSE(alive) << "released once the posted work has run";
}

TEST_F(GoldAnimTest, LeavingTheScreenDropsARunningAnimation) {
    // A null label is allowed: the animation plays without a balance to update.
    view->showGoldAnim(5, nullptr);
    runFrames(1);
    ASSERT_NE(anim(), nullptr);
    base->pushView(TestLayout::make("B"));
    runFrames(1);
    // View A is still on the stack under B, so the pointer stays valid and only its animation has
    // gone.
    EXPECT_EQ(anim(), nullptr);
}

}  // namespace
