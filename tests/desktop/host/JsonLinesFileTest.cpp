#include "desktop/host/JsonLinesFile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/LogCapture.h"

namespace {

// A log file that cannot be opened is reported through the platform log, which the tests and
// the host's own sink hear, and later lines are dropped without a crash.
TEST(JsonLinesFileTest, AFileThatCannotBeOpenedIsLoggedAndItsLinesDropped) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tivok-jsonlines-test";
    std::filesystem::create_directories(dir);
    engine::LogCapture logs;
    desktop::JsonLinesFile file(dir.string());  // a folder: it cannot be opened for appending
    EXPECT_EQ(logs.countContaining("cannot append to " + dir.string()), 1u);
    file.append("{\"a\":1}");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir);
}

}  // namespace
