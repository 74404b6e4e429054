#pragma once
// The game's sound effects: one recipe per file under "music/".

#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Recipe {
    std::string name;  // file name without ".mp3"
    Track (*make)();
};

const std::vector<Recipe>& recipes();

}  // namespace soundgen
