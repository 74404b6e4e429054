// Replays the seed corpora of the desktop host's fuzz targets (host configurations and input
// scripts), so every CI run feeds each reader the cases the fuzzers start from, the inputs that
// once found a fault among them.

#include <gtest/gtest.h>

#include "fuzz/DesktopFuzzTargets.h"
#include "support/FuzzCorpus.h"

namespace {

using testsupport::FuzzCorpus;

class DesktopCorpusReplay : public testing::TestWithParam<FuzzCorpus> {};

TEST_P(DesktopCorpusReplay, EveryFileKeepsTheReadersPromises) {
    const auto files = testsupport::corpusFiles(GetParam().name);
    ASSERT_FALSE(files.empty()) << GetParam().name;
    for (const auto& file : files)
        EXPECT_TRUE(GetParam().target(file.bytes.data(), file.bytes.size())) << file.path;
}

INSTANTIATE_TEST_SUITE_P(DesktopReaders, DesktopCorpusReplay,
                         testing::Values(FuzzCorpus{"host_config", desktopfuzz::hostConfig},
                                         FuzzCorpus{"script", desktopfuzz::script}),
                         [](const testing::TestParamInfo<FuzzCorpus>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
