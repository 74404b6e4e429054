// Defaults of the battle's outward seams, used until the screens they open are built. Each says
// why it is the least harmful stand-in.

#include "game/battle/BattleDialogs.h"

// Without a pause dialog there is nothing to pause into: the battle keeps running.
void openPausedDialog(BattleView*, CodeCallback) {}

// Without a revival screen the run is over: answer "new battle", so the player lands on a fresh
// board instead of a dead one that nothing can leave.
void openRevivalView(BattleView*, CodeCallback callback) {
    notifyResult(callback, nullptr, BattleDialogCodes::REVIVAL_NEW_BATTLE);
}

// The chest's gold is paid by the treasure dialog; without it the chest is only dropped.
void openTreasureDialog(BattleView*) {}

// Notices and tips that only inform: nothing to show.
void openFirstBattleDialog(BattleView*) {}
void openGuideLineDialog(BattleView*) {}
void openMaxSpeedUpDialog(BattleView*) {}
void openBallTipsDialog(BattleView*) {}
void openRateGuideDialog(BattleView*) {}
void openFlashSaleDialog(BattleView*) {}

// Without the offer nothing is sold: the top speed stays locked.
void openSpeedUpTipsDialog(BattleView*, CodeCallback) {}

// Without the warning the player cannot confirm, so no prop is spent behind their back.
void openHammerAttentionDialog(BattleView*, SenderCallback) {}

// Without the wheel no spin happens.
void openLotteryDialog(BattleView*, int) {}

// The card only records the player's choice of doubling; without it the gift is granted at
// once, undoubled, exactly as when the card closes untouched.
void openGiftDoubleDialog(BattleView*, CodeCallback callback) {
    notifyResult(callback, nullptr, BattleDialogCodes::GIFT_DOUBLE_CLOSE);
}

// Without a shop the gold panel leads nowhere.
void pushShopScene() {}
