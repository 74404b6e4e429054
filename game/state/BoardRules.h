#pragma once
// The rules of row generation, kept apart from the cells so that they can run on a scripted
// random source: how many cells of a new row are not boxes, where the pickups and the chest go,
// when a box number doubles and how beginner protection narrows it. The tables come from
// remote configuration once, at start.

#include <array>
#include <functional>
#include <string>
#include <vector>

// Inclusive integer draws (lo <= hi always holds when the rules call it).
using IntDraw = std::function<int(int lo, int hi)>;
// Remote string values by key ("" when the host has none).
using RemoteString = std::function<std::string(const char* key)>;

class BoardRules {
  public:
    // Cell kinds as the board cells number them.
    static constexpr int KIND_EMPTY = 0;
    static constexpr int KIND_BOX = 1;
    static constexpr int KIND_NEW_BALL = 2;
    static constexpr int KIND_TREASURE = 4;
    static constexpr int COLUMNS = 7;

    struct RowKinds {
        std::array<int, COLUMNS> kinds{};
        int pickups = 0;
        bool treasure = false;
    };
    struct DoubleAnswer {
        bool doubled = false;
        // The post-revive table is used up: the revive row goes back to 0.
        bool clearDiethRow = false;
    };

    // The empty-cell ladder ("EMPTY_DENOMINATOR", "EMPTY_MOLECULE_2".."6").
    void setEmptyLadder(int denominator, const std::array<int, 5>& molecules);
    // "DOUBLE_MOLECULE_SETTING" then, only when that is an array, "CYCLE_DOUBLE_MOLECULE_SETTING".
    void loadDoubleScoreSetting(const RemoteString& remote);
    // The beginner chain: each step only when the one before it succeeded.
    void loadNewBieProtectionConfig(const RemoteString& remote);

    // Non-box cells of a new row, pickups included: 2 to 6.
    int getEmptyBoxNum(const IntDraw& draw) const;
    // Kinds of the new row R (steps up to the chest); canSpawnTreasure is asked once, after the
    // pickups are placed.
    RowKinds drawRowKinds(int row, int allBalls, const std::function<bool()>& canSpawnTreasure,
                          const IntDraw& draw) const;
    // Whether one box number of row R doubles.
    DoubleAnswer isDoubleScore(int row, int bestScore, int diethRow, const IntDraw& draw) const;
    // The number of a box or chest of row R, doubled or not, narrowed for beginners.
    int protectNumber(int number, int row, int bestScore, const IntDraw& draw) const;

    int getEmptyDenominator() const { return emptyDenominator; }
    const std::array<int, 5>& getEmptyMolecules() const { return emptyMolecules; }
    const std::vector<int>& getDoubleScoreTable() const { return doubleScoreTable; }
    const std::vector<int>& getCycleDoubleScoreTable() const { return cycleDoubleScoreTable; }
    const std::vector<int>& getRevivalDoubleScoreTable() const { return revivalDoubleScoreTable; }
    int getBoxScoreMinPercent() const { return boxScoreMinPercent; }
    int getBoxScoreMaxPercent() const { return boxScoreMaxPercent; }
    int getNewBieEndLevel() const { return newBieEndLevel; }
    int getNewBieCancelLevel() const { return newBieCancelLevel; }
    int getMasterLevel() const { return masterLevel; }

    // Direct table settings, for tools and tests.
    void setDoubleTables(std::vector<int> normal, std::vector<int> cycle, std::vector<int> revival);
    void setNewBie(int minPercent, int maxPercent, int endLevel, int cancelLevel);

  private:
    bool normalTableDoubles(int row, int p) const;

    int emptyDenominator = 0;
    std::array<int, 5> emptyMolecules{};
    std::vector<int> doubleScoreTable;
    std::vector<int> cycleDoubleScoreTable;
    std::vector<int> revivalDoubleScoreTable;
    int boxScoreMinPercent = 0;
    int boxScoreMaxPercent = 0;
    int newBieEndLevel = 0;
    int newBieCancelLevel = 0;
    int masterLevel = 0;
};
