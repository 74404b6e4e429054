// The saves under failing system calls, the way SQLite tests its I/O errors: a scripted run
// (launch, turns, three purchases, a skin bought, a skin won on the wheel, a rewarded ad, exit)
// is run once to count the file layer's system calls on the data folder, then again for every N
// with the N-th call failing (EIO, ENOSPC, EACCES, EMFILE), each followed by a clean relaunch.
// The real managers,
// writers and readers run; only the calls below them fail. After each run:
//   - nothing that was on disk before the failed call is lost (gold, best score, owned skins,
//     granted order ids, the saved battle), and the skin won in the run is owned;
//   - the gold on disk is the seed's plus the packs of the grants on disk, less the skin when
//     the skin is on disk;
//   - every grant on disk was reported exactly once, and no other;
//   - the failure was logged (unless the call's failure has no effect: a probe or a clean-up).
// CI runs every errno on a fixed sample of the calls, with every call of the win's save of the
// owned skins; TIVOK_IO_SWEEP=full runs every call (see the README).

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "game/bridge/NativeCallbacks.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/state/SavedBattle.h"
#include "support/FaultyCalls.h"
#include "support/state/PlayerStateFixture.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

constexpr const char* SKIN = "7";
constexpr const char* WON_SKIN = "20";  // a skin of the sweep's table that only the wheel gives
const std::map<std::string, int> PACK_GOLD = {
    {"com.quarvelo.gold_600", 600}, {"com.quarvelo.gold_1650", 1650}, {"com.quarvelo.flash_sale_7800", 7800}};
struct Order {
    const char* id;
    const char* product;
};
const Order ORDERS[] = {{"SWEEP.1", "com.quarvelo.gold_600"},
                        {"SWEEP.2", "com.quarvelo.gold_1650"},
                        {"SWEEP.3", "com.quarvelo.flash_sale_7800"}};

// What a launch on a data folder finds.
struct Found {
    int gold = 0;
    int bestScore = 0;
    std::set<std::string> skins;
    std::set<std::string> grantedOrders;
    bool savedBattle = false;
    int battleRow = 0;
};

class IoFaultPlaythrough : public PlayerStateFixture {
  protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        useResources("state_sweep");
    }
    void turn() {
        // As a turn end does: the row advance (and best score), the board, their one folder sync.
        engine::FileUtils::DirectorySyncBatch turnSaves;
        BattleStatusManager* s = state();
        s->showNextRow();
        s->saveBattleStatus();
        s->reportBattleStatus("EVENT_SHOW_NEXT_ROW_BOX", {});
    }
    void buy(const Order& order) {
        NativeCallbacks::onPurchaseResult(
            0, "", std::string(R"({"orderId":")") + order.id + R"(","productId":")" + order.product + "\"}");
    }
    void scriptedRun() {
        state();
        billing()->setup();
        turn();
        buy(ORDERS[0]);
        turn();
        buy(ORDERS[1]);
        state()->buyBall(SKIN);
        winning = true;
        state()->getNewBallSkin(WON_SKIN);
        winning = false;
        NativeCallbacks::onRewardAdReward(AdPlayerManager::ID_REWARD_AD_GIFT_DOUBLE);
        turn();
        buy(ORDERS[2]);
        turn();
        relaunch();  // the exit writes what is pending
    }
    Found launchAndLook() {
        Found f;
        BattleStatusManager* s = state();
        billing()->setup();
        f.gold = s->getGold();
        f.bestScore = s->getBestScore();
        for (const std::string& id : s->getOwnedBallIds()) f.skins.insert(id);
        for (const std::string& id : billing()->getGrantedOrderIds()) f.grantedOrders.insert(id);
        f.savedBattle = !host.eventsNamed("EVENT_RESTORE_GAME").empty();
        f.battleRow = s->getRowIndex();
        relaunch();
        return f;
    }
    void replaceDataWith(const std::string& folder) {
        for (const auto& entry : fs::directory_iterator(writable())) fs::remove_all(entry.path());
        fs::copy(folder, writable(), fs::copy_options::recursive);
    }
    std::string scratch(const std::string& name) { return work.file(name); }

    // The seed: an earlier player with gold, a best score, a skin, a granted order and a battle.
    void makeSeed() {
        state()->addGold(5590, false);
        state()->buyBall("12");
        for (int i = 0; i < 3; ++i) turn();
        buy({"SEED.1", "com.quarvelo.gold_600"});
        relaunch();
        fs::create_directories(scratch("seed"));
        fs::copy(writable(), scratch("seed"), fs::copy_options::recursive);
        host.clearRecords();
        seed = launchAndLook();
        replaceDataWith(scratch("seed"));
        skinPrice = state()->getBallConfigFromMap(SKIN)->getPrice();
        relaunch();
        replaceDataWith(scratch("seed"));
    }

    size_t countCalls() {
        calls = 0;
        {
            FaultyCalls counting(writable(), [&](Call, const std::string& path, bool) {
                ++calls;
                if (winning && path.find(BattleStatusManager::FILE_BALL_STATUS) != std::string::npos)
                    winSaveCalls.push_back(calls);
                return 0;
            });
            scriptedRun();
        }
        return calls;
    }

    // One run with call n failing; answers what the failure was, for the messages.
    void runFailing(size_t n, int error) {
        replaceDataWith(scratch("seed"));
        fs::remove_all(scratch("before"));
        host.clearRecords();
        calls = 0;
        Call failedCall = Call::Open;
        std::string failedPath;
        bool failedWriting = false;
        engine::LogCapture logs;
        {
            FaultyCalls failing(writable(), [&](Call call, const std::string& path, bool writing) {
                if (++calls != n) return 0;
                fs::copy(writable(), scratch("before"), fs::copy_options::recursive);
                failedCall = call;
                failedPath = path;
                failedWriting = writing;
                return error;
            });
            scriptedRun();
        }
        const std::string what = std::string(callName(failedCall)) + " " + failedPath + " failing with " +
                                 std::strerror(error) + " (call " + std::to_string(n) + ")";
        SCOPED_TRACE(what);
        ASSERT_GE(calls.load(), n);
        const bool logged =
            std::any_of(logs.lines().begin(), logs.lines().end(), [&](const engine::LogLine& l) {
                return l.message.find(std::strerror(error)) != std::string::npos;
            });
        // A probe (stat), a read's close, a clean-up unlink or a link (a rename takes its place)
        // may fail without any effect on what is saved.
        const bool noEffect = failedCall == Call::Stat || failedCall == Call::Unlink ||
                              failedCall == Call::Link || (failedCall == Call::Close && !failedWriting);
        EXPECT_TRUE(noEffect || logged) << "the failure is logged";
        logs.clear();

        engine::LogCapture quiet;             // what the checking launches say is not the point here
        const Found after = launchAndLook();  // the clean relaunch (it reports what is pending)
        const Found again = launchAndLook();  // and one more, which must report nothing more
        EXPECT_EQ(again.grantedOrders, after.grantedOrders);
        EXPECT_TRUE(after.skins.count(WON_SKIN)) << "the skin won in the run";
        checkReports(after);
        checkGold(after);
        replaceDataWith(scratch("before"));
        host.clearRecords();
        const Found before = launchAndLook();
        for (const std::string& id : before.grantedOrders) EXPECT_TRUE(after.grantedOrders.count(id)) << id;
        for (const std::string& id : before.skins) EXPECT_TRUE(after.skins.count(id)) << "skin " << id;
        EXPECT_GE(after.bestScore, before.bestScore);
        EXPECT_TRUE(!before.savedBattle || after.savedBattle) << "the saved battle";
        fs::remove_all(scratch("before"));
    }

    void checkReports(const Found& after) {
        std::map<std::string, int> reports;
        for (const LoggedEvent& e : host.eventsNamed("EVENT_RECHARGE_FINISH"))
            ++reports[e.params.at("tranId")];
        for (const Order& order : ORDERS) {
            EXPECT_EQ(reports[order.id], after.grantedOrders.count(order.id) ? 1 : 0)
                << "reports of " << order.id;
        }
    }

    void checkGold(const Found& after) {
        int expected = seed.gold;
        for (const Order& order : ORDERS) {
            if (after.grantedOrders.count(order.id)) expected += PACK_GOLD.at(order.product);
        }
        if (after.skins.count(SKIN)) expected -= skinPrice;
        EXPECT_EQ(after.gold, expected) << "the gold on disk matches the grants (and the skin) on disk";
    }

    // The file layer's calls of the current run so far; those of the win's save of the skins.
    std::atomic<size_t> calls{0};
    bool winning = false;
    std::vector<size_t> winSaveCalls;
    ScratchDir work;
    Found seed;
    int skinPrice = 0;
};

// Every call, or a sample that always holds the calls of the win's save of the skins (`always`).
std::vector<size_t> callsToFail(size_t total, const std::vector<size_t>& always) {
    std::vector<size_t> all;
    for (size_t n = 1; n <= total; ++n) all.push_back(n);
    const char* mode = std::getenv("TIVOK_IO_SWEEP");
    if (mode != nullptr && std::string(mode) == "full") return all;
    // A fixed-seed sample, so a failure in CI can be replayed.
    std::mt19937 rng(20270101);
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(std::min<size_t>(all.size(), 40));
    all.insert(all.end(), always.begin(), always.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

}  // namespace

TEST_F(IoFaultPlaythrough, NoFailedCallLosesWhatWasSavedOrMiscountsAGrant) {
    engine::LogCapture quiet;  // the launches' own lines (the fixture has no animations)
    makeSeed();
    const size_t total = countCalls();
    std::printf("%zu calls on the data folder in the scripted run\n", total);
    ASSERT_GT(total, 50u);
    {
        // The clean run itself: every grant granted and reported once.
        const Found after = launchAndLook();
        checkReports(after);
        checkGold(after);
        for (const Order& order : ORDERS) EXPECT_TRUE(after.grantedOrders.count(order.id)) << order.id;
        EXPECT_TRUE(after.skins.count(WON_SKIN));
    }
    ASSERT_FALSE(winSaveCalls.empty());
    for (size_t n : callsToFail(total, winSaveCalls)) {
        for (int error : {EIO, ENOSPC, EACCES, EMFILE}) {
            runFailing(n, error);
            if (HasFailure()) return;  // the first failure says it all
        }
    }
}
