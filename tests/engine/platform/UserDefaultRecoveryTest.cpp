// Loading the store from damaged files: the main file, then its ".bak", then nothing — and a
// good ".bak" is never replaced by a broken main file.

#include <optional>
#include <string>

#include "UserDefaultTestFixture.h"
#include "engine/platform/KeyValueFile.h"

using engine::UserDefault;

namespace {

// The two amounts differ so that the gold read back tells which file was loaded.
const std::string kGood = R"({"GOLD":100})";
const std::string kGoodBackup = R"({"GOLD":50})";

// Well-formed JSON whose padding alone reaches MAX_BYTES, so its size is the only reason to refuse
// it.
std::string oversized() {
    return R"({"GOLD":7,"PAD":")" + std::string(engine::KeyValueFile::MAX_BYTES, ' ') + "\"}";
}

struct RecoveryCase {
    const char* name;
    std::optional<std::string> main;    // nothing: no file
    std::optional<std::string> backup;  // nothing: no file
    // Also nothing when the main file loads but its GOLD member is dropped; the store then simply
    // lacks that key.
    std::optional<int> expectedGold;    // nothing: the store starts empty
    // True when the main file parses as a store, even if GOLD is left out of it. It decides which
    // text the backup must hold after the next write.
    bool mainIsUsable;
};

// The last two rows fix the line between a damaged file and a damaged member: a string or an int
// beyond 32 bits under GOLD loses only that key, and the backup's 50 is not used in its place. In
// the rows before them, a main file that cannot be parsed as an object, or is absent, hands over
// to the backup.
std::vector<RecoveryCase> recoveryCases() {
    return {
        {"good main", kGood, kGoodBackup, 100, true},
        {"good main, broken backup", kGood, std::string("{\"GOLD\""), 100, true},
        {"truncated main", std::string(R"({"GOLD":1)"), kGoodBackup, 50, false},
        {"truncated main, no backup", std::string(R"({"GOLD":1)"), std::nullopt, std::nullopt, false},
        {"empty main", std::string(), kGoodBackup, 50, false},
        {"zeroed main", std::string(64, '\0'), kGoodBackup, 50, false},
        {"garbage main", std::string("\x89PNG\r\n\x1a\n"), kGoodBackup, 50, false},
        {"oversized main", oversized(), kGoodBackup, 50, false},
        {"array main", std::string("[1,2]"), kGoodBackup, 50, false},
        {"array main and backup", std::string("[1,2]"), std::string("\"GOLD\""), std::nullopt, false},
        {"no main", std::nullopt, kGoodBackup, 50, false},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, false},
        {"wrong member types", std::string(R"({"GOLD":"100"})"), kGoodBackup, std::nullopt, true},
        {"int out of range", std::string(R"({"GOLD":4294967296})"), kGoodBackup, std::nullopt, true},
    };
}

}  // namespace

TEST_F(UserDefaultTest, LoadsFromTheBestUsableFileAndKeepsAGoodBackup) {
    for (const RecoveryCase& c : recoveryCases()) {
        SCOPED_TRACE(c.name);
        // Destroying the store writes its pending values, so it has to happen before the files are
        // removed and laid out for this case.
        UserDefault::destroyInstance();
        std::filesystem::remove(storePath());
        std::filesystem::remove(backupPath());
        if (c.main) writeText(storePath(), *c.main);
        if (c.backup) writeText(backupPath(), *c.backup);

        // The files are read when the instance is made, so this must follow the writes above.
        UserDefault& store = UserDefault::getInstance();
        // No row stores -1, so reading it means that the key is absent.
        EXPECT_EQ(store.getIntegerForKey("GOLD", -1), c.expectedGold.value_or(-1));
        // Loading changes no file.
        EXPECT_EQ(fileExists(storePath()), c.main.has_value());
        if (c.main) {
            EXPECT_EQ(readText(storePath()), *c.main);
        }
        if (c.backup) {
            EXPECT_EQ(readText(backupPath()), *c.backup);
        }

        // The next write keeps the main file as backup only when it was usable.
        store.setIntegerForKey("GOLD", 999);
        store.flush();
        EXPECT_EQ(readText(storePath()), R"({"GOLD":999})");
        // A truncated main file leaves the backup at {"GOLD":50}, and with no backup there is
        // still none afterwards. In the "wrong member types" row the old main text becomes the
        // backup byte for byte, its string "100" included.
        std::optional<std::string> expectedBackup = c.mainIsUsable ? c.main : c.backup;
        EXPECT_EQ(fileExists(backupPath()), expectedBackup.has_value());
        if (expectedBackup) {
            EXPECT_EQ(readText(backupPath()), *expectedBackup);
        }
        EXPECT_EQ(reload().getIntegerForKey("GOLD", -1), 999);
    }
}

TEST_F(UserDefaultTest, KeysOfOtherTypesInTheFileAreLeftOut) {
    writeText(storePath(), R"({"GOLD":12,"FRACTION":1.5,"LIST":[1],"NOTHING":null,"IS_MAX_SPEED":true})");
    UserDefault& store = UserDefault::getInstance();
    EXPECT_EQ(store.getIntegerForKey("GOLD"), 12);
    EXPECT_EQ(store.getIntegerForKey("FRACTION", -1), -1);
    EXPECT_EQ(store.getStringForKey("LIST", "d"), "d");
    EXPECT_TRUE(store.getBoolForKey("IS_MAX_SPEED"));
    // The rewrite holds only what was loaded, so the members left out above disappear from the
    // main file.
    store.setIntegerForKey("GOLD", 13);
    store.flush();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":13,"IS_MAX_SPEED":true})");
}
