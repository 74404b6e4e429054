// The board model: the ring of rows, the death test, row generation, revive and new battles.

#include <cmath>

#include "engine/platform/UserDefault.h"
#include "game/battle/ZafBox.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/PlayerKeys.h"
#include "game/state/StateUtil.h"

// placeRowCell compares the kinds drawn by the rules directly with the ZafBox types, so the two
// numberings must agree; the build stops if one side changes.
static_assert(BoardRules::KIND_EMPTY == ZafBox::TYPE_EMPTY && BoardRules::KIND_BOX == ZafBox::TYPE_BOX &&
              BoardRules::KIND_NEW_BALL == ZafBox::TYPE_NEW_BALL &&
              BoardRules::KIND_TREASURE == ZafBox::TYPE_TREASURE);
static_assert(BoardRules::COLUMNS == BattleStatusManager::COLUMNS);

namespace {

// Column 0 stands at x 17 and column 1 at 121. applySavedBattle repeats these numbers, so change
// both together.
float cellX(int column) {
    return 17.0f + 104.0f * column;
}
// The y at which the row made at row index R stands for its whole life.
float rowY(int64_t row) {
    // Row 1 stands at 791 and row 2 at 898. The 64-bit sum keeps 107 times a very large row from
    // overflowing an int.
    return static_cast<float>(107 * (row - 1) + 791);
}

}  // namespace

ZafBox* BattleStatusManager::getBox(int slot, int column) const {
    if (slot < 0 || slot >= ROWS || column < 0 || column >= COLUMNS) return nullptr;
    return boxes[slot][column];
}

// Row R lives in ringSlot(R), so this is the slot that showNextRow refills two rows from now.
// Widening first keeps a row at the int limit from overflowing.
int BattleStatusManager::getDeathRowIndex(int row) const {
    return stateutil::ringSlot(int64_t{row} + 2);
}

// Ends the battle if a box or treasure in the death row still has score. Otherwise the row is
// swept: a ball pick-up there counts as gained, and the slot is left blank.
bool BattleStatusManager::checkDeathRowIndex() {
    const int slot = getDeathRowIndex(rowIndex);
    for (ZafBox* box : boxes[slot]) {
        const int type = box->getType();
        if ((type == ZafBox::TYPE_BOX || type == ZafBox::TYPE_TREASURE) && box->getScore() > 0) dead = true;
    }
    // Leaves the row untouched on death, so that revive can clear it and credit its pick-ups. A
    // board that was already dead also stops here.
    if (dead) return true;
    for (ZafBox* box : boxes[slot]) {
        if (box->getType() == ZafBox::TYPE_NEW_BALL)
            gainedNewBalls = stateutil::saturatingAdd(gainedNewBalls, 1);
        box->reset();
    }
    return false;
}

int BattleStatusManager::getEmptyBoxNum() const {
    return rules.getEmptyBoxNum(randomDraw);
}

// Not a plain query: it draws random numbers and may set the stored diethRow back to 0.
bool BattleStatusManager::isDoubleScore() {
    auto answer = rules.isDoubleScore(rowIndex, bestScore, diethRow, randomDraw);
    if (answer.clearDiethRow) setDiethRow(0);
    return answer.doubled;
}

// At row 30 a doubled box starts from 60, otherwise from 30; protectNumber then gets that number
// together with the plain row. Doubling is done in 64 bits and clamped.
int BattleStatusManager::drawBoxNumber(int row) {
    const int number = isDoubleScore() ? stateutil::clampToInt(int64_t{row} * 2) : row;
    return rules.protectNumber(number, row, bestScore, randomDraw);
}

void BattleStatusManager::placeRowCell(int slot, int column, int kind, int row) {
    ZafBox* box = boxes[slot][column];
    const float x = cellX(column);
    const float y = rowY(row);
    // The slot still holds the row it showed before, so it is blanked first; an empty kind then
    // needs no branch of its own.
    box->reset();
    if (kind == ZafBox::TYPE_NEW_BALL) {
        box->showNewBall(x, y);
    } else if (kind == ZafBox::TYPE_BOX) {
        box->showBox(x, y, drawBoxNumber(row), row);
    } else if (kind == ZafBox::TYPE_TREASURE) {
        box->showTreasure(x, y, drawBoxNumber(row));
    }
}

void BattleStatusManager::showNextRow() {
    rowIndex = stateutil::saturatingAdd(rowIndex, 1);
    const int row = rowIndex;
    // Balls gained during the last turn join the total only now, with the new row.
    totalBalls = stateutil::saturatingAdd(totalBalls, gainedNewBalls);
    gainedNewBalls = 0;

    auto kinds = rules.drawRowKinds(
        row, allBalls, [this] { return canSpawnTreasureBox(); }, randomDraw);
    allBalls = stateutil::saturatingAdd(allBalls, kinds.pickups);
    if (kinds.treasure) {
        hadTreasure = true;
        spawnTreasureTimer = 0;
    }

    const int slot = stateutil::ringSlot(row);
    for (int c = 0; c < COLUMNS; ++c) placeRowCell(slot, c, kinds.kinds[c], row);

    // Must follow the placing of the cells: drawBoxNumber compares the row with the best score
    // from before this row.
    updateBestScore();
    reportBattleStatus(EventReportManager::EVENT_SHOW_NEXT_ROW_BOX);
    reportUserLevel();
}

void BattleStatusManager::addNewBall() {
    gainedNewBalls = stateutil::saturatingAdd(gainedNewBalls, 1);
}

void BattleStatusManager::addBall(int n) {
    totalBalls = stateutil::saturatingAdd(totalBalls, n);
}

// With a start index of 20 the line shows up to row 26. revive moves the start to the current row,
// which opens the window again.
bool BattleStatusManager::isShowReflectionLine() const {
    return int64_t{rowIndex} <= int64_t{startReflectionIndex} + 6;
}

bool BattleStatusManager::isMapHadTreasure() const {
    for (const auto& row : boxes) {
        for (const ZafBox* box : row) {
            if (box->getType() == ZafBox::TYPE_TREASURE) return true;
        }
    }
    return false;
}

// Also has side effects: it requests the reward ad when none is loaded, and otherwise refreshes
// hadTreasure from the board. A second treasure is refused while one is still standing.
bool BattleStatusManager::canSpawnTreasureBox() {
    AdPlayerManager* ads = AdPlayerManager::getInstance();
    if (!ads->isRewardAdLoaded(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE)) {
        ads->loadRewardVideoAd(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
        return false;
    }
    hadTreasure = isMapHadTreasure();
    if (hadTreasure) return false;
    return spawnTreasureTimer >= treasureSpawnInterval;
}

void BattleStatusManager::setDiethRow(int row) {
    diethRow = row;
    auto& store = engine::UserDefault::getInstance();
    store.setIntegerForKey(PlayerKeys::DIETH_ROW, row);
    store.flush();
}

bool BattleStatusManager::revive() {
    int cost = getReviveSetting(revived);
    // A free revival is used before gold, even when the player could pay.
    if (freeRevivalTimes > 0) {
        setFreeRevivalTimes(freeRevivalTimes - 1);
        cost = 0;
    }
    if (gold < cost) return false;
    addGold(-cost, false);
    dead = false;
    revived = stateutil::saturatingAdd(revived, 1);
    startReflectionIndex = rowIndex;

    const int death = getDeathRowIndex(rowIndex);
    // Clears the death row and the slots on both sides of it. Pick-ups there go straight into
    // totalBalls, without waiting for the next row.
    for (int offset = -1; offset <= 1; ++offset) {
        for (ZafBox* box : boxes[stateutil::ringSlot(death + offset)]) {
            if (box->getType() == ZafBox::TYPE_NEW_BALL) totalBalls = stateutil::saturatingAdd(totalBalls, 1);
            box->reset();
        }
    }
    saveBattleStatus();
    reportBattleStatus(EventReportManager::EVENT_REVIVAL, {{"cost", std::to_string(cost)}});
    return true;
}

void BattleStatusManager::resetBattleStatus() {
    revived = 0;
    id = stateutil::saturatingAdd(id, 1);
    const int start = getStartLevel();
    rowIndex = start;
    startReflectionIndex = start;
    // A start level of 20 gives 21 balls, and showNextRow below then makes row 21 the first row.
    totalBalls = stateutil::saturatingAdd(start, 1);
    allBalls = totalBalls;
    gainedNewBalls = 0;
    allEliminateCounter = 0;
    allEliminateScore = 0;
    dead = false;
    setMaxSpeed(false);
    startPosX = visibleWidth / 2;
    for (auto& row : boxes) {
        for (ZafBox* box : row) box->reset();
    }
    setDiethRow(0);
    showNextRow();
    setLastDieLevel(rowIndex);
    saveBattleStatus();
    updateFixedGiftIndex();
    updateLotteryLevelIndex();
    updateNextStartLevelConfig();
    reportBattleStatus(EventReportManager::EVENT_START_NEW_GAME);
}

// Finds the point at distance d from b on the line through a and b, on the higher side if up is
// set. For a (0,0), b (3,4), d 5 and up, dx is 3 and the result is (6,8).
engine::Vec2 BattleStatusManager::calculatePos(const engine::Vec2& a, const engine::Vec2& b, float d,
                                               bool up) {
    // A vertical line would divide by zero in the slope below.
    if (a.x == b.x) return engine::Vec2(b.x, up ? b.y + d : b.y - d);
    const float ddx = a.x - b.x;
    const float ddy = a.y - b.y;
    const float dx = std::sqrt(ddx * ddx * d * d / (ddy * ddy + ddx * ddx));
    const bool sameSign = (ddx * ddy) >= 0.0f;
    const float x = sameSign == up ? b.x + dx : b.x - dx;
    const float y = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
    return engine::Vec2(x, y);
}
