// Saved files that cannot be read for a moment at launch (no permission, too many open files, an
// I/O error): a few quick tries read them; when they stay unreadable the game goes on with its
// defaults in memory and never writes over them, so the next launch finds everything again.
// And saves that fail: what they were for does not happen.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/NativeCallbacks.h"
#include "game/state/SavedBattle.h"
#include "support/FaultyCalls.h"
#include "support/state/PlayerStateFixture.h"

using namespace testsupport;

namespace {

class SaveFaults : public PlayerStateFixture {
  protected:
    // Fails the first `times` opens of the file and of its backup (each counted on its own).
    std::unique_ptr<FaultyCalls> failOpens(const std::string& name, int times, int error) {
        opensLeft[0] = opensLeft[1] = times;
        return std::make_unique<FaultyCalls>(writable(), [=, this](Call call, const std::string& path, bool) {
            if (call != Call::Open) return 0;
            int* left = path == writable() + name            ? &opensLeft[0]
                        : path == writable() + name + ".bak" ? &opensLeft[1]
                                                             : nullptr;
            if (left == nullptr || *left == 0) return 0;
            --*left;
            return error;
        });
    }
    // A battle saved at row 29 (its backup at row 28).
    void saveABattleAtRow29() {
        BattleStatusManager* s = state();
        s->checkDeathRowIndex();
        while (s->getRowIndex() < 29) {
            s->showNextRow();
            s->saveBattleStatus();
        }
        relaunch();
    }
    int opensLeft[2] = {0, 0};
};

}  // namespace

TEST_F(SaveFaults, TheStoreReadOnALaterTryKeepsEverything) {
    for (int delta : {5590, -3600, 3600}) state()->addGold(delta, false);  // the file 5590, its backup 1990
    relaunch();
    for (int error : {EACCES, EMFILE, EIO}) {
        SCOPED_TRACE(error);
        {
            auto faults = failOpens("UserDefault.json", 2, error);
            engine::LogCapture logs;
            EXPECT_EQ(state()->getGold(), 5590) << "the newer file, not its backup";
            EXPECT_EQ(logs.countContaining("on try 3"), 1u);
        }
        relaunch();
    }
}

TEST_F(SaveFaults, AStoreThatStaysUnreadableIsNeverWrittenOver) {
    state()->addGold(5590, false);
    state()->updateBestScore();
    billing()->onPurchaseResult(0, "", [] {
        Purchase p;
        p.setJsonStr(R"({"orderId":"GPA.1","productId":"com.quarvelo.gold_600"})");
        return p;
    }());
    relaunch();
    const std::string file = readFile("UserDefault.json");
    const std::string backup = readFile("UserDefault.json.bak");
    {
        auto faults = failOpens("UserDefault.json", 1000, EACCES);
        engine::LogCapture logs;
        EXPECT_EQ(state()->getGold(), 0) << "defaults in memory";
        state()->addGold(20, false);
        relaunch();
        EXPECT_EQ(logs.countContaining("cannot read"), 1u) << "said once, clearly";
        EXPECT_EQ(logs.countContaining("could not write"), 0u);
    }
    EXPECT_EQ(readFile("UserDefault.json"), file);
    EXPECT_EQ(readFile("UserDefault.json.bak"), backup);
    EXPECT_EQ(state()->getGold(), 6190);
    EXPECT_TRUE(billing()->isOrderGranted("GPA.1"));
}

TEST_F(SaveFaults, TheSavedBattleIsNeverReplacedByANewOne) {
    saveABattleAtRow29();
    {
        auto faults = failOpens("game.json", 2, EACCES);
        EXPECT_EQ(state()->getRowIndex(), 29) << "read on a later try";
    }
    relaunch();
    const std::string file = readFile("game.json");
    {
        auto faults = failOpens("game.json", 1000, EACCES);
        engine::LogCapture logs;
        BattleStatusManager* s = state();
        EXPECT_EQ(s->getRowIndex(), 21) << "a new battle in memory";
        s->showNextRow();
        s->saveBattleStatus();
        EXPECT_FALSE(s->restoreBattleStatus());
        EXPECT_EQ(logs.countContaining("game.json"), 1u);
        relaunch();
    }
    EXPECT_EQ(readFile("game.json"), file);
    EXPECT_EQ(state()->getRowIndex(), 29);
}

// Not a regular file (a FIFO, a folder) or a symlink loop in place of the saved battle: a new
// battle, one line saying why, and the thing in the way is left alone.
TEST_F(SaveFaults, ANonFileInPlaceOfTheSavedBattleIsLeftAloneAndSaid) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* says;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "not a regular file"},
        {"a symlink loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(writable() + "game.json");
        std::filesystem::remove_all(writable() + "game.json.bak");
        c.make(writable() + "game.json");
        engine::LogCapture logs;
        EXPECT_EQ(state()->getRowIndex(), 21);
        EXPECT_EQ(logs.countContaining(c.says), 1u);
        relaunch();
        EXPECT_FALSE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(writable() + "game.json")));
    }
    std::filesystem::remove_all(writable() + "game.json");
}

TEST_F(SaveFaults, OwnedSkinsThatCannotBeReadAreKept) {
    state()->addGold(2000, false);
    ASSERT_TRUE(state()->buyBall("7"));
    relaunch();
    const std::string file = readFile("ball_status.json");
    {
        auto faults = failOpens("ball_status.json", 1000, EIO);
        EXPECT_EQ(state()->getOwnedBallIds(), (std::vector<std::string>{"1", "3"})) << "the free skins";
        EXPECT_FALSE(state()->buyBall("12")) << "not sold: it could not be kept";
        EXPECT_EQ(state()->getGold(), 1500);
        relaunch();
    }
    EXPECT_EQ(readFile("ball_status.json"), file);
    EXPECT_EQ(state()->getOwnedBallIds(), (std::vector<std::string>{"1", "3", "7"}));
}

// The reports made among a group of saves (a turn end's) go out after the group's folder sync.
TEST_F(SaveFaults, ReportsOfAGroupOfSavesWaitForItsSync) {
    BattleStatusManager* s = state();
    host.clearRecords();
    {
        engine::FileUtils::DirectorySyncBatch turnSaves;
        s->showNextRow();
        s->saveBattleStatus();
        s->reportBattleStatus("EVENT_TEST", {});
        EXPECT_TRUE(host.eventsNamed("EVENT_TEST").empty());
    }
    EXPECT_EQ(host.eventsNamed("EVENT_TEST").size(), 1u);
}

// A skin whose save fails is not sold: the gold stays, the skin is not owned, now or later.
TEST_F(SaveFaults, ASkinWhoseSaveFailsIsNotSold) {
    state()->addGold(2000, false);
    {
        FaultyCalls faults(writable(), [this](Call call, const std::string& path, bool) {
            return call == Call::Open && path == writable() + "ball_status.json.tmp" ? ENOSPC : 0;
        });
        EXPECT_FALSE(state()->buyBall("7"));
        EXPECT_EQ(state()->getGold(), 2000);
        EXPECT_FALSE(state()->isBallBuyed("7"));
    }
    relaunch();
    EXPECT_EQ(state()->getGold(), 2000);
    EXPECT_EQ(state()->getOwnedBallIds(), (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(state()->buyBall("7"));
}

// A failed sync of the folder at the end of a group of saves is a failed save: a grant that only
// that group put on disk is not reported, its store is written again with the next save, and the
// grant is reported then, once.
TEST_F(SaveFaults, AGrantIsNotReportedWhenTheFolderSyncThatWouldKeepItFails) {
    BattleStatusManager* s = state();
    billing()->setup();
    const std::string folder = writable().substr(0, writable().size() - 1);
    {
        FaultyCalls faults(writable(), [this](Call call, const std::string& path, bool) {
            return call == Call::Open && path == writable() + "UserDefault.json.tmp" ? ENOSPC : 0;
        });
        NativeCallbacks::onPurchaseResult(0, "",
                                          R"({"orderId":"GPA.9","productId":"com.quarvelo.gold_600"})");
    }
    EXPECT_TRUE(host.eventsNamed("EVENT_RECHARGE_FINISH").empty()) << "not on disk yet";
    {
        FaultyCalls faults(folder, [&](Call call, const std::string& path, bool) {
            return call == Call::Fsync && path == folder ? EIO : 0;
        });
        engine::LogCapture logs;
        {
            engine::FileUtils::DirectorySyncBatch turnSaves;
            s->showNextRow();  // a new best score: the store is written, with the grant
            s->saveBattleStatus();
        }
        EXPECT_EQ(logs.countContaining("cannot sync the folder"), 1u);
        EXPECT_EQ(logs.countContaining("written again with the next save"), 1u);
    }
    EXPECT_TRUE(host.eventsNamed("EVENT_RECHARGE_FINISH").empty()) << "its folder sync failed";
    EXPECT_TRUE(engine::UserDefault::getInstance().flush()) << "the next save writes the store again";
    EXPECT_EQ(host.eventsNamed("EVENT_RECHARGE_FINISH").size(), 1u);
    relaunch();
    billing()->setup();
    EXPECT_EQ(host.eventsNamed("EVENT_RECHARGE_FINISH").size(), 1u) << "reported once";
    EXPECT_EQ(state()->getGold(), 600);
}

// A skin won on the wheel is the player's even when its save fails: the store keeps it until a
// later save of the owned-skins file (the next turn end's, or the next launch's) succeeds.
TEST_F(SaveFaults, ASkinWonWhileItsSaveFailsStaysThePlayers) {
    struct Case {
        const char* what;
        int failedSaves;          // opens of ball_status.json.tmp that fail
        bool unreadableAtLaunch;  // ball_status.json and its backup cannot be read in this run
    } cases[] = {
        {"one failed save: the turn end's saves it", 1, false},
        {"every save of the run fails: the next launch saves it", 1000, false},
        {"the file cannot be read in this run: the next launch saves it", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(writable()))
            std::filesystem::remove_all(entry.path());
        writeFile("ball_status.json", R"(["1","3"])");
        int savesLeft = c.failedSaves;
        {
            FaultyCalls faults(writable(), [&](Call call, const std::string& path, bool writing) {
                if (call != Call::Open) return 0;
                if (path == writable() + "ball_status.json.tmp" && savesLeft > 0) {
                    --savesLeft;
                    return ENOSPC;
                }
                const bool file =
                    path == writable() + "ball_status.json" || path == writable() + "ball_status.json.bak";
                return c.unreadableAtLaunch && file && !writing ? EIO : 0;
            });
            engine::LogCapture logs;
            BattleStatusManager* s = state();
            s->getNewBallSkin("12");
            EXPECT_TRUE(s->isBallBuyed("12"));
            EXPECT_EQ(logs.countContaining("the won skin \"12\" could not be saved"), 1u);
            {
                engine::FileUtils::DirectorySyncBatch turnSaves;
                s->showNextRow();
                s->saveBattleStatus();
            }
            relaunch();
        }
        EXPECT_TRUE(state()->isBallBuyed("12"));
        EXPECT_EQ(state()->getCurBallConfig()->getId(), "12");
        relaunch();
        EXPECT_EQ(readFile("ball_status.json"), R"(["1","12","3"])") << "in the file itself";
        EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("UNSAVED_BALL_IDS", "none"), "none");
        relaunch();
    }
}
