#pragma once
// The screens the battle opens but does not own: the dialogs of a battle, the revival screen,
// the lottery wheel, the offers and the shop. The battle calls these functions only; each one
// builds its screen, sets the result callback where the screen has one, and shows it on the
// battle view (or pushes it).
//
// Until those screens exist, each function does the least harmful thing the battle allows
// without them, as its comment in BattleDialogs.cpp says; the battle plays end to end on these
// defaults (no dialog is ever open, so the flight never freezes).

#include "game/framework/ResultCallback.h"

class BattleView;

// Result codes the battle reads from these screens.
namespace BattleDialogCodes {
constexpr int PAUSE_RESTART = 1;
constexpr int REVIVAL_REVIVE = 1;
constexpr int REVIVAL_NEW_BATTLE = 0;
constexpr int SPEED_UP_TIPS_MAX_SPEED = 0;
constexpr int GIFT_DOUBLE_CLOSE = 0;
}  // namespace BattleDialogCodes

// The two ways the lottery wheel is opened from a battle.
namespace BattleLotteryType {
constexpr int MAIN_PAGE = 0;
constexpr int BATTLE = 1;
}  // namespace BattleLotteryType

// Pause: code 1 restarts the battle.
void openPausedDialog(BattleView* view, CodeCallback callback);
// End of a run: code 1 revives, any other code starts a new battle.
void openRevivalView(BattleView* view, CodeCallback callback);
void openTreasureDialog(BattleView* view);
void openFirstBattleDialog(BattleView* view);
void openGuideLineDialog(BattleView* view);
void openMaxSpeedUpDialog(BattleView* view);
// The top-speed offer: code 0 after the player bought it.
void openSpeedUpTipsDialog(BattleView* view, CodeCallback callback);
// The hammer warning: the callback runs when the player confirms.
void openHammerAttentionDialog(BattleView* view, SenderCallback onUse);
void openRateGuideDialog(BattleView* view);
void openFlashSaleDialog(BattleView* view);
void openLotteryDialog(BattleView* view, int type);
// The gift-doubling card: the callback runs when it leaves the screen, with code 0.
void openGiftDoubleDialog(BattleView* view, CodeCallback callback);
// The start-level bonus notice.
void openBallTipsDialog(BattleView* view);
// Pushes the shop scene over the battle.
void pushShopScene();
