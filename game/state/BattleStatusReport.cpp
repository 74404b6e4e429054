// The standard analytics parameters of every battle report, and the row milestones.

#include <cstdio>

#include "game/battle/ZafBox.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"

// Snapshots the battle as text, reading fields at the moment of the call. A caller that wants the
// new balance or row in a report must therefore change the state first, as buyBall() does with the
// gold.
std::map<std::string, std::string> BattleStatusManager::standardParams() const {
    std::map<std::string, std::string> params;
    params["battleId"] = std::to_string(id);
    params["isRevival"] = std::to_string(revived);
    // Widened to 64 bits before adding one, so the largest int does not overflow. The unset level
    // -1 becomes "0".
    params["startLevel"] = std::to_string(int64_t{startLevel} + 1);
    params["bestScore"] = std::to_string(bestScore);
    params["score"] = std::to_string(rowIndex);
    params["gainedBalls"] = std::to_string(totalBalls);
    params["gold"] = std::to_string(gold);
    params["allEliminateCounter"] = std::to_string(allEliminateCounter);
    params["allBalls"] = std::to_string(allBalls);
    params["allEliminateScore"] = std::to_string(allEliminateScore);
    params["notDoubleCounter"] = std::to_string(notDoubleCounter);
    params["propsHammer"] = std::to_string(propsHammer);
    params["propsReflection"] = std::to_string(propsReflection);
    params["propsRollback"] = std::to_string(propsRollback);
    const auto& death = boxes[static_cast<size_t>(getDeathRowIndex(rowIndex))];
    // An int takes at most 11 characters, as in -2147483648, so seven of them with six commas and
    // the terminator need 84 bytes; this holds 92.
    char row[7 * 12 + 8];
    std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%d,%d", death[0]->getScore(), death[1]->getScore(),
                  death[2]->getScore(), death[3]->getScore(), death[4]->getScore(), death[5]->getScore(),
                  death[6]->getScore());
    params["row_0"] = row;
    return params;
}

void BattleStatusManager::reportBattleStatus(const std::string& name,
                                             const std::map<std::string, std::string>& params) {
    std::map<std::string, std::string> merged = params;
    // The caller's values win.
    for (auto& [key, value] : standardParams()) merged.emplace(key, std::move(value));
    EventReportManager::getInstance()->logEvent(name, std::move(merged));
}

void BattleStatusManager::reportBattleStatus(const std::string& name) {
    reportBattleStatus(name, {});
}

// Reports grow sparser as the row rises: 50, 100 and so on to 300, then 400 to 1000 by hundreds,
// then whole thousands. Row 350 is skipped, and so is 1100, while 2000 is sent. The test row > 0
// is needed because 0 % 50 is also 0. It looks at the current row alone, so a second call on the
// same row reports again.
void BattleStatusManager::reportUserLevel() {
    const int row = rowIndex;
    bool milestone = false;
    if (row <= 300)
        milestone = row > 0 && row % 50 == 0;
    else if (row <= 1000)
        milestone = row % 100 == 0;
    else
        milestone = row % 1000 == 0;
    if (milestone) reportBattleStatus(EventReportManager::EVENT_USE_LEVEL_ARRIVE_ + std::to_string(row));
}
