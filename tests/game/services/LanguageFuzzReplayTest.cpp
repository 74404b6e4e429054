// Replays the language-file fuzz target's seed corpus, so every CI run feeds the loader the
// cases the fuzzer starts from.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/LanguageFuzzTarget.h"

TEST(LanguageFuzzReplay, EveryCorpusFileLoadsAndFormatsSafely) {
    const std::filesystem::path dir = std::filesystem::path(TIVOK_SOURCE_DIR) / "fuzz/corpus/language_file";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_TRUE(languagefuzz::languageFile(bytes.data(), bytes.size())) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
    LanguageManager::getInstance()->loadTextMapFromText("[]");
}
