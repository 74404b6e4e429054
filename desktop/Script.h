#pragma once
// Input scripts for the headless driver: one command a line, each at a frame.
//   <frame> down|move|up|tap <x> <y>    a finger in design points (origin bottom-left)
//   <frame> back | background | foreground | quit
//   <frame> screenshot <png>
//   <frame> reward <placement>           the rewarded ad of that placement pays out
//   <frame> adclick <placement>          the ad of that placement is clicked
//   <frame> purchase <code> <json>       a store result arrives (the JSON is the rest of the line)
//   <frame> restore                      the host asks the game to reload its saved battle
// Blank lines and lines starting with '#' are ignored.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace desktop {

struct ScriptCommand {
    enum class Kind {
        Down,
        Move,
        Up,
        Tap,
        Back,
        Background,
        Foreground,
        Quit,
        Screenshot,
        Reward,
        AdClick,
        Purchase,
        Restore
    };
    int frame = 0;
    Kind kind = Kind::Tap;
    engine::Vec2 point;
    std::string text;  // screenshot path, placement id, or purchase JSON
    int code = 0;      // purchase result code
    int line = 0;      // where it came from, for messages
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;  // in frame order (stable for equal frames)
    std::string error;                    // "script.txt:3: ..." when a line is bad
};

ScriptParse parseScript(const std::string& text, const std::string& name);

}  // namespace desktop
