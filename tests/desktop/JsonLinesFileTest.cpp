#include "desktop/host/JsonLinesFile.h"

#include <gtest/gtest.h>

#include "engine/platform/LogCapture.h"

// A file whose writes fail (a full disk) says so once when the failing starts, not once a line.
TEST(JsonLinesFile, AFailingWriteIsLoggedOnce) {
    engine::LogCapture logs;
    {
        desktop::JsonLinesFile full("/dev/full");
        for (int i = 0; i < 3; ++i) full.append(R"({"event":"x"})");
    }
    ASSERT_EQ(logs.count(), 1u);
    EXPECT_NE(logs.lines()[0].message.find("cannot append to /dev/full: No space left on device"),
              std::string::npos)
        << logs.lines()[0].message;
}
