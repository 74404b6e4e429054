// Ball skins and start-level milestones.

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/ConfigTables.h"
#include "game/state/JsonText.h"
#include "game/state/PlayerKeys.h"
#include "game/state/StateUtil.h"

namespace {

constexpr const char* BALLS_SETTING = "config/BallsSetting.json";
constexpr const char* START_LEVEL_SETTING = "config/startLevelSetting.json";
constexpr const char* DEFAULT_BALL_ID = "1";
// The ball drawn when the skin table is missing or empty, so that a battle always has a skin.
constexpr const char* BUILT_IN_BALL_ICON = "balls/ball_1.png";

// A file that cannot be found gives empty text, just like an empty file, so the loaders pass the
// result straight to their parsers. The size limit is handed to the reader.
std::string readResource(const char* name) {
    auto& files = engine::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) return std::string();
    return files.getStringFromFile(path, jsontext::MAX_TEXT_BYTES);
}

}  // namespace

void BattleStatusManager::loadBallConfig() {
    ballConfigs = configtables::parseBallConfigs(readResource(BALLS_SETTING));
    ballConfigList.clear();
    // Iterates by reference because the addresses are kept; a copy in the loop variable would
    // leave dangling pointers behind.
    for (BallConfig& skin : ballConfigs) {
        ballConfigList.push_back(&skin);
        allBallConfigs.emplace(skin.getId(), &skin);
        // Free skins count as owned from the start, so isBallBuyed() is true for them without a
        // purchase and the random pick leaves them out.
        if (skin.getPrice() == 0) ownedBallConfigs.emplace(skin.getId(), &skin);
    }
    // Made even when the table has skins, so selectBall() has something to fall back on whatever
    // the table holds.
    builtInBall = std::make_unique<BallConfig>(DEFAULT_BALL_ID, "ball", BUILT_IN_BALL_ICON, "", 0);
}

// With skins "1" and "2" this gives "1"; with "5" and "7" it gives "5", the first in table order.
// An empty table still gives "1", the id that the built-in ball carries.
std::string BattleStatusManager::getDefaultBallId() const {
    if (allBallConfigs.count(DEFAULT_BALL_ID) || ballConfigList.empty()) return DEFAULT_BALL_ID;
    return ballConfigList.front()->getId();
}

bool BattleStatusManager::isBallBuyed(const std::string& ballId) const {
    return ownedBallConfigs.count(ballId) > 0;
}

bool BattleStatusManager::isBallSelected(const std::string& ballId) const {
    return curBallConfig && curBallConfig->getId() == ballId;
}

BallConfig* BattleStatusManager::getBallConfigFromMap(const std::string& ballId) const {
    auto it = allBallConfigs.find(ballId);
    return it == allBallConfigs.end() ? nullptr : it->second;
}

// Tries the requested skin, then the default one, then the built-in ball, so curBallConfig ends up
// set provided loadBallConfig() has run before. It does not test ownership; buyBall() and
// getNewBallSkin() add the skin to the owned map themselves.
void BattleStatusManager::selectBall(const std::string& ballId) {
    curBallConfig = getBallConfigFromMap(ballId);
    // An id outside the table falls back to the default skin rather than leaving none.
    if (!curBallConfig) curBallConfig = getBallConfigFromMap(getDefaultBallId());
    if (!curBallConfig) curBallConfig = builtInBall.get();
    auto& store = engine::UserDefault::getInstance();
    store.setStringForKey(PlayerKeys::SELECTED_BALL_ID, ballId);
    store.flush();
}

bool BattleStatusManager::buyBall(const std::string& ballId) {
    BallConfig* skin = getBallConfigFromMap(ballId);
    if (!skin || gold < skin->getPrice()) return false;
    // The skin is on disk before its price is taken: a failed save sells nothing (the gold stays),
    // and a store write that fails after it keeps the new gold pending for the next write.
    const bool ownedBefore = ownedBallConfigs.count(ballId) > 0;
    ownedBallConfigs[ballId] = skin;
    if (!saveBallStatus()) {
        if (!ownedBefore) ownedBallConfigs.erase(ballId);
        return false;
    }
    addGold(stateutil::clampToInt(-int64_t{skin->getPrice()}), false);
    selectBall(ballId);
    reportBattleStatus(
        EventReportManager::EVENT_BUY_BALL_SKIN,
        {{"id", ballId}, {"cost", std::to_string(skin->getPrice())}, {"gold", std::to_string(gold)}});
    return true;
}

void BattleStatusManager::getNewBallSkin(const std::string& ballId) {
    selectBall(ballId);
    BallConfig* skin = getBallConfigFromMap(ballId);
    if (skin) ownedBallConfigs[ballId] = skin;
    // A prize is the player's once won: when its file cannot be saved now, the store keeps it
    // until a later save of the file (the next turn end's, or the next launch's) succeeds.
    if (!saveBallStatus() && skin) keepUnsavedBallId(ballId);
    reportBattleStatus(EventReportManager::EVENT_REVIVAL_LOTTERY_GOT_BALL_SKIN,
                       {{"id", ballId}, {"cost", "0"}, {"gold", std::to_string(gold)}});
}

BallConfig* BattleStatusManager::getRandomNoHaveBallConfig() {
    std::vector<BallConfig*> notOwned;
    for (BallConfig* skin : ballConfigList) {
        if (!isBallBuyed(skin->getId())) notOwned.push_back(skin);
    }
    // Returning here when every skin is owned also keeps the draw below from being asked for the
    // empty range 0 to -1.
    if (notOwned.empty()) return nullptr;
    return notOwned[static_cast<size_t>(draw(0, static_cast<int>(notOwned.size()) - 1))];
}

void BattleStatusManager::loadStartLevelConfig() {
    startLevelConfigList = configtables::parseStartLevelConfigs(readResource(START_LEVEL_SETTING));
}

StartLevelConfig* BattleStatusManager::getNextStartLevelConfig() {
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (nextStartLevelIndex < 0 || static_cast<size_t>(nextStartLevelIndex) >= startLevelConfigList.size()) {
        return nullptr;
    }
    return &startLevelConfigList[static_cast<size_t>(nextStartLevelIndex)];
}

// Moves on by at most one milestone per call, so passing several takes several calls. It stays
// while the next milestone is out of reach on both counts. For level 100 with 50 balls, row 80 and
// start level 30 stay put; row 100 or start level 50 is enough to advance.
void BattleStatusManager::updateNextStartLevelConfig() {
    const StartLevelConfig* next = getNextStartLevelConfig();
    // Past the end there is nothing to advance to. A negative index also has no next entry but
    // goes on to the increment, so -1 becomes 0.
    if (nextStartLevelIndex >= 0 && !next) return;
    if (next && next->getLevel() > rowIndex && next->getBalls() > startLevel) return;
    ++nextStartLevelIndex;
}

void BattleStatusManager::setNextStartLevelEndConfig() {
    // An empty table gives -1, which getNextStartLevelConfig() treats as no milestone.
    nextStartLevelIndex = static_cast<int>(startLevelConfigList.size()) - 1;
}

void BattleStatusManager::setStartLevel(int level) {
    startLevel = level;
    engine::UserDefault::getInstance().setIntegerForKey(PlayerKeys::START_LEVEL, level);
}

void BattleStatusManager::setMasterChance(bool chance) {
    masterChance = chance;
    auto& store = engine::UserDefault::getInstance();
    store.setBoolForKey(PlayerKeys::HAD_MASTER_CHANGE, chance);
    store.flush();
}

void BattleStatusManager::setGotMasterStatus(bool got) {
    gotMasterTitle = got;
    auto& store = engine::UserDefault::getInstance();
    store.setBoolForKey(PlayerKeys::GOT_MASTER_TITLE, got);
    store.flush();
}
