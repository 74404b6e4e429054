#pragma once
// Texts of saved battles for tests that need the battle at a given row.

#include <string>

namespace testsupport {

// Eight rows of seven empty cells.
inline std::string emptyBoardText() {
    std::string board = "[";
    for (int i = 0; i < 8; ++i) board += std::string(i ? "," : "") + "[{},{},{},{},{},{},{}]";
    return board + "]";
}

// A battle at a row on an empty board; an id below 0 is left out (the battle keeps its own).
inline std::string battleAtText(int row, bool dead = false, int id = -1, int balls = 10, int revived = 0) {
    return std::string("{") + (id >= 0 ? "\"id\":" + std::to_string(id) + "," : std::string()) +
           "\"isDeath\":" + (dead ? "true" : "false") + ",\"revived\":" + std::to_string(revived) +
           ",\"ballX\":375,\"rowIndex\":" + std::to_string(row) + ",\"totalBalls\":" + std::to_string(balls) +
           ",\"boxRowArray\":" + emptyBoardText() + "}";
}

}  // namespace testsupport
