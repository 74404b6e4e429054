/*
 * Checks how Device derives a language code from the environment and how it records vibrations and
 * opened URLs. The override and the records are static and the variables belong to the process, so
 * the fixture clears all of them before a test and again afterwards. Without that, one test's LANG
 * or override would decide the answer in the next.
 */
#include "engine/platform/Device.h"

#include <map>
#include <optional>
#include <stdlib.h>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/LogCapture.h"

using engine::Device;

namespace {

// Sets the locale variables for one test and puts the old values back afterwards.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An entry is made only for a variable that was set, so TearDown can tell "unset" from
            // "set to an empty string". The map takes a copy because unsetenv may invalidate the
            // pointer getenv returned.
            if (value) _saved[name] = value;
            ::unsetenv(name);
        }
        Device::setLanguageOverride("");
        Device::clearRecords();
    }
    void TearDown() override {
        for (const char* name : kNames) {
            auto it = _saved.find(name);
            if (it == _saved.end()) {
                ::unsetenv(name);
            } else {
                ::setenv(name, it->second.c_str(), 1);
            }
        }
        Device::setLanguageOverride("");
        Device::clearRecords();
    }

    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> _saved;
};

void setOrUnset(const char* name, const char* value) {
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

TEST_F(DeviceTest, LanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first non-empty variable decides, even if it names no language: LC_ALL "C" gives "en"
    // although LANG says ja_JP. The code is the leading part in lower case, so "PT_br" gives "pt".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "ja_JP.UTF-8", "ja"},
        {nullptr, nullptr, "PT_br", "pt"},
        {nullptr, "ru_RU.UTF-8", "ja_JP.UTF-8", "ru"},
        {"tr_TR.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8", "tr"},
        {"", "", "es_ES@euro", "es"},
        {nullptr, nullptr, "es", "es"},
        {nullptr, nullptr, "fil_PH", "fil"},
        {"C", nullptr, "ja_JP.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "x", "en"},
        {nullptr, nullptr, "1a_B", "en"},
        {nullptr, nullptr, "../../x", "en"},
    };
    for (const Case& c : cases) {
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_MESSAGES", c.lcMessages);
        setOrUnset("LANG", c.lang);
        EXPECT_EQ(Device::getLanguageCode(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(DeviceTest, OverrideWinsAndMustBeALanguageCode) {
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_TRUE(Device::setLanguageOverride("RU"));
    EXPECT_EQ(Device::getLanguageCode(), "ru");
    {
        engine::LogCapture logs;
        // Each refused value logs one line, and the earlier "ru" stays in force.
        for (const char* bad : {"../en", "e", "enUS", "e1", "en_US"}) {
            EXPECT_FALSE(Device::setLanguageOverride(bad)) << bad;
        }
        EXPECT_EQ(logs.count(), 5u);
    }
    EXPECT_EQ(Device::getLanguageCode(), "ru");
    // An empty override removes the current one, so LANG counts again.
    EXPECT_TRUE(Device::setLanguageOverride(""));
    EXPECT_EQ(Device::getLanguageCode(), "ja");
}

TEST_F(DeviceTest, VibrationAndUrlsAreRecordedAndLogged) {
    engine::LogCapture logs;
    Device::vibrate(0.3f);
    // The spaces and the semicolon must come back unchanged: the record holds the argument exactly
    // as passed.
    Device::openURL("https://example.com/PrivacyPolicyBall.htm; rm -rf /");
    EXPECT_EQ(Device::getVibrations(), std::vector<float>{0.3f});
    EXPECT_EQ(Device::getOpenedURLs(),
              std::vector<std::string>{"https://example.com/PrivacyPolicyBall.htm; rm -rf /"});
    EXPECT_EQ(logs.count(), 2u);
    Device::clearRecords();
    EXPECT_TRUE(Device::getVibrations().empty());
    EXPECT_TRUE(Device::getOpenedURLs().empty());
}
