#pragma once
// Shared set-up of the UI tests: a running scene (EngineFixture), files and pictures from
// tests/fixtures/ui, the game font, and single-finger touches in design coordinates.

#include <string>

#include "engine/core/Event.h"
#include "support/EngineFixture.h"

namespace uitest {

// The main font file (the game's when built, else a system font), or "".
std::string mainFontPath();

class UiTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // One finger: down, moves, up (each dispatched at once, between frames).
    void touchDown(const engine::Vec2& at);
    void touchMove(const engine::Vec2& to);
    void touchUp();
    void touchCancel();
    void tap(const engine::Vec2& at);
    // Moves from `from` to `to` in `steps` equal moves with one frame after each, then lets go
    // (after `holdFrames` frames without moving).
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int holdFrames = 0);

    engine::Touch touch;
};

}  // namespace uitest
