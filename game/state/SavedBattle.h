#pragma once
// The two save formats of the player state as plain data: "game.json" (the running battle with
// its 8 x 7 board, ring slot by ring slot) and "ball_status.json" (the owned skin ids). Both are
// compact JSON with their members in a fixed order. Decoding checks the whole text first: a board
// of other than 8 rows of 7 cells, or a member of the wrong JSON type, rejects the file ("isDeath"
// alone reads any value but the literal true as alive).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SavedCell {
    int type = 0;
    int score = 0;
};

struct SavedBattle {
    static constexpr int ROWS = 8;
    static constexpr int COLUMNS = 7;

    // Optional members: absent ones leave the battle's field as it was.
    std::optional<int> id;
    std::optional<bool> isDeath;
    std::optional<int> revived;
    // Older files hold "isRevival" instead of "revived"; any value means one revive.
    bool hasLegacyRevival = false;
    std::optional<int> allEliminateCounter;
    std::optional<int> allEliminateScore;
    std::optional<int> startReflectionIndex;
    // Required members.
    float ballX = 0;
    int rowIndex = 0;
    int totalBalls = 0;
    std::array<std::array<SavedCell, COLUMNS>, ROWS> boxRowArray{};

    // Nothing when the text is not a complete, well-typed saved battle; `whyNot` (when given)
    // then names the first member found wrong and how, e.g. "\"rowIndex\": missing".
    static std::optional<SavedBattle> decode(std::string_view text, std::string* whyNot = nullptr);
    // Compact JSON, members in the saved order; optional members absent here are written as 0/false.
    std::string encode() const;
};

// "ball_status.json" (and other lists of ids): a JSON array of strings. Nothing when the text is
// not an array; elements that are not strings are skipped.
std::optional<std::vector<std::string>> decodeIdList(std::string_view text);
std::string encodeIdList(const std::vector<std::string>& ids);
