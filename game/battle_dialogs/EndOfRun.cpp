/*
 * Works out the daily refill, the midnight countdown and the next-milestone tip for the end-of-run
 * screens. The time functions depend just on their arguments and the local time zone. A tip is
 * first chosen from the gift and lottery levels, then applied to a screen's text and icon with the
 * current row.
 */
#include "game/battle_dialogs/EndOfRun.h"

#include <ctime>

#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/services/LanguageManager.h"
#include "game/state/GiftConfig.h"
#include "game/state/StateUtil.h"

namespace freerevival {

int dayOfYear(int64_t now) {
    return engine::Clock::localTime(now).tm_yday;
}

// Tests for a difference, not for a larger number, because the day number falls back to 0 on 1
// January.
bool isNewDay(int today, int lastRefillDay) {
    return today != lastRefillDay;
}

// At 21:30:15 the day has used 77415 seconds, which leaves 8985 and gives "02:29:45". Exactly at
// midnight it reads "24:00:00".
std::string countdownText(int64_t now) {
    const std::tm local = engine::Clock::localTime(now);
    // Counted from the local clock as a whole, so that time zones a fraction of an hour off UTC
    // count down to their own midnight.
    const int secondsLeft = 86400 - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    return dialogsupport::format("%02d:%02d:%02d", secondsLeft / 3600, (secondsLeft / 60) % 60,
                                 secondsLeft % 60);
}

}  // namespace freerevival

// With a gift at 50, a lottery level of 40 gives the lottery tip, while 50 or 0 gives the gift.
MilestoneTip MilestoneTip::choose(const GiftConfig* nextGift, int nextLotteryLevel) {
    if (nextGift != nullptr && (nextLotteryLevel < 1 || nextLotteryLevel >= nextGift->getLevel())) {
        return {Kind::Gift, nextGift->getLevel()};
    }
    if (nextLotteryLevel >= 1) return {Kind::Lottery, nextLotteryLevel};
    return {};
}

const char* MilestoneTip::icon() const {
    switch (kind) {
        case Kind::Gift:
            return "battle/res/xiaobaoxiang_01.png";
        case Kind::Lottery:
            return "battle/res/minizhuanpan.png";
        case Kind::None:
            break;
    }
    return "";
}

std::string MilestoneTip::text(int rowIndex, const char* rowsLeftKey) const {
    if (level == rowIndex) return LanguageManager::getInstance()->getText("Continue to get");
    // The subtraction is done in 64 bits so it cannot overflow, then brought back to the int that
    // %d expects: level 50 at row 47 gives 3.
    return LanguageManager::getInstance()->getText(rowsLeftKey,
                                                   stateutil::clampToInt(int64_t{level} - rowIndex));
}

void MilestoneTip::apply(engine::ui::Text* tips, engine::Node* iconNode, int rowIndex,
                         const char* rowsLeftKey) const {
    if (kind == Kind::None) {
        tips->setVisible(false);
        iconNode->setVisible(false);
        return;
    }
    dialogsupport::setPicture(iconNode, icon());
    iconNode->setVisible(true);
    tips->setVisible(true);
    tips->setString(text(rowIndex, rowsLeftKey));
}
