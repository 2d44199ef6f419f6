/*
 * Checks the status display of a fight by setting health, stamina and level values directly,
 * refreshing, and reading the widgets back. The coloured trail behind a health bar moves a fixed
 * step per updateHpBars() call, so the tests count calls instead of time. Most display tests set
 * the main role and the level before build(), since the layout is chosen there, and
 * loadFellowPlayers() then adds the fellows' bars. Further tests cover duel avatars, the level
 * banner, the round label, and refreshes with no display or with a piece of it absent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HudTestSupport.h"
#include "data/BattleRoleInfo.h"
#include "engine/scene/Label.h"
#include "engine/ui/ImageView.h"

namespace {

using hudtest::HudTest;

class HudBarsTest : public HudTest {
  protected:
    // A maximum of 100 makes health points and percent the same number, so the expected values can
    // be read straight from curHP.
    void SetUp() override {
        HudTest::SetUp();
        hero = spawn(TeamIdPlayer, 100);
        hero->setMaxHP(100);
        hero->curHP = 100;
        scene->mainRolePlayer = hero;
        build();
    }
    VavareraraRodida* hero = nullptr;
};

TEST_F(HudBarsTest, TrailFallsTwoPointsPerRefreshForTargetsHalfAPointForTheHeroAndJumpsOnceOver) {
    VavareraraRodida* enemy = spawn(TeamIdEnemy, 300);
    enemy->setMaxHP(100);
    enemy->curHP = 100;
    hero->curTarget = enemy;
    // The first refresh with a target brings its trail level with the full bar. The later drop is
    // measured from that 100.
    scene->updateHpBars();
    ASSERT_TRUE(widget("rightBar")->isVisible());
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBarColor")->getPercent(), 100);

    enemy->curHP = 40;
    hero->curHP = 50;
    scene->updateHpBars();
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBar")->getPercent(), 40);
    // The bar itself jumps to the new health, while the trail gives up 2 of its 100 points here
    // and 0.5 on the hero's side.
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBarColor")->getPercent(), 98);
    EXPECT_FLOAT_EQ(bar("leftBar", "hpBar")->getPercent(), 50);
    EXPECT_FLOAT_EQ(bar("leftBar", "hpBarColor")->getPercent(), 99.5f);
    scene->updateHpBars();
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBarColor")->getPercent(), 96);
    // The trail stands at 96 and needs (96 - 40) / 2 = 28 more refreshes. The other 12 show that
    // it stops at the health value and does not overshoot.
    for (int i = 0; i < 40; ++i)
        scene->updateHpBars();
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBarColor")->getPercent(), 40);  // never below the HP

    // The mirrored bar's glow rides the trail's end from the right.
    const float w = bar("rightBar", "hpBarColor")->getContentSize().width;
    // The right bar empties from the opposite side, so a trail at 40 percent ends at 1 - 0.4 = 0.6
    // of the width.
    EXPECT_NEAR(widget("rightBar", "hpBar", "par")->getPositionX(), 0.6f * w, 1e-3);

    // The hero's trail has fallen for 42 refreshes, 21 points, and stands at 79. Once the battle
    // is over a single refresh takes it straight to 50.
    scene->battleOver = true;
    scene->updateHpBars();
    EXPECT_FLOAT_EQ(bar("leftBar", "hpBarColor")->getPercent(), 50);
}

TEST_F(HudBarsTest, ABossTrailFallsSlowlyAndHealingLiftsTheTrailAtOnce) {
    // The last argument makes this enemy a boss, whose trail falls 0.5 a refresh like the hero's.
    // With a maximum of 200, 100 health points are 50 percent.
    VavareraraRodida* boss = spawn(TeamIdEnemy, 300, true);
    boss->setMaxHP(200);
    boss->curHP = 200;
    hero->curTarget = boss;
    scene->updateHpBars();
    boss->curHP = 100;
    scene->updateHpBars();
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBarColor")->getPercent(), 99.5f);

    // From 99.5 down to 50 takes 99 refreshes, so 200 are more than enough.
    for (int i = 0; i < 200; ++i)
        scene->updateHpBars();
    ASSERT_FLOAT_EQ(bar("rightBar", "hpBarColor")->getPercent(), 50);
    // 180 of 200 is 90 percent. A trail below the new health is raised in one step, since the slow
    // movement applies to losses alone.
    boss->curHP = 180;
    scene->updateHpBars();
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBar")->getPercent(), 90);
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBarColor")->getPercent(), 90);
}

TEST_F(HudBarsTest, EqualValuesChangeNothingAndNoTargetShowsAnEmptyBarKeepingTheStamina) {
    eng::ui::LoadingBar* trail = bar("leftBar", "hpBarColor");
    // The opacity is set by hand so that a refresh which restyled a trail already at its value
    // could be noticed.
    trail->setOpacity(255);
    scene->updateHpBars();
    EXPECT_EQ(trail->getOpacity(), 255);  // already in step: not touched

    scene->updateHpBars();  // no target
    // Without a target the right bar is shown empty and not hidden. Its stamina part keeps
    // whatever visibility it had before.
    EXPECT_TRUE(widget("rightBar")->isVisible());
    EXPECT_FLOAT_EQ(bar("rightBar", "hpBar")->getPercent(), 0);
    EXPECT_FALSE(widget("rightBar", "power")->isVisible());  // hidden at the build and left so
}

TEST_F(HudBarsTest, AZeroMaximumShowsEmptyBarsInsteadOfNotANumber) {
    // Both maxima are 0, so a plain ratio would divide by zero. The glow positions are computed
    // from the same ratios, and a bad number would spread from there into the layout.
    scene->updateTheHpBar("leftBar", 5, 0, 5, 0, hero, true, false);
    EXPECT_FLOAT_EQ(bar("leftBar", "hpBar")->getPercent(), 0);
    EXPECT_FALSE(std::isnan(widget("leftBar", "hpBar", "par")->getPositionX()));
    EXPECT_FALSE(std::isnan(widget("leftBar", "power", "bar")->getChildByName("par")->getPositionX()));
}

TEST_F(HudBarsTest, StaminaPictureMarkersWarningAndEmittersFollowTheThresholds) {
    BattleRoleInfo* info = hero->theRoleInfo.get();
    ASSERT_NE(info, nullptr);
    // The recover level decides between the first two pictures and the tired level between the
    // last two. Tired and alert share the value 20, so the picture and the warning can be compared
    // at the same border.
    info->maxStamina = 100;
    info->staminaRecoverLevel = 50;
    info->staminaTiredLevel = 20;
    info->staminaAlertLevel = 20;
    struct Case {
        float stamina;
        const char* picture;
        const char* emitter;
        bool warning;
    };
    const Case cases[] = {
        {80, "playerinfobar/power.png", "par", false},
        {50, "playerinfobar/power2.png", "par2", false},
        {20, "playerinfobar/power2.png", "par2", true},
        {19.9f, "playerinfobar/power3.png", "par3", true},
    };
    eng::ui::LoadingBar* fill = bar("leftBar", "power", "bar");
    const float w = fill->getContentSize().width;
    // The borders are not alike. At exactly 50 the second picture is already used, while at
    // exactly 20 it is still kept although the warning is on. The third picture needs less than
    // 20, here 19.9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        info->stamina = c.stamina;
        scene->updateHpBars();
        EXPECT_EQ(fill->getTextureFile(), c.picture);
        EXPECT_FLOAT_EQ(fill->getPercent(), c.stamina);
        EXPECT_EQ(fill->getChildByName("icon")->isVisible(), c.warning);
        for (const char* name : {"par", "par2", "par3"}) {
            EXPECT_EQ(fill->getChildByName(name)->isVisible(), std::string(name) == c.emitter);
            // The hidden emitters are moved as well, so whichever is shown next already stands at
            // the fill's end. At a stamina of 80 that is 0.8 of the width.
            EXPECT_NEAR(fill->getChildByName(name)->getPositionX(), c.stamina / 100 * w, 1e-3);
        }
        EXPECT_NEAR(fill->getChildByName("seg")->getPositionX(), 0.2f * w, 1e-3);
        // The markers stand at the thresholds and not at the current stamina: 20 of 100 and 50 of
        // 100.
        EXPECT_NEAR(fill->getChildByName("seg2")->getPositionX(), 0.5f * w, 1e-3);
    }
}

TEST_F(HudBarsTest, AComputerTargetAtFullHealthGetsTheDogAvatarAndTheMirroredStamina) {
    VavareraraRodida* enemy = spawn(TeamIdEnemy, 300);
    enemy->setMaxHP(100);
    enemy->curHP = 100;
    enemy->theRoleInfo->maxStamina = 100;
    enemy->theRoleInfo->stamina = 30;
    hero->curTarget = enemy;
    scene->updateHpBars();
    auto* avatar = dynamic_cast<eng::ui::ImageView*>(widget("rightBar", "avatar"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->getRenderFile(), "playerinfobar/avatar/dog.png");
    EXPECT_FLOAT_EQ(avatar->getContentSize().width, 130);
    ASSERT_TRUE(widget("rightBar", "power")->isVisible());
    eng::Node* fill = widget("rightBar", "power", "bar");
    // The mirrored stamina is measured from the other side: 30 of 100 puts the emitter at 1 - 0.3
    // = 0.7 of the width.
    EXPECT_NEAR(fill->getChildByName("par2")->getPositionX(), 0.7f * fill->getContentSize().width, 1e-3);
}

TEST_F(HudBarsTest, BuildHidesTheTemplatesAndTheRightBarAndAsksForTheFirstTutorialStep) {
    EXPECT_FALSE(widget("debug")->isVisible());
    EXPECT_FALSE(widget("follower")->isVisible());
    EXPECT_FALSE(widget("rightBar")->isVisible());
    EXPECT_FALSE(widget("clickHitView")->isVisible());
    EXPECT_FALSE(widget("showPracticeEgBtn")->isVisible());
    // The scene's own pointers must lead to the very widgets in the tree, or changes made through
    // them would not be seen.
    EXPECT_EQ(scene->PauseBtn, widget("pauseBtn"));
    EXPECT_EQ(scene->PlayerCountLab, widget("value", "txt"));
    EXPECT_EQ(widget("clickHitView", "clickBtn2")->getTag(), 2);
    EXPECT_EQ(scene->tutorialPrepared, 1);
    EXPECT_FALSE(scene->levelBannerShowing);
}

class HudFellowTest : public HudTest {};

TEST_F(HudFellowTest, AGroupFightGetsItsFellowBarsAndALaterCountAddsOneBelowTheLast) {
    level.battleMode = "groupFight";
    level.totalFriendSoldierNum = 3;
    VavareraraRodida* hero = spawn(TeamIdPlayer, 100);
    scene->mainRolePlayer = hero;
    build();
    // A count of 0 makes a group fight fall back on the level's number of friends, here 3. Later
    // calls give the total wanted and not an increase: 3 adds nothing, 4 adds one.
    scene->loadFellowPlayers(0);
    ASSERT_EQ(scene->fellowHpBars.size(), 3u);
    ASSERT_EQ(scene->fellowPowerBars.size(), 3u);
    scene->loadFellowPlayers(3);
    EXPECT_EQ(scene->fellowHpBars.size(), 3u);
    scene->loadFellowPlayers(4);
    ASSERT_EQ(scene->fellowHpBars.size(), 4u);
    const float templateY = widget("follower")->getPositionY();
    // The stored pointer is the inner bar, and the whole panel of a fellow is two parents up.
    eng::Node* fourth = scene->fellowHpBars[3]->getParent()->getParent();
    eng::Node* third = scene->fellowHpBars[2]->getParent()->getParent();
    // Panels are 150 apart and the fourth is three steps down: 3 * 150 = 450 below the template.
    EXPECT_FLOAT_EQ(fourth->getPositionY(), templateY - 450);
    EXPECT_FLOAT_EQ(third->getPositionY() - fourth->getPositionY(), 150);
    EXPECT_TRUE(fourth->isVisible());

    // The first fellow's bar follows it, and hides once it dies.
    VavareraraRodida* fellow = spawn(TeamIdPlayer, 150);
    fellow->setMaxHP(100);
    fellow->curHP = 25;
    scene->updateHpBars();
    EXPECT_FLOAT_EQ(dynamic_cast<eng::ui::LoadingBar*>(scene->fellowHpBars[0])->getPercent(), 25);
    // The fellow's curHP is still 25 here, so the empty bar comes from the death flag and not from
    // the health.
    fellow->setDead(true);
    scene->updateHpBars();
    EXPECT_FLOAT_EQ(dynamic_cast<eng::ui::LoadingBar*>(scene->fellowHpBars[0])->getPercent(), 0);
    EXPECT_FALSE(scene->fellowHpBars[0]->getParent()->getParent()->isVisible());
}

TEST_F(HudFellowTest, OtherModesMakeFellowBarsOnlyForAPositiveCount) {
    level.battleMode = "1vN";
    level.totalFriendSoldierNum = 3;
    build();
    // The level's 3 friends are ignored in this mode: a count of 0 makes no bars, and just an
    // explicit number does.
    scene->loadFellowPlayers(0);
    EXPECT_TRUE(scene->fellowHpBars.empty());
    scene->loadFellowPlayers(2);
    EXPECT_EQ(scene->fellowHpBars.size(), 2u);
}

TEST_F(HudFellowTest, ADuelGetsBothAvatarRowsAndNoFellowBars) {
    level.battleMode = "duel";
    // The same book is given twice on purpose: each entry gets its own avatar, and duplicates are
    // not merged.
    level.setSelfRolesSkillBookIdArrayForDuelMode({"book_fist", "book_fist"});
    build();
    scene->loadFellowPlayers(0);
    EXPECT_TRUE(scene->fellowHpBars.empty());
    ASSERT_EQ(scene->selfDuelAvatars.size(), 2u);
    EXPECT_EQ(scene->enemyDuelAvatars.size(), level.getEnemyRolesSkillBookIdArrayForDuelMode().size());
    const float top = scene->battleUIRoot->getContentSize().height - 70;
    EXPECT_FLOAT_EQ(scene->selfDuelAvatars[1]->getPositionX(), 346);
    EXPECT_FLOAT_EQ(scene->selfDuelAvatars[1]->getPositionY(), top);
    // The anchor is the upper left corner, so the expected positions are those of that corner.
    EXPECT_EQ(scene->selfDuelAvatars[0]->getAnchorPoint(), eng::Vec2(0, 1));
}

TEST_F(HudFellowTest, ABannerLevelHoldsTheFrameStepForFiveAndAHalfSeconds) {
    level.battleMode = "dodgeThrowingWeapon";
    level.needDodgeNum = 5;
    build();
    EXPECT_TRUE(scene->levelBannerShowing);
    // At 60 frames a second these 320 frames are about 5.33 s, just short of the banner's end. The
    // 20 after them reach about 5.67 s, so the two checks enclose the 5.5 s.
    runFrames(5 * 60 + 20);
    EXPECT_TRUE(scene->levelBannerShowing);
    runFrames(20);
    EXPECT_FALSE(scene->levelBannerShowing);
}

// build() is left out on purpose, so there is no display to write to. Each call must return
// without touching a widget, and even a positive count makes no bars.
TEST_F(HudFellowTest, BarsWithoutADisplayDoNothing) {
    VavareraraRodida* hero = spawn(TeamIdPlayer, 100);
    scene->mainRolePlayer = hero;
    scene->updateHpBars();
    scene->updateBattleTimeLabel();
    scene->loadFellowPlayers(3);
    EXPECT_TRUE(scene->fellowHpBars.empty());
}

}  // namespace

namespace {

class HudPiecesTest : public hudtest::HudTest {
  protected:
    // The label has no name to look it up by, so it is found by a word in its text. An empty
    // string means that there is none, which is what a special level expects.
    std::string roundText() {
        for (eng::Node* node : scene->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(node))
                if (label->getString().find("回合") != std::string::npos) return label->getString();
        return "";
    }
};

TEST_F(HudPiecesTest, TheRoundLabelCountsPlacesAcrossGameRoundsAndSpecialLevelsHaveNone) {
    player()->curBattleLevelIndex = 2;
    player()->levelsPerGameRound = 10;
    player()->curGameRound = 2;
    build();
    // The index within a round starts at 0 and the round at 1, so the number is (2 - 1) * 10 + 2 +
    // 1 = 13.
    EXPECT_EQ(roundText(), "第13回合");
    // The hint pieces wait hidden above the fight.
    ASSERT_NE(scene->opHintNode, nullptr);
    EXPECT_FALSE(scene->opHintNode->isVisible());
    EXPECT_EQ(scene->opHintNode->getLocalZOrder(), 132);
    if (scene->hintHand) {
        EXPECT_FALSE(scene->hintHand->isVisible());
    }
}

TEST_F(HudPiecesTest, ASpecialLevelHasNoRoundLabel) {
    level.isSpecial = true;
    build();
    EXPECT_EQ(roundText(), "");
}

}  // namespace

namespace {

TEST_F(HudFellowTest, AFellowTemplateWithoutItsHpBarStillCountsAndRefreshesSafely) {
    level.battleMode = "groupFight";
    level.totalFriendSoldierNum = 2;
    VavareraraRodida* hero = spawn(TeamIdPlayer, 100);
    scene->mainRolePlayer = hero;
    build();
    // The piece is taken from the template before any panel is made from it, so the fellows'
    // panels lack it too.
    widget("follower", "hpbarbg")->removeFromParent();
    scene->loadFellowPlayers(0);
    ASSERT_EQ(scene->fellowHpBars.size(), 2u);
    // A fellow without a bar still takes a place in the list, as a null entry. This keeps the
    // indexes in step with the fellows and lets the later call with 2 see that nothing has to be
    // added.
    EXPECT_EQ(scene->fellowHpBars[0], nullptr);
    VavareraraRodida* fellow = spawn(TeamIdPlayer, 150);
    fellow->setMaxHP(10);
    fellow->curHP = 10;
    // The living fellow falls to the null entry, so the refresh has to check the pointer before
    // using it.
    scene->updateHpBars();
    scene->loadFellowPlayers(2);
    EXPECT_EQ(scene->fellowHpBars.size(), 2u);
}

}  // namespace
