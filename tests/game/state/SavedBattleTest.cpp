// "game.json" and "ball_status.json": the formats, the restore onto the ring, the backup and the
// failure rules.

#include "game/state/SavedBattle.h"

#include <gtest/gtest.h>

#include "engine/platform/LogCapture.h"
#include "engine/platform/UserDefault.h"
#include "game/battle/ZafBox.h"
#include "game/state/PlayerKeys.h"
#include "support/state/PlayerStateFixture.h"

using namespace testsupport;

namespace {

// A board text whose slot s, column c holds the given cell.
std::string boardText(const std::function<std::string(int slot, int column)>& cell) {
    // Eight slots of seven cells is the one shape that decode accepts, so tests that use this
    // helper vary the cells and never the size.
    std::string out = "[";
    for (int s = 0; s < 8; ++s) {
        out += s ? ",[" : "[";
        for (int c = 0; c < 7; ++c) out += (c ? "," : "") + cell(s, c);
        out += "]";
    }
    return out + "]";
}

// Both members are written as bare integers; tests that need a wrong type spell the cell out by
// hand.
std::string cellText(int type, int score) {
    return "{\"type\":" + std::to_string(type) + ",\"score\":" + std::to_string(score) + "}";
}

std::string emptyBoard() {
    return boardText([](int, int) { return cellText(0, 0); });
}

std::string battleText(const std::string& head, const std::string& board) {
    // The head is a run of members without a trailing comma. The comma is added here only when the
    // head has text, so that the result stays valid JSON.
    return "{" + head + (head.empty() ? "" : ",") + "\"boxRowArray\":" + board + "}";
}

// Tests on this fixture go through the files or through parseBattleStatus on a loaded player
// state, while the plain tests below call the encoder and decoder alone.
class SavedBattleFile : public PlayerStateFixture {};

}  // namespace

TEST(SavedBattleFormat, WritesCompactMembersInOrder) {
    SavedBattle b;
    b.id = 1;
    b.isDeath = false;
    b.revived = 0;
    b.allEliminateCounter = 0;
    b.allEliminateScore = 0;
    b.startReflectionIndex = 20;
    // A whole number is still written with its fraction, as 375.0. Reading is more lenient: other
    // tests pass 375 without one.
    b.ballX = 375.0f;
    b.rowIndex = 21;
    b.totalBalls = 21;
    const std::string text = b.encode();
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix. The member order is therefore part of the check.
    EXPECT_EQ(
        text.rfind(R"({"id":1,"isDeath":false,"revived":0,"allEliminateCounter":0,"allEliminateScore":0,)"
                   R"("startReflectionIndex":20,"ballX":375.0,"rowIndex":21,"totalBalls":21,)"
                   R"("boxRowArray":[[{"type":0,"score":0},{"type":0,"score":0},)",
                   0),
        0u);
    EXPECT_EQ(text.find(' '), std::string::npos);
    auto back = SavedBattle::decode(text);
    ASSERT_TRUE(back);
    // Encoding the decoded battle again compares every written member at once, including the 56
    // cells.
    EXPECT_EQ(back->encode(), text);
}

TEST(SavedBattleFormat, RejectsWrongShapesAndTypesAndSaysWhy) {
    const std::string head = R"("ballX":375,"rowIndex":21,"totalBalls":21)";
    // The first cell has both members and the other six have none, so one row covers full cells
    // and cells that fall back to 0.
    const std::string seven = "[" + std::string(R"({"type":0,"score":0},)") + R"({},{},{},{},{},{})" + "]";
    const auto rows = [&](int n) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + seven;
        return out + "]";
    };
    // Each rejected case breaks one thing in an otherwise good text, so the reason can name one
    // member or cell. The huge totalBalls is 4294967296, or 2 to the power 32: cut down to 32 bits
    // it would become 0 and look like a valid count, so the range has to be checked before
    // narrowing.
    struct Case {
        const char* name;
        std::string text;
        const char* whyNot;  // nullptr: the text is accepted
    } cases[] = {
        {"good", battleText(head, emptyBoard()), nullptr},
        {"cells without members read 0", battleText(head, rows(8)), nullptr},
        {"legacy revival of any type", battleText(head + R"(,"isRevival":"yes")", emptyBoard()), nullptr},
        {"empty", "", "not JSON (The document is empty. at byte 0)"},
        {"not json", "{\"ballX\":", "not JSON ("},
        {"array root", "[]", "the file should hold a JSON object"},
        {"no ballX", battleText(R"("rowIndex":21,"totalBalls":21)", emptyBoard()), R"("ballX": missing)"},
        {"no rowIndex", battleText(R"("ballX":1,"totalBalls":21)", emptyBoard()), R"("rowIndex": missing)"},
        {"no totalBalls", battleText(R"("ballX":1,"rowIndex":21)", emptyBoard()), R"("totalBalls": missing)"},
        {"no board", "{" + head + "}", R"("boxRowArray": missing)"},
        {"seven rows", battleText(head, rows(7)), R"("boxRowArray": not an array of 8 rows)"},
        {"nine rows", battleText(head, rows(9)), R"("boxRowArray": not an array of 8 rows)"},
        {"board not an array", battleText(head, "{}"), R"("boxRowArray": not an array of 8 rows)"},
        {"six cells",
         battleText(head, "[" + seven + "," + seven + "," + seven + R"(,[{},{},{},{},{},{}],)" + seven + "," +
                              seven + "," + seven + "," + seven + "]"),
         R"("boxRowArray" row 3: not an array of 7 cells)"},
        {"cell not an object",
         battleText(head, boardText([](int s, int c) { return s == 2 && c == 1 ? "5" : cellText(0, 0); })),
         R"("boxRowArray" row 2, cell 1: not an object)"},
        {"string score", battleText(head, boardText([](int s, int c) {
                                        // The bad cells sit at the first position (row 0, cell 0)
                                        // and, in the next case, at the last (row 7, cell 6), so
                                        // both ends of the board are known to be checked.
                                        return s == 0 && c == 0 ? R"({"type":1,"score":"5"})"
                                                                : cellText(0, 0);
                                    })),
         R"("boxRowArray" row 0, cell 0, "score": not a 32-bit integer)"},
        {"fraction type", battleText(head, boardText([](int s, int c) {
                                         return s == 7 && c == 6 ? R"({"type":1.5,"score":5})"
                                                                 : cellText(0, 0);
                                     })),
         R"("boxRowArray" row 7, cell 6, "type": not a 32-bit integer)"},
        {"string ballX", battleText(R"("ballX":"375","rowIndex":21,"totalBalls":21)", emptyBoard()),
         R"("ballX": not a number)"},
        {"fraction rowIndex", battleText(R"("ballX":375,"rowIndex":21.5,"totalBalls":21)", emptyBoard()),
         R"("rowIndex": not a 32-bit integer)"},
        {"huge totalBalls", battleText(R"("ballX":375,"rowIndex":21,"totalBalls":4294967296)", emptyBoard()),
         R"("totalBalls": not a 32-bit integer)"},
        {"string id", battleText(head + R"(,"id":"1")", emptyBoard()), R"("id": not a 32-bit integer)"},
        {"null revived", battleText(head + R"(,"revived":null)", emptyBoard()),
         R"("revived": not a 32-bit integer)"},
        {"bool counter", battleText(head + R"(,"allEliminateCounter":true)", emptyBoard()),
         R"("allEliminateCounter": not a 32-bit integer)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string whyNot;
        // The reason is an optional output; other tests call decode without it.
        const bool accepted = SavedBattle::decode(c.text, &whyNot).has_value();
        EXPECT_EQ(accepted, c.whyNot == nullptr);
        if (c.whyNot) {
            // Only the start of the reason is compared, because the JSON parser's own message may
            // follow, as after "not JSON (".
            EXPECT_EQ(whyNot.rfind(c.whyNot, 0), 0u) << whyNot;
        }
    }
}

TEST(SavedBattleFormat, ANonBooleanDeathFlagReadsAsAlive) {
    // The flag is the last member of the head, so each case only has to append its raw JSON value.
    const std::string head = R"("ballX":375,"rowIndex":21,"totalBalls":21,"isDeath":)";
    struct Case {
        const char* value;
        bool dead;
    } cases[] = {{"true", true},      {"false", false}, {"0", false},     {"1", false},
                 {"\"true\"", false}, {"null", false},  {"[true]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto battle = SavedBattle::decode(battleText(head + c.value, emptyBoard()));
        ASSERT_TRUE(battle);
        // The optional must hold a value in every case: a flag of the wrong type reads as false
        // and does not reject the battle, unlike an integer member of the wrong type.
        EXPECT_EQ(battle->isDeath, std::optional<bool>(c.dead));
    }
}

TEST(SavedBattleFormat, OwnedIdsAreAJsonArrayOfStrings) {
    EXPECT_EQ(encodeIdList({"1", "12", "7"}), R"(["1","12","7"])");
    // Elements that are not strings are skipped one by one, so 2 and null vanish and the rest keep
    // their order. The list as a whole fails only when the text is no array or does not parse, as
    // in the two checks below.
    EXPECT_EQ(decodeIdList(R"(["1",2,"x",null])"), (std::vector<std::string>{"1", "x"}));
    EXPECT_FALSE(decodeIdList("{}"));
    EXPECT_FALSE(decodeIdList("[\"1\""));
}

TEST_F(SavedBattleFile, RestoresAnAliveBattleOntoTheRing) {
    // Slot 7 (the death row of row 21) holds a box, slot 2 a chest and a pickup, slot 5 a
    // box of number 0 (broken) and a gold cell.
    const std::string board = boardText([](int s, int c) {
        // The board is a ring of eight slots in which row R lies in slot R mod 8. For row 21 the
        // newest row is slot 5, and the death row, six rows older (row 15), is slot 7.
        if (s == 7 && c == 0) return cellText(1, 15);
        if (s == 2 && c == 3) return cellText(4, 9);
        // The 77 must not be taken for a number of balls: the pickup raises the total by one, from
        // 30 to 31.
        if (s == 2 && c == 4) return cellText(2, 77);
        if (s == 5 && c == 1) return cellText(1, 0);
        if (s == 5 && c == 2) return cellText(3, 5);
        return cellText(0, 0);
    });
    // Every optional member is present here and differs from what a new battle would show, or is
    // checked by its own getter below, so a member that is not read would be noticed.
    writeFile("game.json", battleText(R"("id":4,"isDeath":false,"revived":2,"allEliminateCounter":3,)"
                                      R"("allEliminateScore":19,"startReflectionIndex":20,"ballX":120.5,)"
                                      R"("rowIndex":21,"totalBalls":30)",
                                      board));
    BattleStatusManager* s = state();
    EXPECT_EQ(s->getId(), 4);
    EXPECT_EQ(s->getRevived(), 2);
    EXPECT_EQ(s->getAllEliminateCounter(), 3);
    EXPECT_EQ(s->getAwesomeScore(), 19);
    EXPECT_EQ(s->getStartReflectionIndex(), 20);
    EXPECT_FLOAT_EQ(s->getStartPosX(), 120.5f);
    EXPECT_EQ(s->getRowIndex(), 21);
    EXPECT_EQ(s->getGainedBalls(), 30);
    EXPECT_EQ(s->getAllBalls(), 31);  // the pickup on the board
    EXPECT_EQ(s->getGainedNewBalls(), 0);
    EXPECT_FALSE(s->isDeath());

    // The death row is slot 7 at i = 0: y = 107 * 21 + 42, base row 21 - 7 = 14 (one below the
    // row it was made at, 15).
    ZafBox* box = s->getBox(7, 0);
    EXPECT_EQ(box->getType(), ZafBox::TYPE_BOX);
    EXPECT_EQ(box->getScore(), 15);
    EXPECT_EQ(box->getPositionX(), 17);
    EXPECT_EQ(box->getPositionY(), 107 * 21 + 42);
    // The base row is 14 although the box was made at row 15, because a restored living battle
    // counts its i = 0 row from 21 - 7.
    EXPECT_EQ(box->getThreshold(0), 14);
    // Slot 2 is i = 3.
    EXPECT_EQ(s->getBox(2, 3)->getType(), ZafBox::TYPE_TREASURE);
    EXPECT_EQ(s->getBox(2, 3)->getScore(), 9);
    // Counting from the death row in slot 7, slot 2 is (7 + 3) mod 8, so i = 3 and y = 2247 + 42 +
    // 321 = 2610. The column gives x = 17 + 312 = 329.
    EXPECT_EQ(s->getBox(2, 3)->getPositionY(), 107 * 21 + 42 + 3 * 107);
    EXPECT_EQ(s->getBox(2, 3)->getPositionX(), 17 + 104 * 3);
    EXPECT_EQ(s->getBox(2, 4)->getType(), ZafBox::TYPE_NEW_BALL);
    // A box of number 0 and a gold cell both come back as empty cells, whatever score the gold
    // cell was saved with.
    EXPECT_EQ(s->getBox(5, 1)->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_EQ(s->getBox(5, 2)->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_EQ(host.eventsNamed("EVENT_RESTORE_GAME").size(), 1u);
}

TEST_F(SavedBattleFile, RestoresAnEndedBattleWithTheDeathRowFirst) {
    const std::string board = boardText([](int s, int c) {
        // An ended battle is laid out from one slot earlier than a living one, slot 6 instead of
        // 7, because the row that ended it is still shown. All eight slots then hold rows, from 14
        // to 21.
        if (s == 6 && c == 2) return cellText(1, 3);   // (d + 7) mod 8 for R = 21: the row that ended it
        if (s == 5 && c == 6) return cellText(1, 21);  // the newest row, i = 7
        return cellText(0, 0);
    });
    writeFile("game.json", battleText(R"("isDeath":true,"ballX":300,"rowIndex":21,"totalBalls":21)", board));
    BattleStatusManager* s = state();
    EXPECT_TRUE(s->isDeath());
    EXPECT_FLOAT_EQ(s->getStartPosX(), 300.0f);
    ZafBox* first = s->getBox(6, 2);
    // The i = 0 row sits one row height of 107 before the usual start: 2247 + 42 - 107 = 2182.
    EXPECT_EQ(first->getPositionY(), 107 * 21 + 42 - 107);
    EXPECT_EQ(first->getThreshold(0), 14);  // made at row 14: its own row
    ZafBox* newest = s->getBox(5, 6);
    // Seven rows further on, 2182 + 7 * 107 = 2931, which is 2247 + 684.
    EXPECT_EQ(newest->getPositionY(), 107 * 21 + 684);
    // In an ended battle the base row equals the row the box was made at, for the oldest and for
    // the newest row alike.
    EXPECT_EQ(newest->getThreshold(0), 21);
}

TEST_F(SavedBattleFile, LegacyRevivalAndIntegerBallX) {
    // The old isRevival member counts by its presence and not by its value, so both false and true
    // read as one revival. When revived is there too it wins, as in the third case, where 0
    // replaces the 1.
    struct Case {
        std::string head;
        int revived;
    } cases[] = {
        {R"("isRevival":false)", 1},
        {R"("isRevival":true)", 1},
        {R"("isRevival":false,"revived":0)", 0},
        {R"("revived":3)", 3},
    };
    for (const auto& c : cases) {
        writeFile("game.json",
                  battleText(c.head + R"(,"ballX":375,"rowIndex":30,"totalBalls":31)", emptyBoard()));
        BattleStatusManager* s = state();
        EXPECT_EQ(s->getRevived(), c.revived) << c.head;
        EXPECT_FLOAT_EQ(s->getStartPosX(), 375.0f);
        EXPECT_EQ(s->getRowIndex(), 30);
        // The file is read only when a new run loads its state, so without this the next case
        // would still see the battle before it.
        relaunch();
    }
}

TEST_F(SavedBattleFile, AbsentOptionalMembersKeepTheirFields) {
    BattleStatusManager* s = state();
    s->addGold(100, false);
    // These calls move the battle away from its starting values, so that a field that is reset by
    // mistake can be told from one that is kept.
    s->checkDeathRowIndex();
    s->showNextRow();
    s->allEliminate();
    const int before = s->getId();
    ASSERT_TRUE(s->parseBattleStatus(battleText(R"("ballX":1,"rowIndex":50,"totalBalls":9)", emptyBoard())));
    EXPECT_EQ(s->getId(), before);
    // The 1 comes from the allEliminate call above. The parsed text has no counter, and a restore
    // that filled in a default would show 0 here.
    EXPECT_EQ(s->getAllEliminateCounter(), 1);
    EXPECT_EQ(s->getRowIndex(), 50);
}

TEST_F(SavedBattleFile, TopSpeedIsUnlockedPastRowHundredInMemoryOnly) {
    // Row 101 is the first that unlocks top speed; the parse at row 100 below shows that 100
    // itself is not enough.
    writeFile("game.json", battleText(R"("ballX":375,"rowIndex":101,"totalBalls":31)", emptyBoard()));
    BattleStatusManager* s = state();
    EXPECT_TRUE(s->isMaxSpeed());
    // The unlock must not reach the store, otherwise it would outlive the battle that earned it.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey(PlayerKeys::IS_MAX_SPEED, false));
    EXPECT_TRUE(
        s->parseBattleStatus(battleText(R"("ballX":375,"rowIndex":100,"totalBalls":31)", emptyBoard())));
    // Each parse works the unlock out again, so the true left by the battle at row 101 does not
    // stick.
    EXPECT_FALSE(s->isMaxSpeed());
    engine::UserDefault::getInstance().setBoolForKey(PlayerKeys::IS_MAX_SPEED, true);
    EXPECT_TRUE(
        s->parseBattleStatus(battleText(R"("ballX":375,"rowIndex":30,"totalBalls":31)", emptyBoard())));
    // Once the store holds the flag, the row no longer matters: row 30 alone would not unlock it.
    EXPECT_TRUE(s->isMaxSpeed());
}

TEST_F(SavedBattleFile, RoundTripKeepsTheBattle) {
    BattleStatusManager* s = state();
    for (int i = 0; i < 5; ++i) {
        // A turn first checks the death row and then brings the next row in; the loop keeps that
        // order for five turns.
        s->checkDeathRowIndex();
        s->showNextRow();
    }
    s->setStartPosX(222.25f);
    s->saveBattleStatus();
    // All 56 cells are compared by type and score, so a row restored into the wrong slot would
    // show up as well.
    std::vector<std::pair<int, int>> cells;
    for (int slot = 0; slot < 8; ++slot) {
        for (int c = 0; c < 7; ++c)
            cells.emplace_back(s->getBox(slot, c)->getType(), s->getBox(slot, c)->getScore());
    }
    const int row = s->getRowIndex();
    const int balls = s->getGainedBalls();
    const int all = s->getAllBalls();
    // The slot of the newest row is its number mod 8; row 21, for example, is in slot 5.
    const int base = s->getBox(row % 8, 0)->getThreshold(0);
    relaunch();
    // The state is fetched again so that the checks below read the new run and not the one that
    // saved.
    s = state();
    EXPECT_EQ(s->getRowIndex(), row);
    EXPECT_EQ(s->getGainedBalls(), balls);
    EXPECT_EQ(s->getAllBalls(), all);
    EXPECT_FLOAT_EQ(s->getStartPosX(), 222.25f);
    std::vector<std::pair<int, int>> after;
    for (int slot = 0; slot < 8; ++slot) {
        for (int c = 0; c < 7; ++c)
            after.emplace_back(s->getBox(slot, c)->getType(), s->getBox(slot, c)->getScore());
    }
    EXPECT_EQ(after, cells);
    // Boxes come back with their base row one below their creation row.
    if (s->getBox(row % 8, 0)->getType() == ZafBox::TYPE_BOX) {
        EXPECT_EQ(s->getBox(row % 8, 0)->getThreshold(0), base - 1);
    }
}

TEST_F(SavedBattleFile, BrokenFileFallsBackToItsBackupThenToANewBattle) {
    BattleStatusManager* s = state();
    s->checkDeathRowIndex();
    s->showNextRow();
    s->saveBattleStatus();  // game.json at row 22; its .bak holds row 21
    relaunch();
    // The first 100 characters end inside the board, so the JSON is never closed and the file
    // cannot be decoded.
    writeFile("game.json", readFile("game.json").substr(0, 100));  // truncated by a crash
    s = state();
    EXPECT_EQ(s->getRowIndex(), 21);
    EXPECT_EQ(s->getId(), 1);
    relaunch();
    writeFile("game.json", "garbage");
    // The backup is valid JSON this time but has none of the required members, so it is refused
    // like the garbage before it.
    writeFile("game.json.bak", "{}");
    s = state();
    EXPECT_EQ(s->getId(), 1);  // a new battle: the id counts from the constructor's 0
    EXPECT_EQ(s->getRowIndex(), 21);
    // A battle restored from the backup and a new one both show row 21 and id 1. The event tells
    // them apart: it was sent at the first launch and at the last, and not when the backup was
    // used.
    EXPECT_EQ(host.eventsNamed("EVENT_START_NEW_GAME").size(), 2u);
}

TEST_F(SavedBattleFile, ARejectedSaveSaysWhyOncePerFile) {
    state();
    relaunch();
    writeFile("game.json", battleText(R"("ballX":375,"totalBalls":21)", emptyBoard()));
    // The id may be absent, but once present it must be a 32-bit integer; 1.5 therefore rejects a
    // file whose required members are all good.
    writeFile("game.json.bak",
              battleText(R"("ballX":375,"rowIndex":21,"totalBalls":21,"id":1.5)", emptyBoard()));
    engine::LogCapture logs;
    EXPECT_EQ(state()->getRowIndex(), 21) << "a new battle";
    // The name of the backup contains the name of the file, so this count covers both: one line
    // for each and no third. The two checks below tell them apart by the text that follows the
    // name.
    EXPECT_EQ(logs.countContaining("game.json"), 2u);
    EXPECT_EQ(logs.countContaining("game.json: \"rowIndex\": missing"), 1u);
    EXPECT_EQ(logs.countContaining("game.json.bak: \"id\": not a 32-bit integer"), 1u);
}

TEST_F(SavedBattleFile, FailedRestoreChangesNothing) {
    BattleStatusManager* s = state();
    s->checkDeathRowIndex();
    s->showNextRow();
    s->addNewBall();
    const int row = s->getRowIndex();
    const int type = s->getBox(row % 8, 0)->getType();
    // The rowIndex of 99 is valid and only totalBalls is missing. The whole text has to be checked
    // before anything is applied, or the row would already have changed.
    EXPECT_FALSE(s->parseBattleStatus(battleText(R"("ballX":375,"rowIndex":99)", emptyBoard())));
    EXPECT_EQ(s->getRowIndex(), row);
    EXPECT_EQ(s->getBox(row % 8, 0)->getType(), type);
    // Both files have to go, because a restore falls back to the backup when the first cannot be
    // used.
    std::remove((writable() + "game.json").c_str());
    std::remove((writable() + "game.json.bak").c_str());
    EXPECT_FALSE(s->restoreBattleStatus());
    EXPECT_EQ(s->getGainedNewBalls(), 0);
    EXPECT_EQ(s->getRowIndex(), row);
}

TEST_F(SavedBattleFile, OwnedSkinsAreWrittenInIdOrder) {
    BattleStatusManager* s = state();
    s->addGold(2000, false);
    ASSERT_TRUE(s->buyBall("7"));
    ASSERT_TRUE(s->buyBall("12"));
    // The ids are ordered as text, so "12" comes before "3". The skins "1" and "3", which were not
    // bought, are written along with the bought ones.
    EXPECT_EQ(readFile("ball_status.json"), R"(["1","12","3","7"])");
    relaunch();
    EXPECT_EQ(state()->getOwnedBallIds(), (std::vector<std::string>{"1", "12", "3", "7"}));
}

// A skin the table does not know (one of a later version, or a table that lost it) owns nothing
// in play, but a purchase does not take it out of the file.
TEST_F(SavedBattleFile, SavingOwnedSkinsKeepsIdsTheTableDoesNotKnow) {
    // The file lists neither "1" nor "3", yet both are owned after loading, because free skins are
    // added to whatever the file holds.
    writeFile("ball_status.json", R"(["99","12"])");
    relaunch();
    BattleStatusManager* s = state();
    EXPECT_EQ(s->getOwnedBallIds(), (std::vector<std::string>{"1", "12", "3"}));
    EXPECT_FALSE(s->isBallBuyed("99"));
    s->addGold(2000, false);
    ASSERT_TRUE(s->buyBall("7"));
    EXPECT_EQ(readFile("ball_status.json"), R"(["1","12","3","7","99"])");
    relaunch();
    EXPECT_EQ(state()->getOwnedBallIds(), (std::vector<std::string>{"1", "12", "3", "7"}));
    state()->getNewBallSkin("12");
    // Winning a skin that is already owned adds no second "12", and this way of saving keeps the
    // unknown "99" too.
    EXPECT_EQ(readFile("ball_status.json"), R"(["1","12","3","7","99"])");
}

TEST_F(SavedBattleFile, OwnedSkinsFileRules) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: absent
        const char* backup;
        std::vector<std::string> owned;
        // Loading leaves the file as it was: an absent file stays absent although the free skins
        // are owned, and a broken text stays even when the backup supplied the list.
        const char* after;  // the file afterwards (nullptr: absent)
    } cases[] = {
        {"absent", nullptr, nullptr, {"1", "3"}, nullptr},
        {"lists bought skins", R"(["12"])", nullptr, {"1", "12", "3"}, R"(["12"])"},
        {"unknown ids own nothing", R"(["99","12"])", nullptr, {"1", "12", "3"}, R"(["99","12"])"},
        {"broken falls back to the backup", "[\"12", R"(["7"])", {"1", "3", "7"}, "[\"12"},
        {"broken without backup: free skins, not rewritten", "{", nullptr, {"1", "3"}, "{"},
        {"broken with a broken backup", "x", "y", {"1", "3"}, "x"},
    };
    for (const auto& c : cases) {
        // File and backup are both cleared, so that a backup from the case before cannot stand in
        // for a broken file in this one.
        std::remove((writable() + "ball_status.json").c_str());
        std::remove((writable() + "ball_status.json.bak").c_str());
        if (c.file) writeFile("ball_status.json", c.file);
        if (c.backup) writeFile("ball_status.json.bak", c.backup);
        EXPECT_EQ(state()->getOwnedBallIds(), c.owned) << c.name;
        if (c.after) {
            EXPECT_EQ(readFile("ball_status.json"), c.after) << c.name;
        } else {
            EXPECT_FALSE(fileExists("ball_status.json")) << c.name;
        }
        relaunch();
    }
}

TEST_F(SavedBattleFile, DefaultGrantWithoutFreeSkins) {
    struct Case {
        const char* folder;
        std::string ownedFile;
        std::string current;
        std::string icon;
    } cases[] = {
        {"state_paid", R"(["1"])", "1", "balls/ball_1.png"},    // skin "1" exists but costs gold
        {"state_no_one", R"(["5"])", "5", "balls/ball_5.png"},  // no skin "1": the first skin
        {"state_empty", "[]", "1", "balls/ball_1.png"},         // no skins: a built-in ball
    };
    for (const auto& c : cases) {
        // The resource folder has to be chosen before state(), which loads the skin table.
        useResources(c.folder);
        BattleStatusManager* s = state();
        // With no free skin in the table a default skin is granted, and unlike free skins it is
        // written to the file at once. An empty table grants nothing that can be saved, so the
        // file holds an empty array while a built-in ball is in use.
        EXPECT_EQ(readFile("ball_status.json"), c.ownedFile) << c.folder;
        ASSERT_NE(s->getCurBallConfig(), nullptr);
        EXPECT_EQ(s->getCurBallConfig()->getId(), c.current) << c.folder;
        EXPECT_EQ(s->getCurBallConfig()->getIcon(), c.icon) << c.folder;
        relaunch();
        // Both files are removed so that the next folder starts without owned skins; an id left
        // over from this one would hide its default grant.
        std::remove((writable() + "ball_status.json").c_str());
        std::remove((writable() + "ball_status.json.bak").c_str());
    }
}

TEST_F(SavedBattleFile, ExtremeNumbersInAFileStayDefined) {
    // Numbers no game writes, but a damaged or edited file may hold: every later rule must still
    // compute without overflow (the sanitizers watch this test).
    const std::string board = boardText([](int s, int c) {
        // 2147483647 is the largest 32-bit integer, so adding even 1 to it in an int would
        // overflow.
        if (c == 0) return cellText(1, 2147483647);
        if (c == 1) return cellText(4, 2147483647);
        if (c == 2) return cellText(2, -5);
        // Odd slots get the type -9, which stands for no cell type, and even slots an empty cell.
        // The smallest int is written as a subtraction because 2147483648 alone does not fit an
        // int.
        return cellText(s % 2 ? -9 : 0, -2147483647 - 1);
    });
    BattleStatusManager* s = state();
    // Negative rows matter because the remainder keeps the sign in C++: -1 % 8 is -1, which would
    // be no valid slot of the ring.
    for (const char* row : {"2147483647", "-2147483648", "-1", "0"}) {
        for (const char* balls : {"2147483647", "-2147483648"}) {
            // The ballX of 1e300 is a valid JSON number, but far beyond the largest float, about
            // 3.4e38. The text must still be accepted, or the rules below would not run at all.
            ASSERT_TRUE(s->parseBattleStatus(
                battleText(std::string(R"("ballX":1e300,"startReflectionIndex":2147483647,)"
                                       R"("allEliminateCounter":2147483647,"rowIndex":)") +
                               row + ",\"totalBalls\":" + balls,
                           board)));
            s->addNewBall();
            // On top of a saved count of 2147483647 this asks for about twice what an int can
            // hold.
            s->addBall(2147483647);
            s->checkDeathRowIndex();
            s->isShowReflectionLine();
            s->showNextRow();
            s->allEliminate();
            s->revive();
            s->reportUserLevel();
            s->saveBattleStatus();
            // Whatever the calls above made of the numbers, the save must be readable again. JSON
            // has no way to write infinity, so ballX has to be a finite number by then.
            EXPECT_TRUE(SavedBattle::decode(readFile("game.json"))) << row << " " << balls;
        }
    }
}
