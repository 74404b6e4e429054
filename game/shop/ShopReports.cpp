/*
 * Builds the recharge-click report in one place, so that callers differ only in the page name they
 * pass.
 */
#include "game/shop/ShopReports.h"

#include <cstdio>

#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"

namespace shopreport {

std::string priceText(float price) {
    // The longest finite float needs 47 characters as "%f", a sign and 39 whole digits included,
    // so 64 leaves room for the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(price));
    return text;
}

void reportClickRecharge(const std::string& page, const std::string& productId, float price) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    state->reportBattleStatus(EventReportManager::EVENT_CLICK_RECHARGE_BTN,
                              {{"page", page},
                               {"id", productId},
                               {"cost", priceText(price)},
                               {"gold", std::to_string(state->getGold())}});
}

}  // namespace shopreport
