#include "engine/platform/UserDefault.h"

#include <filesystem>

#include "UserDefaultTestFixture.h"
#include "engine/platform/LogCapture.h"

using engine::UserDefault;

TEST_F(UserDefaultTest, ValuesReadBackAtOnceAndAfterReload) {
    UserDefault& store = UserDefault::getInstance();
    EXPECT_EQ(store.getFilePath(), storePath());
    store.setIntegerForKey("GOLD", -200);
    store.setIntegerForKey("MIN", INT32_MIN);
    store.setIntegerForKey("MAX", INT32_MAX);
    store.setBoolForKey("AUDIO_ENABLED", false);
    store.setBoolForKey("IS_FIRST_BATTLE", true);
    store.setStringForKey("SELECTED_BALL_ID", "12");
    store.setStringForKey("EMPTY", "");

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
    expectValues(reload());
}

TEST_F(UserDefaultTest, AbsentOrOtherTypeGivesTheDefault) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("INT", 5);
    store.setBoolForKey("BOOL", true);
    store.setStringForKey("STRING", "7");
    for (const char* key : {"ABSENT", "BOOL", "STRING"})
        EXPECT_EQ(store.getIntegerForKey(key, 42), 42) << key;
    for (const char* key : {"ABSENT", "INT", "STRING"}) EXPECT_TRUE(store.getBoolForKey(key, true)) << key;
    for (const char* key : {"ABSENT", "INT", "BOOL"}) EXPECT_EQ(store.getStringForKey(key, "d"), "d") << key;

    // A later set of another type replaces the value and its type.
    store.setBoolForKey("INT", false);
    EXPECT_EQ(store.getIntegerForKey("INT", 9), 9);
    EXPECT_FALSE(store.getBoolForKey("INT", true));
}

TEST_F(UserDefaultTest, WritesAtFrameEndOnlyWhenSomethingChanged) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("GOLD", 10);
    EXPECT_FALSE(fileExists(storePath()));
    UserDefault::endOfFrame();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":10})");

    std::filesystem::remove(storePath());
    UserDefault::endOfFrame();
    store.setIntegerForKey("GOLD", 10);  // the same value is no change
    UserDefault::endOfFrame();
    EXPECT_FALSE(fileExists(storePath()));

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
    EXPECT_EQ(readText(storePath()), R"({"AUDIO_ENABLED":false,"BEST_SCORE":77,"SELECTED_BALL_ID":"3"})");
}

TEST_F(UserDefaultTest, BackgroundAndShutdownWritePendingValues) {
    UserDefault::getInstance().setIntegerForKey("BACKGROUND_TIME", 1700000000);
    UserDefault::flushIfExists();
    EXPECT_EQ(readText(storePath()), R"({"BACKGROUND_TIME":1700000000})");

    UserDefault::getInstance().setIntegerForKey("BACKGROUND_TIME", 1700000001);
    UserDefault::destroyInstance();
    EXPECT_EQ(readText(storePath()), R"({"BACKGROUND_TIME":1700000001})");
}

TEST_F(UserDefaultTest, FrameEndAndFlushIfExistsNeedNoInstance) {
    UserDefault::endOfFrame();
    UserDefault::flushIfExists();
    // Had either call made the store, it would have read the empty directory and missed this.
    writeText(storePath(), R"({"GOLD":5})");
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("GOLD", 0), 5);
}

TEST_F(UserDefaultTest, EachWriteKeepsThePreviousFileAsBackup) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("GOLD", 1);
    store.flush();
    EXPECT_FALSE(fileExists(backupPath()));
    store.setIntegerForKey("GOLD", 2);
    store.flush();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":2})");
    EXPECT_EQ(readText(backupPath()), R"({"GOLD":1})");
    EXPECT_FALSE(fileExists(storePath() + ".tmp"));
}

TEST_F(UserDefaultTest, StoreBeyondTheFileCapStaysInMemoryOnly) {
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("GOLD", 1);
    store.flush();
    engine::LogCapture logs;
    store.setStringForKey("HUGE", std::string(engine::KeyValueFile::MAX_BYTES, 'x'));
    store.flush();
    EXPECT_EQ(logs.count(), 1u);
    EXPECT_EQ(readText(storePath()), R"({"GOLD":1})");
    EXPECT_EQ(store.getStringForKey("HUGE").size(), engine::KeyValueFile::MAX_BYTES);
}

TEST_F(UserDefaultTest, FailedWriteWaitsForTheNextChangeOrFlush) {
    UserDefault& store = UserDefault::getInstance();
    // A directory where the temporary file must go makes every write fail, even for root.
    std::filesystem::create_directory(storePath() + ".tmp");
    engine::LogCapture logs;
    store.setIntegerForKey("GOLD", 1);
    UserDefault::endOfFrame();
    size_t linesOfOneFailure = logs.count();
    EXPECT_GE(linesOfOneFailure, 1u);
    UserDefault::endOfFrame();
    UserDefault::endOfFrame();
    EXPECT_EQ(logs.count(), linesOfOneFailure);
    EXPECT_FALSE(fileExists(storePath()));

    std::filesystem::remove(storePath() + ".tmp");
    UserDefault::endOfFrame();
    EXPECT_FALSE(fileExists(storePath()));
    store.flush();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":1})");

    std::filesystem::create_directory(storePath() + ".tmp");
    store.setIntegerForKey("GOLD", 2);
    UserDefault::endOfFrame();
    std::filesystem::remove(storePath() + ".tmp");
    store.setIntegerForKey("GOLD", 3);
    UserDefault::endOfFrame();
    EXPECT_EQ(readText(storePath()), R"({"GOLD":3})");
}
