/*
 * Checks the clock and the count beside it, first as plain time formatting and then in the built
 * display. The battle mode and display mode are set before build(), which decides what is visible
 * and where it stands. After that the tests change the time or a counter and call
 * updateBattleTimeLabel() to see the new text.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "battle/hud/HudClock.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using hudtest::HudTest;

TEST(HudClockText, ShowsTheTimeLeftOfALimitNeverNegativeElseTheTimeFought) {
    struct Case {
        float battleTime;
        float limit;
        const char* text;
    };
    const Case cases[] = {
        {95.5f, 90, "00:00"}, {125.9f, 0, "02:05"}, {0, 0, "00:00"},
        {10.7f, 90, "01:20"}, {3599, -1, "59:59"},
    };
    // A limit above 0 counts down, while 0 and -1 both mean that there is none. With 10.7 s fought
    // of 90, the 79.3 left are shown as 80, or 01:20. Without a limit the fraction is dropped:
    // 125.9 becomes 02:05.
    for (const Case& c : cases)
        EXPECT_EQ(hudclock::clockText(hudclock::shownSeconds(c.battleTime, c.limit)), c.text) << c.battleTime;
}

class HudClockTest : public HudTest {
  protected:
    std::string text(eng::Node* node) {
        auto* label = dynamic_cast<eng::ui::TextWidget*>(node);
        return label ? label->getString() : "<none>";
    }
};

TEST_F(HudClockTest, TimeLimitedDefenceShowsTheCountdownRedInTheLastTenSecondsAndHidesTheCount) {
    level.battleMode = "timeLimited";
    level.displayMode = "time";
    level.timeLimit = 60;
    build();
    eng::Node* txt = widget("time", "txt");
    EXPECT_EQ(text(txt), "01:00");
    EXPECT_FLOAT_EQ(widget("time")->getPositionX(), 940);
    EXPECT_FALSE(widget("value", "txt")->isVisible());
    EXPECT_FALSE(widget("value", "icon")->isVisible());
    const eng::Color3B before = txt->getColor();
    // 10.5 s are left and shown as 11, so the colour stays. At 50.2 the 9.8 left are shown as 10
    // and the text turns red.
    scene->battleTime = 49.5f;
    scene->updateBattleTimeLabel();
    EXPECT_EQ(text(txt), "00:11");
    EXPECT_EQ(txt->getColor(), before);
    scene->battleTime = 50.2f;
    scene->updateBattleTimeLabel();
    EXPECT_EQ(text(txt), "00:10");
    EXPECT_EQ(txt->getColor(), eng::Color3B(255, 0, 0));
}

TEST_F(HudClockTest, ModesPlaceTheClockAndTheCountAsTheirTableSays) {
    struct Case {
        const char* battleMode;
        const char* displayMode;
        bool clockVisible;
        float clockX;  // checked when shown
        bool countVisible;
    };
    const Case cases[] = {
        {"1vN", "", false, 0, true},           {"duel", "oneone", true, 940, false},
        {"duel", "other", false, 0, true},     {"normal", "", true, 940, false},
        {"normal", "dogface", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.battleMode) + "/" + c.displayMode);
        level.battleMode = c.battleMode;
        level.displayMode = c.displayMode;
        // The old display is dropped so that build() makes a new one for each row, and no
        // visibility is carried over from the row before.
        scene->battleUIRoot = nullptr;
        build();
        EXPECT_EQ(widget("time")->isVisible(), c.clockVisible);
        if (c.clockVisible) {
            EXPECT_FLOAT_EQ(widget("time")->getPositionX(), c.clockX);
        }
        EXPECT_EQ(widget("value", "txt")->isVisible(), c.countVisible);
        if (c.countVisible) {
            EXPECT_EQ(text(widget("value", "txt")).rfind("x ", 0), 0u);
        }
    }
}

TEST_F(HudClockTest, DodgeLevelCountsTheKnivesStillToDodge) {
    level.battleMode = "dodgeThrowingWeapon";
    level.needDodgeNum = 5;
    build();
    // The display is already built, so the refresh alone has to bring the new count: 5 - 2 = 3.
    level.dodgedThrowingWeaponNum = 2;
    scene->updateBattleTimeLabel();
    EXPECT_EQ(text(widget("value", "txt")), "x 3");
    auto* icon = dynamic_cast<eng::ui::ImageView*>(widget("value", "icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(), "playerinfobar/darticon.png");
}

TEST_F(HudClockTest, LastStandFlashesTheOldCountWhenAWaveChangesIt) {
    level.battleMode = "lastStand";
    level.spawnCountdown = 7.8f;
    build();
    // The wave countdown is cut down from 7.8 to 7 and shown as two digits without minutes.
    EXPECT_EQ(text(widget("time", "txt")), "07");
    EXPECT_FLOAT_EQ(widget("time")->getPositionX(), 868);
    EXPECT_FLOAT_EQ(widget("value")->getPositionX(), 1060);
    const std::string first = text(widget("value", "txt"));
    eng::Node* fade = widget("time", "fade");

    // Same count: no flash.
    fade->setOpacity(7);
    // The opacity of 7 serves as a marker. It survives the refresh only if the flash was not
    // started.
    scene->updateBattleTimeLabel();
    EXPECT_EQ(fade->getOpacity(), 7);

    // A false old count is written into the label. The refresh finds that it differs from the real
    // one, hands the old text to the fading copy and puts the real count back, invisible at first.
    dynamic_cast<eng::ui::TextWidget*>(widget("value", "txt"))->setString("x 99");
    scene->updateBattleTimeLabel();
    EXPECT_EQ(text(fade), "x 99");
    EXPECT_EQ(fade->getOpacity(), 255);
    EXPECT_EQ(widget("value", "txt")->getOpacity(), 0);
    EXPECT_EQ(text(widget("value", "txt")), first);
    runFrames(62);  // the count's fade-in lasts 1 s
    EXPECT_EQ(widget("value", "txt")->getOpacity(), 255);
    EXPECT_EQ(fade->getOpacity(), 0);
    EXPECT_FLOAT_EQ(fade->getScale(), 2.0f);
}

TEST_F(HudClockTest, TheGridTutorialShowsNoClock) {
    player()->curTutorialPackId = "tutorialPack5";
    build();
    EXPECT_FALSE(widget("time")->isVisible());
    EXPECT_FALSE(widget("pauseBtn")->isVisible());
    EXPECT_FALSE(widget("controlModeBtn")->isVisible());
    eng::Node* exit = widget("exitTutorialBtn");
    ASSERT_NE(exit, nullptr);
    // The exit button takes the place of the pause button, whose position is still valid although
    // it is hidden.
    EXPECT_EQ(exit->getPosition(), widget("pauseBtn")->getPosition());
}

}  // namespace
