#pragma once
// A running scene, a fresh armature factory and texture cache, and a scratch folder for the
// skeleton and atlas files a test writes. The small test skeleton has one armature "dot" with
// a bone "dot" carrying a slot "dot" (two displays) and these animations at 30 frames a second:
//   "move"  30 frames (1 s), plays once by default: the bone moves from x 10 to 110
//   "loop"  15 frames, loops by default
//   "short" 6 frames (0.2 s)
//   "steps" 20 frames: display 0 → 1 at frame 10, alpha 1 → 0 over the animation (sine in)

#include <string>

#include "engine/armature/ArmatureFactory.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace armaturetest {

extern const char* const kSkeleton;
extern const char* const kAtlas;

class ArmatureTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the scratch folder and answers its full path.
    std::string write(const std::string& name, const std::string& text) const;
    // Loads the test skeleton and atlas.
    void loadTestData();
    // A display of "dot" added to the scene.
    engine::ArmatureDisplay* buildDot();

    engine::ArmatureFactory* factory() const { return engine::ArmatureFactory::getInstance(); }
    testsupport::ScratchDir dir;
};

// Resources resolved like the game's: the built resource tree under the search path "res",
// with fresh texture and armature caches.
class ResourceTreeTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace armaturetest
