// Replays the seed corpora of the desktop host's fuzz targets (host configurations and input
// scripts), so every CI run feeds each reader the cases the fuzzers start from, the inputs that
// once found a fault among them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/DesktopFuzzTargets.h"

namespace {

using Target = bool (*)(const uint8_t*, size_t);

struct Corpus {
    const char* name;
    Target target;
};

void PrintTo(const Corpus& c, std::ostream* os) {
    *os << c.name;
}

class DesktopCorpusReplay : public testing::TestWithParam<Corpus> {};

TEST_P(DesktopCorpusReplay, EveryFileKeepsTheReadersPromises) {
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

INSTANTIATE_TEST_SUITE_P(DesktopReaders, DesktopCorpusReplay,
                         testing::Values(Corpus{"host_config", desktopfuzz::hostConfig},
                                         Corpus{"script", desktopfuzz::script}),
                         [](const testing::TestParamInfo<Corpus>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
