#pragma once
// The rules the end-of-run screens share: the daily free revivals (refilled when the local day
// of the year differs from the one stored at the last refill; the year is not compared), the
// countdown to the next refill at local midnight, and the next-milestone tip (a level gift or
// the lottery wheel, whichever comes first; a tie goes to the gift).

#include <cstdint>
#include <string>

class GiftConfig;

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

namespace freerevival {

constexpr int DAILY_TIMES = 10;

// The local day of the year (0 to 365) of a time.
int dayOfYear(int64_t now);
// True when the day calls for a refill.
bool isNewDay(int today, int lastRefillDay);
// The time left until the next local midnight, "%02d:%02d:%02d".
std::string countdownText(int64_t now);

}  // namespace freerevival

struct MilestoneTip {
    enum class Kind { None, Gift, Lottery };
    Kind kind = Kind::None;
    int level = 0;

    // The gift tip when there is a next gift and the lottery level is below 1 (none left) or
    // not below the gift's level; otherwise the lottery tip, when a lottery level is left.
    static MilestoneTip choose(const GiftConfig* nextGift, int nextLotteryLevel);
    // The icon of the tip: the small chest or the small wheel ("" for none).
    const char* icon() const;
    // "Continue to get" at the milestone's row, else the "%d ... to get" key with the rows left.
    std::string text(int rowIndex, const char* rowsLeftKey) const;
    // Shows the tip on the screen's text and icon (both hidden without one).
    void apply(engine::ui::Text* tips, engine::Node* iconNode, int rowIndex, const char* rowsLeftKey) const;
};
