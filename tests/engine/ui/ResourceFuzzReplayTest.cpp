// Replays the seed corpora of the engine's resource fuzz targets (layouts with their slice data,
// skeletons with their atlases, particle files), so every CI run feeds each loader the cases the
// fuzzers start from, the inputs that once found a fault among them.

#include <gtest/gtest.h>

#include "engine/armature/ArmatureFactory.h"
#include "engine/render/TextureCache.h"
#include "fuzz/EngineFuzzTargets.h"
#include "support/EngineFixture.h"
#include "support/FuzzCorpus.h"

namespace {

using testsupport::FuzzCorpus;

class ResourceCorpusReplay : public testsupport::EngineFixture,
                             public testing::WithParamInterface<FuzzCorpus> {
  protected:
    void TearDown() override {
        engine::ArmatureFactory::destroyInstance();
        engine::TextureCache::destroyInstance();
        EngineFixture::TearDown();
    }
};

TEST_P(ResourceCorpusReplay, EveryFileKeepsTheLoadersPromises) {
    const auto files = testsupport::corpusFiles(GetParam().name);
    ASSERT_FALSE(files.empty()) << GetParam().name;
    for (const auto& file : files)
        EXPECT_TRUE(GetParam().target(file.bytes.data(), file.bytes.size())) << file.path;
}

INSTANTIATE_TEST_SUITE_P(ResourceLoaders, ResourceCorpusReplay,
                         testing::Values(FuzzCorpus{"layout", enginefuzz::layout},
                                         FuzzCorpus{"armature", enginefuzz::armature},
                                         FuzzCorpus{"particle", enginefuzz::particle}),
                         [](const testing::TestParamInfo<FuzzCorpus>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
