#include "engine/platform/Random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace engine {
namespace {

uint32_t systemSeed() {
    try {
        std::random_device device;
        return device();
    } catch (...) {
        // No entropy source: the time still differs from run to run.
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

struct Generator {
    std::mutex mutex;
    std::mt19937 engine{systemSeed()};
};

Generator& generator() {
    static Generator g;
    return g;
}

}  // namespace

int Random::uniformInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo)) + 1;
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    uint64_t draw = g.engine();
    if (span <= 0xFFFFFFFFull) {
        // Reject the top sliver that would make low values more likely.
        const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        while (draw >= limit) draw = g.engine();
        draw %= span;
    }
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw));
}

void Random::seed(uint32_t value) {
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    g.engine.seed(value);
}

}  // namespace engine
