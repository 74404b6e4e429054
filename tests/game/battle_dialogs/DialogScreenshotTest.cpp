// Every battle dialog and end-of-run screen drawn with the software renderer in a state worth
// seeing, over a grey screen: each must put its card where the dimming leaves next to black. Set
// TIVOK_SCREENSHOT_DIR to keep the pictures ("<name>.png") for a look.

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/battle_dialogs/BallTipsDialog.h"
#include "game/battle_dialogs/BattleResultView.h"
#include "game/battle_dialogs/FirstBattleDialog.h"
#include "game/battle_dialogs/GiftDoubleDialog.h"
#include "game/battle_dialogs/GuideLineDialog.h"
#include "game/battle_dialogs/HammerAttentionDialog.h"
#include "game/battle_dialogs/HammerGuideDialog.h"
#include "game/battle_dialogs/MaxSpeedUpDialog.h"
#include "game/battle_dialogs/PausedDialog.h"
#include "game/battle_dialogs/RevivalDrawingDialog.h"
#include "game/battle_dialogs/RevivalView.h"
#include "game/battle_dialogs/SpeedUpTipsDialog.h"
#include "game/battle_dialogs/TreasureDialog.h"
#include "support/ScratchDir.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

class DialogScreenshotTest : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Dimmed to 20 % it falls below the threshold of draw(); undimmed it counts.
        hostView->addChild(engine::LayerColor::create(engine::Color4B(70, 70, 80, 255), 750, 1334), -10);
    }
    // Draws the running scene, keeps the picture when asked to, and answers how many sampled
    // points of the box are not black (the dimmed empty screen behind a card is black).
    int draw(const std::string& name, float x0, float y0, float x1, float y1) {
        engine::SoftwareRenderer renderer;
        renderer.beginFrame();
        base->visit(&renderer, engine::AffineTransform::IDENTITY, 255, engine::Color3B::WHITE, false, false);
        renderer.endFrame();
        if (const char* keep = std::getenv("TIVOK_SCREENSHOT_DIR")) {
            renderer.saveScreenshot((fs::path(keep) / (name + ".png")).string());
        }
        int lit = 0;
        for (float y = y0; y < y1; y += 4) {
            for (float x = x0; x < x1; x += 4) {
                const engine::Color4B c = renderer.getPixelAt({x, y});
                if (c.r > 16 || c.g > 16 || c.b > 16) ++lit;
            }
        }
        return lit;
    }
    void closeAll() {
        while (!hostView->getDialogs().empty()) hostView->hideDialog(hostView->getDialogs().back());
        runFrames(30);
    }
};

}  // namespace

TEST_F(DialogScreenshotTest, EachCardDrawsOverTheDimmedScreen) {
    host.strings["level_gift_config"] =
        R"([{"id":"1","level":"30","gifttype":"0","giftnumber":"0","gold":"50","ad":"1","multiple":"3"}])";
    host.loadedRewardAds.insert(AdPlayerManager::ID_REWARD_AD_GIFT_LEVEL);
    relaunch();
    ASSERT_TRUE(state()->parseBattleStatus(battleAtText(28, false, 5)));

    struct Case {
        const char* name;
        std::function<void()> open;
        int frames;
        engine::Rect box = engine::Rect(150, 400, 450, 500);
    } cases[] = {
        {"paused", [this] { show<PausedDialog>(); }, 0},
        {"guide_line", [this] { show<GuideLineDialog>(); }, 0},
        {"speed_tips", [this] { show<SpeedUpTipsDialog>(); }, 30},
        {"max_speed", [this] { show<MaxSpeedUpDialog>(); }, 0},
        {"first_battle", [this] { show<FirstBattleDialog>(); }, 0},
        {"hammer_attention", [this] { show<HammerAttentionDialog>(); }, 0},
        {"treasure_idle", [this] { show<TreasureDialog>(); }, 120},
        {"treasure_reward",
         [this] {
             show<TreasureDialog>();
             runFrames(120);
             ads()->onRewardAdReward(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
         },
         8},
        {"gift_double_mode1", [this] { show<GiftDoubleDialog>(); }, 120},
        {"ball_tips", [this] { show<BallTipsDialog>(); }, 240},
        // The hole in the mask around the place to tap.
        {"hammer_guide", [this] { show<HammerGuideDialog>(); }, 30, engine::Rect(380, 90, 40, 40)},
        {"revival_drawing", [this] { show<RevivalDrawingDialog>(); }, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        runFrames(c.frames);
        EXPECT_GT(draw(c.name, c.box.origin.x, c.box.origin.y, c.box.origin.x + c.box.size.width,
                       c.box.origin.y + c.box.size.height),
                  50);
        closeAll();
    }
}

TEST_F(DialogScreenshotTest, EndOfRunScreensDraw) {
    ASSERT_TRUE(state()->parseBattleStatus(battleAtText(37, true, 5)));
    auto* revival = engine::createAutoreleased<RevivalView>();
    hostView->pushView(revival);
    runFrames(30);
    EXPECT_GT(draw("revival", 0, 0, 750, 1334), 5000);
    hostView->popView();
    runFrames(2);
    auto* result = engine::createAutoreleased<BattleResultView>();
    hostView->pushView(result);
    runFrames(30);
    EXPECT_GT(draw("battle_result", 0, 0, 750, 1334), 5000);
}
