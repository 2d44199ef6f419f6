/*
 * Checks that an asynchronous file removal reports its result through a callback run by the
 * Director's main loop, not inside the call that asks for it. Both singletons are reset around the
 * test, and the writable path points at a temporary folder.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using eng::Director;
using eng::FileUtils;
using inkfist_test::TempDir;

class RemoveFileAsyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        FileUtils::resetInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
    }
    void TearDown() override {
        Director::resetInstance();
        FileUtils::resetInstance();
    }
    TempDir dir;
};

TEST_F(RemoveFileAsyncTest, TheCompletionRunsOnTheNextFrameWithTheResult) {
    std::string path = dir.write("playerInfo.json", "{}");
    // An empty optional means the callback has not run yet, which a plain bool could not tell from
    // a failed removal.
    std::optional<bool> first, second;
    FileUtils::getInstance()->removeFileAsync(path, [&](bool ok) { first = ok; });
    FileUtils::getInstance()->removeFileAsync(path, [&](bool ok) { second = ok; });
    EXPECT_FALSE(first.has_value());  // never inside the call
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(first, true);
    EXPECT_EQ(second, false);  // already gone
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path));
}

}  // namespace
