// The player state at a turn end (the next row and the save of "game.json") and its construction
// from a full set of files (key-value store, saved battle, owned skins, configuration), with a
// quiet stand-in host so that only the game's own work is measured. Saves are durable (synced to
// disk), so a turn end's time depends on the disk; TIVOK_BENCH_DIR=/dev/shm measures the game's
// part alone. Images and armatures are
// loaded by the first construction and cached, so later ones measure the state alone.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/GameBench.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HostRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/battle/ZafBox.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/state/BattleStatusManager.h"

namespace {

// Remote values the game ships with, ads ready, analytics dropped.
void installQuietHost() {
    auto& r = engine::HostRegistry::getInstance();
    r.unregisterAll();
    const char* remote = "com/zaf/merlok/integration/quick_start/RemoteConfigHelper";
    r.registerStatic(remote, "getString", "(Ljava/lang/String;)Ljava/lang/String;", [](const auto& a) {
        const std::string key = a.empty() ? "" : a[0].asString();
        if (key == "DOUBLE_MOLECULE_SETTING") return engine::HostValue("[0,5,10,15,20,25,30,35,40,45]");
        if (key == "CYCLE_DOUBLE_MOLECULE_SETTING") return engine::HostValue("[30,40,50]");
        if (key == "box_score_treashld") return engine::HostValue("[70,100]");
        return engine::HostValue("");
    });
    r.registerStatic(remote, "getLong", "(Ljava/lang/String;)J", [](const auto& a) {
        const std::string key = a.empty() ? "" : a[0].asString();
        if (key == "EMPTY_DENOMINATOR") return engine::HostValue(100);
        if (key == "EMPTY_MOLECULE_2") return engine::HostValue(40);
        if (key == "EMPTY_MOLECULE_3") return engine::HostValue(70);
        if (key == "EMPTY_MOLECULE_4") return engine::HostValue(90);
        if (key == "EMPTY_MOLECULE_5") return engine::HostValue(97);
        if (key == "EMPTY_MOLECULE_6") return engine::HostValue(100);
        return engine::HostValue(0);
    });
    r.registerStatic(remote, "getBoolean", "(Ljava/lang/String;)Z",
                     [](const auto&) { return engine::HostValue(false); });
    r.registerStatic("com/zaf/ball/ad/AdPlayer", "isRewardAdLoaded", "(Ljava/lang/String;)Z",
                     [](const auto&) { return engine::HostValue(true); });
    r.registerStatic("com/zaf/ball/ad/AdPlayer", "loadRewardedVideoAd", "(Ljava/lang/String;)V",
                     [](const auto&) { return engine::HostValue(); });
    r.registerStatic("com/zaf/ball/FirebaseHelper", "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                     [](const auto&) { return engine::HostValue(); });
}

struct World {
    std::string dir;
    World() {
        const char* base = std::getenv("TIVOK_BENCH_DIR");
        dir = ((base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
               "tivok-bench-state")
                  .string() +
              "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Director::destroyInstance();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        engine::UserDefault::destroyInstance();
        auto& files = engine::FileUtils::getInstance();
        files.setWritablePath(dir);
        files.setResourceRoot(std::filesystem::path(TIVOK_RES_DIR).parent_path().string());
        files.addSearchPath("res");
        engine::Clock::setManual(1700000000);
        installQuietHost();
    }
    ~World() {
        BattleStatusManager::destroyInstance();
        AdPlayerManager::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::HostRegistry::getInstance().unregisterAll();
        engine::Director::destroyInstance();
        std::filesystem::remove_all(dir);
    }
};

// One turn end of a player who keeps the board alive: the death test, the next row, the save.
void BM_TurnEndNextRowAndSave(benchmark::State& state) {
    World world;
    // A best score above every row keeps the store's flush of a new best out of the turn.
    engine::UserDefault::getInstance().setIntegerForKey("BEST_SCORE", 1000000);
    BattleStatusManager* s = BattleStatusManager::getInstance();
    for (auto _ : state) {
        const int death = s->getDeathRowIndex(s->getRowIndex());
        for (int c = 0; c < BattleStatusManager::COLUMNS; ++c) {
            ZafBox* box = s->getBox(death, c);
            if (box->getType() == ZafBox::TYPE_BOX || box->getType() == ZafBox::TYPE_TREASURE) box->reset();
        }
        s->checkDeathRowIndex();
        s->showNextRow();
        s->saveBattleStatus();
    }
}

// Builds the player state from the files a played install has.
void BM_BuildPlayerStateFromFiles(benchmark::State& state) {
    World world;
    benchsupport::writePlayedInstall();
    BattleStatusManager::destroyInstance();
    engine::UserDefault::getInstance().flush();
    for (auto _ : state) {
        BattleStatusManager::getInstance();
        state.PauseTiming();
        BattleStatusManager::destroyInstance();
        state.ResumeTiming();
    }
}

}  // namespace

// The two halves of a turn end, to tell the rules from the file system.
namespace {
void BM_NextRowOnly(benchmark::State& state) {
    World world;
    engine::UserDefault::getInstance().setIntegerForKey("BEST_SCORE", 1000000);
    BattleStatusManager* s = BattleStatusManager::getInstance();
    for (auto _ : state) {
        const int death = s->getDeathRowIndex(s->getRowIndex());
        for (int c = 0; c < BattleStatusManager::COLUMNS; ++c) s->getBox(death, c)->reset();
        s->checkDeathRowIndex();
        s->showNextRow();
    }
}
void BM_SaveOnly(benchmark::State& state) {
    World world;
    BattleStatusManager* s = BattleStatusManager::getInstance();
    for (auto _ : state) s->saveBattleStatus();
}
}  // namespace
BENCHMARK(BM_TurnEndNextRowAndSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextRowOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildPlayerStateFromFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
