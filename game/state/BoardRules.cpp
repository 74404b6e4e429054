/*
 * Decides what a new board row holds and how its numbers are changed, using tables held in the
 * object and a random source passed to each call. The loaders parse remote texts through
 * configtables and leave members at zero or empty where a text is unusable. The drawing methods
 * are const, so a caller has to act on clearDiethRow itself. For given tables and arguments the
 * result depends on the sequence of draws, so adding, dropping or reordering a draw changes what a
 * scripted source produces.
 */
#include "game/state/BoardRules.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/platform/Log.h"
#include "game/state/ConfigTables.h"

namespace {

// This text is the lookup key itself, so respelling it would ask the host for a different value.
constexpr const char* THRESHOLD_KEY = "box_score_treashld";
constexpr const char* REVIVAL_KEY = "REVIVAL_DOUBLE_MOLECULE_SETTING";

int clampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A remote text, or its built-in default when the host returns exactly nothing.
std::string remoteOr(const RemoteString& remote, const char* key, const char* fallback) {
    std::string text = remote(key);
    return text.empty() ? std::string(fallback) : text;
}

// Draws columns until one still holds a box, then gives it the kind.
void placeOnBox(std::array<int, BoardRules::COLUMNS>& kinds, int kind, const IntDraw& draw) {
    // Ends only if a box is left and the source eventually names its column. drawRowKinds keeps
    // the first condition: at most 6 cells are empty or pickups, which leaves one of the 7 columns
    // for the chest.
    for (;;) {
        int column = draw(0, BoardRules::COLUMNS - 1);
        if (column < 0 || column >= BoardRules::COLUMNS) continue;
        if (kinds[column] == BoardRules::KIND_BOX) {
            kinds[column] = kind;
            return;
        }
    }
}

}  // namespace

// The molecules are cumulative upper bounds for 2 to 6 cells, not separate weights; an entry no
// larger than an earlier one can never be chosen.
void BoardRules::setEmptyLadder(int denominator, const std::array<int, 5>& molecules) {
    emptyDenominator = denominator;
    emptyMolecules = molecules;
}

void BoardRules::loadDoubleScoreSetting(const RemoteString& remote) {
    auto normal = configtables::parseIntArray("DOUBLE_MOLECULE_SETTING", remote("DOUBLE_MOLECULE_SETTING"));
    // The text "[]" still counts as an array: the normal table stays empty and the cycle then
    // applies from row 0.
    if (!normal) return;
    doubleScoreTable.insert(doubleScoreTable.end(), normal->begin(), normal->end());
    if (auto cycle = configtables::parseIntArray("CYCLE_DOUBLE_MOLECULE_SETTING",
                                                 remote("CYCLE_DOUBLE_MOLECULE_SETTING"))) {
        cycleDoubleScoreTable.insert(cycleDoubleScoreTable.end(), cycle->begin(), cycle->end());
    }
}

void BoardRules::loadNewBieProtectionConfig(const RemoteString& remote) {
    auto range = configtables::parseIntElements(THRESHOLD_KEY, remoteOr(remote, THRESHOLD_KEY, "[100,100]"));
    if (range && range->size() < 2)
        engine::log("config", std::string(THRESHOLD_KEY) + ": " + std::to_string(range->size()) +
                                  " elements, not two; the rest of the newbie protection is not read");
    if (!range || range->size() < 2 || !(*range)[0] || !(*range)[1]) return;
    boxScoreMinPercent = *(*range)[0];
    boxScoreMaxPercent = *(*range)[1];

    auto endLevel =
        configtables::parseIntValue("new_bie_end_level", remoteOr(remote, "new_bie_end_level", "80"));
    // Values stored so far stay. With the cancel level still 0, protectNumber returns numbers
    // unchanged for any best score of 0 or more.
    if (!endLevel) return;
    newBieEndLevel = *endLevel;

    auto cancelLevel =
        configtables::parseIntValue("new_bie_cancel_level", remoteOr(remote, "new_bie_cancel_level", "100"));
    if (!cancelLevel) return;
    newBieCancelLevel = *cancelLevel;

    auto master =
        configtables::parseIntValue("masterbest_level", remoteOr(remote, "masterbest_level", "140"));
    if (!master) return;
    masterLevel = *master;

    if (auto revival = configtables::parseIntArray(REVIVAL_KEY, remoteOr(remote, REVIVAL_KEY, "[5,10]"))) {
        revivalDoubleScoreTable.insert(revivalDoubleScoreTable.end(), revival->begin(), revival->end());
    }
}

int BoardRules::getEmptyBoxNum(const IntDraw& draw) const {
    // Without a ladder there is nothing to draw from.
    if (emptyDenominator < 1) return 2;
    const int r = draw(1, emptyDenominator);
    for (int i = 0; i < 5; ++i) {
        // The first bound that reaches r wins: with bounds 40, 70, 90, 97, 100 and r = 75, index 2
        // gives 4 cells.
        if (emptyMolecules[i] >= r) return i + 2;
    }
    return 2;
}

BoardRules::RowKinds BoardRules::drawRowKinds(int row, int allBalls,
                                              const std::function<bool()>& canSpawnTreasure,
                                              const IntDraw& draw) const {
    RowKinds out;
    out.kinds.fill(KIND_BOX);
    const int nonBox = getEmptyBoxNum(draw);
    // With 5 balls, row 9 gets one pickup (5 > 5 fails) and row 10 gets two (6 > 5).
    out.pickups = int64_t{row} - 4 > allBalls ? 2 : 1;
    if (nonBox >= out.pickups) {
        for (int i = 0; i < nonBox - out.pickups; ++i) placeOnBox(out.kinds, KIND_EMPTY, draw);
    }
    for (int i = 0; i < out.pickups; ++i) placeOnBox(out.kinds, KIND_NEW_BALL, draw);
    if (canSpawnTreasure && canSpawnTreasure()) {
        placeOnBox(out.kinds, KIND_TREASURE, draw);
        out.treasure = true;
    }
    return out;
}

bool BoardRules::normalTableDoubles(int row, int p) const {
    const int k = row / 10;
    if (k < 0) return false;
    const size_t index = static_cast<size_t>(k);
    if (index < doubleScoreTable.size()) return doubleScoreTable[index] >= p;
    // Past both tables nothing doubles.
    if (cycleDoubleScoreTable.empty()) return false;
    // Counts on from the end of the normal table: with 3 normal and 2 cycle entries, row 57 has
    // index 5 and uses cycle entry (5 - 3) % 2 = 0.
    return cycleDoubleScoreTable[(index - doubleScoreTable.size()) % cycleDoubleScoreTable.size()] >= p;
}

BoardRules::DoubleAnswer BoardRules::isDoubleScore(int row, int bestScore, int diethRow,
                                                   const IntDraw& draw) const {
    DoubleAnswer answer;
    int p = 0;
    if (bestScore >= newBieCancelLevel && diethRow != 0) {
        p = draw(1, 100);
        // Five rows share an entry: after a revive at row 20, rows 21 to 25 use entry 0, rows 26
        // to 30 entry 1, and with a two-entry table row 31 is past the end.
        const int64_t k = (int64_t{row} - diethRow - 1) / 5;
        if (k >= 0 && static_cast<uint64_t>(k) < revivalDoubleScoreTable.size()) {
            answer.doubled = revivalDoubleScoreTable[static_cast<size_t>(k)] >= p;
            return answer;
        }
        answer.clearDiethRow = true;
        // The first draw is dropped and a new one made, so this path takes two draws where the
        // others take one.
        p = draw(1, 100);
    } else {
        p = draw(1, 100);
    }
    answer.doubled = normalTableDoubles(row, p);
    return answer;
}

int BoardRules::protectNumber(int number, int row, int bestScore, const IntDraw& draw) const {
    if (row > newBieEndLevel || bestScore >= newBieCancelLevel) return number;
    // The product is formed in 64 bits so that it cannot overflow. For 37 with 80 and 120 percent,
    // the whole-number division gives 29 and 44.
    int lo = clampToInt(int64_t{number} * boxScoreMinPercent / 100);
    int hi = clampToInt(int64_t{number} * boxScoreMaxPercent / 100);
    // Reversed percentages or a negative number would put the bounds the wrong way round, and
    // IntDraw requires lo <= hi.
    if (lo > hi) std::swap(lo, hi);
    return draw(lo, hi);
}

// Replaces the tables, whereas the loaders append to them.
void BoardRules::setDoubleTables(std::vector<int> normal, std::vector<int> cycle, std::vector<int> revival) {
    doubleScoreTable = std::move(normal);
    cycleDoubleScoreTable = std::move(cycle);
    revivalDoubleScoreTable = std::move(revival);
}

void BoardRules::setNewBie(int minPercent, int maxPercent, int endLevel, int cancelLevel) {
    boxScoreMinPercent = minPercent;
    boxScoreMaxPercent = maxPercent;
    newBieEndLevel = endLevel;
    newBieCancelLevel = cancelLevel;
}
