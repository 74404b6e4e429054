/*
 * Builds the single player state on the first getInstance() call and releases its listener and
 * cells when it is destroyed. The build pulls values from the remote configuration, the config
 * tables and the key-value store into plain fields, then restores the saved battle or starts a new
 * one. Later steps read what earlier ones set, so the order inside build() is part of the logic.
 * After that, setters here change the field first and then the store, and those for gold and best
 * score finish by posting an event to the views.
 */
#include "game/state/BattleStatusManager.h"

#include <array>
#include <climits>

#include "engine/armature/ArmatureFactory.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "game/battle/ZafBox.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/state/PlayerKeys.h"
#include "game/state/StateUtil.h"

namespace {

// The function-local static is made on first use, so no other static object can reach the slot
// before it exists.
std::unique_ptr<BattleStatusManager>& instanceSlot() {
    static std::unique_ptr<BattleStatusManager> instance;
    return instance;
}

}  // namespace

// The object is in its slot before it is built, so anything the build reaches that asks for the
// player state (a cell, a skin change, a report) gets this one instead of building a second.
BattleStatusManager* BattleStatusManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The constructor is private, which rules out std::make_unique here.
        slot.reset(new BattleStatusManager());
        slot->build();
    }
    return slot.get();
}

// Looks without building, unlike getInstance(), which would create the player state just by being
// asked.
bool BattleStatusManager::hasInstance() {
    return instanceSlot() != nullptr;
}

void BattleStatusManager::destroyInstance() {
    // The slot is already empty while the destructor runs, so a getInstance() call reached from
    // there would start building a second object.
    instanceSlot().reset();
}

// Set before build() runs, so a random draw made during the build already has a generator.
BattleStatusManager::BattleStatusManager() : randomDraw(&engine::Random::uniformInt) {}

// The visible width comes before the defaults that halve it, and the cells exist before a battle
// is laid into them. The skin tables come before readKeys(), which checks that the chosen skin is
// owned. The battle comes before the offer keys, because rowIndex serves as a default there.
void BattleStatusManager::build() {
    readVisibleSize();
    readRemoteBoardTables();
    initBattleDefaults();
    createBoxes();
    loadConfigTables();
    readKeys();
    initReviveSetting();
    initAllEliminateSetting();
    readScoreKeys();
    // The saved battle sees the best score, the start level and the gold already read.
    if (!restoreBattleStatus()) resetBattleStatus();
    // One update moves the index by at most one entry. It stays at 0 while the first milestone's
    // level is above rowIndex and its balls are above startLevel. With startLevel 20 and a first
    // entry of 20 balls it becomes 1. An empty table leaves it at 0.
    nextStartLevelIndex = 0;
    updateNextStartLevelConfig();
    readOfferAndMilestoneKeys();
    initGoalScore();
    listenToAdCounter();
    preloadArmatures();
}

// The start x of a new battle is half the visible width.
void BattleStatusManager::readVisibleSize() {
    if (auto* director = engine::Director::peekInstance()) visibleWidth = director->getVisibleSize().width;
    if (visibleWidth <= 0) visibleWidth = engine::DESIGN_SIZE.width;  // no graphics view yet
}

// startLevel is only a placeholder here and readScoreKeys() replaces it, so this step has to run
// first.
void BattleStatusManager::initBattleDefaults() {
    startReflectionIndex = 1;
    dead = true;
    id = 0;
    revived = 0;
    startLevel = -1;
    startPosX = visibleWidth / 2;
    spawnTreasureTimer = 0;
    gameDataPath = stateutil::joinPath(engine::FileUtils::getInstance().getWritablePath(), FILE_GAME_DATA);
}

// loadBallConfig() must precede loadBallStatus(): saved ids are matched against the skin table,
// and against an empty table they would all count as unknown.
void BattleStatusManager::loadConfigTables() {
    loadFixedGiftConfig();
    loadLotteryLevelConfig();
    loadHitTreasureRewardGoldConfig();
    loadRevivalLotteryTreasureConfig();
    loadBallConfig();
    loadStartLevelConfig();
    loadLotteryConfig();
    loadLastPlayRewardAdTimeFromUserDefualt();
    loadBallStatus();
}

// The install and play times, the counters, the gold and the chosen skin.
void BattleStatusManager::readKeys() {
    auto& store = engine::UserDefault::getInstance();
    const int64_t now = engine::Clock::now();
    regTime = store.getIntegerForKey(PlayerKeys::REGISTERED_TIME, 0);
    // Zero means no install time is stored yet. It is written once and then kept, whereas the last
    // play time below is overwritten on every build.
    if (regTime == 0) {
        regTime = now;
        store.setIntegerForKey(PlayerKeys::REGISTERED_TIME, stateutil::toStoredTime(now));
    }
    store.setIntegerForKey(PlayerKeys::LAST_PLAY_TIME, stateutil::toStoredTime(now));
    notDoubleCounter = store.getIntegerForKey(PlayerKeys::NOT_DOUBLE_COUNTER, 0);
    // A store without these counters gives the player one reflection, one rollback and no hammer.
    propsReflection = store.getIntegerForKey(PlayerKeys::PROPS_REFLECTION_COUNTER, 1);
    propsHammer = store.getIntegerForKey(PlayerKeys::PROPS_HAMMER_COUNTER, 0);
    propsRollback = store.getIntegerForKey(PlayerKeys::PROPS_ROLLBACK_COUNTER, 1);
    lastLotteryTime = store.getIntegerForKey(PlayerKeys::LAST_LOTTERY_TIME, 0);
    curLotteryIndex = store.getIntegerForKey(PlayerKeys::CUR_LOTTERY_INDEX, 0);
    gold = store.getIntegerForKey(PlayerKeys::GOLD, 0);
    const std::string selected = store.getStringForKey(PlayerKeys::SELECTED_BALL_ID, "1");
    // selectBall() also writes the id back. If the store names "7" and that skin is not owned, the
    // default id is selected and replaces "7" in the store.
    selectBall(isBallBuyed(selected) ? selected : getDefaultBallId());
}

void BattleStatusManager::readScoreKeys() {
    auto& store = engine::UserDefault::getInstance();
    reflectionsExpiredTime = store.getIntegerForKey(PlayerKeys::REFLECTIONS_EXPIRED_TIME, 0);
    if (reflectionsExpiredTime == 0) {
        // With no expiry stored, it is taken as one day of seconds after the last purchase:
        // 1000000 gives 1086400, and no purchase at all gives 86400. The braces widen the value
        // first, so the sum is done in 64 bits.
        reflectionsExpiredTime =
            int64_t{store.getIntegerForKey(PlayerKeys::LAST_BUY_REFLECTIONS_TIME, 0)} + 86400;
    }
    bestScore = store.getIntegerForKey(PlayerKeys::BEST_SCORE, 0);
    startLevel = store.getIntegerForKey(PlayerKeys::START_LEVEL, 20);
}

// The flash sale, the rate guide, the master title and the revivals, read after the battle.
void BattleStatusManager::readOfferAndMilestoneKeys() {
    auto& store = engine::UserDefault::getInstance();
    flashSaleEndTime = store.getIntegerForKey(PlayerKeys::FLASH_SALE_END_TIME, 0);
    lastShowRateGuideTime = store.getIntegerForKey(PlayerKeys::LAST_SHOW_RATE_GUIDE_TIME, 0);
    hasClickRate = store.getBoolForKey(PlayerKeys::HAS_CLICK_RATE, false);
    rateGuideGapTime = static_cast<int32_t>(RemoteConfigHelper::getLong("rate_guide_gap_time"));
    rateGuideEnabled = RemoteConfigHelper::getBoolean("rate_guide_enabled");
    diethRow = store.getIntegerForKey(PlayerKeys::DIETH_ROW, 0);
    masterChance = store.getBoolForKey(PlayerKeys::HAD_MASTER_CHANGE, true);
    gotMasterTitle = store.getBoolForKey(PlayerKeys::GOT_MASTER_TITLE, false);
    lastGainScore = store.getIntegerForKey(PlayerKeys::LAST_GAIN_SCORE, 0);
    // Without a stored value this falls back to the row of the battle just restored or started, so
    // it cannot be read before that battle is in place.
    lastDieLevel = store.getIntegerForKey(PlayerKeys::LAST_DIE_LEVEL, rowIndex);
    freeRevivalTimes = store.getIntegerForKey(PlayerKeys::FREE_REVIVAL_TIMES, 0);
    lastFreeRevivalRefillDay = store.getIntegerForKey(PlayerKeys::LAST_REFRSH_VIP_DAY, NEVER_REFILLED);
}

// Kept for the life of the player state.
void BattleStatusManager::listenToAdCounter() {
    adCounterListener = engine::EventListenerCustom::create(
        AdPlayerManager::EVENT_WATCHED_REWARD_AD_COUNTER_UPDATE,
        [this](engine::EventCustom* event) { listenToWatchAdCounterUpdate(event); });
    // Holds a reference of our own for as long as the pointer is kept; the destructor gives it
    // back. The callback captures this, so the listener must be removed before the object goes
    // away.
    adCounterListener->retain();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        adCounterListener, 1);
}

BattleStatusManager::~BattleStatusManager() {
    if (adCounterListener) {
        // At shutdown the director may already be gone. Peeking avoids asking for a new one, and
        // our reference is released either way.
        if (auto* director = engine::Director::peekInstance()) {
            director->getEventDispatcher()->removeEventListener(adCounterListener);
        }
        adCounterListener->release();
    }
    for (auto& row : boxes) {
        for (ZafBox*& box : row) {
            // Cells are null if the object is destroyed before createBoxes() has run.
            if (box) box->release();
            box = nullptr;
        }
    }
}

void BattleStatusManager::setRandomDraw(IntDraw draw) {
    // An empty function brings back the engine's generator, so randomDraw is never empty and
    // draw() can call it without a test.
    randomDraw = draw ? std::move(draw) : IntDraw(&engine::Random::uniformInt);
}

void BattleStatusManager::readRemoteBoardTables() {
    auto longValue = [](const char* key) { return static_cast<int32_t>(RemoteConfigHelper::getLong(key)); };
    // One read per statement: the host sees the keys in this order (the arguments of one call
    // would be read in an order the language leaves open).
    const int denominator = longValue("EMPTY_DENOMINATOR");
    const char* const moleculeKeys[] = {"EMPTY_MOLECULE_2", "EMPTY_MOLECULE_3", "EMPTY_MOLECULE_4",
                                        "EMPTY_MOLECULE_5", "EMPTY_MOLECULE_6"};
    std::array<int, 5> molecules{};
    // The number in the key is the index plus two: molecules[0] holds EMPTY_MOLECULE_2 and
    // molecules[4] holds EMPTY_MOLECULE_6.
    for (size_t i = 0; i < molecules.size(); ++i) molecules[i] = longValue(moleculeKeys[i]);
    rules.setEmptyLadder(denominator, molecules);
    const RemoteString remote = [](const char* key) { return RemoteConfigHelper::getString(key); };
    rules.loadDoubleScoreSetting(remote);
    rules.loadNewBieProtectionConfig(remote);
}

// Makes the 56 cells once. The array holds the reference that comes with new until the destructor
// releases it, so code that borrows a cell through getBox() must not release it.
void BattleStatusManager::createBoxes() {
    for (auto& row : boxes) {
        for (ZafBox*& box : row) {
            box = new ZafBox();
            box->init();
            box->setAnchorPoint(engine::Vec2(0, 0));
        }
    }
}

void BattleStatusManager::post(const char* event, void* data) const {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

// The balance is updated and flushed before the event goes out, so a listener that calls getGold()
// sees the new amount. Spending passes a negative delta: buying a skin priced 300 arrives here as
// -300.
void BattleStatusManager::addGold(int delta, bool animate) {
    gold = stateutil::saturatingAdd(gold, delta);
    auto& store = engine::UserDefault::getInstance();
    store.setIntegerForKey(PlayerKeys::GOLD, gold);
    store.flush();
    int change = delta;
    // The pointer refers to a local variable, so a listener must read it during the dispatch and
    // not keep it. It is null when animate is false, so test it first. It carries the requested
    // delta, even if saturation made the gold move by less.
    post(EVENT_GOLD_UPDATED, animate ? &change : nullptr);
}

void BattleStatusManager::updateBestScore() {
    // An equal score is no record: with a best of 40, row 40 writes and posts nothing, while row
    // 41 does both.
    if (bestScore >= rowIndex) return;
    bestScore = rowIndex;
    auto& store = engine::UserDefault::getInstance();
    store.setIntegerForKey(PlayerKeys::BEST_SCORE, bestScore);
    store.flush();
    post(EVENT_BEST_SCORE_UPDATED);
}

void BattleStatusManager::setLastDieLevel(int row) {
    // Unlike the best score, this takes lower rows too, and it posts no event.
    lastDieLevel = row;
    auto& store = engine::UserDefault::getInstance();
    store.setIntegerForKey(PlayerKeys::LAST_DIE_LEVEL, row);
    store.flush();
}

void BattleStatusManager::initGoalScore() {
    goalScore = engine::UserDefault::getInstance().getIntegerForKey(PlayerKeys::GOAL_SCORE, 0);
    // Zero stands for no goal yet. The default of 100 stays in memory and is not written to the
    // store.
    if (goalScore == 0) goalScore = 100;
}

void BattleStatusManager::setMaxSpeed(bool on) {
    maxSpeed = on;
    engine::UserDefault::getInstance().setBoolForKey(PlayerKeys::IS_MAX_SPEED, on);
}

void BattleStatusManager::NotDoubleCounterAddOne() {
    // Stops at the largest int, where a plain increment would be undefined behaviour.
    notDoubleCounter = stateutil::saturatingAdd(notDoubleCounter, 1);
}

void BattleStatusManager::preloadArmatures() {
    // Each path must end in "_ske.json" and have its "_tex.json" atlas in the same folder, because
    // the loop derives the second name from the first.
    static constexpr const char* SKELETONS[] = {
        "battle/anim/fuhuo_anniu_tx_ske.json",
        "common/anim/xinshoujiangli_feijinbi_ske.json",
        "battle/anim/shoujinbi_tx_ske.json",
        "common/res/jinbi_tanchuang_anniu_tx_ske.json",
        "common/res/gotit_dh_ske.json",
        "battle/anim/xiaobaoxiang_dh_ske.json",
        "battle/anim/baoxiang_hezi_dh_01_ske.json",
        "battle/anim/baoxiang_jiangli_dh_02_ske.json",
        "battle/anim/jiasu_tsdh_2ji_ske.json",
        "battle/anim/jiasu_tsdh_3ji_ske.json",
        "common/anim/hong_anniu_tx_01_ske.json",
        "common/anim/lan_anniu_tx_01_ske.json",
        "main/anim/play_anniu_tx_01_ske.json",
        "battle/anim/3jiasu_tishi_tx_01_ske.json",
        "shop/anim/shangdian_guanggao_dh_01_ske.json",
        "shop/anim/shangdian_jinbikuang_tx_01_ske.json",
        "shop/anim/shangdian_yanchangxian_dh_01_ske.json",
        "battle/anim/jiaqiu_tx_all_02_ske.json",
        "battle/anim/chuizi_all_gx_01_ske.json",
        "battle/anim/chuizi_hezi_gx_01_ske.json",
        "battle/anim/chuizi_hezi_gx_02_ske.json",
        "battle/anim/chuizi_hezi_gx_03_ske.json",
        "lottery/anim/zhuanpan_xuanzhong_tx_01_ske.json",
        "lottery/anim/zhuanpan_dengguang_dh_01_ske.json",
        "lottery/anim/zhuanpan_baoguang_dh_01_ske.json",
        "battle/anim/houtui_tx_01_ske.json",
        "battle/anim/gongneng_anniu_tx_all_ske.json",
        "battle/anim/zhandou_liuguang_tx_ske.json",
        "battle/anim/zhuanpan_jiangli_dh_01_ske.json",
        "lottery/anim/zhuanpan_tishi_tx_01_ske.json",
        "battle/anim/zhiyin_dh_01_ske.json",
        "revival/anim/jiesuan_shuzhi_feitx_01_ske.json",
        "revival/anim/jiesuan_choujiang_tx_02_ske.json",
        "revival/anim/jiesuan_choujiang_tx_01_ske.json",
    };
    auto* factory = engine::ArmatureFactory::getInstance();
    for (const char* skeleton : SKELETONS) {
        std::string atlas = skeleton;
        // Swaps the last nine characters without checking them: "common/res/gotit_dh_ske.json"
        // becomes "common/res/gotit_dh_tex.json". An entry shorter than nine characters would make
        // the position wrap around and replace() throw.
        atlas.replace(atlas.size() - std::string_view("_ske.json").size(), std::string::npos, "_tex.json");
        factory->loadSkeletonData(skeleton);
        factory->loadTextureAtlasData(atlas);
    }
}
