/*
 * Checks the parser that turns a script's text into commands ordered by frame. A result holds
 * either the commands or an error that starts with the script name and the line at fault, never a
 * part of both.
 */
#include "desktop/Script.h"

#include <gtest/gtest.h>

using desktop::parseScript;
using Kind = desktop::ScriptCommand::Kind;

TEST(ScriptTest, CommandsParseAndSortByFrame) {
    // Frames are out of order on purpose: 10 comes before 5, and 40 before 33 and 34. One line
    // ends in a carriage return, which must not spoil its last number.
    auto r = parseScript(
        "# a comment\n"
        "10 tap 375 200\n"
        "\n"
        "5 down 1.5 2.5\n"
        "6 move 3 4\r\n"
        "7 up 3 4\n"
        "20 back\n"
        "21 background\n"
        "22 foreground\n"
        "30 screenshot out/shot one.png\n"
        "31 reward REWARD_AD_GIFT_LEVEL\n"
        "32 purchase 0 {\"orderId\":\"A\",\"productId\":\"x\"}\n"
        "40 quit\n"
        "33 adclick NATIVE_AD_MAIN\n"
        "34 restore\n",
        "s.txt");
    ASSERT_EQ(r.error, "");
    // Fifteen lines less the comment and the blank one.
    ASSERT_EQ(r.commands.size(), 13u);
    EXPECT_EQ(r.commands[0].kind, Kind::Down);
    EXPECT_FLOAT_EQ(r.commands[0].point.x, 1.5f);
    // Frames 5, 6 and 7 sort ahead of it, which puts the tap written first at index 3.
    EXPECT_EQ(r.commands[3].kind, Kind::Tap);
    EXPECT_EQ(r.commands[3].frame, 10);
    // The argument runs to the end of the line, so a path may contain spaces.
    EXPECT_EQ(r.commands[7].text, "out/shot one.png");
    EXPECT_EQ(r.commands[8].text, "REWARD_AD_GIFT_LEVEL");
    EXPECT_EQ(r.commands[9].code, 0);
    EXPECT_EQ(r.commands[9].text, "{\"orderId\":\"A\",\"productId\":\"x\"}");
    EXPECT_EQ(r.commands[10].kind, Kind::AdClick);
    EXPECT_EQ(r.commands[10].text, "NATIVE_AD_MAIN");
    EXPECT_EQ(r.commands[11].kind, Kind::Restore);
    EXPECT_EQ(r.commands[12].kind, Kind::Quit);
}

TEST(ScriptTest, ABadLineStopsWithItsNumber) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"1 tap 1 2\nfoo tap 1 2\n", "s.txt:2: expected a frame number first, got 'foo'"},
        {"1 jump 1 2\n", "s.txt:1: unknown command 'jump'"},
        {"1 tap 1\n", "s.txt:1: tap takes two numbers: <x> <y>"},
        {"1 tap 1 2 3\n", "s.txt:1: tap takes two numbers: <x> <y>"},
        {"1 back now\n", "s.txt:1: back takes no arguments"},
        {"1 screenshot\n", "s.txt:1: screenshot needs an argument"},
        {"1 adclick\n", "s.txt:1: adclick needs an argument"},
        {"1 restore now\n", "s.txt:1: restore takes no arguments"},
        {"1 purchase ok {}\n", "s.txt:1: purchase takes a result code, then the purchase JSON"},
        {"-4 quit\n", "s.txt:1: expected a frame number first, got '-4'"},
    };
    for (const auto& c : cases) {
        auto r = parseScript(c.text, "s.txt");
        EXPECT_EQ(r.error, c.error);
        // Commands read before the bad line are dropped too, as with the good first line of the
        // first case.
        EXPECT_TRUE(r.commands.empty());
    }
}
