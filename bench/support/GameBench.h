#pragma once
// The game as the headless driver runs it, for the benchmarks: a scratch data directory, the built
// resources, the desktop host with its shipped configuration, the game's managers, a manual clock
// and fixed random draws; and the battle scene on top of it with helpers to lay out a board,
// launch a volley and run frames. Frames are 1/60 s, as the headless driver's.

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Types.h"

class BattleScene;
class BattleView;

namespace benchsupport {

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

inline double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The median of some samples (0 when there are none).
double median(std::vector<double> samples);

class GameWorld {
  public:
    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    const std::string& dataDir() const { return _dir; }
    // One frame of the game loop.
    static void runFrame();
    static void runFrames(int n);

  private:
    std::string _dir;
};

// Drops what the engine keeps of the files it has read (pictures, fonts, layouts, slices,
// particle settings, sound paths), as at the start of a process; what the game holds stays.
void dropFileCaches();

// Leaves the files of a played install behind: gold spent on a skin, forty rows of a battle, the
// battle and the store on disk.
void writePlayedInstall();

// One cell of a board to lay out: row index, column, kind and number.
struct Cell {
    int row;
    int column;
    int type;
    int score;
};

// A board of the middle of a battle at row index `row`: five rows of boxes under it, the top
// ones soft enough to break during a volley, the lower ones firm, a few pickups between.
std::vector<Cell> typicalBoard(int row);

class Battle : public GameWorld {
  public:
    Battle();

    BattleView* view() const { return _view; }
    BattleScene* scene() const { return _scene; }
    // Replaces the battle with one at row index `row` holding only `cells`, `balls` balls,
    // starting at x = 375; saved as the last turn end.
    void layBoard(int row, const std::vector<Cell>& cells, int balls);
    // A touch down and up at a point of the canvas: aims there and fires.
    void launchAt(const engine::Vec2& point);
    // Closes every dialog open on the battle view and lets their animations run out.
    void closeDialogs();
    // Keeps the battle going with the same number of balls: empties the cells of the row that
    // the next turn end checks for the end of the battle, and takes every pickup off the board.
    void keepTheSameSize();
    // Runs frames until the battle is idle (after the scroll of a turn end); false when it did
    // not come within `maxFrames`.
    bool runUntilIdle(int maxFrames = 20000);

  private:
    BattleScene* _scene = nullptr;
    BattleView* _view = nullptr;
};

}  // namespace benchsupport
