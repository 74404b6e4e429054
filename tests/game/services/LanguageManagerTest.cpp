#include "game/services/LanguageManager.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"

namespace {

// Resources from a small fixture tree: English and Portuguese texts, a Japanese file whose root
// is not an array, no Russian file; images a.png, b.png in English and a.png in Portuguese.
class LanguageManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance().setResourceRoot(TIVOK_FIXTURES_DIR "/language");
        engine::FileUtils::getInstance().addSearchPath("res");
    }
    void TearDown() override {
        engine::Device::setLanguageOverride("");
        engine::FileUtils::destroyInstance();
    }
    LanguageManager* start(const char* device) {
        engine::Device::setLanguageOverride(device);
        LanguageManager::getInstance()->init();
        return LanguageManager::getInstance();
    }
};

TEST_F(LanguageManagerTest, DeviceLanguageWithoutTextFileFallsBackToEnglish) {
    LanguageManager* lm = start("ru");
    EXPECT_EQ(lm->getLanguage(), "en");
    EXPECT_EQ(lm->getText("BEST"), "BEST (en)");
    EXPECT_EQ(lm->getImgPath("a.png"), "lang/res/en/a.png");
}

TEST_F(LanguageManagerTest, ImagesFallBackToEnglishOneByOne) {
    LanguageManager* lm = start("pt");
    EXPECT_EQ(lm->getImgPath("a.png"), "lang/res/pt/a.png");
    EXPECT_EQ(lm->getImgPath("b.png"), "lang/res/en/b.png");
    // The English path is answered even when no such image exists at all.
    EXPECT_EQ(lm->getImgPath("missing.png"), "lang/res/en/missing.png");
}

TEST_F(LanguageManagerTest, TextsOfALanguageFile) {
    LanguageManager* lm = start("pt");
    EXPECT_EQ(lm->getText("BEST"), "MELHOR") << "the first of two entries with a key wins";
    EXPECT_EQ(lm->getText("BEST %d", 42), "MELHOR 42");
    EXPECT_EQ(lm->getText("x %d00%%", 2), "x 200 %");
    EXPECT_EQ(lm->getText("SHOP"), "LOJA");
    // Entries without string key and content are skipped.
    EXPECT_EQ(lm->getText("OK"), "OK");
    EXPECT_EQ(lm->getText("NO"), "NO");
    // A key without translation is itself the format.
    EXPECT_EQ(lm->getText("Need %d more coins", 15), "Need 15 more coins");
    EXPECT_EQ(lm->getText("100%% free"), "100% free");
}

TEST_F(LanguageManagerTest, TranslationWithOtherPlaceholdersShowsTheKey) {
    LanguageManager* lm = start("pt");
    // "MAIS %s" would read a string where the caller passes an int; "%02d:%02d" one argument short.
    EXPECT_EQ(lm->getText("%d MORE TO GET", 3), "3 MORE TO GET");
    EXPECT_EQ(lm->getText("Next Free %02d:%02d:%02d", 1, 2, 3), "Next Free 01:02:03");
    // The other entries of the same file still load.
    EXPECT_EQ(lm->getText("BEST %d", 7), "MELHOR 7");
}

TEST_F(LanguageManagerTest, FileWhoseRootIsNotAnArrayLeavesEnglishTexts) {
    LanguageManager* lm = start("ja");
    EXPECT_EQ(lm->getLanguage(), "ja");
    EXPECT_EQ(lm->getText("BEST"), "BEST");
    EXPECT_EQ(lm->getImgPath("a.png"), "lang/res/en/a.png");
}

// Each broken text leaves no entries and says why in one line naming the file.
TEST(LanguageManagerText, BrokenTextsLeaveNoEntriesAndSayWhy) {
    LanguageManager* lm = LanguageManager::getInstance();
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "The document is empty"},
        {"[", "ignoring"},
        {"{}", "not an array"},
        {"42", "not an array"},
        {"[{\"key\":\"BEST\",\"content\":\"X\"}", "ignoring"},  // truncated
        {"\xff\xfe", "ignoring"},
        {"[{\"key\":\"BEST\",\"content\":\"d\xe9j\xe0\"}]", "not valid UTF-8"},
        {std::string(100000, '['), "ignoring"},  // deep nesting, refused without running out of stack
    };
    for (const Case& c : cases) {
        engine::LogCapture logs;
        EXPECT_EQ(lm->loadTextMapFromText(c.text, "lang/xx_text.json"), 0u) << c.text.substr(0, 40);
        EXPECT_EQ(logs.countContaining("lang/xx_text.json"), 1u) << c.text.substr(0, 40);
        EXPECT_EQ(logs.countContaining(c.says), 1u) << c.text.substr(0, 40);
    }
    EXPECT_EQ(lm->getText("BEST"), "BEST");
}

// A translation that pads its number to a billion characters would take gigabytes to format; it
// is skipped like any other mismatch and the key's own text shows.
TEST(LanguageManagerText, HugeFieldWidthsAreSkipped) {
    LanguageManager* lm = LanguageManager::getInstance();
    EXPECT_EQ(lm->loadTextMapFromText(R"([{"key": "BEST %d", "content": "BEST %1000000000d"},
                                          {"key": "Need %d more coins", "content": "%.999999999d more"},
                                          {"key": "BEST", "content": "MEJOR"}])"),
              1u);
    EXPECT_EQ(lm->getText("BEST %d", 42), "BEST 42");
    EXPECT_EQ(lm->getText("Need %d more coins", 5), "Need 5 more coins");
    EXPECT_EQ(lm->getText("BEST"), "MEJOR");
    lm->loadTextMapFromText("[]");
}

// Every shipped translation must survive the placeholder check, or the English text would show.
TEST(LanguageManagerText, ShippedLanguageFilesKeepEveryEntry) {
    for (const char* code : {"en", "ja", "pt", "ru", "es", "tr"}) {
        std::string path = std::string(TIVOK_SOURCE_DIR) + "/res/lang/" + code + "_text.json";
        auto text = engine::FileUtils::readWholeFile(path, 4u << 20);
        ASSERT_TRUE(text.has_value()) << path;
        size_t elements = 0;
        for (size_t at = text->find("\"key\""); at != std::string::npos; at = text->find("\"key\"", at + 1)) {
            ++elements;
        }
        EXPECT_EQ(LanguageManager::getInstance()->loadTextMapFromText(*text), elements) << code;
    }
}

}  // namespace
