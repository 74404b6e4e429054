// The board cell: its colour ramp and thresholds, hits and breaks, the hit halo and the hammer.

#include "game/battle/ZafBox.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"

namespace {

// Drives a single board cell directly, calling its show, hit, hammer and update methods by hand
// and reading the state back after each call. The fixture hangs the cell under a board node in the
// running scene, because breaking or hammering adds nodes beside the cell and the tests count the
// board's children. Most tests start from placeBox(), which leaves the cell ready to show a halo.
// Tests of chests, pickups and fresh cells call reset() and then the matching show method
// themselves.
class Cell : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        box = ZafBox::create();
        // With the anchor in the corner, the cell's position is its lower left corner, which the
        // burst test relies on for its offset.
        box->setAnchorPoint(engine::Vec2(0, 0));
        board = engine::Node::create();
        board->addChild(box);
        scene->addChild(board);
        runFrames(1);
    }
    // A box that can start a halo at once (the per-frame count has run below zero).
    void placeBox(int number, int base) {
        box->reset();
        box->showBox(17, 791, number, base);
        // reset() leaves the halo count at 0, and a hit at 0 starts no halo; this one update takes
        // it to -1.
        box->update();
    }
    engine::Node* board = nullptr;
    ZafBox* box = nullptr;
};

}  // namespace

// Entry 0 holds the base, entries 1 to 10 are tenths of it and 11 to 15 go on in fifths up to
// twice the base. The colour index is one less than the highest entry from 1 up that the number
// reaches, and 0 if it reaches none. With base 10, 19 reaches entry 14 (18) but not 15 (20), so
// its index is 13.
TEST_F(Cell, ThresholdsScaleWithTheBase) {
    placeBox(20, 10);
    const int want[16] = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(box->getThreshold(k), want[k]) << k;
    struct Case {
        int number, index;
    } cases[] = {{20, 14}, {25, 14}, {19, 13}, {10, 9}, {11, 9}, {12, 10}, {2, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(box->getColorIndex(c.number), c.index) << c.number;
    // Large bases do not overflow.
    placeBox(5, 2000000000);
    // Twice the base would be 4000000000, so the last threshold is held at the top of the int
    // range.
    EXPECT_EQ(box->getThreshold(15), 2147483647);
}

// A zero or negative base gives no usable thresholds, so even 500 must stay at index 0 instead of
// jumping to the top of the ramp.
TEST_F(Cell, NonPositiveBaseStaysAtTheFirstColour) {
    for (int base : {0, -7}) {
        placeBox(500, base);
        for (int n : {1, 50, 500}) EXPECT_EQ(box->getColorIndex(n), 0) << base;
        EXPECT_EQ(box->getAppliedColor(), ZafBox::rampColor(0));
    }
}

TEST_F(Cell, PlacedBoxShowsItsNumberAndColour) {
    placeBox(20, 10);
    EXPECT_EQ(box->getType(), ZafBox::TYPE_BOX);
    EXPECT_EQ(box->getScore(), 20);
    EXPECT_EQ(box->getScoreText(), "20");
    EXPECT_TRUE(box->getScoreLabel()->isVisible());
    EXPECT_TRUE(box->getBoxSprite()->isVisible());
    EXPECT_FALSE(box->getNewBallSprite()->isVisible());
    EXPECT_TRUE(box->isBodyEnabled());
    EXPECT_EQ(box->getPosition(), engine::Vec2(17, 791));
    EXPECT_EQ(box->getColorIndexNow(), 14);
    EXPECT_EQ(box->getAppliedColor(), ZafBox::rampColor(14));
    EXPECT_EQ(box->getBoxSprite()->getColor(), ZafBox::rampColor(14));
    EXPECT_EQ(box->getBoxHalo()->getColor(), ZafBox::rampColor(14));
    EXPECT_EQ(box->getContentSize(), engine::Size(92, 95));
    EXPECT_EQ(box->getBody()->getCategoryBitmask(), 3);
    EXPECT_EQ(box->getBody()->getContactTestBitmask(), 3);
    EXPECT_EQ(box->getBody()->getGroup(), -3);
    EXPECT_FALSE(box->getBody()->isDynamic());
}

TEST_F(Cell, HitsSlideTheColourTowardTheNextEntry) {
    // Base 10, number 24: index 14 (t[15] = 20), five hits from 24 to 20 reach entry 13's colour.
    placeBox(24, 10);
    // Four hits take 24 down to 20, which still meets t[15], so the index holds at 14 while the
    // shown colour moves.
    for (int n = 23; n >= 20; --n) {
        box->hitBox();
        EXPECT_EQ(box->getScore(), n);
        EXPECT_EQ(box->getColorIndexNow(), 14);
    }
    const engine::Color3B near13 = box->getAppliedColor();
    EXPECT_NEAR(near13.r, 201, 1);
    // Four of the five steps are done, so green has moved 7 * 4 / 5 = 5 in whole numbers, from 64
    // to 69; the tolerance allows for rounding.
    EXPECT_NEAR(near13.g, 64 + (71 - 64) * 4 / 5, 1);
    box->hitBox();  // 19: index 13 starts from its own ramp colour
    EXPECT_EQ(box->getColorIndexNow(), 13);
    EXPECT_EQ(box->getAppliedColor(), ZafBox::rampColor(13));
}

// Each step adds 4.5% of the cell's 92 x 95 size, not of the previous halo: the widths are 92
// times 1.045, 1.09, 1.135 and 1.18. The hit itself draws the first size and sets the count to 4.
// Each update takes one off, and the halo is hidden when the count reaches 0.
TEST_F(Cell, HaloGrowsForThreeFramesAndGoesInTheFourth) {
    placeBox(30, 10);
    box->hitBox();
    EXPECT_EQ(box->getHaloCounter(), 4);
    EXPECT_TRUE(box->getBoxHalo()->isVisible());
    EXPECT_NEAR(box->getBoxHalo()->getContentSize().width, 96.14f, 1e-3);
    EXPECT_NEAR(box->getBoxHalo()->getContentSize().height, 99.275f, 1e-3);
    const float widths[] = {100.28f, 104.42f, 108.56f};
    const float heights[] = {103.55f, 107.825f, 112.1f};
    for (int frame = 0; frame < 3; ++frame) {
        box->update();
        EXPECT_TRUE(box->getBoxHalo()->isVisible());
        EXPECT_NEAR(box->getBoxHalo()->getContentSize().width, widths[frame], 1e-3);
        EXPECT_NEAR(box->getBoxHalo()->getContentSize().height, heights[frame], 1e-3);
    }
    box->update();
    EXPECT_FALSE(box->getBoxHalo()->isVisible());
    EXPECT_EQ(box->getHaloCounter(), 0);
    box->update();
    EXPECT_EQ(box->getHaloCounter(), -1);
    for (int i = 0; i < 10; ++i) box->update();
    EXPECT_EQ(box->getHaloCounter(), -1);  // rests below zero
}

// A halo starts only from a count below zero, so a second hit while one is running neither
// restarts it nor changes its size. After a hit, five updates must pass before another halo can
// start.
TEST_F(Cell, HitsInConsecutiveFramesShowOneHalo) {
    placeBox(30, 10);
    box->hitBox();
    box->update();
    box->hitBox();  // the count is 3: no new halo
    EXPECT_EQ(box->getHaloCounter(), 3);
    EXPECT_NEAR(box->getBoxHalo()->getContentSize().width, 100.28f, 1e-3);
}

TEST_F(Cell, NewCellHasNoHaloUntilAFrameHasPassed) {
    box->reset();
    box->showBox(0, 0, 9, 5);
    box->hitBox();
    EXPECT_EQ(box->getHaloCounter(), 0);
    EXPECT_FALSE(box->getBoxHalo()->isVisible());
}

TEST_F(Cell, LastHitBreaksTheBox) {
    placeBox(1, 10);
    box->hitBox();
    EXPECT_EQ(box->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_EQ(box->getScore(), 0);
    EXPECT_FALSE(box->getBoxSprite()->isVisible());
    EXPECT_FALSE(box->getScoreLabel()->isVisible());
    EXPECT_FALSE(box->isBodyEnabled());
}

// A chest counts down like a numbered box but has its own sprite and halo. The update() after
// showTreasure() is needed for the first hit to show that halo.
TEST_F(Cell, ChestHitsAndBreaks) {
    box->reset();
    box->showTreasure(10, 20, 2);
    box->update();
    EXPECT_EQ(box->getType(), ZafBox::TYPE_TREASURE);
    EXPECT_TRUE(box->getTreasureSprite()->isVisible());
    EXPECT_FALSE(box->getBoxSprite()->isVisible());
    EXPECT_EQ(box->getScoreText(), "2");
    box->hitTreasure();
    EXPECT_EQ(box->getScore(), 1);
    EXPECT_TRUE(box->getTreasureHalo()->isVisible());
    box->hitTreasure();
    EXPECT_EQ(box->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_FALSE(box->getTreasureSprite()->isVisible());
    EXPECT_FALSE(box->isBodyEnabled());
}

TEST_F(Cell, PickupSpinsAndIsTaken) {
    box->reset();
    box->showNewBall(5, 6);
    EXPECT_EQ(box->getType(), ZafBox::TYPE_NEW_BALL);
    EXPECT_TRUE(box->getNewBallSprite()->isVisible());
    EXPECT_TRUE(box->isBodyEnabled());
    auto* actions = engine::Director::getInstance()->getActionManager();
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(box->getNewBallSprite()), 1u);
    // Refreshing a pickup must not stack a second spin on the sprite, so the number of running
    // actions stays at 1.
    box->refresh();
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(box->getNewBallSprite()), 1u);
    box->hitNewBall();
    EXPECT_EQ(box->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_FALSE(box->getNewBallSprite()->isVisible());
    EXPECT_FALSE(box->isBodyEnabled());
}

// Only entry 0 of the thresholds, the base itself, survives a reset. The others are zero until the
// cell is shown with a base again. The hit beforehand makes sure a running halo is cut off too.
TEST_F(Cell, ResetHidesEverythingAndKeepsTheBase) {
    placeBox(30, 10);
    box->hitBox();
    box->reset();
    EXPECT_EQ(box->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_EQ(box->getScore(), 0);
    EXPECT_EQ(box->getHaloCounter(), 0);
    EXPECT_EQ(box->getThreshold(0), 10);
    for (int k = 1; k < 16; ++k) EXPECT_EQ(box->getThreshold(k), 0);
    // The casts give the braced list one element type; with differing pointer types the loop would
    // not compile.
    for (engine::Node* n :
         {static_cast<engine::Node*>(box->getBoxSprite()), static_cast<engine::Node*>(box->getBoxHalo()),
          static_cast<engine::Node*>(box->getTreasureSprite()),
          static_cast<engine::Node*>(box->getTreasureHalo()),
          static_cast<engine::Node*>(box->getNewBallSprite()),
          static_cast<engine::Node*>(box->getScoreLabel())}) {
        EXPECT_FALSE(n->isVisible());
    }
    EXPECT_FALSE(box->isBodyEnabled());
}

// The number loses half of itself rounded down, so 5 loses 2 and becomes 3, while 1 loses nothing
// and can't break. The new number shows up between 30 and 35 frames after the call. The colour is
// then the plain ramp entry, with no slide toward the next one.
TEST_F(Cell, HammerHalvesAfterItsDelayAndNeverBreaks) {
    struct Case {
        int number, after;
    } cases[] = {{5, 3}, {2, 1}, {1, 1}, {40, 20}};
    for (const auto& c : cases) {
        placeBox(c.number, 10);
        const size_t childrenBefore = board->getChildrenCount();
        box->hammer();
        runFrames(30);  // 0.5 s: not yet
        EXPECT_EQ(box->getScore(), c.number);
        runFrames(5);
        EXPECT_EQ(box->getScore(), c.after) << c.number;
        EXPECT_EQ(box->getType(), ZafBox::TYPE_BOX);
        EXPECT_EQ(box->getScoreText(), std::to_string(c.after));
        EXPECT_EQ(box->getColorIndexNow(), box->getColorIndex(c.after));
        EXPECT_EQ(box->getAppliedColor(), ZafBox::rampColor(box->getColorIndex(c.after)));
        // The floating "-d" label beside the cell, gone once its animation ends.
        EXPECT_EQ(board->getChildrenCount(), childrenBefore + (c.number > 1 ? 1 : 0));
        // Long enough for the label to finish and remove itself, so the next case counts the
        // board's children from a clean start.
        runFrames(120);
        EXPECT_EQ(board->getChildrenCount(), childrenBefore);
    }
}

TEST_F(Cell, BreakBurstStaysOnTheBoardWhereTheCellWas) {
    placeBox(1, 10);
    const size_t before = board->getChildrenCount();
    box->hitBox();
    // This must hold before back() is read, as the burst is taken to be the newest child.
    ASSERT_EQ(board->getChildrenCount(), before + 1);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(board->getChildren().back());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getFilePath().find("hezi_bao_dh_01.plist") != std::string::npos, true);
    // The offset is half of the 92 x 95 cell in whole numbers, so the burst sits at its middle.
    EXPECT_EQ(burst->getPosition(), box->getPosition() + engine::Vec2(46, 47));
    EXPECT_TRUE(burst->isAutoRemoveOnFinish());
}

// Unlike hammer(), this breaks a box whatever its number is, but it leaves a chest alone.
TEST_F(Cell, HammerExplodeOnlyBreaksNumberedBoxes) {
    placeBox(7, 10);
    box->hammerExplode();
    EXPECT_EQ(box->getType(), ZafBox::TYPE_EMPTY);
    box->reset();
    box->showTreasure(0, 0, 3);
    box->hammerExplode();
    EXPECT_EQ(box->getType(), ZafBox::TYPE_TREASURE);
}

namespace {

// Cells with the break and hammer armatures loaded.
class CellEffects : public Cell {
  protected:
    void SetUp() override {
        Cell::SetUp();
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(std::string(TIVOK_FIXTURES_DIR) + "/state_anim");
        files.addSearchPath("res");
        auto* factory = engine::ArmatureFactory::getInstance();
        for (const char* n : {"chuizi_hezi_gx_01", "chuizi_hezi_gx_02", "chuizi_hezi_gx_03"}) {
            factory->loadSkeletonData(std::string("battle/anim/") + n + "_ske.json");
            factory->loadTextureAtlasData(std::string("battle/anim/") + n + "_tex.json");
        }
    }
    void TearDown() override {
        // The factory is a singleton, so it is destroyed here to keep the loaded armatures from
        // reaching tests that expect none.
        engine::ArmatureFactory::destroyInstance();
        Cell::TearDown();
    }
    // The armature the cell plays, if one is running.
    std::string runningArmature() const {
        // The cell's sprites and labels are children too, so the cast picks out the armature; an
        // empty string means none is playing.
        for (engine::Node* child : box->getChildren()) {
            if (auto* a = dynamic_cast<engine::ArmatureDisplay*>(child)) return a->getArmatureName();
        }
        return "";
    }
};

}  // namespace

TEST_F(CellEffects, BreaksAndHammerPlayTheirArmatureOnce) {
    struct Case {
        const char* name;
        int number;
        std::function<void(ZafBox*)> act;
        const char* armature;
    } cases[] = {
        {"last hit", 1, [](ZafBox* b) { b->hitBox(); }, "chuizi_hezi_gx_03"},
        {"hammer explode", 5, [](ZafBox* b) { b->hammerExplode(); }, "chuizi_hezi_gx_02"},
        {"hammer blow", 9, [](ZafBox* b) { b->hammer(); }, "chuizi_hezi_gx_01"},
    };
    // The name is checked before any frame runs, so the armature must start within the call
    // itself, even for the hammer blow, whose halving comes later. An exploding box plays its own
    // armature, not the one for a last hit.
    for (const auto& c : cases) {
        placeBox(c.number, 10);
        c.act(box);
        EXPECT_EQ(runningArmature(), c.armature) << c.name;
        runFrames(60);
        EXPECT_EQ(runningArmature(), "") << c.name;  // removed itself when it completed
    }
    placeBox(1, 10);
    box->hammer();  // a box of 1 shows no hammer at all
    EXPECT_EQ(runningArmature(), "");
}
