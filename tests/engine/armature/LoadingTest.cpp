// Loading skeleton and atlas files into the shared factory: names, repeated loads, building by
// name, and broken files (each rejected whole with one log line, nothing kept, no crash).

#include <string>

#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"
#include "engine/platform/LogCapture.h"

namespace armaturetest {
namespace {

// Feeds skeleton and atlas text to the shared factory and checks what comes back, what is stored
// and what is logged. A test writes its text to a file, passes the path to a load call, then
// compares the returned pointer, the captured log lines and the factory's stored data. The
// broken-file tests run a table of cases through one loop, judging each by a null result, exactly
// one log line and an expected phrase in it. Where a count must cover just the calls under test,
// the log capture is opened after the setup loads.
class LoadingTest : public ArmatureTest {};

TEST_F(LoadingTest, DataIsKeptUnderTheGivenNameElseTheFilesElseTheFileName) {
    const engine::SkeletonData* own = factory()->loadSkeletonData(write("own_ske.json", kSkeleton));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name, "test");

    // The same text can load again because the explicit name replaces the file's "test", which the
    // first load already took.
    const engine::SkeletonData* given =
        factory()->loadSkeletonData(write("given_ske.json", kSkeleton), "given");
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->name, "given");

    std::string unnamed = kSkeleton;
    // The 15 characters are the whole member with its comma, so the remaining JSON stays valid.
    unnamed.replace(unnamed.find("\"name\": \"test\","), 15, "");
    // With no name from the caller or the file, "plain_name_ske.json" yields "plain_name": the
    // "_ske.json" ending is dropped.
    const engine::SkeletonData* fromFile = factory()->loadSkeletonData(write("plain_name_ske.json", unnamed));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->name, "plain_name");

    // This atlas is called "test" like the skeleton loaded first, and both are accepted: a
    // skeleton's name does not block an atlas.
    const engine::TextureAtlasData* atlas =
        factory()->loadTextureAtlasData(write("x_tex.json", kAtlas), "", 2.0f);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name, "test");
    EXPECT_EQ(atlas->scale, 2.0f);
}

TEST_F(LoadingTest, LoadingAPathAgainAnswersTheDataLoadedAndASecondFileUnderATakenNameIsRefused) {
    std::string path = write("test_ske.json", kSkeleton);
    const engine::SkeletonData* first = factory()->loadSkeletonData(path);
    ASSERT_NE(first, nullptr);
    engine::LogCapture logs;
    // Compares pointers, so parsing the file again into an equal copy would fail here.
    EXPECT_EQ(factory()->loadSkeletonData(path), first);
    EXPECT_EQ(logs.count(), 0u);
    // The text is identical but the path is new, so the repeat rule does not apply and the name
    // "test" clashes.
    EXPECT_EQ(factory()->loadSkeletonData(write("copy_ske.json", kSkeleton)), nullptr);
    EXPECT_EQ(logs.countContaining("already loaded"), 1u);
    EXPECT_EQ(factory()->getAllSkeletonData().size(), 1u);
}

TEST_F(LoadingTest, ArmaturesAreFoundByNameInEveryLoadedSkeleton) {
    loadTestData();
    const char* second = R"({"format": "tivok-skeleton", "version": 1, "name": "second",
      "armatures": [{"name": "ring", "bones": [{"name": "b"}], "animations": [{"name": "ring", "duration": 3}]}]})";
    ASSERT_NE(factory()->loadSkeletonData(write("second_ske.json", second)), nullptr);
    EXPECT_TRUE(factory()->hasArmature("dot"));
    EXPECT_TRUE(factory()->hasArmature("ring"));
    engine::ArmatureDisplay* ring = factory()->buildArmatureDisplay("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getArmatureName(), "ring");
    // "ring" is written without a frame, which gives a zero size instead of a failed load.
    EXPECT_EQ(ring->getContentSize(), engine::Size(0, 0));
    // The second argument limits the search to one skeleton: "ring" belongs to "second", so "test"
    // has no match.
    EXPECT_EQ(factory()->buildArmatureDisplay("ring", "test"), nullptr);
}

TEST_F(LoadingTest, AnUnknownArmatureLogsOneLineAndAnswersNull) {
    loadTestData();
    engine::LogCapture logs;
    EXPECT_EQ(factory()->buildArmatureDisplay("no_such_armature"), nullptr);
    EXPECT_EQ(logs.count(), 1u);
    EXPECT_EQ(logs.countContaining("no_such_armature"), 1u);
}

TEST_F(LoadingTest, BrokenSkeletonFilesAreRejectedWholeWithOneLogLine) {
    // Each case edits the good file: `from` is replaced by `to` (or the whole text when `from` is empty).
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        const char* logged;  // part of the log line
    };
    // A parser that recursed per bracket could exhaust its call stack at this depth; the unclosed
    // brackets are expected to end in an ordinary rejection.
    std::string deep(100000, '[');
    // Several values sit just past a limit: display 2 where the last index is 1, colour 256 where
    // 255 is the highest, key frame 31 in an animation of 30 frames.
    const Case cases[] = {
        {"not JSON", "", "{\"format\": ", "not valid JSON"},
        {"deeply nested (parsed without recursion)", "", deep, "not valid JSON"},
        {"top level not an object", "", "[1, 2]", "not an object"},
        {"other format", "\"tivok-skeleton\"", "\"dragon\"", "format"},
        {"future version", "\"version\": 1", "\"version\": 2", "version 2"},
        {"version as text", "\"version\": 1", "\"version\": \"1\"", "not an integer"},
        {"no armatures", "\"armatures\"", "\"armaturez\"", "missing \"armatures\""},
        {"armature name a number", "\"name\": \"dot\"", "\"name\": 7", "not a string"},
        {"parent after child", "\"parent\": \"root\"", "\"parent\": \"dot\"", "not an earlier bone"},
        {"slot on an unknown bone", "\"bone\": \"dot\", \"blend\"", "\"bone\": \"nose\", \"blend\"",
         "unknown bone"},
        {"bone x as text", "\"x\": 10", "\"x\": \"10\"", "not a number"},
        {"alpha above 1", "\"value\": 1, \"tween\"", "\"value\": 1.5, \"tween\"", "out of range"},
        {"frames not ascending", "{\"frame\": 10, \"value\": 1}", "{\"frame\": 0, \"value\": 1}", "ascend"},
        {"key after the end", "{\"frame\": 30, \"value\": [100, 0]}", "{\"frame\": 31, \"value\": [100, 0]}",
         "out of range"},
        {"display index beyond the displays", "{\"frame\": 10, \"value\": 1}",
         "{\"frame\": 10, \"value\": 2}", "no display 2"},
        {"translate value of one number", "\"value\": [100, 0]", "\"value\": 100", "not an array of 2"},
        {"unknown tween", "\"tween\": \"sineIn\"", "\"tween\": \"wobble\"", "unknown value"},
        {"unknown blend", "\"blend\": \"add\"", "\"blend\": \"screen\"", "unknown value"},
        {"colour channel above 255", "[255, 128, 0]", "[256, 128, 0]", "out of range"},
        {"second animation of a name", "\"name\": \"short\"", "\"name\": \"loop\"", "a second animation"},
        {"too many bones", "\"bones\": [",
         "\"bones\": [" +
             [] {
                 std::string many;
                 // The trailing comma lets these bones stand in front of the file's own; 300 alone
                 // already passes the limit of 256.
                 for (int i = 0; i < 300; ++i) many += "{\"name\": \"b" + std::to_string(i) + "\"},";
                 return many;
             }(),
         "more than 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kSkeleton;
        if (c.from.empty()) {
            text = c.to;
        } else {
            // Finds the first match, so `from` needs enough context to hit the intended place, as
            // the slot case does by including "blend".
            size_t at = text.find(c.from);
            // Stops when an edit does not match the good file; replace() would throw
            // std::out_of_range on npos.
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.from.size(), c.to);
        }
        // One path is rewritten for each case, which relies on a rejected path not being
        // remembered as loaded.
        std::string path = write("broken_ske.json", text);
        engine::LogCapture logs;
        EXPECT_EQ(factory()->loadSkeletonData(path), nullptr);
        // Fatal, because the checks below index the first log line.
        ASSERT_EQ(logs.count(), 1u);
        EXPECT_NE(logs.lines()[0].message.find(path), std::string::npos);
        EXPECT_NE(logs.lines()[0].message.find(c.logged), std::string::npos) << logs.lines()[0].message;
        // Checked inside the loop, so data kept by a case is reported under that case's trace.
        EXPECT_TRUE(factory()->getAllSkeletonData().empty());
    }
}

TEST_F(LoadingTest, MissingAndOversizedFilesAreRejectedWithOneLogLine) {
    engine::LogCapture logs;
    EXPECT_EQ(factory()->loadSkeletonData(dir.file("absent_ske.json")), nullptr);
    EXPECT_EQ(factory()->loadTextureAtlasData(dir.file("absent_tex.json")), nullptr);
    EXPECT_EQ(logs.countContaining("no such file"), 2u);
    // Trailing spaces are legal JSON, so size is the one ground for refusal. The padding alone
    // equals the limit and the skeleton's own bytes carry the file over it.
    std::string huge = std::string(kSkeleton) + std::string(engine::ArmatureFactory::MAX_FILE_BYTES, ' ');
    EXPECT_EQ(factory()->loadSkeletonData(write("huge_ske.json", huge)), nullptr);
    EXPECT_EQ(logs.countContaining("larger than 4 MiB"), 1u);
    EXPECT_EQ(logs.count(), 3u);
}

TEST_F(LoadingTest, BrokenAtlasFilesAreRejectedWholeWithOneLogLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
    };
    // "region twice" puts both "r" regions on different pages, so names must be unique across the
    // atlas, not just within a page. In "empty rect" a width of 0 is enough, even with a height of
    // 4.
    const Case cases[] = {
        {"no pages", R"({"format": "tivok-atlas", "version": 1})", "missing \"pages\""},
        {"skeleton format", R"({"format": "tivok-skeleton", "version": 1, "pages": []})", "format"},
        {"page without image", R"({"format": "tivok-atlas", "version": 1, "pages": [{"regions": []}]})",
         "missing \"image\""},
        {"empty rect", R"({"format": "tivok-atlas", "version": 1, "pages": [{"image": "a.png",
           "regions": [{"name": "r", "rect": [0, 0, 0, 4]}]}]})",
         "empty"},
        {"negative rect", R"({"format": "tivok-atlas", "version": 1, "pages": [{"image": "a.png",
           "regions": [{"name": "r", "rect": [-1, 0, 4, 4]}]}]})",
         "out of range"},
        {"region twice", R"({"format": "tivok-atlas", "version": 1, "pages": [{"image": "a.png",
           "regions": [{"name": "r"}]}, {"image": "b.png", "regions": [{"name": "r"}]}]})",
         "a second region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture logs;
        EXPECT_EQ(factory()->loadTextureAtlasData(write("broken_tex.json", c.text)), nullptr);
        ASSERT_EQ(logs.count(), 1u);
        EXPECT_NE(logs.lines()[0].message.find(c.logged), std::string::npos) << logs.lines()[0].message;
    }
    // One check after the loop is enough, since anything an earlier case had stored would still be
    // listed.
    EXPECT_TRUE(factory()->getAllTextureAtlasData().empty());
}

TEST_F(LoadingTest, ANonPositiveScaleFallsBackToOne) {
    engine::LogCapture logs;
    const engine::SkeletonData* data =
        factory()->loadSkeletonData(write("test_ske.json", kSkeleton), "", -2.0f);
    ASSERT_NE(data, nullptr);
    // The file's x is 10; applying -2 would give -20, while the fallback of 1 leaves 10.
    EXPECT_EQ(data->armatures[0].bones[1].setup.x, 10.0f);
    EXPECT_EQ(logs.countContaining("not positive"), 1u);
    // Needs its own name because "test" is taken. Scale is applied to the loaded numbers: x 10
    // becomes 20 and the frame width 200 becomes 400.
    const engine::SkeletonData* doubled =
        factory()->loadSkeletonData(write("big_ske.json", kSkeleton), "big", 2.0f);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->armatures[0].bones[1].setup.x, 20.0f);
    EXPECT_EQ(doubled->armatures[0].frame.size.width, 400.0f);
}

}  // namespace
}  // namespace armaturetest
