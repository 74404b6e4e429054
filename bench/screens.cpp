// Screens of the battle as the game opens them, over the running battle scene:
//  - BM_OpenScreen: the revival screen, the treasure card and the gift card, built, shown and
//    taken through the frame in which they enter. "first" opens each with the engine's file
//    caches dropped (pictures, fonts, layouts, slices, particle settings: a process's first
//    open); "later" is every open after that.
//  - BM_ColdPlayerState: the player state built from a played install's files with nothing
//    loaded yet, its preloads (armatures and their pictures) included.

#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/GameBench.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Ref.h"
#include "engine/platform/UserDefault.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleView.h"
#include "game/battle_dialogs/GiftDoubleDialog.h"
#include "game/battle_dialogs/RevivalView.h"
#include "game/battle_dialogs/TreasureDialog.h"
#include "game/state/BattleStatusManager.h"

namespace {

using benchsupport::Battle;
using benchsupport::Clock;

enum Screen { kRevival, kTreasure, kGift };
const char* const kScreenNames[] = {"revival screen", "treasure card", "gift card"};

// Opens the screen and runs the frame it enters in; answers the microseconds that took.
double openScreen(Battle& battle, Screen screen) {
    BattleView* view = battle.view();
    const Clock::time_point start = Clock::now();
    switch (screen) {
        case kRevival: {
            auto* revival = engine::createAutoreleased<RevivalView>();
            revival->setCallback([](engine::Ref*, int) {});
            view->pushView(revival);
            break;
        }
        case kTreasure:
            view->showDialog(engine::createAutoreleased<TreasureDialog>());
            break;
        case kGift: {
            auto* card = engine::createAutoreleased<GiftDoubleDialog>();
            card->setCallback([](engine::Ref*, int) {});
            view->showDialog(card);
            break;
        }
    }
    Battle::runFrame();
    return benchsupport::microsSince(start);
}

void closeScreen(Battle& battle, Screen screen) {
    if (screen == kRevival) {
        battle.scene()->popView();
        Battle::runFrames(3);
    } else {
        battle.closeDialogs();
    }
}

void BM_OpenScreen(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    const bool first = state.range(1) != 0;
    Battle battle;
    battle.layBoard(29, benchsupport::typicalBoard(29), 20);
    // The later opens come after one first open.
    if (!first) closeScreen(battle, (openScreen(battle, screen), screen));
    for (auto _ : state) {
        if (first) benchsupport::dropFileCaches();
        state.SetIterationTime(openScreen(battle, screen) / 1e6);
        closeScreen(battle, screen);
    }
    state.SetLabel(std::string(kScreenNames[screen]) + (first ? ", first open" : ", later open"));
}
BENCHMARK(BM_OpenScreen)
    ->ArgsProduct({{kRevival, kTreasure, kGift}, {1, 0}})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_ColdPlayerState(benchmark::State& state) {
    benchsupport::GameWorld world;
    benchsupport::writePlayedInstall();
    for (auto _ : state) {
        BattleStatusManager::destroyInstance();
        engine::ArmatureFactory::destroyInstance();
        benchsupport::dropFileCaches();
        const Clock::time_point start = Clock::now();
        BattleStatusManager::getInstance();
        state.SetIterationTime(benchsupport::microsSince(start) / 1e6);
    }
}
BENCHMARK(BM_ColdPlayerState)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
