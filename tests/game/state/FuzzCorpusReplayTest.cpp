// Replays the seed corpora of the player state's fuzz targets, so every CI run feeds each loader
// the cases the fuzzers start from.

#include <gtest/gtest.h>

#include "fuzz/StateFuzzTargets.h"
#include "support/FuzzCorpus.h"

namespace {

using testsupport::FuzzCorpus;

// Feeds the files of one corpus to the fuzz target paired with it and expects the target to return
// true for each. The value list below pairs corpus names with targets, so the one test body runs
// once per pair: the name finds the files, the function judges their bytes.
class CorpusReplay : public testing::TestWithParam<FuzzCorpus> {};

TEST_P(CorpusReplay, EveryFileKeepsTheLoadersPromises) {
    const auto files = testsupport::corpusFiles(GetParam().name);
    // With no files the loop below would pass having tested nothing, so an empty corpus is a
    // failure.
    ASSERT_FALSE(files.empty()) << GetParam().name;
    for (const auto& file : files)
        EXPECT_TRUE(GetParam().target(file.bytes.data(), file.bytes.size())) << file.path;
}

INSTANTIATE_TEST_SUITE_P(StateLoaders, CorpusReplay,
                         testing::Values(FuzzCorpus{"saved_battle", statefuzz::savedBattle},
                                         FuzzCorpus{"ball_status", statefuzz::ballStatus},
                                         FuzzCorpus{"balls_setting", statefuzz::ballsSetting},
                                         FuzzCorpus{"start_level_setting", statefuzz::startLevelSetting},
                                         FuzzCorpus{"gift_setting", statefuzz::giftSetting},
                                         FuzzCorpus{"remote_tables", statefuzz::remoteTables},
                                         FuzzCorpus{"purchase", statefuzz::purchase}),
                         [](const testing::TestParamInfo<FuzzCorpus>& info) {
                             // googletest puts this into the test's name, so corpus names must be
                             // unique here and hold just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
