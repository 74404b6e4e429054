/*
 * Stands up a complete game in a scratch folder and drives it frame by frame on a manual clock
 * with a fixed random seed, so that runs can be compared. The GameWorld constructor resets shared
 * singletons and installs the host, and its destructor takes them down again, so one world must be
 * gone before the next is made. Battle adds a running battle scene on top: boards enter as an
 * encoded saved battle and shots enter as touch events. After layBoard, launchAt only queues up
 * the volley's start; runUntilIdle plays it out.
 */
#include "bench/support/GameBench.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/GameApp.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleView.h"
#include "game/battle/ZafBox.h"
#include "game/framework/BaseDialog.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/monetization/BillingManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/SavedBattle.h"

namespace benchsupport {

namespace {

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kStartTime = 1767225600;

// The process id keeps parallel runs apart: with TIVOK_BENCH_DIR=/x and process 41 the answer is
// /x/tivok-bench-game-41/. Worlds in one process share the folder, so making a second one empties
// it. The closing slash lets a file name be appended directly.
std::string scratchDir() {
    const char* base = std::getenv("TIVOK_BENCH_DIR");
    std::filesystem::path dir =
        (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
        ("tivok-bench-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace

// Takes a copy, so the caller's order survives the sort. An even count gives the upper of the two
// middle values, not their mean: 4, 1, 3, 2 gives 3.
double median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The order matters: stale singletons go first, and UserDefault is asked for here only after the
// writable path points at the scratch folder. The clock and the seed are fixed before the managers
// start, so whatever they time or draw begins from the same point in each world.
GameWorld::GameWorld() : _dir(scratchDir()) {
    engine::Director::destroyInstance();
    engine::UserDefault::destroyInstance();
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(std::filesystem::path(TIVOK_RES_DIR).parent_path().string());
    files.addSearchPath(GameApp::RESOURCE_PATH);
    files.setWritablePath(_dir);
    engine::Clock::setManual(kStartTime);
    engine::Random::seed(7);
    desktop::HostOptions host;
    host.dataDir = _dir;
    host.hostConfigPath = std::string(TIVOK_SOURCE_DIR) + "/desktop/host/host_config.json";
    desktop::installHost(host);

    // What the application does at launch, without its first scene.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = engine::DESIGN_SIZE;
    director->setOpenGLView(engine::GLView::createWithFrameSize("tivokbench", design));
    director->getOpenGLView()->setDesignResolutionSize(design.width, design.height,
                                                       engine::ResolutionPolicy::ShowAll);
    engine::AudioEngine::getInstance()->setPathResolver(&GameApp::soundPath);
    engine::UserDefault::getInstance().setBoolForKey("IS_FIRST_BATTLE", false);
    GameApp::startManagers();
}

// The Director goes first, while the managers that its scene may use still exist. The folder goes
// last, so files written during the teardown are removed with it.
GameWorld::~GameWorld() {
    engine::Director::destroyInstance();
    BattleStatusManager::destroyInstance();
    AdPlayerManager::destroyInstance();
    BillingManager::destroyInstance();
    engine::UserDefault::destroyInstance();
    desktop::uninstallHost();
    engine::AutoreleasePool::getInstance().drain();
    std::filesystem::remove_all(_dir);
}

// The clock moves before the loop runs, so code that reads it during a frame sees the time at that
// frame's end.
void GameWorld::runFrame() {
    engine::Clock::advance(FRAME_SECONDS);
    engine::Director::getInstance()->mainLoop(FRAME_SECONDS);
}

void GameWorld::runFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
}

void dropFileCaches() {
    engine::TextureCache::destroyInstance();
    engine::FontCache::destroyInstance();
    engine::ui::LayoutReader::dropCache();
    engine::ParticleSystem::dropCache();
    // Sound paths: a new resolver starts the engine's table afresh.
    engine::AudioEngine::getInstance()->setPathResolver(&GameApp::soundPath);
}

// Needs a live GameWorld for the managers and the writable path, and the files last only as long
// as that world, whose destructor removes the folder.
void writePlayedInstall() {
    BattleStatusManager* s = BattleStatusManager::getInstance();
    // The gold has to be there before the purchase that spends it.
    s->addGold(5000, false);
    s->buyBall("3");
    for (int i = 0; i < 40; ++i) {
        s->checkDeathRowIndex();
        s->showNextRow();
    }
    s->saveBattleStatus();
    engine::UserDefault::getInstance().flush();
}

// Needs `row` of at least 4, or row numbers turn negative and layBoard has no slot for them. For
// row 10 it fills rows 6 to 10: rows 6 and 7 score 3 to 14, rows 8 to 10 score 400 plus ten per
// column. So cell (6, 0) gets 3 + 6 % 12 = 9 and cell (8, 2) gets 420. Nothing is random, so equal
// rows give equal boards.
std::vector<Cell> typicalBoard(int row) {
    std::vector<Cell> cells;
    for (int r = row - 4; r <= row; ++r) {
        for (int c = 0; c < BattleStatusManager::COLUMNS; ++c) {
            // Tested before the pickup rule, so a cell that meets both stays empty. In row 6,
            // column 2 is a gap because 18 + 2 divides by 5.
            if ((r * 3 + c) % 5 == 0) continue;  // a gap now and then
            if ((r + c) % 9 == 0) {
                cells.push_back({r, c, ZafBox::TYPE_NEW_BALL, 1});
                continue;
            }
            // The lowest rows break within a volley; the rest stand through it.
            const int score = r <= row - 3 ? 3 + (c * 7 + r) % 12 : 400 + c * 10;
            cells.push_back({r, c, ZafBox::TYPE_BOX, score});
        }
    }
    return cells;
}

// The GameWorld base is already built here, and it is still torn down if this constructor throws.
// Both pointers are plain ones, good only while the Director keeps this scene. The view is looked
// up after two frames rather than straight after the scene is handed over.
Battle::Battle() {
    _scene = engine::createAutoreleased<BattleScene>();
    if (!_scene) throw std::runtime_error("the battle scene could not be built");
    engine::Director::getInstance()->runWithScene(_scene);
    runFrames(2);
    _view = dynamic_cast<BattleView*>(_scene->getRunningView());
    if (!_view) throw std::runtime_error("the battle view is not running");
    closeDialogs();
}

void Battle::layBoard(int row, const std::vector<Cell>& cells, int balls) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    SavedBattle battle;
    battle.id = state->getId();
    battle.isDeath = false;
    battle.revived = 0;
    battle.startReflectionIndex = 1;
    battle.ballX = 375.0f;
    battle.rowIndex = row;
    battle.totalBalls = balls;
    // Rows are stored in a ring of eight slots, so row 10 lands in slot 2. Rows eight apart share
    // a slot and the later cell wins; the five rows of typicalBoard cannot collide.
    for (const Cell& c : cells)
        battle.boxRowArray[static_cast<size_t>(c.row % 8)][static_cast<size_t>(c.column)] =
            SavedCell{c.type, c.score};
    if (!state->parseBattleStatus(battle.encode())) throw std::runtime_error("the board was not taken");
    state->saveBattleStatus();
    // Comes last, once the manager holds the new battle, so that the view does not restore the old
    // one.
    _view->restoreBattleStatus();
}

// Runs no frames itself, and the touch object lives only for this call.
void Battle::launchAt(const engine::Vec2& point) {
    engine::Touch finger(0, point);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::Code::Began, &finger);
    dispatcher->dispatchTouch(engine::EventTouch::Code::Ended, &finger);
}

void Battle::closeDialogs() {
    for (int round = 0; round < 4 && !_view->getDialogs().empty(); ++round) {
        // Works on a copy, since hiding a dialog may change the view's own list. Closing one may
        // also bring up another, hence the rounds; after four rounds, 120 frames in all, it gives
        // up even if a dialog is still open.
        std::vector<BaseDialog*> open = _view->getDialogs();
        for (BaseDialog* dialog : open) _view->hideDialog(dialog);
        runFrames(30);
    }
}

// Here r is a storage slot, not a running row number. The slot to clear follows the current row
// index, so the call has to be repeated once the battle has moved on a row. Kinds other than
// boxes, treasures and pickups stay.
void Battle::keepTheSameSize() {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    const int slot = state->getDeathRowIndex(state->getRowIndex());
    for (int r = 0; r < BattleStatusManager::ROWS; ++r) {
        for (int c = 0; c < BattleStatusManager::COLUMNS; ++c) {
            ZafBox* box = state->getBox(r, c);
            if (!box) continue;
            const int type = box->getType();
            const bool ends = r == slot && (type == ZafBox::TYPE_BOX || type == ZafBox::TYPE_TREASURE);
            if (ends || type == ZafBox::TYPE_NEW_BALL) box->reset();
        }
    }
}

bool Battle::runUntilIdle(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        runFrame();
        if (_view->getStatus() == BattleView::STATUS_END && _view->getDialogs().empty()) return true;
        // Frames spent closing dialogs do not count towards maxFrames, so a call can run longer
        // than its limit.
        if (!_view->getDialogs().empty()) closeDialogs();
    }
    return false;
}

}  // namespace benchsupport
