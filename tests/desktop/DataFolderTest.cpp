// The binary over one data folder across launches: purchases on every launch are granted, a
// launch without its resources or on a folder it cannot have refuses to start and leaves the
// folder as it was, and one folder serves one game at a time.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int goldIn(const std::string& path) {
    std::smatch m;
    const std::string text = readText(path);
    return std::regex_search(text, m, std::regex("\"GOLD\":([0-9]+)")) ? std::stoi(m[1].str()) : -1;
}

// Every file of a folder with its text.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file()) files[entry.path().string()] = readText(entry.path().string());
    return files;
}

// The names of the files that differ between two snapshots ("" when none does).
std::string changedFiles(const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after) {
    std::string changed;
    for (const auto& [name, text] : after)
        if (!before.count(name) || before.at(name) != text) changed += name + " ";
    for (const auto& [name, text] : before)
        if (!after.count(name)) changed += name + " (gone) ";
    return changed;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

const char* const kEnv = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";

class DataFolderTest : public testing::Test {
  protected:
    void TearDown() override { stopBackground(); }

    // Runs `binary` headless over the data folder (under a time limit, so a hang fails the
    // test); `prefix` runs before it (a namespace, another user). Answers the exit status.
    int run(const std::string& args, const std::string& binary = TIVOK_BINARY,
            const std::string& prefix = "") {
        // From the scratch folder: the build folder, the tests' own, holds a resource tree.
        const std::string command = "cd " + quoted(dir.path()) + " && " + kEnv + prefix + " timeout 120 " +
                                    quoted(binary) + " --headless --seed 3 --clock 1767225600 --data-dir " +
                                    quoted(data()) + " " + args + " > " + quoted(dir.file("out.txt")) +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        output = readText(dir.file("out.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string script(const std::string& text) {
        std::ofstream(dir.file("script.txt")) << text;
        return "--script " + quoted(dir.file("script.txt"));
    }
    // A game that keeps running over the data folder until it is killed; answers once it holds
    // the folder (its lock file names it).
    void startBackground() {
        background = ::fork();
        ASSERT_GE(background, 0);
        if (background == 0) {
            const std::string command = std::string("exec env ") + kEnv + quoted(TIVOK_BINARY) +
                                        " --headless --frames 100000000 --data-dir " + quoted(data()) +
                                        " > " + quoted(dir.file("background.txt")) + " 2>&1";
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string pid = std::to_string(background) + "\n";
        for (int i = 0; i < 600 && readText(data() + "tivok.lock") != pid; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(readText(data() + "tivok.lock"), pid) << readText(dir.file("background.txt"));
    }
    // kill -9, as a crash or the out-of-memory killer would.
    void stopBackground() {
        if (background <= 0) return;
        ::kill(background, SIGKILL);
        int status = 0;
        ::waitpid(background, &status, 0);
        background = -1;
    }
    std::string data() const { return dir.path() + "data/"; }

    testsupport::ScratchDir dir;
    std::string output;
    pid_t background = -1;
};

// Each launch buys the 600 pack in the shop (open it from the gold panel between turns) and is
// granted it, with its own recharge report: the store's order ids do not start over.
TEST_F(DataFolderTest, APackBoughtOnEachLaunchIsGrantedEachTime) {
    const std::string buy = script("40 tap 375 700\n200 tap 190 1277\n260 tap 140 850\n");
    int start = -1;
    std::set<std::string> orders;
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        ASSERT_EQ(run("--frames 300 " + buy), 0) << output;
        int recharges = 0;
        for (const std::string& line : testsupport::linesOf(data() + "analytics.jsonl")) {
            if (line.find("EVENT_RECHARGE_FINISH") == std::string::npos) continue;
            ++recharges;
            std::smatch m;
            if (std::regex_search(line, m, std::regex("\"tranId\":\"([^\"]*)\""))) orders.insert(m[1].str());
        }
        const int gold = goldIn(data() + "UserDefault.json");
        if (launch == 1) start = gold - 600;
        EXPECT_EQ(gold, start + 600 * launch);
        EXPECT_EQ(recharges, launch);
        EXPECT_EQ(orders.size(), static_cast<size_t>(launch));
    }
}

// A launch on a tree without the game's files (an empty --res, a binary copied away from its
// res folder, a tree that lost one file) names what is missing and writes nothing.
TEST_F(DataFolderTest, ALaunchWithoutItsResourcesRefusesAndWritesNothing) {
    ASSERT_EQ(run("--frames 60"), 0) << output;
    std::ofstream(data() + "ball_status.json") << R"(["1","12"])";  // a skin bought
    const auto before = snapshot(data());

    fs::create_directories(dir.file("empty"));
    fs::create_directories(dir.file("away"));
    std::error_code ec;
    fs::create_hard_link(TIVOK_BINARY, dir.file("away/tivok"), ec);
    if (ec) fs::copy_file(TIVOK_BINARY, dir.file("away/tivok"));
    const fs::path shipped(TIVOK_RES_DIR);
    const fs::path partial = dir.file("partial/res");
    fs::create_directories(partial / "config");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "config")
            fs::create_directory_symlink(entry.path(), partial / entry.path().filename());
    for (const char* table : {"giftSetting.json", "startLevelSetting.json"})
        fs::create_symlink(shipped / "config" / table, partial / "config" / table);

    struct Case {
        const char* name;
        std::string args;
        std::string binary;
        std::string says;
    } cases[] = {
        {"an empty --res", "--frames 60 --res " + quoted(dir.file("empty")), TIVOK_BINARY,
         "config/BallsSetting.json, config/giftSetting.json"},
        {"a binary away from its res", "--frames 60", dir.file("away/tivok"), "lang/en_text.json"},
        {"a tree without its skin table", "--frames 60 --res " + quoted(partial.string()), TIVOK_BINARY,
         "lacks files the game needs: config/BallsSetting.json (point --res"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args, c.binary), 2) << c.name << "\n" << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.name << "\n" << output;
        EXPECT_EQ(changedFiles(before, snapshot(data())), "") << c.name;
    }
}

// A second game on a folder in use stops at once and names the first; a game killed with -9
// leaves no lock behind.
TEST_F(DataFolderTest, OneGamePerDataFolder) {
    startBackground();
    EXPECT_EQ(run("--frames 60"), 2) << output;
    EXPECT_NE(output.find("is in use by another running game (process " + std::to_string(background) + ")"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("tivok_app_init"), std::string::npos) << "the second game never started";
    stopBackground();
    EXPECT_EQ(run("--frames 60"), 0) << output;
    EXPECT_EQ(run("--frames 60"), 0) << output;
}

// A folder the game cannot write to is refused at launch, not played on while nothing is kept.
// Tests run as root, where file modes do not stop writes; each way that makes a folder truly
// read-only on this machine is tried, and those it does not offer are skipped.
TEST_F(DataFolderTest, AFolderThatCannotBeWrittenIsRefused) {
    ASSERT_EQ(run("--frames 30"), 0) << output;
    const auto before = snapshot(data());
    const bool root = ::geteuid() == 0;
    const bool namespaces = std::system("unshare -rm true > /dev/null 2>&1") == 0;
    struct Case {
        const char* name;
        bool available;
        std::function<std::string()> prepare;  // answers the prefix of the command
    } cases[] = {
        {"a read-only mount", namespaces,
         [&] {
             return "unshare -rm sh -c 'mount --bind -o ro " + data() + " " + data() +
                    " && exec \"$0\" \"$@\"'";
         }},
        {"a folder without write permission", !root,
         [&] {
             fs::permissions(data(),
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             return std::string();
         }},
    };
    int tried = 0;
    for (const auto& c : cases) {
        if (!c.available) continue;
        ++tried;
        EXPECT_EQ(run("--frames 30", TIVOK_BINARY, c.prepare()), 2) << c.name << "\n" << output;
        EXPECT_NE(output.find("the data folder " + data() + " cannot be written"), std::string::npos)
            << c.name << "\n"
            << output;
        fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(changedFiles(before, snapshot(data())), "") << c.name;
    }
    if (tried == 0) GTEST_SKIP() << "no way to make a folder read-only here";
}

}  // namespace
