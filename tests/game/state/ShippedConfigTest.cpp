// The configuration files the game ships: every table loads whole and makes sense together.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "game/state/ConfigTables.h"

namespace {

// A file that can't be opened gives an empty string, not an error. The minimum row counts in the
// tests catch that case, because zero rows would still equal zero counted elements.
std::string shipped(const std::string& name) {
    std::ifstream in(std::string(TIVOK_SOURCE_DIR) + "/res/config/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts opening braces as table rows. This holds only while a file is an array of flat objects: a
// nested object, or a brace inside a string, would raise the count above the number of parsed
// rows.
size_t elementCount(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '{';
    return n;
}

}  // namespace

TEST(ShippedConfig, BallSkins) {
    const std::string text = shipped("BallsSetting.json");
    auto skins = configtables::parseBallConfigs(text);
    ASSERT_EQ(skins.size(), elementCount(text));  // nothing skipped
    ASSERT_GE(skins.size(), 13u);
    EXPECT_EQ(skins[0].getId(), "1");
    EXPECT_EQ(skins[0].getPrice(), 0);
    std::set<std::string> ids;
    for (const auto& skin : skins) {
        EXPECT_TRUE(ids.insert(skin.getId()).second) << skin.getId();
        // Id "1" is the one skin that must cost nothing; a price of 0 on any other row fails here.
        if (skin.getId() != "1") {
            EXPECT_GT(skin.getPrice(), 0) << skin.getId();
        }
        EXPECT_TRUE(std::filesystem::exists(std::string(TIVOK_RES_DIR) + "/" + skin.getIcon()))
            << skin.getIcon();
    }
}

TEST(ShippedConfig, TriumphLadderRisesToTheMasterLevel) {
    const std::string text = shipped("startLevelSetting.json");
    auto ladder = configtables::parseStartLevelConfigs(text);
    ASSERT_EQ(ladder.size(), elementCount(text));
    ASSERT_GE(ladder.size(), 2u);
    int level = 0;
    int balls = 20;  // the start level of a fresh install
    for (const auto& m : ladder) {
        // The rise is strict, so two milestones with the same level or the same ball count fail.
        EXPECT_GT(m.getLevel(), level);
        EXPECT_GT(m.getBalls(), balls);
        EXPECT_LT(m.getBalls(), m.getLevel());
        EXPECT_FALSE(m.getFirstAnim().empty());
        level = m.getLevel();
        balls = m.getBalls();
    }
    EXPECT_EQ(ladder.back().getLevel(), 140);  // the master milestone, at "masterbest_level"'s default
}

TEST(ShippedConfig, LevelGiftsRiseAndExtend) {
    const std::string text = shipped("giftSetting.json");
    auto gifts = configtables::parseGiftConfigs(text);
    ASSERT_EQ(gifts.size(), elementCount(text));
    ASSERT_GE(gifts.size(), 2u);
    int level = 21;  // the first row of a fresh install
    for (const auto& g : gifts) {
        EXPECT_GT(g.getLevel(), level);
        EXPECT_GE(g.getGiftType(), 0);
        EXPECT_LE(g.getGiftType(), 2);
        // Type and number are zero together or non-zero together: type 0 with number 5 fails, and
        // so does type 2 with number 0.
        EXPECT_EQ(g.getGiftType() == 0, g.getGiftNumber() == 0);
        EXPECT_GT(g.getGold(), 0);
        EXPECT_TRUE(g.getAdds() == 0 || g.getAdds() == 1);
        EXPECT_GE(g.getMultiple(), 2);
        level = g.getLevel();
    }
    // Extends the table in place, so it must come after the checks on the shipped rows.
    configtables::extendGiftTail(gifts);
    EXPECT_GT(gifts.back().getLevel(), configtables::TAIL_LIMIT);
}
