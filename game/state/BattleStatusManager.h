#pragma once
// The one player-state object: everything the player owns and has achieved (gold, best score,
// props, ball skins, milestones, offer timers), the running battle with its ring of 8 x 7 board
// cells, and the configuration tables the rules read. Scalar state lives in the key-value
// store, the battle and the owned skins in two JSON files. Views call its operations and hear
// of changes through the custom events below. Engine thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "game/state/BallConfig.h"
#include "game/state/BoardRules.h"
#include "game/state/GiftConfig.h"
#include "game/state/LotteryConfig.h"
#include "game/state/SavedBattle.h"
#include "game/state/StartLevelConfig.h"

// A forward declaration is enough because this header handles cells by pointer; a source that
// calls into a cell must include ZafBox.h itself, as the report code does.
class ZafBox;
namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The data of EVENT_PROPS_SHOW_FLY_ANIM: which prop flies to its button and how many.
struct PropsFlyAnimData {
    int type = 0;
    int number = 0;
};

class BattleStatusManager {
  public:
    static constexpr const char* EVENT_GOLD_UPDATED = "EVENT_GOLD_UPDATED";
    static constexpr const char* EVENT_BEST_SCORE_UPDATED = "EVENT_BEST_SCORE_UPDATED";
    static constexpr const char* EVENT_PROPS_HAMMER_UPDATED = "EVENT_PROPS_HAMMER_UPDATED";
    static constexpr const char* EVENT_PROPS_ROLLBACK_UPDATED = "EVENT_PROPS_ROLLBACK_UPDATED";
    static constexpr const char* EVENT_PROPS_REFLECTION_UPDATED = "EVENT_PROPS_REFLECTION_UPDATED";
    static constexpr const char* EVENT_GUIDELINE_TIME_UPDATED = "EVENT_GUIDELINE_TIME_UPDATED";
    static constexpr const char* EVENT_FLASH_SALE_START = "EVENT_FLASH_SALE_START";
    static constexpr const char* EVENT_BUY_FLASH_SALE = "EVENT_BUY_FLASH_SALE";
    static constexpr const char* EVENT_PROPS_SHOW_FLY_ANIM = "EVENT_PROPS_SHOW_FLY_ANIM";

    // The free-revival refill day read from a store without one: no day of the year matches it.
    static constexpr int NEVER_REFILLED = -1;

    static constexpr const char* FILE_GAME_DATA = "game.json";
    static constexpr const char* FILE_BALL_STATUS = "ball_status.json";

    static constexpr int ROWS = 8;
    // The row_0 report parameter formats seven cells by hand, with a buffer sized for seven
    // numbers, so changing this width means changing standardParams() too.
    static constexpr int COLUMNS = 7;

    // The first call builds the player state (configuration, keys, cells, the saved or a new battle).
    static BattleStatusManager* getInstance();
    // Drops the player state (tests start afresh; the next getInstance() builds it again).
    static void destroyInstance();

    ~BattleStatusManager();
    // The lists, the maps and curBallConfig hold addresses of elements inside this very object, so
    // a member-by-member copy would point into the original.
    BattleStatusManager(const BattleStatusManager&) = delete;
    BattleStatusManager& operator=(const BattleStatusManager&) = delete;

    // Where random numbers come from (the engine's generator unless replaced, for tools and tests).
    void setRandomDraw(IntDraw draw);

    // ---- Gold, scores and plain state
    int getGold() const { return gold; }
    // Gold changes only here; there is no floor, spenders test the balance first.
    void addGold(int delta, bool animate);
    int getBestScore() const { return bestScore; }
    void updateBestScore();
    int getLastGainScore() const { return lastGainScore; }
    int getLastDieLevel() const { return lastDieLevel; }
    void setLastDieLevel(int row);
    int getGoalScore() const { return goalScore; }
    bool isMaxSpeed() const { return maxSpeed; }
    void setMaxSpeed(bool on);
    int64_t getRegTime() const { return regTime; }
    int getAwesomeScore() const { return allEliminateScore; }
    void NotDoubleCounterAddOne();
    int getNotDoubleCounter() const { return notDoubleCounter; }

    // ---- Saved battle and owned skins
    void saveBattleStatus();
    bool restoreBattleStatus();
    bool parseBattleStatus(std::string_view text);

    // ---- Board and battle
    ZafBox* getBox(int slot, int column) const;
    int getId() const { return id; }
    int getRowIndex() const { return rowIndex; }
    int getDeathRowIndex(int row) const;
    bool checkDeathRowIndex();
    void showNextRow();
    bool isDeath() const { return dead; }
    void addNewBall();
    int getGainedNewBalls() const { return gainedNewBalls; }
    void addBall(int n);
    int getGainedBalls() const { return totalBalls; }
    int getAllBalls() const { return allBalls; }
    float getStartPosX() const { return startPosX; }
    void setStartPosX(float x) { startPosX = x; }
    int getStartReflectionIndex() const { return startReflectionIndex; }
    bool isShowReflectionLine() const;
    bool mapHadTreasure() const { return hadTreasure; }
    void setMapHadTreasureStatus(bool had) { hadTreasure = had; }
    void addSpawnTreasureTimerDelTime(float dt) { spawnTreasureTimer += dt; }
    float getSpawnTreasureTimer() const { return spawnTreasureTimer; }
    bool isMapHadTreasure() const;
    void setDiethRow(int row);
    int getDiethRow() const { return diethRow; }
    bool revive();
    void resetBattleStatus();
    static engine::Vec2 calculatePos(const engine::Vec2& a, const engine::Vec2& b, float d, bool up = true);
    int getMasterLevel() const { return rules.getMasterLevel(); }
    int getEmptyBoxNum() const;
    bool isDoubleScore();

    // ---- Ball skins and start-level milestones
    const std::vector<BallConfig*>& getBallConfigList() const { return ballConfigList; }
    // Never null: the table's default skin, or a built-in ball when the table has none.
    BallConfig* getCurBallConfig() const { return curBallConfig; }
    bool isBallBuyed(const std::string& id) const;
    bool isBallSelected(const std::string& id) const;
    BallConfig* getBallConfigFromMap(const std::string& id) const;
    void selectBall(const std::string& id);
    bool buyBall(const std::string& id);
    void getNewBallSkin(const std::string& id);
    BallConfig* getRandomNoHaveBallConfig();
    std::vector<std::string> getOwnedBallIds() const;
    const std::vector<StartLevelConfig>& getStartLevelConfigList() const { return startLevelConfigList; }
    StartLevelConfig* getNextStartLevelConfig();
    void updateNextStartLevelConfig();
    void setNextStartLevelEndConfig();
    int getNextStartLevelIndex() const { return nextStartLevelIndex; }
    int getStartLevel() const { return startLevel; }
    void setStartLevel(int level);
    bool getMasterChance() const { return masterChance; }
    void setMasterChance(bool chance);
    bool getGotMasterStatus() const { return gotMasterTitle; }
    void setGotMasterStatus(bool got);

    // ---- Gift, lottery and treasure tables
    const std::vector<GiftConfig>& getGiftConfigList() const { return giftConfigList; }
    const std::vector<int>& getLotteryLevels() const { return lotteryLevels; }
    const std::vector<LotteryConfig*>& getLotteryConfigList() const { return lotteryConfigPointers; }
    int getHitTreasureRewardMinGold();
    int getHitTreasureRewardMaxGold();
    std::vector<int> getRevivalGoldList() const { return revivalGoldList; }
    std::vector<int> getRevivalProbabilityLotteryList() const { return revivalProbabilityList; }

    // ---- Economy
    GiftConfig* getNextGiftConfig();
    void updateFixedGiftIndex();
    void setIsMultiplyGift(bool on) { isMultiplyGift = on; }
    void setWatchedLevelGiftRewardAd(bool on) { watchedLevelGiftRewardAd = on; }
    int getGiftGoldMultiple();
    void receiveProps();
    void receiveGift();
    int getAllEliminateSetting(int n) const;
    int allEliminate();
    int getAllEliminateCounter() const { return allEliminateCounter; }
    int getReviveSetting(int n) const;
    int getRevived() const { return revived; }
    bool canRevive() const;
    int getFreeRevivalTimes() const { return freeRevivalTimes; }
    void setFreeRevivalTimes(int times);
    // The local day of the year of the last free-revival refill; NEVER_REFILLED for a store that
    // holds no day yet, so that a new player's first day (1 January, day 0, included) refills.
    int getLastFreeRevivalRefillDay() const { return lastFreeRevivalRefillDay; }
    void setLastFreeRevivalRefillDay(int day);
    int getPropsHammer() const { return propsHammer; }
    int getPropsRollback() const { return propsRollback; }
    int getPropsReflection() const { return propsReflection; }
    void updatePropsHammer(int count);
    void updatePropsRollback(int count);
    void updatePropsReflection(int count);
    void addReflectionsTime(int seconds);
    int64_t getReflectionsExpiredTime() const { return reflectionsExpiredTime; }
    bool buyReflections();
    int64_t getLastPlayRewardAdTime() const { return lastPlayRewardAdTime; }
    void setLastPlayRewardAdTime(int64_t time);
    void updateLotteryLevelIndex();
    int getNextLotteryLevel() const;
    void setCurLotteryIndex(int index);
    int getCurLotteryIndex() const { return curLotteryIndex; }
    void updateLastLotteryTime(int64_t time);
    int64_t getLastLotteryTime() const { return lastLotteryTime; }
    int64_t getFalshSaleEndTime() const { return flashSaleEndTime; }
    void buyFlashSale7800();
    // Takes the gold, the reflection and rollback props and the flash sale's end back from the
    // key-value store, and tells the views: after a purchase whose change the store refused.
    void rereadPackValues();
    bool canShowRateGuide() const;
    void showRateGuide();
    void clickRate();
    void checkLoginDay();

    // ---- Analytics
    void reportBattleStatus(const std::string& name, const std::map<std::string, std::string>& params);
    void reportBattleStatus(const std::string& name);
    void reportUserLevel();

  private:
    BattleStatusManager();
    // The construction, in its steps' order; getInstance() runs it once the object is in its slot.
    void build();
    void readVisibleSize();
    void initBattleDefaults();
    void loadConfigTables();
    void readScoreKeys();
    void readOfferAndMilestoneKeys();
    void listenToAdCounter();

    // ---- Steps of the construction, and what only the player state itself reads
    // Whether it has been built.
    static bool hasInstance();
    void initGoalScore();
    // Answers whether the owned skins are on disk.
    bool saveBallStatus();
    void loadBallStatus();
    // The won skins whose save failed, kept in the store until the file is saved.
    void keepUnsavedBallId(const std::string& ballId);
    void forgetUnsavedBallIds(const std::set<std::string>& ids);
    void storeUnsavedBallIds();
    std::set<std::string> readUnsavedBallIds();
    const std::string& getGameDataPath() const { return gameDataPath; }
    std::string getBallStatusPath() const;
    bool canSpawnTreasureBox();
    const BoardRules& getBoardRules() const { return rules; }
    void loadBallConfig();
    // The id of the skin granted when nothing is owned: "1", else the table's first skin.
    std::string getDefaultBallId() const;
    void loadStartLevelConfig();
    void loadFixedGiftConfig();
    void loadLotteryLevelConfig();
    void loadHitTreasureRewardGoldConfig();
    void loadRevivalLotteryTreasureConfig();
    void loadLotteryConfig();
    int getGiftIndex() const { return giftIndex; }
    void loadLastPlayRewardAdTimeFromUserDefualt();
    void listenToWatchAdCounterUpdate(engine::EventCustom* event);
    void initReviveSetting();
    void initAllEliminateSetting();
    // The standard battle parameters as they stand now.
    std::map<std::string, std::string> standardParams() const;
    void createBoxes();
    void readRemoteBoardTables();
    void readKeys();
    void preloadArmatures();
    void applySavedBattle(const SavedBattle& battle);
    void placeRowCell(int slot, int column, int kind, int row);
    int drawBoxNumber(int row);
    void post(const char* event, void* data = nullptr) const;
    int draw(int lo, int hi) const { return randomDraw(lo, hi); }

    IntDraw randomDraw;
    BoardRules rules;
    engine::EventListenerCustom* adCounterListener = nullptr;

    // Running battle
    int id = 0;
    int rowIndex = 0;
    int revived = 0;
    int startReflectionIndex = 1;
    int totalBalls = 0;
    int gainedNewBalls = 0;
    int allBalls = 0;
    // Starts true, so isDeath() answers true until battle set-up clears it.
    bool dead = true;
    float startPosX = 0;
    int diethRow = 0;
    bool hadTreasure = false;
    // Sum of the dt values passed to addSpawnTreasureTimerDelTime(), in the same unit as those.
    float spawnTreasureTimer = 0;
    float treasureSpawnInterval = 180.0f;
    // Indexed by ring slot first, then by column. The slot is not the row number:
    // getDeathRowIndex() turns a row into a slot. All cells start null, and standardParams()
    // dereferences a whole slot, so the cells must exist before the first report.
    std::array<std::array<ZafBox*, COLUMNS>, ROWS> boxes{};
    float visibleWidth = 0;

    std::string gameDataPath;

    // Skins
    std::vector<BallConfig> ballConfigs;
    std::vector<BallConfig*> ballConfigList;
    std::map<std::string, BallConfig*> allBallConfigs;
    std::map<std::string, BallConfig*> ownedBallConfigs;
    // Ids read from the owned-skins file that the skin table does not know: they own nothing in
    // play, and every save writes them back, so a table that lost or has not yet got a skin does
    // not take it from the player.
    std::set<std::string> unknownOwnedBallIds;
    // Owned skins that are not yet in the owned-skins file: won while its save failed.
    std::set<std::string> unsavedBallIds;
    // Either an element of ballConfigs or builtInBall. It is null until a skin has been selected,
    // which is why isBallSelected() tests it first.
    BallConfig* curBallConfig = nullptr;
    // Kept apart from the table, so it never appears in the skin list or in a random pick;
    // selectBall() turns to it as the last resort.
    std::unique_ptr<BallConfig> builtInBall;

    // Start-level milestones
    std::vector<StartLevelConfig> startLevelConfigList;
    // Position in startLevelConfigList. It may also be -1, before the first entry, or equal to the
    // size, past the last one; getNextStartLevelConfig() answers null for both.
    int nextStartLevelIndex = 0;
    // -1 until a level has been set. Reports add one, so the unset state is sent as 0 and level 4
    // as 5.
    int startLevel = -1;
    bool masterChance = false;
    bool gotMasterTitle = false;

    // Scores
    int bestScore = 0;
    int goalScore = 0;
    int lastGainScore = 0;
    int lastDieLevel = 0;

    // Gold and props
    int gold = 0;
    int propsHammer = 0;
    int propsRollback = 0;
    int propsReflection = 0;

    // Gifts, board clears, revivals
    std::vector<GiftConfig> giftConfigList;
    int giftIndex = 0;
    bool isMultiplyGift = false;
    bool watchedLevelGiftRewardAd = false;
    int notDoubleCounter = 0;
    std::vector<int> allEliminateSettings;
    int allEliminateCounter = 0;
    int allEliminateScore = 0;
    std::vector<int> reviveCosts;
    int freeRevivalTimes = 0;
    int lastFreeRevivalRefillDay = NEVER_REFILLED;

    // Lottery
    std::vector<LotteryConfig> lotteryConfigList;
    // One pointer per element of lotteryConfigList, in the same order, rebuilt whenever that
    // vector grows.
    std::vector<LotteryConfig*> lotteryConfigPointers;
    // Levels are appended by loadLotteryLevelConfig(), which then hands the whole list to
    // extendLevelTail(), so it can hold more entries than the configuration text.
    std::vector<int> lotteryLevels;
    int lotteryLevelIndex = 0;
    bool isFirstBattleLottery = false;
    int64_t lastLotteryTime = 0;
    int curLotteryIndex = 0;

    // Treasure and revival drawing
    int hitTreasureRewardMinGold = 0;
    int hitTreasureRewardMaxGold = 0;
    std::optional<std::string> hitTreasureRangeText;  // the remote text last read for the range
    std::vector<int> revivalGoldList;
    // Filled in step with revivalGoldList, so both have equal length and the same index means the
    // same box.
    std::vector<int> revivalProbabilityList;

    // Offers and timers
    int64_t regTime = 0;
    int64_t reflectionsExpiredTime = 0;
    int64_t lastPlayRewardAdTime = 0;
    int64_t flashSaleEndTime = 0;
    int64_t lastShowRateGuideTime = 0;
    bool hasClickRate = false;
    int rateGuideGapTime = 0;
    bool rateGuideEnabled = false;
    bool maxSpeed = false;
};
