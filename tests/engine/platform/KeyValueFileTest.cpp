/*
 * Checks that KeyValueFile turns a JSON object into typed entries, refuses text that is not one
 * complete object, and loses nothing when entries are written and read again. The round-trip
 * helper serves both the hand-made strings and the seed files, so a seed that parses is also
 * tested for writing.
 */
#include "engine/platform/KeyValueFile.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "FileHelpers.h"

using engine::KeyValueFile;
using Entries = KeyValueFile::Entries;

namespace {

// The property the fuzz target checks too: whatever parses survives a write and a read.
void expectRoundTrip(const Entries& entries) {
    std::optional<Entries> again = KeyValueFile::parse(KeyValueFile::serialize(entries));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, entries);
}

}  // namespace

TEST(KeyValueFile, ReadsEachTypeAndLeavesOutOthers) {
    // Entries of other kinds are dropped without failing the parse. An integer one past either
    // 32-bit limit is left out, not clamped, "2.0" does not count as an integer, and of two equal
    // keys the first wins.
    std::optional<Entries> e = KeyValueFile::parse(
        R"({"i":-7,"b":true,"s":"x","min":-2147483648,"max":2147483647,"over":2147483648,)"
        R"("under":-2147483649,"frac":1.5,"whole":2.0,"n":null,"a":[1],"o":{"i":1},"dup":1,"dup":2})");
    ASSERT_TRUE(e.has_value());
    Entries expected{{"i", int32_t{-7}}, {"b", true},        {"s", std::string("x")},
                     {"min", INT32_MIN}, {"max", INT32_MAX}, {"dup", int32_t{1}}};
    EXPECT_EQ(*e, expected);
}

TEST(KeyValueFile, RejectsWhatIsNotAStore) {
    // The string built with length 8 is a valid object of 7 bytes plus a NUL: trailing bytes are
    // refused even when they are zero.
    const std::string cases[] = {
        "",
        "   ",
        "[]",
        "\"text\"",
        "42",
        "null",
        "{\"a\":1",
        "{\"a\":1} {}",
        "{\"a\":1,}",
        std::string("{\"a\":1}\0", 8),
        std::string(16, '\0'),
        "{'a':1}",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(KeyValueFile::parse(text).has_value()) << "text: " << text;
    }
}

TEST(KeyValueFile, SizeCapCountsTheWholeText) {
    // The 8 bytes taken off are the six before the value and the two after it, so the text is
    // exactly MAX_BYTES long. One harmless trailing space then puts it over.
    std::string fits = "{\"a\":\"" + std::string(KeyValueFile::MAX_BYTES - 8, 'x') + "\"}";
    ASSERT_EQ(fits.size(), KeyValueFile::MAX_BYTES);
    EXPECT_TRUE(KeyValueFile::parse(fits).has_value());
    EXPECT_FALSE(KeyValueFile::parse(fits + " ").has_value());
}

TEST(KeyValueFile, RoundTripsAwkwardStrings) {
    // Explicit lengths keep the embedded NUL bytes, which would otherwise end the strings early.
    // Bytes that are not valid UTF-8 and an empty key must survive too.
    Entries entries{
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"controls", std::string("\x01\x1f\n\t\"\\/")},
        {"utf8", std::string("\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88")},
        {"raw bytes", std::string("\xff\xfe")},
        {"", int32_t{0}},
        {"flag", false},
    };
    expectRoundTrip(entries);
}

TEST(KeyValueFile, SeedCorpusReplays) {
    const std::filesystem::path dir = std::filesystem::path(TIVOK_SOURCE_DIR) / "fuzz/corpus/kv_store";
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::optional<Entries> parsed = KeyValueFile::parse(readText(entry.path().string()));
        // Seeds named valid_/invalid_ state what the loader must answer; others only must not crash.
        if (name.rfind("valid_", 0) == 0) {
            EXPECT_TRUE(parsed.has_value());
        }
        if (name.rfind("invalid_", 0) == 0) {
            EXPECT_FALSE(parsed.has_value());
        }
        if (parsed) expectRoundTrip(*parsed);
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0u);
}
