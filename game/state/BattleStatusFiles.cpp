// The saved battle ("game.json") and the owned skins ("ball_status.json").

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/battle/ZafBox.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/JsonText.h"
#include "game/state/PlayerKeys.h"
#include "game/state/StateUtil.h"

namespace {

// A rejected "game.json" comes with the member and the reason, which the file layer logs once
// with the file's name.
engine::FileUtils::Verdict checkSavedBattle(std::string_view text) {
    std::string whyNot;
    // This is the decoder that parseBattleStatus uses as well, so a text accepted here can also be
    // applied.
    if (SavedBattle::decode(text, &whyNot)) return true;
    return engine::FileUtils::Verdict::unusable(std::move(whyNot));
}
bool isOwnedBallList(std::string_view text) {
    return decodeIdList(text).has_value();
}

}  // namespace

void BattleStatusManager::saveBattleStatus() {
    SavedBattle battle;
    battle.id = id;
    battle.isDeath = dead;
    battle.revived = revived;
    battle.allEliminateCounter = allEliminateCounter;
    battle.allEliminateScore = allEliminateScore;
    battle.startReflectionIndex = startReflectionIndex;
    battle.ballX = startPosX;
    battle.rowIndex = rowIndex;
    battle.totalBalls = totalBalls;
    for (int s = 0; s < ROWS; ++s) {
        for (int c = 0; c < COLUMNS; ++c)
            battle.boxRowArray[s][c] = {boxes[s][c]->getType(), boxes[s][c]->getScore()};
    }
    // A failed write leaves the last good file (and its backup) in place; the next save tries again.
    engine::FileUtils::writeFileAtomically(gameDataPath, battle.encode(), checkSavedBattle);
    // A won skin whose save failed is saved again with the battle's saves.
    if (!unsavedBallIds.empty()) saveBallStatus();
}

// Returns false when the text read cannot be decoded; the constructor then starts a new battle.
bool BattleStatusManager::restoreBattleStatus() {
    gainedNewBalls = 0;
    // A file that cannot be read now answers false like a missing one; the file layer has logged
    // it and keeps it from being written over by the new battle that follows.
    auto read =
        engine::FileUtils::readFileWithBackup(gameDataPath, checkSavedBattle, jsontext::MAX_TEXT_BYTES);
    return parseBattleStatus(read.text);
}

// Decoding finishes before a field is touched, so a bad text leaves the current battle as it was.
bool BattleStatusManager::parseBattleStatus(std::string_view text) {
    auto battle = SavedBattle::decode(text);
    if (!battle) return false;
    applySavedBattle(*battle);
    return true;
}

// Optional members missing from the save keep their present value, which during construction is
// the default set there. The boxes are then rebuilt slot by slot, and positions are worked out
// from the row index.
void BattleStatusManager::applySavedBattle(const SavedBattle& battle) {
    if (battle.id) id = *battle.id;
    if (battle.revived)
        revived = *battle.revived;
    else if (battle.hasLegacyRevival)
        revived = 1;
    if (battle.isDeath) dead = *battle.isDeath;
    if (battle.startReflectionIndex) startReflectionIndex = *battle.startReflectionIndex;
    if (battle.allEliminateCounter) allEliminateCounter = *battle.allEliminateCounter;
    if (battle.allEliminateScore) allEliminateScore = *battle.allEliminateScore;
    startPosX = battle.ballX;
    rowIndex = battle.rowIndex;
    totalBalls = battle.totalBalls;
    // Starts from the balls in hand; the loop below adds one for each pick-up still on the board.
    allBalls = totalBalls;

    const int64_t row = rowIndex;
    int firstSlot = stateutil::ringSlot(row + 2);
    // This is the height rowY gives for row - 6: at row 10 both give 1112. Later slots follow 107
    // apart.
    int64_t y0 = 107 * row + 42;
    // A dead board starts seven slots further round the ring and one row height lower. The death
    // flag must therefore be applied before this point.
    if (dead) {
        firstSlot = stateutil::ringSlot(firstSlot + 7);
        y0 -= 107;
    }
    for (int i = 0; i < ROWS; ++i) {
        const int slot = stateutil::ringSlot(firstSlot + i);
        const float y = static_cast<float>(y0 + 107 * i);
        for (int c = 0; c < COLUMNS; ++c) {
            const SavedCell& saved = battle.boxRowArray[slot][c];
            const float x = 17.0f + 104.0f * c;
            ZafBox* box = boxes[slot][c];
            box->reset();
            // Boxes and treasures with no score left stay blank. Pick-ups are judged by type
            // alone.
            if (saved.score > 0 && saved.type == ZafBox::TYPE_BOX) {
                box->showBox(x, y, saved.score, stateutil::clampToInt(i + row - 7));
            } else if (saved.score > 0 && saved.type == ZafBox::TYPE_TREASURE) {
                box->showTreasure(x, y, saved.score);
            } else if (saved.type == ZafBox::TYPE_NEW_BALL) {
                box->showNewBall(x, y);
                allBalls = stateutil::saturatingAdd(allBalls, 1);
            }
        }
    }

    // Both indexes depend on the row and the death flag, so they follow once those are restored.
    updateFixedGiftIndex();
    updateLotteryLevelIndex();

    maxSpeed = engine::UserDefault::getInstance().getBoolForKey(PlayerKeys::IS_MAX_SPEED, false);
    // Past row 100 full speed is switched on for this session without changing the stored setting.
    if (!maxSpeed && rowIndex > 100) maxSpeed = true;

    reportBattleStatus(EventReportManager::EVENT_RESTORE_GAME);
}

std::string BattleStatusManager::getBallStatusPath() const {
    return engine::FileUtils::getInstance().getWritablePath() + FILE_BALL_STATUS;
}

std::vector<std::string> BattleStatusManager::getOwnedBallIds() const {
    std::vector<std::string> ids;
    ids.reserve(ownedBallConfigs.size());
    for (const auto& [ballId, skin] : ownedBallConfigs) ids.push_back(ballId);
    return ids;
}

bool BattleStatusManager::saveBallStatus() {
    std::set<std::string> ids = unknownOwnedBallIds;
    for (const auto& [ballId, skin] : ownedBallConfigs) ids.insert(ballId);
    const std::string path = getBallStatusPath();
    if (!engine::FileUtils::writeFileAtomically(
            path, encodeIdList(std::vector<std::string>(ids.begin(), ids.end())), isOwnedBallList))
        return false;
    if (!unsavedBallIds.empty()) {
        // The won skins kept in the store are in the file now, once its folder is synced.
        engine::FileUtils::afterDirectorySyncOf(path, [this, saved = unsavedBallIds](bool synced) {
            if (synced && hasInstance() && getInstance() == this) forgetUnsavedBallIds(saved);
        });
    }
    return true;
}

void BattleStatusManager::keepUnsavedBallId(const std::string& ballId) {
    unsavedBallIds.insert(ballId);
    storeUnsavedBallIds();
    engine::log("skins", "the won skin \"" + ballId + "\" could not be saved in " + getBallStatusPath() +
                             "; the store keeps it until the file is saved");
}

void BattleStatusManager::forgetUnsavedBallIds(const std::set<std::string>& ids) {
    for (const std::string& ballId : ids) unsavedBallIds.erase(ballId);
    storeUnsavedBallIds();
}

void BattleStatusManager::storeUnsavedBallIds() {
    auto& store = engine::UserDefault::getInstance();
    if (unsavedBallIds.empty())
        store.deleteValueForKey(PlayerKeys::UNSAVED_BALL_IDS);
    else
        store.setStringForKey(
            PlayerKeys::UNSAVED_BALL_IDS,
            encodeIdList(std::vector<std::string>(unsavedBallIds.begin(), unsavedBallIds.end())));
    store.flush();
}

// The won skins that an earlier run could not save in the file, owned again.
std::set<std::string> BattleStatusManager::readUnsavedBallIds() {
    const std::string text =
        engine::UserDefault::getInstance().getStringForKey(PlayerKeys::UNSAVED_BALL_IDS, "");
    std::set<std::string> ids;
    if (text.empty()) return ids;
    auto list = decodeIdList(text);
    if (!list) {
        engine::log("skins",
                    std::string("ignoring \"") + PlayerKeys::UNSAVED_BALL_IDS + "\": not a list of skin ids");
        return ids;
    }
    for (const std::string& ballId : *list) {
        if (BallConfig* skin = getBallConfigFromMap(ballId))
            ownedBallConfigs[ballId] = skin;
        else
            unknownOwnedBallIds.insert(ballId);
        ids.insert(ballId);
    }
    return ids;
}

void BattleStatusManager::loadBallStatus() {
    auto read =
        engine::FileUtils::readFileWithBackup(getBallStatusPath(), isOwnedBallList, jsontext::MAX_TEXT_BYTES);
    // Won skins that an earlier run could not save stay in the store until a save of the file
    // succeeds (the first below, or the next turn end's).
    unsavedBallIds = readUnsavedBallIds();
    if (read.origin == engine::FileUtils::Origin::Unreadable ||
        (read.origin == engine::FileUtils::Origin::None && read.found)) {
        // The file or its backup is there but cannot be read now, or neither is readable: keep
        // what the skin table grants (and the won skins), and do not overwrite what may still be
        // recovered.
        return;
    }
    if (auto ids = decodeIdList(read.text)) {
        for (const auto& ballId : *ids) {
            if (BallConfig* skin = getBallConfigFromMap(ballId))
                ownedBallConfigs[ballId] = skin;
            else
                unknownOwnedBallIds.insert(ballId);
        }
    }
    if (!unsavedBallIds.empty()) saveBallStatus();
    if (!ownedBallConfigs.empty()) return;
    const std::string defaultId = getDefaultBallId();
    if (BallConfig* skin = getBallConfigFromMap(defaultId)) ownedBallConfigs[defaultId] = skin;
    saveBallStatus();
}
