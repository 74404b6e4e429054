/*
 * Exercises FileUtils on real files in a scratch directory: finding names through a root and
 * search paths, reading with a size cap, choosing the writable directory, and replacing files with
 * a backup kept beside them. Lookups go through the singleton, which the fixture destroys around
 * each test, while atomic writes, backed-up reads and sync batches are static calls. The later
 * tests use FaultyCalls to make chosen opens or folder syncs fail, and LogCapture to count the
 * resulting lines. What a write left on disk is mostly checked with readText, independently of the
 * reader under test.
 */
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "engine/platform/LogCapture.h"
#include "support/FaultyCalls.h"

using engine::FileUtils;
namespace fs = std::filesystem;

namespace {

// Destroying the singleton on both sides keeps a root, search path or writable path from reaching
// the next test. The files() helper asks for the instance at each call, so no test holds a
// reference across a destroyInstance.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }
    FileUtils& files() { return FileUtils::getInstance(); }

    ScratchDir dir;
};

// Compares the files themselves, not their spelling, so a path with a doubled slash equals the
// plain one. The error code turns a path that does not exist into false instead of an exception,
// and an empty path never matches.
bool samePath(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

TEST_F(FileUtilsTest, ResolvesThroughRootThenSearchPaths) {
    writeText(dir.file("res/shop/res/dikuang.png"), "frame");
    writeText(dir.file("res/battle/res/box.png"), "box");
    writeText(dir.file("top.txt"), "top");
    writeText(dir.file("elsewhere/only_here.txt"), "abs");
    files().setResourceRoot(dir.path());
    files().addSearchPath("res");
    files().addSearchPath(dir.file("elsewhere"));

    struct Case {
        std::string name;
        std::string expected;  // "" = not found
    };
    // The first name is found only by way of the search path "res", the second directly below the
    // root. Absolute names are taken as they stand, without a search.
    const Case cases[] = {
        {"shop/res/dikuang.png", dir.file("res/shop/res/dikuang.png")},
        {"res/shop/res/dikuang.png", dir.file("res/shop/res/dikuang.png")},
        {"battle/res/box.png", dir.file("res/battle/res/box.png")},
        {"top.txt", dir.file("top.txt")},
        {"only_here.txt", dir.file("elsewhere/only_here.txt")},
        {dir.file("top.txt"), dir.file("top.txt")},
        {dir.file("res//battle/res/box.png"), dir.file("res/battle/res/box.png")},
        {"missing.png", ""},
        {dir.file("missing.png"), ""},
        {"shop/res", ""},  // a directory is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string full = files().fullPathForFilename(c.name);
        // "Not found" has to be exactly the empty string, and isFileExist must agree with the
        // lookup in both branches.
        if (c.expected.empty()) {
            EXPECT_EQ(full, "");
            EXPECT_FALSE(files().isFileExist(c.name));
        } else {
            EXPECT_TRUE(samePath(full, c.expected)) << full;
            EXPECT_TRUE(files().isFileExist(c.name));
        }
    }
}

TEST_F(FileUtilsTest, FirstMatchWinsInSearchOrder) {
    writeText(dir.file("res/a.txt"), "res");
    writeText(dir.file("alt/a.txt"), "alt");
    writeText(dir.file("res/b.txt"), "res");
    writeText(dir.file("b.txt"), "root");
    files().addSearchPath("res");
    // The second argument puts the path in front, so "alt/" is searched before "res/" although it
    // was added later.
    files().addSearchPath("alt", true);
    files().addSearchPath("res/");  // already there
    // The root may come after the search paths: relative ones follow it.
    files().setResourceRoot(dir.path());

    // Paths are stored with a closing slash, which is how "res" and "res/" turn out to be the same
    // entry.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"alt/", "res/"}));
    EXPECT_EQ(files().getStringFromFile("a.txt"), "alt");
    // The file exists in both the root and res/, and the root is tried before any search path. The
    // other name, a.txt, is not in the root, so there the order of the search paths decides.
    EXPECT_EQ(files().getStringFromFile("b.txt"), "root");
}

TEST_F(FileUtilsTest, WholeFileReadsHonourTheCap) {
    // The literal is split after \0 because "\067" would be read as a single octal escape. The ten
    // bytes are four digits, a NUL, four digits and the literal's own terminator, so a reader that
    // stopped at a NUL would return only four.
    writeText(dir.file("ten.bin"), std::string("0123\0"
                                               "6789",
                                               10));
    files().setResourceRoot(dir.path());
    EXPECT_EQ(files().getStringFromFile("ten.bin"), std::string("0123\0"
                                                                "6789",
                                                                10));
    // The cap is inclusive: ten bytes pass a cap of 10. With a cap of 9 the whole file is refused,
    // not cut short, and each refusal logs a line.
    EXPECT_EQ(files().getStringFromFile("ten.bin", 10).size(), 10u);
    EXPECT_EQ(files().getDataFromFile("ten.bin", 10).size(), 10u);
    {
        engine::LogCapture logs;
        EXPECT_EQ(files().getStringFromFile("ten.bin", 9), "");
        EXPECT_TRUE(files().getDataFromFile(dir.file("ten.bin"), 9).empty());
        EXPECT_EQ(logs.count(), 2u);
    }
    EXPECT_EQ(files().getStringFromFile("missing.bin"), "");
    writeText(dir.file("empty.txt"), "");
    // An empty file and a missing one both read as an empty string; only isFileExist tells them
    // apart.
    EXPECT_TRUE(files().isFileExist("empty.txt"));
    EXPECT_EQ(files().getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, AFifoIsNotAFileAndDoesNotBlock) {
    // An ordinary blocking open of a FIFO for reading waits for a writer, and there is none here,
    // so a reader that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    EXPECT_EQ(files().getStringFromFile(dir.file("pipe")), "");
    EXPECT_FALSE(files().isFileExist(dir.file("pipe")));
}

TEST_F(FileUtilsTest, WritablePathEndsWithOneSlashAndToleratesADoubledOne) {
    // Neither data/ nor nested/ exists yet: setting the path creates the whole chain.
    ASSERT_TRUE(files().setWritablePath(dir.file("data/nested/")));
    const std::string writable = files().getWritablePath();
    EXPECT_TRUE(fs::is_directory(writable));
    ASSERT_FALSE(writable.empty());
    EXPECT_EQ(writable.back(), '/');
    EXPECT_NE(writable.substr(writable.size() - 2), "//");
    EXPECT_TRUE(samePath(writable, dir.file("data/nested")));

    // How the saved battle's path is built: writable path, "/", name.
    const std::string doubled = writable + "/game.json";
    ASSERT_TRUE(FileUtils::writeFileAtomically(doubled, "one"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(doubled, "two"));
    EXPECT_EQ(files().getStringFromFile(doubled), "two");
    // The name with the single slash reaches the same file, and the backup lands beside it, so
    // code that joins with an extra "/" shares its files with code that does not.
    EXPECT_EQ(readText(writable + "game.json"), "two");
    EXPECT_EQ(readText(writable + "game.json.bak"), "one");
    EXPECT_EQ(FileUtils::readFileWithBackup(doubled).text, "two");
}

TEST_F(FileUtilsTest, WritablePathThatCannotBeMadeKeepsThePrevious) {
    ASSERT_TRUE(files().setWritablePath(dir.file("good")));
    writeText(dir.file("a_file"), "x");
    engine::LogCapture logs;
    // A regular file in the way and an empty path are both refused, and the directory accepted
    // earlier stays in use.
    EXPECT_FALSE(files().setWritablePath(dir.file("a_file")));
    EXPECT_FALSE(files().setWritablePath(""));
    EXPECT_TRUE(samePath(files().getWritablePath(), dir.file("good")));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, since setenv may invalidate the pointer getenv
    // returned.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The directory must be asked for while the variable still points at the scratch directory;
    // the old value is put back right after. Since dir.path() ends with a slash, the expected path
    // is a plain concatenation.
    std::string writable = files().getWritablePath();
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(writable, dir.path() + "tivok/");
    EXPECT_TRUE(fs::is_directory(writable));
}

TEST_F(FileUtilsTest, AtomicWriteKeepsOnlyAGoodPreviousFileAsBackup) {
    const std::string path = dir.file("save.json");
    // The check passed to a write judges the file about to be replaced and so decides whether that
    // one becomes the backup.
    auto startsWithBrace = [](std::string_view text) { return !text.empty() && text.front() == '{'; };

    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "{1}", startsWithBrace));
    // The first write had nothing to replace, so there is no backup; the second moves "{1}" there.
    EXPECT_FALSE(fileExists(path + ".bak"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "{2}", startsWithBrace));
    EXPECT_EQ(readText(path + ".bak"), "{1}");

    // The current file now fails the check, so it is replaced but not kept. The backup still holds
    // "{1}", the last content that passed when it was replaced; copying "broken" over it would
    // lose the only good copy.
    writeText(path, "broken");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "{3}", startsWithBrace));
    EXPECT_EQ(readText(path), "{3}");
    EXPECT_EQ(readText(path + ".bak"), "{1}");

    // Without a check any current file is kept.
    writeText(path, "broken");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "{4}"));
    EXPECT_EQ(readText(path + ".bak"), "broken");
    // The temporary names used for the file and for its backup must both be gone after a
    // successful write.
    EXPECT_FALSE(fileExists(path + ".tmp"));
    EXPECT_FALSE(fileExists(path + ".bak.tmp"));
}

TEST_F(FileUtilsTest, AtomicWriteFailureLeavesFilesAlone) {
    const std::string path = dir.file("save.json");
    writeText(path, "old");
    writeText(path + ".bak", "older");
    // A directory sitting at the temporary file's name makes the write fail before the real file
    // or its backup is touched.
    fs::create_directory(path + ".tmp");
    engine::LogCapture logs;
    EXPECT_FALSE(FileUtils::writeFileAtomically(path, "new"));
    EXPECT_EQ(logs.count(), 1u);
    EXPECT_EQ(readText(path), "old");
    EXPECT_EQ(readText(path + ".bak"), "older");

    // Unlike setWritablePath, a write does not create missing parent folders. A directory as the
    // target and an empty path fail as well.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("no/such/dir/save.json"), "x"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.path(), "x"));
    EXPECT_FALSE(FileUtils::writeFileAtomically("", "x"));
}

TEST_F(FileUtilsTest, ABatchOfWritesSyncsEachDirectoryOnceAtItsOutermostEnd) {
    fs::create_directory(dir.file("other"));
    {
        // Batches nest: folder syncs collect until the outermost batch ends, so several writes to
        // one folder cost one sync.
        FileUtils::DirectorySyncBatch outer;
        ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("a.json"), "{a}"));
        ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("a.json"), "{a2}"));
        {
            FileUtils::DirectorySyncBatch inner;
            ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("b.json"), "{b}"));
            ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("other/c.json"), "{c}"));
            EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("no/such/dir/d.json"), "{d}"));
        }
        // Four writes succeeded in two folders, the scratch directory and other/, so two syncs are
        // pending. The count goes by folder, not by file, and the failed write adds none.
        EXPECT_EQ(FileUtils::pendingDirectorySyncs(), 2u) << "the inner batch leaves them to the outer";
        // Every write is in place, with its backup, when it answers.
        EXPECT_EQ(readText(dir.file("a.json")), "{a2}");
        EXPECT_EQ(readText(dir.file("a.json.bak")), "{a}");
        EXPECT_EQ(readText(dir.file("other/c.json")), "{c}");
        EXPECT_FALSE(fileExists(dir.file("a.json.tmp")));
    }
    EXPECT_EQ(FileUtils::pendingDirectorySyncs(), 0u);
    ASSERT_TRUE(FileUtils::writeFileAtomically(dir.file("a.json"), "{a3}"));
    EXPECT_EQ(FileUtils::pendingDirectorySyncs(), 0u) << "outside a batch a write syncs at once";
}

TEST_F(FileUtilsTest, BackedUpReadFallsBackOnMissingInvalidOrOversizedFiles) {
    const std::string path = dir.file("save.json");
    // rfind with position 0 can match only at the start, so this is a "begins with" test.
    auto isValid = [](std::string_view text) { return text.rfind("ok", 0) == 0; };
    struct Case {
        const char* name;
        const char* main;  // nullptr: no file
        const char* backup;
        size_t cap;
        std::string expectedText;
        FileUtils::Origin expectedOrigin;
    };
    // In the "too large" row the main file would pass the check, but its 11 bytes exceed the cap
    // of 5; the 4-byte backup fits and is used.
    const Case cases[] = {
        {"main valid", "ok main", "ok backup", 100, "ok main", FileUtils::Origin::Main},
        {"main invalid", "bad", "ok backup", 100, "ok backup", FileUtils::Origin::Backup},
        {"main missing", nullptr, "ok backup", 100, "ok backup", FileUtils::Origin::Backup},
        {"main too large", "ok but long", "ok b", 5, "ok b", FileUtils::Origin::Backup},
        {"both invalid", "bad", "worse", 100, "", FileUtils::Origin::None},
        {"neither there", nullptr, nullptr, 100, "", FileUtils::Origin::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so files left by the previous row must go first; a nullptr row
        // relies on the file being absent. Removing a file that is not there is no error.
        fs::remove(path);
        fs::remove(path + ".bak");
        if (c.main) writeText(path, c.main);
        if (c.backup) writeText(path + ".bak", c.backup);
        FileUtils::ReadResult read = FileUtils::readFileWithBackup(path, isValid, c.cap);
        EXPECT_EQ(read.text, c.expectedText);
        EXPECT_EQ(read.origin, c.expectedOrigin);
        // A read never repairs: a rejected main file stays as it was, even when the backup
        // answered.
        if (c.main) {
            EXPECT_EQ(readText(path), c.main);
        }
        if (c.backup) {
            EXPECT_EQ(readText(path + ".bak"), c.backup);
        }
    }
    // Without a check, whatever can be read counts.
    writeText(path, "bad");
    EXPECT_EQ(FileUtils::readFileWithBackup(path).text, "bad");
}

TEST_F(FileUtilsTest, EachRejectedFileIsLoggedOnceWithTheCheckReason) {
    const std::string path = dir.file("save.json");
    writeText(path, "bad");
    writeText(path + ".bak", "ok backup");
    // A Verdict is made either from a plain bool or by unusable(), whose reason ends up after the
    // path in the log line.
    auto check = [](std::string_view text) -> FileUtils::Verdict {
        if (text.rfind("ok", 0) == 0) return true;
        return FileUtils::Verdict::unusable("\"ok\": missing");
    };
    engine::LogCapture logs;
    EXPECT_EQ(FileUtils::readFileWithBackup(path, check).text, "ok backup");
    ASSERT_EQ(logs.count(), 1u);
    EXPECT_EQ(logs.lines()[0].message, "ignoring unusable file " + path + ": \"ok\": missing");
    // A writer's check decides only whether the current file is kept as the backup: no line.
    logs.clear();
    // The current "bad" is rejected again, so it is written over without becoming the backup.
    EXPECT_TRUE(FileUtils::writeFileAtomically(path, "ok new", check));
    EXPECT_EQ(logs.count(), 0u);
    EXPECT_EQ(readText(path + ".bak"), "ok backup") << "the rejected file did not replace it";
}

// A folder sync that fails is a failed save, with a line saying so: outside a batch the write
// answers false; in a batch the batch's end says it. What waits for a batch's syncs runs after them.
TEST_F(FileUtilsTest, AFailedFolderSyncIsAFailedSaveAndWhatWaitsForItRunsAfter) {
    std::vector<std::string> order;
    // Drops the closing slash, because the hook is given the folder without it and compares the
    // two strings exactly.
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    // A non-zero answer makes the intercepted call fail with that error number, and 0 lets it
    // through. Only the sync of this one folder fails; opening and writing files work as usual.
    testsupport::FaultyCalls faults(folder, [&](testsupport::Call call, const std::string& path, bool) {
        if (call != testsupport::Call::Fsync || path != folder) return 0;
        order.push_back("folder sync");
        return EIO;
    });
    {
        engine::LogCapture logs;
        EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("a.json"), "{a}"));
        EXPECT_EQ(readText(dir.file("a.json")), "{a}") << "in place, but not known to be durable";
        EXPECT_EQ(logs.countContaining("cannot sync the folder"), 1u);
    }
    engine::LogCapture logs;
    {
        FileUtils::DirectorySyncBatch batch;
        // Inside a batch the write answers true, because the sync that will fail has not been
        // tried yet.
        EXPECT_TRUE(FileUtils::writeFileAtomically(dir.file("a.json"), "{a2}"));
        FileUtils::afterDirectorySyncs([&] { order.push_back("report"); });
        // The single entry comes from the earlier write outside the batch: neither the batch's
        // sync nor the report has run.
        EXPECT_EQ(order.size(), 1u) << "waits for the batch";
    }
    // The report runs after the batch's sync although that sync failed, so a callback of this kind
    // must not take its being called as proof of success.
    EXPECT_EQ(order, (std::vector<std::string>{"folder sync", "folder sync", "report"}));
    EXPECT_EQ(logs.countContaining("cannot sync the folder"), 1u);
    // With no batch open there is nothing to wait for, and the callback runs before the call
    // returns.
    FileUtils::afterDirectorySyncs([&] { order.push_back("at once"); });
    EXPECT_EQ(order.back(), "at once");
}

// What waits for a file of a batch is told whether the batch's sync of its folder put it on disk.
TEST_F(FileUtilsTest, WhatWaitsForAFileOfABatchHearsWhetherItsFolderWasSynced) {
    fs::create_directory(dir.file("other"));
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    testsupport::FaultyCalls faults(folder, [&](testsupport::Call call, const std::string& path, bool) {
        return call == testsupport::Call::Fsync && path == folder ? EIO : 0;
    });
    std::vector<std::string> heard;
    // The name is captured by value because the returned callback outlives this call; the list is
    // captured by reference so that all callbacks fill the same one.
    auto hear = [&heard](std::string name) {
        return [&heard, name](bool synced) { heard.push_back(name + (synced ? " synced" : " not synced")); };
    };
    engine::LogCapture logs;
    {
        FileUtils::DirectorySyncBatch batch;
        EXPECT_TRUE(FileUtils::writeFileAtomically(dir.file("a.json"), "{a}"));
        EXPECT_TRUE(FileUtils::writeFileAtomically(dir.file("b.json"), "{b}"));
        EXPECT_TRUE(FileUtils::writeFileAtomically(dir.file("other/c.json"), "{c}"));
        FileUtils::afterDirectorySyncOf(dir.file("a.json"), hear("a"));
        FileUtils::afterDirectorySyncOf(dir.file("other/c.json"), hear("c"));
        EXPECT_TRUE(heard.empty()) << "waits for the batch";
    }
    // Each callback gets the result for its own file's folder: the failed sync of the scratch
    // directory does not spoil the one of other/.
    EXPECT_EQ(heard, (std::vector<std::string>{"a not synced", "c synced"}));
    ASSERT_EQ(logs.countContaining("cannot sync the folder"), 1u);
    EXPECT_EQ(
        logs.countContaining(dir.file("a.json") + ", " + dir.file("b.json") + " are not safely on disk"), 1u)
        << "the line names the batch's files in that folder";
    FileUtils::afterDirectorySyncOf(dir.file("a.json"), hear("outside"));
    EXPECT_EQ(heard.back(), "outside synced") << "outside a batch the write has synced already";
}

// What the backed-up read tells apart: missing and broken files fall back to the backup; a file
// that cannot be read now is tried again, and when it stays unreadable nothing falls back and
// the path is not written over.
TEST_F(FileUtilsTest, BackedUpReadTellsMissingUnreadableAndBrokenApart) {
    struct Case {
        const char* what;
        bool main;           // the file is there (holding "main")
        bool mainBroken;     // ... holding "broken" instead
        int mainFailures;    // opens of the file that fail
        int backupFailures;  // opens of its backup that fail
        FileUtils::Origin origin;
        const char* text;
    } cases[] = {
        {"read", true, false, 0, 0, FileUtils::Origin::Main, "main"},
        {"read on the third try", true, false, 2, 0, FileUtils::Origin::Main, "main"},
        {"missing", false, false, 0, 0, FileUtils::Origin::Backup, "backup"},
        {"broken", true, true, 0, 0, FileUtils::Origin::Backup, "backup"},
        {"unreadable", true, false, 3, 0, FileUtils::Origin::Unreadable, ""},
        {"broken, its backup unreadable", true, true, 0, 3, FileUtils::Origin::Unreadable, ""},
    };
    auto valid = [](std::string_view text) { return text != "broken"; };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record of unreadable paths is static and outlives the singleton, so it is emptied
        // before each case and once more after the loop.
        FileUtils::forgetUnreadableFiles();
        const std::string path = dir.file("f" + std::to_string(n++) + ".json");
        if (c.main) writeText(path, c.mainBroken ? "broken" : "main");
        writeText(path + ".bak", "backup");
        // Counts the failures still to hand out. Three attempts are made: with 2 failures the
        // third open succeeds, with 3 the file is reported as unreadable.
        int mainLeft = c.mainFailures;
        int backupLeft = c.backupFailures;
        FileUtils::ReadResult read;
        {
            // The faults cover only the read. They end with this block, so a write refused below
            // is refused because of the remembered path, not because an open fails.
            testsupport::FaultyCalls faults(
                dir.path(), [&](testsupport::Call call, const std::string& p, bool) {
                    // Each of the two files has its own counter; opens of other paths pass through
                    // untouched.
                    int* left = p == path ? &mainLeft : p == path + ".bak" ? &backupLeft : nullptr;
                    if (call != testsupport::Call::Open || left == nullptr || *left == 0) return 0;
                    --*left;
                    return EACCES;
                });
            read = FileUtils::readFileWithBackup(path, valid);
        }
        EXPECT_EQ(read.origin, c.origin);
        EXPECT_EQ(read.text, c.text);
        const bool kept = c.origin == FileUtils::Origin::Unreadable;
        EXPECT_EQ(FileUtils::isKeptUnwritten(path), kept);
        // After an unreadable result the write is refused, since the content that could not be
        // read may still be good. The same holds if only the backup was unreadable.
        EXPECT_EQ(FileUtils::writeFileAtomically(path, "new"), !kept);
        if (kept) {
            EXPECT_EQ(readText(path + ".bak"), "backup");
        }
    }
    FileUtils::forgetUnreadableFiles();
}
