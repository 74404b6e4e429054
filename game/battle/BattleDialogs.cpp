// The battle's outward seams. Each builds its screen as an opener does (create, init,
// autorelease, result callback, show); a seam whose screen is not built yet keeps a stand-in,
// whose comment says why it is the least harmful one.

#include "game/battle/BattleDialogs.h"

#include "engine/core/Ref.h"
#include "game/battle/BattleView.h"
#include "game/battle_dialogs/BallTipsDialog.h"
#include "game/battle_dialogs/FirstBattleDialog.h"
#include "game/battle_dialogs/GiftDoubleDialog.h"
#include "game/battle_dialogs/GuideLineDialog.h"
#include "game/battle_dialogs/HammerAttentionDialog.h"
#include "game/battle_dialogs/MaxSpeedUpDialog.h"
#include "game/battle_dialogs/PausedDialog.h"
#include "game/battle_dialogs/RevivalView.h"
#include "game/battle_dialogs/ShopLinks.h"
#include "game/battle_dialogs/SpeedUpTipsDialog.h"
#include "game/battle_dialogs/TreasureDialog.h"
#include "game/lottery/LotteryDialog.h"
#include "game/offers/FlashSaleDialog.h"
#include "game/offers/RateGuideDialog.h"

namespace {

// Shows a new dialog on the battle view after `prepare` has set its callback.
template <class D, class Prepare>
void showOnBattle(BattleView* view, Prepare prepare) {
    D* dialog = engine::createAutoreleased<D>();
    if (dialog == nullptr) return;
    prepare(dialog);
    view->showDialog(dialog);
}

template <class D>
void showOnBattle(BattleView* view) {
    showOnBattle<D>(view, [](D*) {});
}

}  // namespace

void openPausedDialog(BattleView* view, CodeCallback callback) {
    showOnBattle<PausedDialog>(view, [&](PausedDialog* d) { d->setCallback(std::move(callback)); });
}

void openRevivalView(BattleView* view, CodeCallback callback) {
    auto* revival = engine::createAutoreleased<RevivalView>();
    if (revival == nullptr) {
        // Without the screen the run is over: a new battle, not a dead board nothing can leave.
        notifyResult(callback, nullptr, BattleDialogCodes::REVIVAL_NEW_BATTLE);
        return;
    }
    revival->setCallback(std::move(callback));
    view->pushView(revival);
}

void openTreasureDialog(BattleView* view) {
    showOnBattle<TreasureDialog>(view);
}

void openFirstBattleDialog(BattleView* view) {
    showOnBattle<FirstBattleDialog>(view);
}
void openGuideLineDialog(BattleView* view) {
    showOnBattle<GuideLineDialog>(view);
}
void openMaxSpeedUpDialog(BattleView* view) {
    showOnBattle<MaxSpeedUpDialog>(view);
}
void openBallTipsDialog(BattleView* view) {
    showOnBattle<BallTipsDialog>(view);
}

// Notices that only inform: nothing to show.
void openRateGuideDialog(BattleView* view) {
    showOnBattle<RateGuideDialog>(view);
}
void openFlashSaleDialog(BattleView* view) {
    showOnBattle<FlashSaleDialog>(view);
}

void openSpeedUpTipsDialog(BattleView* view, CodeCallback callback) {
    showOnBattle<SpeedUpTipsDialog>(view, [&](SpeedUpTipsDialog* d) { d->setCallback(std::move(callback)); });
}

void openHammerAttentionDialog(BattleView* view, SenderCallback onUse) {
    showOnBattle<HammerAttentionDialog>(view,
                                        [&](HammerAttentionDialog* d) { d->setCallback(std::move(onUse)); });
}

void openLotteryDialog(BattleView* view, int type) {
    static_assert(BattleLotteryType::MAIN_PAGE == LotteryDialog::TYPE_MAIN_PAGE &&
                  BattleLotteryType::BATTLE == LotteryDialog::TYPE_BATTLE);
    showOnBattle<LotteryDialog>(view, [type](LotteryDialog* d) { d->setType(type); });
}

void openGiftDoubleDialog(BattleView* view, CodeCallback callback) {
    auto* card = engine::createAutoreleased<GiftDoubleDialog>();
    if (card == nullptr) {
        // The card only records the player's choice; without it the gift is granted at once,
        // undoubled, exactly as when the card closes untouched.
        notifyResult(callback, nullptr, BattleDialogCodes::GIFT_DOUBLE_CLOSE);
        return;
    }
    card->setCallback(std::move(callback));
    view->showDialog(card);
}

// Without a shop the gold panel leads nowhere.
void pushShopScene() {
    shoplinks::pushShopScene();
}
