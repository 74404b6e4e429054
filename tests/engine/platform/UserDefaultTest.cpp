/*
 * Drives the key-value store through its public calls and compares the JSON text on disk,
 * character for character, with what those calls must leave there. Setters change memory alone;
 * the file is written by endOfFrame(), flush(), flushIfExists() or destroyInstance(), and the
 * tests take each of these routes. The fixture drops the live store before and after a test, so
 * the first getInstance() in a test loads from the scratch directory, which lets a test plant a
 * file or an obstacle there first. LogCapture objects count the log lines that refused changes,
 * failed writes and wrongly typed values must produce.
 */
#include "engine/platform/UserDefault.h"

#include <filesystem>
#include <functional>

#include "UserDefaultTestFixture.h"
#include "engine/platform/LogCapture.h"

using engine::UserDefault;

TEST_F(UserDefaultTest, ValuesReadBackAtOnceAndAfterReload) {
    UserDefault& store = UserDefault::getInstance();
    EXPECT_EQ(store.getFilePath(), storePath());
    // A negative number and both ends of the 32-bit range must survive the trip through JSON text.
    store.setIntegerForKey("GOLD", -200);
    store.setIntegerForKey("MIN", INT32_MIN);
    store.setIntegerForKey("MAX", INT32_MAX);
    store.setBoolForKey("AUDIO_ENABLED", false);
    store.setBoolForKey("IS_FIRST_BATTLE", true);
    store.setStringForKey("SELECTED_BALL_ID", "12");
    // An empty string is a stored value, not an absent key: reading it must not fall back to
    // "default".
    store.setStringForKey("EMPTY", "");

    // Each default passed here differs from the stored value, so a lost key fails the check
    // instead of passing by luck.
    auto expectValues = [](const UserDefault& s) {
        EXPECT_EQ(s.getIntegerForKey("GOLD", 0), -200);
        EXPECT_EQ(s.getIntegerForKey("MIN", 0), INT32_MIN);
        EXPECT_EQ(s.getIntegerForKey("MAX", 0), INT32_MAX);
        EXPECT_FALSE(s.getBoolForKey("AUDIO_ENABLED", true));
        EXPECT_TRUE(s.getBoolForKey("IS_FIRST_BATTLE", false));
        EXPECT_EQ(s.getStringForKey("SELECTED_BALL_ID", "1"), "12");
        EXPECT_EQ(s.getStringForKey("EMPTY", "default"), "");
    };
    expectValues(store);
    // reload() ends the instance that `store` refers to, so `store` must not be used after this
    // line.
    expectValues(reload());
}

TEST_F(UserDefaultTest, AbsentOrOtherTypeGivesTheDefault) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("INT", 5);
    store.setBoolForKey("BOOL", true);
    store.setStringForKey("STRING", "7");
    // No conversion between types: "7" must not read as 7 nor true as 1, so both give 42.
    for (const char* key : {"ABSENT", "BOOL", "STRING"})
        EXPECT_EQ(store.getIntegerForKey(key, 42), 42) << key;
    for (const char* key : {"ABSENT", "INT", "STRING"}) EXPECT_TRUE(store.getBoolForKey(key, true)) << key;
    for (const char* key : {"ABSENT", "INT", "BOOL"}) EXPECT_EQ(store.getStringForKey(key, "d"), "d") << key;

    // A later set of another type replaces the value and its type.
    store.setBoolForKey("INT", false);
    // The earlier 5 is gone, not kept beside the bool under the same key.
    EXPECT_EQ(store.getIntegerForKey("INT", 9), 9);
    EXPECT_FALSE(store.getBoolForKey("INT", true));
}

TEST_F(UserDefaultTest, WritesAtFrameEndOnlyWhenSomethingChanged) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("GOLD", 10);
    // Setting a value touches no file until the frame ends.
    EXPECT_FALSE(fileExists(storePath()));
    UserDefault::endOfFrame();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":10})");

    // With the file deleted, any write would show by bringing it back. The first frame end has
    // nothing pending; the second follows a set of the value already held.
    std::filesystem::remove(storePath());
    UserDefault::endOfFrame();
    store.setIntegerForKey("GOLD", 10);  // the same value is no change
    UserDefault::endOfFrame();
    EXPECT_FALSE(fileExists(storePath()));

    // 11 differs from the 10 in memory, so this frame end writes the file anew.
    store.setIntegerForKey("GOLD", 11);
    UserDefault::endOfFrame();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":11})");
}

TEST_F(UserDefaultTest, FlushWritesAtOnce) {
    UserDefault& store = UserDefault::getInstance();
    store.setBoolForKey("AUDIO_ENABLED", false);
    store.setStringForKey("SELECTED_BALL_ID", "3");
    store.setIntegerForKey("BEST_SCORE", 77);
    store.flush();
    // Keys come out in alphabetical order, not in the order they were set: BEST_SCORE was set last
    // but stands second.
    EXPECT_EQ(readText(storePath()), R"({"AUDIO_ENABLED":false,"BEST_SCORE":77,"SELECTED_BALL_ID":"3"})");
}

TEST_F(UserDefaultTest, BackgroundAndShutdownWritePendingValues) {
    UserDefault::getInstance().setIntegerForKey("BACKGROUND_TIME", 1700000000);
    UserDefault::flushIfExists();
    EXPECT_EQ(readText(storePath()), R"({"BACKGROUND_TIME":1700000000})");

    // The value moves on by one, so the file left by flushIfExists() cannot satisfy the check
    // after destroyInstance().
    UserDefault::getInstance().setIntegerForKey("BACKGROUND_TIME", 1700000001);
    UserDefault::destroyInstance();
    EXPECT_EQ(readText(storePath()), R"({"BACKGROUND_TIME":1700000001})");
}

TEST_F(UserDefaultTest, FrameEndAndFlushIfExistsNeedNoInstance) {
    UserDefault::endOfFrame();
    UserDefault::flushIfExists();
    // Had either call made the store, it would have read the empty directory and missed this.
    writeText(storePath(), R"({"GOLD":5})");
    // Nothing was set in this test, so 5 can come only from the file.
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("GOLD", 0), 5);
}

TEST_F(UserDefaultTest, EachWriteKeepsThePreviousFileAsBackup) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("GOLD", 1);
    store.flush();
    // The first write has no earlier file to keep, so no backup appears.
    EXPECT_FALSE(fileExists(backupPath()));
    store.setIntegerForKey("GOLD", 2);
    store.flush();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":2})");
    EXPECT_EQ(readText(backupPath()), R"({"GOLD":1})");
    // The temporary file used for writing must not stay behind after a successful write.
    EXPECT_FALSE(fileExists(storePath() + ".tmp"));
}

// A change that would make the file too large to write is refused and says so; everything the
// store holds stays writable, so later changes still reach the disk.
TEST_F(UserDefaultTest, AChangePastTheFileCapIsRefusedAndLaterWritesStillLand) {
    UserDefault& store = UserDefault::getInstance();
    ASSERT_TRUE(store.setIntegerForKey("GOLD", 1));
    ASSERT_TRUE(store.flush());
    // {"GOLD":1,"PAD":"..."}: the padding that fills the cap exactly still fits.
    const size_t room = engine::KeyValueFile::MAX_BYTES - std::string(R"({"GOLD":1,"PAD":""})").size();
    // The JSON around the padding takes 19 characters, so `room` is MAX_BYTES - 19 and the file
    // ends up at exactly MAX_BYTES.
    ASSERT_TRUE(store.setStringForKey("PAD", std::string(room, 'x')));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(storePath()).size(), engine::KeyValueFile::MAX_BYTES);

    // With the file exactly full, one more byte is too many: 1 to 10 adds a digit, and a quote is
    // stored as \" so the same number of characters takes twice the bytes.
    struct Case {
        const char* what;
        std::function<bool()> change;
    } cases[] = {
        {"a new key", [&] { return store.setBoolForKey("MORE", true); }},
        {"a longer string", [&] { return store.setStringForKey("PAD", std::string(room + 1, 'x')); }},
        {"a string that escapes longer",
         [&] { return store.setStringForKey("PAD", std::string(room, '"')); }},
        {"a wider number", [&] { return store.setIntegerForKey("GOLD", 10); }},
    };
    // A refused change leaves the store as it was, so each case starts from the same full state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture logs;
        EXPECT_FALSE(c.change());
        ASSERT_EQ(logs.count(), 1u);
        EXPECT_NE(logs.lines()[0].message.find("refused"), std::string::npos) << logs.lines()[0].message;
    }
    EXPECT_FALSE(store.getBoolForKey("MORE"));
    EXPECT_EQ(store.getStringForKey("PAD").size(), room);
    EXPECT_EQ(store.getIntegerForKey("GOLD"), 1);

    // Shrinking is always taken, and then the gold of a later change is written.
    ASSERT_TRUE(store.setStringForKey("PAD", "short"));
    // Four digits more than before: refused while PAD filled the file, accepted now that it is
    // short.
    ASSERT_TRUE(store.setIntegerForKey("GOLD", 12345));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readText(storePath()), R"({"GOLD":12345,"PAD":"short"})");
    EXPECT_EQ(reload().getIntegerForKey("GOLD"), 12345);
}

TEST_F(UserDefaultTest, FailedWriteWaitsForTheNextChangeOrFlush) {
    UserDefault& store = UserDefault::getInstance();
    // A directory where the temporary file must go makes every write fail, even for root.
    std::filesystem::create_directory(storePath() + ".tmp");
    engine::LogCapture logs;
    store.setIntegerForKey("GOLD", 1);
    UserDefault::endOfFrame();
    // How many lines one failure logs is left open; the count after the first failure is the
    // baseline for the frames that follow.
    size_t linesOfOneFailure = logs.count();
    EXPECT_GE(linesOfOneFailure, 1u);
    // A failed write is not tried again every frame, which would fill the log; the count must
    // stand still.
    UserDefault::endOfFrame();
    UserDefault::endOfFrame();
    EXPECT_EQ(logs.count(), linesOfOneFailure);
    EXPECT_FALSE(fileExists(storePath()));

    std::filesystem::remove(storePath() + ".tmp");
    // Even with the obstacle gone, a frame end without a new change does not retry. The value is
    // still pending, though, and the explicit flush() below writes it.
    UserDefault::endOfFrame();
    EXPECT_FALSE(fileExists(storePath()));
    store.flush();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":1})");

    std::filesystem::create_directory(storePath() + ".tmp");
    store.setIntegerForKey("GOLD", 2);
    UserDefault::endOfFrame();
    std::filesystem::remove(storePath() + ".tmp");
    // The other way out of a failure: a new change makes the next frame end write again, with 3 in
    // place of the 2 that failed.
    store.setIntegerForKey("GOLD", 3);
    UserDefault::endOfFrame();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":3})");
}

// A store whose keys hold values of other types reads their defaults, and says so: once at load
// for members of no storable type, once per key read with another type.
TEST_F(UserDefaultTest, WrongTypedKeysSayWhyTheyReadTheirDefaults) {
    writeText(storePath(), R"({"GOLD":"5590","BEST_SCORE":1.5,"GIFTS":[1],"SOUND":true})");
    engine::LogCapture logs;
    // The capture has to exist before this call, since the complaint about 1.5 and the array is
    // logged while loading.
    engine::UserDefault& store = reload();
    EXPECT_EQ(logs.countContaining("\"BEST_SCORE\", \"GIFTS\""), 1u);
    EXPECT_EQ(store.getIntegerForKey("GOLD", 0), 0);
    // The repeated read must not log a second time.
    EXPECT_EQ(store.getIntegerForKey("GOLD", 0), 0);
    EXPECT_EQ(store.getIntegerForKey("SOUND", 0), 0);
    EXPECT_EQ(store.getIntegerForKey("BEST_SCORE", 0), 0);
    EXPECT_EQ(logs.countContaining("\"GOLD\" in " + storePath() + " holds a string, not an int"), 1u);
    EXPECT_EQ(logs.countContaining("\"SOUND\" in " + storePath() + " holds a bool, not an int"), 1u);
    // One line from the load, one for GOLD and one for SOUND; reading BEST_SCORE adds none, as the
    // load already reported it.
    EXPECT_EQ(logs.count(), 3u);
}
