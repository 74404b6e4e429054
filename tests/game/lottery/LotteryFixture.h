#pragma once
// A lottery dialog on a running view, over a prize list of the test's choosing and a scripted
// draw, with the remote free-spin interval set.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/lottery/LotteryDialog.h"
#include "support/menus/ScreenFixture.h"
#include "support/state/ScriptedDraw.h"

namespace testsupport {

struct Prize {
    std::string key;
    int count;
    int probability;
};

class LotteryFixture : public ScreenFixture {
  protected:
    void SetUp() override;

    // Sets the remote prize list (before the player state is built).
    void usePrizes(const std::vector<Prize>& prizes);
    // Nine equal prizes of weight 11, sector k drawn by d = 11k + 1; d = 100 draws nothing.
    void useNineSectors();
    // A dialog of the type, built, typed and shown, drawing from `draw`.
    LotteryDialog* openLottery(int type);

    // Runs frames until the wheel has stopped and its reward step has run (false past the limit).
    bool finishSpin(LotteryDialog* dialog, int limit = 600);
    // Frames from now until the wheel stops turning (the stop animation starts).
    int framesUntilStop(LotteryDialog* dialog, int limit = 1000);

    engine::Node* widget(LotteryDialog* dialog, const std::string& name) {
        return findByName(dialog->getRoot(), name);
    }
    std::string text(LotteryDialog* dialog, const std::string& name);
    bool shown(LotteryDialog* dialog, const std::string& name);

    ScriptedDraw draw;
};

}  // namespace testsupport
