#pragma once
// Shared set-up of the screen layout tests: files resolve like the game's (the resource root is
// the folder above the built res tree, search path "res"), a running scene, and helpers that walk
// a loaded tree by name paths.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "support/EngineFixture.h"

namespace layouttest {

// Every screen layout of the game, by the name the code loads it with.
const std::vector<std::string>& allLayouts();

// The folder under the build tree that receives the screenshots.
std::string screenshotDir();

// The node at a "/"-separated path of direct-child names below `root` ("" is the root itself),
// or null.
engine::Node* nodeAtPath(engine::Node* root, const std::string& path);

// The node and every descendant, depth first.
void collect(engine::Node* node, std::vector<engine::Node*>& out);

// The names from a node up to (not including) `root`, joined by "/".
std::string pathOf(const engine::Node* node, const engine::Node* root);

// What a node draws itself (without its children) on a clear canvas of width x height pixels,
// placed by `nodeToCanvas`: RGBA rows from the top.
std::vector<uint8_t> drawnAlone(engine::Node* node, const engine::AffineTransform& nodeToCanvas, int width,
                                int height);

class LayoutTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace layouttest
