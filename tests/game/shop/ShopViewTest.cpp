// The shop's skin list: header then rows of three, the cell states, selecting and buying skins
// with and without gold, one selected row, and taps while the list scrolls.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "game/framework/BaseLayout.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "support/ScratchDir.h"

namespace {

using testsupport::ShopFixture;

// The cell frames of a skin's three states.
const std::string kSelected = "res/shop/res/dikuang_xuanzhong.png";
// Also the frame of a free skin that was never bought, as the cell-state test shows for skin 2.
const std::string kOwned = "res/shop/res/dikuang_yiyong.png";
const std::string kForSale = "res/shop/res/dikuang.png";

// Seven skins fill three rows as 3 + 3 + 1, so with the header the list has four items and the
// last row keeps two cells without a skin.
TEST_F(ShopFixture, ListsTheHeaderThenRowsOfThreeSkins) {
    ASSERT_TRUE(openShop());
    ASSERT_EQ(list()->getItemCount(), 1u + 3u);
    EXPECT_EQ(list()->getItem(0), header());
    const auto& skins = state()->getBallConfigList();
    ASSERT_EQ(skins.size(), 7u);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const size_t i = static_cast<size_t>(3 * r + c);
            // The index runs to 8. Row 2, column 0 is index 6, the last skin; columns 1 and 2 give
            // 7 and 8, which must hold no config.
            EXPECT_EQ(row(r)->getConfig(c), i < skins.size() ? skins[i] : nullptr) << r << "," << c;
        }
    }
    // The cells past the end take no taps.
    scrollTo(cell(2, 1));
    clearSounds();
    tapNode(cell(2, 1));
    tapNode(cell(2, 2));
    EXPECT_EQ(clicks(), 0u);
    // The view's selected item is a row, not a cell, so this names the row that holds the selected
    // skin.
    EXPECT_EQ(view()->getSelectedItem(), row(0));
    EXPECT_EQ(view()->getGoldText()->getString(), "0");
}

// A skin table whose icons leave the resource tree: the cells show the placeholder, even where
// the named file exists.
TEST_F(ShopFixture, SkinIconsOutsideTheResourceTreeShowThePlaceholder) {
    testsupport::ScratchDir table;
    std::filesystem::create_directories(table.file("config"));
    const std::filesystem::path res(TIVOK_RES_DIR);
    // Climbs out of the resource directory's parent and back in by name. With resources in
    // /work/app/res this is ../app/res/balls/ball_2.png, which resolved from /work/app leads to
    // the real picture again.
    const std::string climbing = "../" + res.parent_path().filename().string() + "/res/balls/ball_2.png";
    // The target must exist, or the placeholder would prove no more than that a file was not
    // found.
    ASSERT_TRUE(std::filesystem::exists(res.parent_path() / climbing));
    std::ofstream(table.file("config/BallsSetting.json"))
        << R"([{"id": "1", "name": "White", "icon": "balls/ball_1.png", "price": "0", "particle": ""},
               {"id": "2", "name": "Up", "icon": ")"
        << climbing << R"(", "price": "0", "particle": ""},
               {"id": "3", "name": "Far", "icon": ")"
        << TIVOK_RES_DIR << R"(/balls/ball_3.png", "price": "0", "particle": ""}])";
    engine::FileUtils::getInstance().addSearchPath(table.path(), true);
    // The search path is added before the relaunch and the shop opened after it, so that the skins
    // come from the table written above.
    relaunch();
    ASSERT_TRUE(openShop());
    // The first icon stays inside the tree and loads normally, which shows that the placeholder is
    // not simply given to each cell of this table.
    const bool placeholder[] = {false, true, true};
    for (int c = 0; c < 3; ++c) {
        auto* ball = dynamic_cast<engine::Sprite*>(findByName(cell(0, c), "sprite_ball"));
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(ball->getTexture(), nullptr);
        EXPECT_EQ(ball->getTexture()->isPlaceholder(), placeholder[c]) << c;
    }
}

TEST_F(ShopFixture, CellsShowSelectedOwnedFreeAndForSale) {
    ASSERT_TRUE(openShop());
    // A null priceText skips the text comparison, as the price panel is hidden in those cells.
    struct {
        int r, c;
        std::string frame;
        bool tick, price;
        const char* priceText;
    } cells[] = {{0, 0, kSelected, true, false, nullptr},  // skin 1, selected
                 {0, 1, kOwned, false, false, nullptr},    // skin 2, free
                 {0, 2, kForSale, false, true, "100"},     // skin 3
                 {2, 0, kForSale, false, true, "500"}};    // skin 7
    for (const auto& c : cells) {
        EXPECT_EQ(frameOf(c.r, c.c), c.frame) << c.r << "," << c.c;
        EXPECT_EQ(tickShown(c.r, c.c), c.tick) << c.r << "," << c.c;
        EXPECT_EQ(priceShown(c.r, c.c), c.price) << c.r << "," << c.c;
        if (c.priceText) {
            EXPECT_EQ(priceText(c.r, c.c), c.priceText);
        }
        // The cost text and the gold image are checked by opacity: both exist in the cell but stay
        // transparent until a purchase, and the buying test below sees the text's opacity rise.
        EXPECT_EQ(findByName(cell(c.r, c.c), "Text_cost")->getOpacity(), 0);
        EXPECT_EQ(findByName(cell(c.r, c.c), "Image_gold")->getOpacity(), 0);
    }
}

// Skin 4 has index 3 and so sits in row 1, column 0, while the selected skin 1 is in row 0. Taking
// the old frame away therefore has to reach into another row.
TEST_F(ShopFixture, BuyingASkinInAnotherRowPaysSelectsAndMovesTheSelectedFrame) {
    state()->addGold(200, false);
    ASSERT_TRUE(openShop());
    scrollTo(cell(1, 0));
    clearSounds();
    tapNode(cell(1, 0));  // skin 4, 200 gold
    EXPECT_EQ(state()->getGold(), 0);
    EXPECT_TRUE(state()->isBallSelected("4"));
    EXPECT_TRUE(state()->isBallBuyed("4"));
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(costText(1, 0), "-200");
    EXPECT_EQ(frameOf(1, 0), kSelected);
    EXPECT_EQ(frameOf(0, 0), kOwned);
    EXPECT_FALSE(tickShown(0, 0));
    EXPECT_EQ(view()->getSelectedItem(), row(1));
    // The payment carries no gold change: the text follows at once, without the gain animation.
    EXPECT_EQ(view()->getGoldText()->getString(), "0");
    // Gives a gain animation time to appear; after the same two frames the gold-event test below
    // does find one.
    runFrames(2);
    EXPECT_EQ(view()->getChildByTag(BaseLayout::TAG_GOLD_ANIM), nullptr);
    // The cost animation shows the price on the bought cell.
    runFrames(10);
    EXPECT_GT(findByName(cell(1, 0), "Text_cost")->getOpacity(), 0);
    ASSERT_EQ(host.eventsNamed(EventReportManager::EVENT_BUY_BALL_SKIN).size(), 1u);
}

TEST_F(ShopFixture, BuyingWithoutEnoughGoldShowsTheToastAndChangesNothing) {
    // One gold short of the price of 100.
    state()->addGold(99, false);
    ASSERT_TRUE(openShop());
    scrollTo(cell(0, 2));
    tapNode(cell(0, 2));  // skin 3, 100 gold
    EXPECT_EQ(state()->getGold(), 99);
    EXPECT_FALSE(state()->isBallBuyed("3"));
    EXPECT_TRUE(state()->isBallSelected("1"));
    EXPECT_EQ(toast(), "need more gold...");
    EXPECT_EQ(frameOf(0, 2), kForSale);
    EXPECT_TRUE(host.eventsNamed(EventReportManager::EVENT_BUY_BALL_SKIN).empty());
}

TEST_F(ShopFixture, SelectingAnOwnedOrFreeSkinIsFreeAndWithinTheRow) {
    ASSERT_TRUE(openShop());
    scrollTo(cell(0, 1));
    tapNode(cell(0, 1));  // skin 2, free
    EXPECT_TRUE(state()->isBallSelected("2"));
    EXPECT_EQ(state()->getGold(), 0);
    EXPECT_EQ(frameOf(0, 1), kSelected);
    EXPECT_EQ(frameOf(0, 0), kOwned);
    EXPECT_EQ(view()->getSelectedItem(), row(0));
    // A tap on the selected skin (in a later frame) changes nothing.
    runFrames(1);
    clearSounds();
    tapNode(cell(0, 1));
    EXPECT_TRUE(state()->isBallSelected("2"));
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(ShopFixture, ATapWhileTheListScrollsIsIgnored) {
    // Plenty of gold, so that a tap that got through would buy skin 5 and show up in the checks.
    state()->addGold(1000, false);
    ASSERT_TRUE(openShop());
    scrollTo(cell(1, 1));
    const engine::Node* target = cell(1, 1);  // skin 5
    // Taken before any drag, because the cell moves with the list. The scroll before the second
    // drag centres the cell by the same sums, so this point serves both drags.
    const engine::Vec2 at = target->convertToWorldSpace(
        engine::Vec2(target->getContentSize().width / 2.0f, target->getContentSize().height / 2.0f));
    clearSounds();
    // A drag that starts and ends on the cell scrolls and buys nothing.
    drag(at, at + engine::Vec2(0.0f, 40.0f), 4);
    EXPECT_FALSE(state()->isBallBuyed("5"));
    // A tap on the coasting list only catches it.
    scrollTo(cell(1, 1));
    drag(at, at - engine::Vec2(0.0f, 90.0f), 3);
    // Guards the tap below: on a list at rest it would be a plain tap and would buy the skin.
    ASSERT_TRUE(list()->isScrolling());
    tapNode(cell(1, 1));
    EXPECT_FALSE(state()->isBallBuyed("5"));
    EXPECT_EQ(state()->getGold(), 1000);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(ShopFixture, GoldEventsWithAChangeAnimateAndWithoutOneSetTheText) {
    ASSERT_TRUE(openShop());
    state()->addGold(20, true);
    runFrames(2);
    EXPECT_NE(view()->getChildByTag(BaseLayout::TAG_GOLD_ANIM), nullptr);
    // The false flag makes this an event without a change, so the text must read 20 - 5 = 15 at
    // once, with no frame run in between.
    state()->addGold(-5, false);
    EXPECT_EQ(view()->getGoldText()->getString(), "15");
}

TEST_F(ShopFixture, BackButtonPopsTheShop) {
    ASSERT_TRUE(openShop());
    // Counted after opening, so the shop's own scene is included and the pop must take off exactly
    // one.
    const size_t scenes = engine::Director::getInstance()->getSceneCount();
    engine::Node* back = findByName(view(), "Button_back");
    tapNode(back);
    runFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), scenes - 1);
}

}  // namespace
