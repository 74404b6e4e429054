#pragma once
// Shared set-up of the render tests: images from tests/fixtures/render, the game font (or a
// system font while the game's is not built yet), and drawing a tree into a renderer.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace rendertest {

// The fixture file for a name, or "" when there is none.
std::string fixturePath(const std::string& name);
// The main font the tests use, and a font with CJK glyphs (both system fonts when present).
std::string mainFontPath();
std::string cjkFontPath();
// The bold CJK face (a font collection), or "".
std::string cjkBoldFontPath();

// Points the texture and font caches at the fixtures and fonts above, and clears them after.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Draws one frame of the tree (the root at the world origin).
void drawFrame(engine::Renderer& renderer, engine::Node* root);

}  // namespace rendertest
