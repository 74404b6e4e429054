// Replays the seed corpora of the player state's fuzz targets, so every CI run feeds each loader
// the cases the fuzzers start from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/StateFuzzTargets.h"

namespace {

using Target = bool (*)(const uint8_t*, size_t);

struct Corpus {
    const char* name;
    Target target;
};

void PrintTo(const Corpus& c, std::ostream* os) {
    *os << c.name;
}

class CorpusReplay : public testing::TestWithParam<Corpus> {};

TEST_P(CorpusReplay, EveryFileKeepsTheLoadersPromises) {
    const std::filesystem::path dir =
        std::filesystem::path(TIVOK_SOURCE_DIR) / "fuzz/corpus" / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_TRUE(GetParam().target(bytes.data(), bytes.size())) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

INSTANTIATE_TEST_SUITE_P(StateLoaders, CorpusReplay,
                         testing::Values(Corpus{"saved_battle", statefuzz::savedBattle},
                                         Corpus{"ball_status", statefuzz::ballStatus},
                                         Corpus{"balls_setting", statefuzz::ballsSetting},
                                         Corpus{"start_level_setting", statefuzz::startLevelSetting},
                                         Corpus{"gift_setting", statefuzz::giftSetting},
                                         Corpus{"remote_tables", statefuzz::remoteTables},
                                         Corpus{"purchase", statefuzz::purchase}),
                         [](const testing::TestParamInfo<Corpus>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
