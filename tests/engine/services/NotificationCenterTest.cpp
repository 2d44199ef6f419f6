/*
 * Checks how a post travels through the shared NotificationCenter: which observers it reaches, in
 * what order, and what happens when the list changes while the post is running. The fixture's
 * listen() registers callbacks that append a label to `calls`, so each test compares that log with
 * the exact sequence it expects. The center is reset around each test, since observers left in a
 * singleton would carry over into the next one.
 */
#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::NotificationCenter;

class NotificationCenterTest : public ::testing::Test {
  protected:
    void SetUp() override { NotificationCenter::resetInstance(); }
    // The callbacks capture the fixture's `this`, so they must go before the fixture does.
    void TearDown() override { NotificationCenter::resetInstance(); }

    NotificationCenter* center() { return NotificationCenter::getInstance(); }
    // Registers `target` for `name`, recording "<who>" on each call.
    void listen(int* target, const std::string& name, const std::string& who) {
        center()->addObserver(target, name, [this, who](eng::Ref*) { calls.push_back(who); });
    }

    // Only the addresses of these ints matter: they serve as distinct target identities.
    int hub = 0, victory = 0, defeat = 0;
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, PostsReachObserversOfThatNameInOrder) {
    listen(&hub, "_needUpdateMainUI_", "hub");
    listen(&victory, "_showlevelup_", "victory");
    listen(&defeat, "_showlevelup_", "defeat");
    listen(&defeat, "_showlevelup_", "defeat again");  // same target and name: ignored
    center()->postNotification("_showlevelup_");
    EXPECT_EQ(calls, (std::vector<std::string>{"victory", "defeat"}));

    calls.clear();
    center()->removeObserver(&victory, "_showlevelup_");
    center()->postNotification("_showlevelup_");
    center()->removeAllObservers(&defeat);
    center()->postNotification("_showlevelup_");
    center()->postNotification("nobody listens");
    EXPECT_EQ(calls, (std::vector<std::string>{"defeat"}));
}

TEST_F(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalledAfterwards) {
    center()->addObserver(&hub, "_hidelevelup_", [this](eng::Ref*) {
        calls.push_back("hub");
        center()->removeAllObservers(&victory);
        center()->removeObserver(&hub, "_hidelevelup_");  // itself, while running
    });
    // These two register after hub, so hub's callback runs first and can remove victory before its
    // turn comes.
    listen(&victory, "_hidelevelup_", "victory");
    listen(&defeat, "_hidelevelup_", "defeat");
    center()->postNotification("_hidelevelup_");
    center()->postNotification("_hidelevelup_");
    EXPECT_EQ(calls, (std::vector<std::string>{"hub", "defeat", "defeat"}));
}

TEST_F(NotificationCenterTest, AnObserverAddedDuringAPostIsCalledFromTheNextPost) {
    center()->addObserver(&hub, "updataWeapon", [this](eng::Ref*) {
        calls.push_back("hub");
        listen(&victory, "updataWeapon", "late");
    });
    center()->postNotification("updataWeapon");
    EXPECT_EQ(calls, (std::vector<std::string>{"hub"}));
    // Hub registers victory again here, but that target and name are already known, so "late" is
    // logged just once.
    center()->postNotification("updataWeapon");
    EXPECT_EQ(calls, (std::vector<std::string>{"hub", "hub", "late"}));
}

}  // namespace
