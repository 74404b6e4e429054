/*
 * Reads an input script into a list of commands ordered by frame. Each line is trimmed, skipped if
 * it is blank or a # comment, and otherwise parsed into a frame, a kind and that kind's arguments.
 * One bad line rejects the whole script, so a caller gets either every command or an error and
 * none.
 */
#include "desktop/Script.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <unordered_map>

namespace desktop {

namespace {

// The whole word must be a number. An empty word fails, which is how missing arguments are caught
// without checking the stream after each read.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool toFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Keeps inner spaces, so a path or JSON text may contain them; only the leading blanks go.
std::string restOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? "" : rest.substr(start);
}

// Parses one command line; answers an error text or "".
std::string parseLine(const std::string& line, ScriptCommand& cmd) {
    using Kind = ScriptCommand::Kind;
    static const std::unordered_map<std::string, Kind> kinds = {
        {"down", Kind::Down},
        {"move", Kind::Move},
        {"up", Kind::Up},
        {"tap", Kind::Tap},
        {"back", Kind::Back},
        {"background", Kind::Background},
        {"foreground", Kind::Foreground},
        {"quit", Kind::Quit},
        {"screenshot", Kind::Screenshot},
        {"reward", Kind::Reward},
        {"adclick", Kind::AdClick},
        {"purchase", Kind::Purchase},
        {"restore", Kind::Restore},
    };
    std::istringstream in(line);
    std::string frameText, word;
    in >> frameText >> word;
    if (!toInt(frameText, cmd.frame) || cmd.frame < 0)
        return "expected a frame number first, got '" + frameText + "'";
    auto it = kinds.find(word);
    if (it == kinds.end()) return "unknown command '" + word + "'";
    cmd.kind = it->second;
    switch (cmd.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Tap: {
            // The third word exists to catch leftovers: "10 tap 5 6 7" is an error.
            std::string xs, ys, extra;
            in >> xs >> ys >> extra;
            if (!toFloat(xs, cmd.point.x) || !toFloat(ys, cmd.point.y) || !extra.empty())
                return word + " takes two numbers: <x> <y>";
            return "";
        }
        case Kind::Screenshot:
        case Kind::Reward:
        case Kind::AdClick:
            cmd.text = restOfLine(in);
            if (cmd.text.empty()) return word + " needs an argument";
            return "";
        // The code may be negative, and the JSON may be left out, in which case the text is empty.
        case Kind::Purchase: {
            std::string codeText;
            in >> codeText;
            if (!toInt(codeText, cmd.code)) return "purchase takes a result code, then the purchase JSON";
            cmd.text = restOfLine(in);
            return "";
        }
        default: {
            std::string extra;
            in >> extra;
            return extra.empty() ? "" : word + " takes no arguments";
        }
    }
}

}  // namespace

ScriptParse parseScript(const std::string& text, const std::string& name) {
    ScriptParse result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Files with Windows line endings would otherwise leave a carriage return at the end of a
        // screenshot path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        ScriptCommand cmd;
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        cmd.line = number;
        std::string error = parseLine(line.substr(start), cmd);
        if (!error.empty()) {
            result.error = name + ":" + std::to_string(number) + ": " + error;
            result.commands.clear();
            return result;
        }
        result.commands.push_back(cmd);
    }
    // Lines may be written out of frame order. The sort is stable, so commands of one frame keep
    // their order in the file: a "10 down" written before a "10 up" stays before it.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return result;
}

}  // namespace desktop
