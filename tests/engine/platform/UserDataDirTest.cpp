// The per-user data directory follows $XDG_DATA_HOME, then the home directory, and is made when
// it is missing.
#include "engine/platform/UserDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/LogCapture.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

  private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

// The XDG Base Directory rules: an unset, empty or relative XDG_DATA_HOME means
// $HOME/.local/share (never a folder at the root of the file system or below the current one).
TEST(UserDataDirTest, ComesFromAnAbsoluteXdgDataHomeElseTheHomeDirectory) {
    testsupport::ScratchDir scratch;
    const std::string xdgDir = scratch.path() + "xdg";
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {xdgDir, scratch.path() + "xdg/tivok"},
        {xdgDir + "/", scratch.path() + "xdg/tivok"},
        {std::nullopt, scratch.path() + ".local/share/tivok"},
        {"", scratch.path() + ".local/share/tivok"},
        {"relative/share", scratch.path() + ".local/share/tivok"},
    };
    ScopedEnv home("HOME", scratch.path().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        const std::string dir = engine::userDataDirectory("tivok");
        EXPECT_EQ(dir, c.expected);
        EXPECT_TRUE(fs::is_directory(dir));
    }
}

TEST(UserDataDirTest, NoHomeDirectoryAnswersEmptyAndSaysWhy) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    engine::LogCapture log;
    EXPECT_EQ(engine::userDataDirectory("tivok"), "");
    EXPECT_EQ(log.countContaining("no per-user data directory"), 1u);
}
