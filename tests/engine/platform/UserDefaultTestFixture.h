#pragma once
// A key-value store living in a scratch writable directory, started fresh for each test.

#include <string>

#include <gtest/gtest.h>

#include "FileHelpers.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        ASSERT_TRUE(engine::FileUtils::getInstance().setWritablePath(dir.path()));
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    std::string storePath() const { return dir.file("UserDefault.json"); }
    std::string backupPath() const { return storePath() + ".bak"; }
    // Like a new launch: pending values are written, then everything is read from disk again.
    engine::UserDefault& reload() {
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance();
    }

    ScratchDir dir;
};
