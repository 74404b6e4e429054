#pragma once
// The one way analytics events leave the game, and the one list of their names. Most callers
// go through the player state's report, which adds the standard battle parameters first.

#include <map>
#include <memory>
#include <string>

// The forward declaration is enough for the unique_ptr member, provided that the constructor and
// destructor are defined where the full type is known.
class EventReporter;

class EventReportManager {
  public:
    // The string, not the constant's name, is what leaves the game. Renaming a constant changes
    // nothing in the reports, while editing a string makes the same action count as a different
    // event.
    static constexpr const char* EVENT_CLICK_RESTART_BTN = "EVENT_CLICK_RESTART_BTN";
    static constexpr const char* EVENT_START_NEW_GAME = "EVENT_START_NEW_GAME";
    static constexpr const char* EVENT_GAMEOVER_1 = "EVENT_GAMEOVER_1";
    static constexpr const char* EVENT_CLICK_REVIVAL_BTN = "EVENT_CLICK_REVIVAL_BTN";
    static constexpr const char* EVENT_CLICK_REVIVAL_VIP_BTN = "EVENT_CLICK_REVIVAL_VIP_BTN";
    static constexpr const char* EVENT_REVIVAL = "EVENT_REVIVAL";
    static constexpr const char* EVENT_RESTORE_GAME = "EVENT_RESTORE_GAME";
    static constexpr const char* EVENT_ENTER_FOREGROUND = "EVENT_ENTER_FOREGROUND";
    static constexpr const char* EVENT_ENTER_BACKGROUND = "EVENT_ENTER_BACKGROUND";
    static constexpr const char* EVENT_BUY_BALL_SKIN = "EVENT_BUY_BALL_SKIN";
    static constexpr const char* EVENT_REVIVAL_LOTTERY_GOT_BALL_SKIN = "EVENT_REVIVAL_LOTTERY_GOT_BALL_SKIN";
    static constexpr const char* EVENT_BUY_PROPS = "EVENT_BUY_PROPS";
    static constexpr const char* EVENT_BUY_MAX_SPEED = "EVENT_BUY_MAX_SPEED";
    static constexpr const char* EVENT_CLICK_GOLD_AD_BTN = "EVENT_CLICK_GOLD_AD_BTN";
    static constexpr const char* EVENT_CLICK_GOLD_LACK_BTN = "EVENT_CLICK_GOLD_LACK_BTN";
    static constexpr const char* EVENT_CLICK_SHOP_WATCH_AD_BTN = "EVENT_CLICK_SHOP_WATCH_AD_BTN";
    static constexpr const char* EVENT_WATCH_GOLD_AD_FINISH = "EVENT_WATCH_GOLD_AD_FINISH";
    static constexpr const char* EVENT_AWESOME = "EVENT_AWESOME";
    static constexpr const char* EVENT_OPEN_GIFT = "EVENT_OPEN_GIFT";
    static constexpr const char* EVENT_CLICK_RECHARGE_BTN = "EVENT_CLICK_RECHARGE_BTN";
    static constexpr const char* EVENT_RECHARGE_FINISH = "EVENT_RECHARGE_FINISH";
    static constexpr const char* EVENT_SHOW_NEXT_ROW_BOX = "EVENT_SHOW_NEXT_ROW_BOX";
    static constexpr const char* EVENT_ENTER_VIEW = "EVENT_ENTER_VIEW";
    static constexpr const char* EVENT_ENTER_DIALOG = "EVENT_ENTER_DIALOG";
    static constexpr const char* EVENT_LOTTERY = "EVENT_LOTTERY";
    static constexpr const char* EVENT_USE_PROPS_HAMMER = "EVENT_USE_PROPS_HAMMER";
    static constexpr const char* EVENT_USE_PROPS_ROLLBACK = "EVENT_USE_PROPS_ROLLBACK";
    static constexpr const char* EVENT_USE_PROPS_REFLECTION = "EVENT_USE_PROPS_REFLECTION";
    // Prefixes: the reporter appends the level or the day.
    static constexpr const char* EVENT_USE_LEVEL_ARRIVE_ = "EVENT_USE_LEVEL_ARRIVE_";
    // logEvent passes a name on exactly as given, so this class does not complete a prefix itself.
    static constexpr const char* EVENT_USE_LOGIN_DAY_ = "EVENT_USE_LOGIN_DAY_";
    // The string here differs from the constant's name, so search the reports for the string.
    static constexpr const char* EVENT_CLICK_RATE_BTN = "EVENT_USE_CLICK_RATE_BTN";
    static constexpr const char* EVENT_GET_FIRST_BATTLE_GOLD = "EVENT_GET_FIRST_BATTLE_GOLD";
    static constexpr const char* EVENT_HIT_FALL_TREASURE_BOX = "EVENT_HIT_FALL_TREASURE_BOX";
    static constexpr const char* EVENT_CLOSE_TREASURE_REWARD_AD = "EVENT_CLOSE_TREASURE_REWARD_AD";
    static constexpr const char* EVENT_FINISH_TREASURE_REWARD_AD = "EVENT_FINISH_TREASURE_REWARD_AD";
    static constexpr const char* EVENT_CLICK_AGAIN_DRAWING_AD = "EVENT_CLICK_AGAIN_DRAWING_AD";
    static constexpr const char* EVENT_GET_REVIVAL_TREASURE = "EVENT_GET_REVIVAL_TREASURE";
    static constexpr const char* EVENT_GET_REVIVAL_TREASURE_AGAIN = "EVENT_GET_REVIVAL_TREASURE_AGAIN";

    // The instance is built on the first call and lives until the program exits, so callers may
    // keep the pointer but must not delete it.
    static EventReportManager* getInstance();

    // Hands the event to the host at once, and the host call has returned when this returns;
    // during a group of saves that share one directory sync (FileUtils::DirectorySyncBatch), after
    // that sync instead, so that no report runs ahead of the saves it describes.
    void logEvent(std::string name, std::map<std::string, std::string> params);

    EventReportManager(const EventReportManager&) = delete;
    EventReportManager& operator=(const EventReportManager&) = delete;
    // Declared here and defined in the source file: an implicit inline destructor would need the
    // complete EventReporter in each file that uses it.
    ~EventReportManager();

  private:
    // Private, so getInstance is the only way to obtain an object.
    EventReportManager();
    // Set in the constructor and not replaced afterwards, which is why logEvent uses it without a
    // null check.
    std::unique_ptr<EventReporter> reporter;
};
