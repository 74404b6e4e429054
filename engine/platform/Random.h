#pragma once
// The game's one source of randomness: a single Mersenne-Twister (std::mt19937) drawn through
// inclusive integer ranges. Seeded from the system at start; seed() makes runs repeatable.

#include <cstdint>

namespace engine {

class Random {
  public:
    // A uniform integer in [lo, hi], both ends included. A reversed range (lo > hi) draws
    // from [hi, lo] instead, so every pair of ints has a defined answer. The mapping from
    // the generator's output to the range is our own (rejection sampling on 32-bit draws),
    // so a seed gives the same numbers with every standard library.
    static int uniformInt(int lo, int hi);
    static void seed(uint32_t value);
};

}  // namespace engine
