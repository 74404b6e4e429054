// The wheel's motion, counted in frames: the phase totals, the planned travel and its frame
// count, the sector it stops on for every prize, the pointer and the sector ticks.

#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "LotteryFixture.h"
#include "engine/audio/AudioEngine.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/LotteryConfig.h"

namespace {

using testsupport::LotteryFixture;
using testsupport::Prize;

// Checks the wheel's motion at two levels: the static angle and sector functions by plain numbers,
// and whole spins of a real dialog counted in frames. For a spin, the test pushes a draw, then
// calls a button's callback, which draws the prize and plans the target rotation and the
// constant-speed frames; running frames then carries the wheel there. The order matters, because
// the draw is taken inside the callback. The rotation keeps growing over whole turns and is
// reduced to one of nine 40-degree sectors. The last test holds the shipped prize list to the
// pictures on the wheel.
struct PhaseCase {
    float frames;
    float speedUp;
    float speedDown;
};

// The single spin speeds up over 60 frames and slows down over 120; the series uses 30 and 60.
// Together the phases turn 693.79 and 346.61 degrees, the amounts that the planned travel has to
// cover.
TEST(LotteryWheelMath, PhaseTotalsOfBothProfiles) {
    const PhaseCase cases[] = {
        {60.0f, 419.27f, 0.0f}, {120.0f, 0.0f, 274.52f}, {30.0f, 207.07f, 0.0f}, {60.0f, 0.0f, 139.54f}};
    for (const PhaseCase& c : cases) {
        // A zero marks the phase that a row does not test, so {120, 0, 274.52} checks the slowing
        // down.
        if (c.speedUp > 0) {
            EXPECT_NEAR(LotteryDialog::speedUpTotalAngle(c.frames), c.speedUp, 0.01f) << c.frames;
        } else {
            EXPECT_NEAR(LotteryDialog::speedDownTotalAngle(c.frames), c.speedDown, 0.01f) << c.frames;
        }
    }
    // Zero or negative frame counts give no angle at all.
    EXPECT_EQ(LotteryDialog::speedUpTotalAngle(0.0f), 0.0f);
    EXPECT_EQ(LotteryDialog::speedDownTotalAngle(-5.0f), 0.0f);
}

TEST(LotteryWheelMath, EaseCurvesRunFromZeroToOne) {
    EXPECT_FLOAT_EQ(LotteryDialog::easeIn(0.0), 0.0f);
    EXPECT_FLOAT_EQ(LotteryDialog::easeIn(1.0), 1.0f);
    // The midpoints pin the shape of the curves: 0.875 is 1 - 0.5 cubed, and the square root of
    // 0.75 is that of 1 - 0.5 squared. A straight line would give 0.5 for both.
    EXPECT_FLOAT_EQ(LotteryDialog::easeIn(0.5), 0.875f);
    EXPECT_FLOAT_EQ(LotteryDialog::easeOut(0.0), 0.0f);
    EXPECT_FLOAT_EQ(LotteryDialog::easeOut(1.0), 1.0f);
    EXPECT_NEAR(LotteryDialog::easeOut(0.5), std::sqrt(0.75f), 1e-6f);
}

TEST(LotteryWheelMath, SectorsAndTheirPictures) {
    struct {
        float rotation;
        // A border belongs to the sector it opens: 39.9 is still in 0, 40 is in 1. Whole turns
        // drop out: 1060 is two turns and 340 degrees, and 340 / 40 gives sector 8.
        int sector;
    } sectors[] = {{0, 0}, {20, 0}, {39.9f, 0}, {40, 1}, {359.9f, 8}, {380, 0}, {1820, 0}, {1060, 8}};
    for (const auto& s : sectors) EXPECT_EQ(LotteryDialog::sectorOf(s.rotation), s.sector) << s.rotation;
    const char* pictures[] = {"jiangpin_03", "jiangpin_02", "jiangpin_04", "jiangpin_03", "jiangpin_04",
                              "jiangpin_02", "jiangpin_04", "jiangpin_03", "jiangpin_02"};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(std::string(LotteryDialog::prizePictureOf(k)),
                  std::string("lottery/res/") + pictures[k] + ".png");
    }
}

// ---- the draw

struct DrawCase {
    std::vector<int> weights;
    // The scripted value of the draw, from 1 to 100.
    int d;
    int entry;  // -1: no prize
};

class LotteryDrawTest : public LotteryFixture, public testing::WithParamInterface<DrawCase> {};

TEST_P(LotteryDrawTest, WalksTheWeightsInOrder) {
    std::vector<Prize> prizes;
    // The entries differ in weight alone, so the test compares the prize with the list element
    // itself, not with its key or count.
    for (int w : GetParam().weights) prizes.push_back({"GOLD", 10, w});
    usePrizes(prizes);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    draw.push(GetParam().d);
    dialog->fiveFreeBtnCallback(nullptr);
    // The button starts five spins, yet a single draw has been made at this point; the later spins
    // do not draw in advance.
    ASSERT_EQ(draw.ranges.size(), 1u);
    EXPECT_EQ(draw.ranges[0], std::make_pair(1, 100));
    const auto& list = BattleStatusManager::getInstance()->getLotteryConfigList();
    if (GetParam().entry < 0) {
        EXPECT_EQ(dialog->getPrize(), nullptr);
    } else {
        EXPECT_EQ(dialog->getPrize(), list.at(GetParam().entry));
    }
}

// The winner is the first entry whose running sum reaches d. For 10, 20, 70 the sums are 10, 30,
// 100, so 10 wins entry 0, 11 entry 1 and 31 entry 2. The sum 60 never reaches 61, which means no
// prize. INT_MIN + INT_MAX is -1, below 1, so that list wins nothing either; in the last case
// entry 0 already wins, and adding the next 10 would pass the int range.
INSTANTIATE_TEST_SUITE_P(Weights, LotteryDrawTest,
                         testing::Values(DrawCase{{10, 20, 70}, 10, 0}, DrawCase{{10, 20, 70}, 11, 1},
                                         DrawCase{{10, 20, 70}, 31, 2}, DrawCase{{10, 20, 70}, 100, 2},
                                         DrawCase{{10, 20, 30}, 61, -1}, DrawCase{{}, 1, -1},
                                         // A remote table's weights at the ends of the int range.
                                         DrawCase{{INT_MIN, INT_MAX}, 1, -1},
                                         DrawCase{{INT_MAX, 10}, 100, 0}));

// ---- the planned travel

struct SpinCase {
    const char* name;
    bool series;      // the five-spin profile, else the single one
    int prizeSector;  // -1: no prize
    float travel;     // e after the whole turns for the phases were added
    // Frames at full speed between the two phases, K in the sum below.
    int constFrames;
    int frames;  // U + K + D + 1
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class LotterySpinTest : public LotteryFixture, public testing::WithParamInterface<SpinCase> {};

TEST_P(LotterySpinTest, TravelsToTheDrawnSectorInTheCountedFrames) {
    const SpinCase& c = GetParam();
    useNineSectors();
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    // The wheel starts in the middle of sector 0; the middle of sector k is at 20 + 40k degrees.
    ASSERT_FLOAT_EQ(dialog->getLotteryRotation(), 20.0f);
    // Entry k owns the draws from 11k + 1 to 11k + 11, and 100 lies past the last of them.
    draw.push(c.prizeSector < 0 ? 100 : 11 * c.prizeSector + 1);
    BattleStatusManager::getInstance()->addGold(1000, false);
    if (c.series) {
        dialog->fiveFreeBtnCallback(nullptr);
    } else {
        dialog->oneMoreBtnCallback(nullptr);
    }
    ASSERT_EQ(dialog->getStatus(), LotteryDialog::STATUS_START);
    // Turns added on top of the travel: one for a series spin, three for a single one.
    const float extra = c.series ? 360.0f : 1080.0f;
    EXPECT_FLOAT_EQ(dialog->getTargetRotation(), 20.0f + c.travel + extra);
    EXPECT_EQ(dialog->getConstFrames(), c.constFrames);

    EXPECT_EQ(framesUntilStop(dialog), c.frames);
    EXPECT_EQ(dialog->getStatus(), LotteryDialog::STATUS_PLAY_STOP_ANIM);
    // A draw without a prize still needs a place to stop, and that is sector 1.
    const int expectedSector = c.prizeSector < 0 ? 1 : c.prizeSector;
    EXPECT_EQ(LotteryDialog::sectorOf(dialog->getLotteryRotation()), expectedSector);
    // The summed steps may miss the target by a rounding error; the exact comparison holds one
    // frame later.
    EXPECT_NEAR(dialog->getLotteryRotation(), dialog->getTargetRotation(), 0.05f);
    // Held exactly at the target while the stop animation runs.
    runFrames(1);
    EXPECT_FLOAT_EQ(dialog->getLotteryRotation(), dialog->getTargetRotation());
}

INSTANTIATE_TEST_SUITE_P(Profiles, LotterySpinTest,
                         testing::Values(SpinCase{"single_sector0", false, 0, 720.0f, 122, 303},
                                         SpinCase{"single_sector8", false, 8, 1040.0f, 158, 339},
                                         SpinCase{"single_sector4", false, 4, 880.0f, 140, 321},
                                         SpinCase{"single_no_prize", false, -1, 760.0f, 127, 308},
                                         SpinCase{"series_sector0", true, 0, 360.0f, 41, 132},
                                         SpinCase{"series_sector5", true, 5, 560.0f, 63, 154},
                                         SpinCase{"series_sector8", true, 8, 680.0f, 77, 168}),
                         [](const testing::TestParamInfo<SpinCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LotteryFixture, EveryPrizeEndsInItsSectorWhateverTheStartingSector) {
    useNineSectors();
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    BattleStatusManager::getInstance()->addGold(100000, false);
    // Spins in a row: each starts where the last one stopped.
    for (int k : {3, 7, 0, 8, 1, 5, 2, 6, 4, 4}) {
        draw.push(11 * k + 1);
        dialog->twoMoreBtnCallback(nullptr);
        ASSERT_EQ(dialog->getStatus(), LotteryDialog::STATUS_START);
        ASSERT_TRUE(finishSpin(dialog));
        EXPECT_EQ(LotteryDialog::sectorOf(dialog->getLotteryRotation()), k);
        // The dialog's own record of the sector must agree with the one worked out from the
        // rotation.
        EXPECT_EQ(dialog->getCurrentSector(), k);
    }
}

TEST_F(LotteryFixture, AnEntryPastTheNinthStopsOnItsSectorModuloNine) {
    // Eleven weights of 9 add up to 99. The first ten reach 90, so a draw of 95 falls to entry 10,
    // and 10 modulo 9 is sector 1.
    std::vector<Prize> prizes(11, Prize{"GOLD", 5, 9});
    usePrizes(prizes);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    draw.push(95);  // entry 10
    dialog->fiveFreeBtnCallback(nullptr);
    // Sector 1 is also where a spin without a prize stops, so the prize must be checked too; the
    // sector alone would not tell the two apart.
    ASSERT_EQ(dialog->getPrize(), BattleStatusManager::getInstance()->getLotteryConfigList().at(10));
    framesUntilStop(dialog);
    EXPECT_EQ(LotteryDialog::sectorOf(dialog->getLotteryRotation()), 1);
}

// ---- pointer and ticks

TEST_F(LotteryFixture, PointerIsPushedByABorderAndSpringsBack) {
    useNineSectors();
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    engine::Node* pointer = widget(dialog, "zhuanpan_04_24");
    ASSERT_NE(pointer, nullptr);

    struct {
        float rotation;
        float speed;
        // The push depends on speed as well as place: at rotation 40 it is -32.5 at speed 9 but a
        // third of that at speed 2. The greatest push in the table is -65.
        float pointer;
    } pushes[] = {{40.0f, 9.0f, -32.5f}, {40.0f, 2.0f, -10.833333f}, {48.0f, 9.0f, -54.166665f},
                  {50.0f, 1.0f, -65.0f}, {78.0f, 9.0f, -32.5f},      {79.0f, 0.5f, -10.833333f}};
    for (const auto& p : pushes) {
        dialog->setLotteryRotation(p.rotation);
        dialog->updatePointerAngle(p.speed);
        // A push sets the angle and does not add to it: the row after -65 expects -32.5.
        EXPECT_NEAR(pointer->getRotation(), p.pointer, 1e-4f) << p.rotation << " at " << p.speed;
    }
    // Offset 20 does not push: the pointer springs back by 6 degrees, never past 0.
    dialog->setLotteryRotation(60.0f);
    // From -10 the first call gives -4. The second would give 2 and is held at 0.
    pointer->setRotation(-10.0f);
    dialog->updatePointerAngle(9.0f);
    EXPECT_FLOAT_EQ(pointer->getRotation(), -4.0f);
    dialog->updatePointerAngle(9.0f);
    EXPECT_FLOAT_EQ(pointer->getRotation(), 0.0f);
}

TEST_F(LotteryFixture, SectorTickSoundsOncePerSectorEntered) {
    useNineSectors();
    // Built by hand instead of through openLottery, so that the sounds can be cleared before
    // setType puts the wheel into its first sector.
    auto* dialog = engine::createAutoreleased<LotteryDialog>();
    ASSERT_NE(dialog, nullptr);
    clearSounds();
    dialog->setType(LotteryDialog::TYPE_BATTLE);  // from -1 into sector 0
    EXPECT_EQ(plays("music/zhuanpan_zhizhen.mp3"), 1u);
    // One rotation a frame, as the spin sets it (the dialog is on no scene, so only the sound
    // frame is ended).
    for (float rotation : {30.0f, 41.0f, 79.0f, 121.0f}) {
        engine::AudioEngine::getInstance()->endOfFrame();
        dialog->setLotteryRotation(rotation);
    }
    EXPECT_EQ(plays("music/zhuanpan_zhizhen.mp3"), 3u);
}

TEST_F(LotteryFixture, SeriesCounterShowsFiveDownToOne) {
    useNineSectors();
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    auto* digit = dynamic_cast<engine::Sprite*>(widget(dialog, "cishu_01_2"));
    ASSERT_NE(digit, nullptr);
    // A draw of 1 falls to the first entry, so the five spins are alike and need no chance value.
    for (int k = 0; k < 5; ++k) draw.push(1);
    dialog->fiveFreeBtnCallback(nullptr);
    EXPECT_TRUE(shown(dialog, "cishudikuang_1"));
    std::vector<std::string> seen;
    for (int spin = 0; spin < 5; ++spin) {
        // The digit is read before each spin is finished, so it counts the running spin: 5 during
        // the first, 1 during the last.
        ASSERT_NE(digit->getTexture(), nullptr);
        seen.push_back(digit->getTexture()->getName());
        ASSERT_TRUE(finishSpin(dialog));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"lottery/res/cishu_05.png", "lottery/res/cishu_04.png",
                                              "lottery/res/cishu_03.png", "lottery/res/cishu_02.png",
                                              "lottery/res/cishu_01.png"}));
    EXPECT_EQ(dialog->getStatus(), LotteryDialog::STATUS_END);
    // The counter's frame goes away with the end of the series.
    EXPECT_FALSE(shown(dialog, "cishudikuang_1"));
}

// The shipped remote prize list must name, in order, what each sector of the wheel face shows.
TEST(LotteryShippedPrizes, MatchTheWheelFace) {
    std::ifstream in(std::string(TIVOK_SOURCE_DIR) + "/desktop/host/host_config.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document config;
    // The iterative flag makes RapidJSON parse without recursion. If the file could not be read,
    // the text is empty and the object check below fails.
    config.Parse<rapidjson::kParseIterativeFlag>(text.str().c_str());
    ASSERT_TRUE(config.IsObject());
    const auto& prizes = config["remote_config"]["vip_lottery_setting"];
    ASSERT_TRUE(prizes.IsArray());
    const struct {
        const char* key;
        // The config holds its counts as strings, so they are compared as text.
        const char* count;
    } face[] = {{"PROPS_ROLLBACK", "1"},  {"PROPS_REFLECTION", "1"}, {"GOLD", "20"},  {"PROPS_ROLLBACK", "2"},
                {"GOLD", "50"},           {"PROPS_REFLECTION", "2"}, {"GOLD", "100"}, {"PROPS_ROLLBACK", "3"},
                {"PROPS_REFLECTION", "3"}};
    // Entry k stops on sector k, so the list needs exactly one entry for each of the nine sectors;
    // a tenth would share sector 0.
    ASSERT_EQ(prizes.Size(), 9u);
    for (rapidjson::SizeType k = 0; k < 9; ++k) {
        EXPECT_STREQ(prizes[k]["key"].GetString(), face[k].key) << "sector " << k;
        EXPECT_STREQ(prizes[k]["count"].GetString(), face[k].count) << "sector " << k;
        // The sector's centre picture names the same kind of prize.
        const std::string picture = LotteryDialog::prizePictureOf(static_cast<int>(k));
        const std::string key = face[k].key;
        // Three pictures stand for the three kinds on the wheel: 04 for gold, 03 for rollback and
        // 02 for the remaining kind, reflection.
        const std::string expected = key == "GOLD"             ? "jiangpin_04"
                                     : key == "PROPS_ROLLBACK" ? "jiangpin_03"
                                                               : "jiangpin_02";
        EXPECT_NE(picture.find(expected), std::string::npos) << "sector " << k;
    }
}

}  // namespace
