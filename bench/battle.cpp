// The battle scene itself, as the game runs it: its layouts, its contact and touch listeners, the
// leader's path recorded and replayed by the rest of the volley.
//  - BM_Volley: a volley of 25, 100 or 300 balls at speed level 1 (which raises itself to 2 after
//    a second) or at the top speed, from the launch to the turn end. The time of an iteration is
//    the volley's worst frame in flight; "mean_us" is its mean frame.
//  - BM_TurnEnd: the frame that ends a turn (the next row, its save to disk, the scroll's start)
//    at turn 10 and at turn 1,500 of one battle; every turn before is played with one ball, and
//    the scene is kept the same size (no pickups, the row that would end the battle emptied).
//    The save is durable, so the time depends on the disk; TIVOK_BENCH_DIR=/dev/shm leaves it
//    out.
//  - BM_DrawBattleFrame: one frame of the battle in flight, visited and rasterised by the
//    software backend, and visited alone (the draw commands built, none rasterised).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/GameBench.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/battle/BattleView.h"

namespace {

using benchsupport::Battle;
using benchsupport::Clock;

constexpr int kBattleRow = 40;
// Up and to the left, into the soft rows.
const engine::Vec2 kAim(260.0f, 1000.0f);
// Straight up the middle column.
const engine::Vec2 kStraightUp(375.0f, 1000.0f);

void BM_Volley(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const bool topSpeed = state.range(1) != 0;
    Battle battle;
    BattleView* view = battle.view();
    std::vector<double> worst, means;
    size_t frames = 0;
    for (auto _ : state) {
        battle.layBoard(kBattleRow, benchsupport::typicalBoard(kBattleRow), balls);
        battle.launchAt(kAim);
        if (topSpeed) view->maxSpeedUp();
        double worstFrame = 0, total = 0;
        int flying = 0;
        while (view->getStatus() == BattleView::STATUS_START) {
            const Clock::time_point start = Clock::now();
            Battle::runFrame();
            const double us = benchsupport::microsSince(start);
            if (view->getStatus() != BattleView::STATUS_START) break;  // the turn ended in it
            worstFrame = std::max(worstFrame, us);
            total += us;
            ++flying;
        }
        worst.push_back(worstFrame);
        means.push_back(flying ? total / flying : 0);
        frames += static_cast<size_t>(flying);
        state.SetIterationTime(worstFrame / 1e6);
        battle.runUntilIdle();
    }
    state.counters["mean_us"] = benchsupport::median(means);
    state.counters["worst_median_us"] = benchsupport::median(worst);
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(std::max<size_t>(1, worst.size()));
    state.SetLabel(std::to_string(balls) + " balls, " + (topSpeed ? "top speed" : "speed level 1"));
}
BENCHMARK(BM_Volley)
    ->ArgsProduct({{25, 100, 300}, {0, 1}})
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMicrosecond);

// One turn with one ball; answers the time of the frame in which the turn ended.
double playTurn(Battle& battle) {
    BattleView* view = battle.view();
    battle.keepTheSameSize();
    battle.launchAt(kStraightUp);
    view->maxSpeedUp();
    double turnEnd = 0;
    while (view->getStatus() == BattleView::STATUS_START) {
        const Clock::time_point start = Clock::now();
        Battle::runFrame();
        turnEnd = benchsupport::microsSince(start);
    }
    battle.runUntilIdle();
    return turnEnd;
}

void BM_TurnEnd(benchmark::State& state) {
    const int turn = static_cast<int>(state.range(0));
    Battle battle;
    battle.layBoard(1, {{1, 3, 1, 5}}, 1);
    for (int t = 1; t < turn; ++t) playTurn(battle);
    std::vector<double> samples;
    for (auto _ : state) {
        const double us = playTurn(battle);
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    state.counters["median_us"] = benchsupport::median(samples);
    state.SetLabel("turn " + std::to_string(turn));
}
BENCHMARK(BM_TurnEnd)->Arg(10)->Arg(1500)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// A volley of 100 balls stopped in mid-flight.
void inFlight(Battle& battle) {
    battle.layBoard(kBattleRow, benchsupport::typicalBoard(kBattleRow), 100);
    battle.launchAt(kAim);
    Battle::runFrames(200);
}

void BM_DrawBattleFrame(benchmark::State& state) {
    const bool rasterise = state.range(0) != 0;
    Battle battle;
    inFlight(battle);
    engine::SoftwareRenderer software;
    engine::NullRenderer visitOnly;
    engine::Renderer& renderer = rasterise ? static_cast<engine::Renderer&>(software) : visitOnly;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto draw = [&] {
        renderer.beginFrame();
        scene->visit(&renderer, engine::AffineTransform::IDENTITY, 255, engine::Color3B::WHITE, false, false);
        renderer.endFrame();
    };
    draw();  // texts rendered and pictures decoded before timing
    for (auto _ : state) draw();
    state.SetLabel(rasterise ? "software backend" : "visit only");
}
BENCHMARK(BM_DrawBattleFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
