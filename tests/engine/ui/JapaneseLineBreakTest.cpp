// Japanese text wraps by the usual line-breaking rules in plain texts and rich texts alike: no
// line starts with closing punctuation or a small kana, none ends with an opening bracket, and
// a last line of one character takes the one before it when the box allows. A long word breaks
// at its soft hyphen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Label.h"
#include "engine/render/Utf8.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

const char* const TEXTS[] = {
    "今はハンマーを使うのに最適なタイミングではありません。本当に使いますか？",
    "より速いスピードで時間を節約できますが、今は通常の速度しか使えません。",
    "LV 10で最高速度が解放されます",
    "「レーザーサイト」は役に立ちましたか？ショップで購入できます。",
    "ちょっと待って！ジャックポットです",
};

std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

// What is wrong with a wrapping of a text in lines, or "".
std::string brokenRule(const std::vector<std::string>& lines) {
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::vector<uint32_t> cps = codePoints(lines[k]);
        if (cps.empty()) continue;
        if (k > 0 && isNoLineStart(cps.front()))
            return "line " + std::to_string(k) + " starts with " + lines[k];
        if (k + 1 < lines.size() && isNoLineEnd(cps.back()))
            return "line " + std::to_string(k) + " ends with an opening bracket";
    }
    if (lines.size() < 2) return "";
    size_t letters = 0;
    for (uint32_t cp : codePoints(lines.back()))
        if (!isNoLineStart(cp)) ++letters;
    return letters < 2 ? "the last line is one character: " + lines.back() : "";
}

class JapaneseLineBreakTest : public uitest::UiTest {};

}  // namespace

// Every width from five characters up to one line: the rules hold in each wrapping.
TEST_F(JapaneseLineBreakTest, PlainTextsFollowTheRules) {
    if (uitest::mainFontPath().empty()) GTEST_SKIP() << "no font";
    for (const char* text : TEXTS) {
        for (float width = 170; width <= 720; width += 10) {
            Label* label = Label::createWithTTF(text, "lang/tivok_01.ttf", 32, Size(width, 0));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(brokenRule(label->getLines()), "") << text << " in " << width;
        }
    }
}

TEST_F(JapaneseLineBreakTest, RichTextsFollowTheRules) {
    if (uitest::mainFontPath().empty()) GTEST_SKIP() << "no font";
    for (const char* text : TEXTS) {
        for (float width = 170; width <= 720; width += 10) {
            ui::RichText* rich = ui::RichText::create();
            rich->ignoreContentAdaptWithSize(false);
            rich->setContentSize(Size(width, 600));
            rich->pushBackElement({1, Color3B(255, 255, 255), 255, text, "lang/tivok_01.ttf", 32});
            // The pieces of one element are its lines, top first.
            std::vector<std::string> lines;
            for (const auto& piece : rich->getPieces()) {
                std::string line = piece.text;
                while (!line.empty() && line.back() == ' ') line.pop_back();
                lines.push_back(line);
            }
            EXPECT_EQ(brokenRule(lines), "") << text << " in " << width;
        }
    }
}

// Latin text keeps its breaks after spaces only.
TEST_F(JapaneseLineBreakTest, LatinTextKeepsItsWordBreaks) {
    if (uitest::mainFontPath().empty()) GTEST_SKIP() << "no font";
    Label* label =
        Label::createWithTTF("Do you want (really) to quit, now?", "lang/tivok_01.ttf", 32, Size(200, 0));
    for (const std::string& line : label->getLines()) EXPECT_NE(line.front(), ' ') << line;
    std::string joined;
    for (const std::string& line : label->getLines()) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, "Do you want (really) to quit, now?");
}

// A soft hyphen is where a long word may break: "-" ends the line there, and it shows nowhere
// else.
TEST_F(JapaneseLineBreakTest, ALongWordBreaksAtItsSoftHyphen) {
    if (uitest::mainFontPath().empty()) GTEST_SKIP() << "no font";
    const std::string word = "ИСПОЛЬ\u00ADЗОВАТЬ";
    Label* narrow = Label::createWithTTF(word, "lang/tivok_01.ttf", 32, Size(180, 0));
    EXPECT_EQ(narrow->getLines(), (std::vector<std::string>{"ИСПОЛЬ-", "ЗОВАТЬ"}));
    EXPECT_FALSE(narrow->breaksWords());
    Label* wide = Label::createWithTTF(word, "lang/tivok_01.ttf", 32, Size(600, 0));
    EXPECT_EQ(wide->getLines(), (std::vector<std::string>{"ИСПОЛЬЗОВАТЬ"}));
}
