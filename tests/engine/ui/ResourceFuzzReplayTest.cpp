// Replays the seed corpora of the engine's resource fuzz targets (layouts with their slice data,
// skeletons with their atlases, particle files), so every CI run feeds each loader the cases the
// fuzzers start from, the inputs that once found a fault among them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/armature/ArmatureFactory.h"
#include "engine/render/TextureCache.h"
#include "fuzz/EngineFuzzTargets.h"
#include "support/EngineFixture.h"

namespace {

using Target = bool (*)(const uint8_t*, size_t);

struct Corpus {
    const char* name;
    Target target;
};

void PrintTo(const Corpus& c, std::ostream* os) {
    *os << c.name;
}

class ResourceCorpusReplay : public testsupport::EngineFixture, public testing::WithParamInterface<Corpus> {
  protected:
    void TearDown() override {
        engine::ArmatureFactory::destroyInstance();
        engine::TextureCache::destroyInstance();
        EngineFixture::TearDown();
    }
};

TEST_P(ResourceCorpusReplay, EveryFileKeepsTheLoadersPromises) {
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

INSTANTIATE_TEST_SUITE_P(ResourceLoaders, ResourceCorpusReplay,
                         testing::Values(Corpus{"layout", enginefuzz::layout},
                                         Corpus{"armature", enginefuzz::armature},
                                         Corpus{"particle", enginefuzz::particle}),
                         [](const testing::TestParamInfo<Corpus>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
