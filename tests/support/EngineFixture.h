#pragma once
// A fresh Director per test, a running scene, and frame stepping at 60 frames per second.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace testsupport {

constexpr float FRAME = 1.0f / 60.0f;

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Runs n frames of 1/60 s.
    void runFrames(int n);
    // A scene pushed and entered (after one frame).
    engine::Scene* scene = nullptr;
};

}  // namespace testsupport
