// The other tutorial packs on the tutorial level's stage, each played by the gesture its
// steps ask for: the grid pack from the settings screen, the combo and dodge pack, the tap
// pack and the prop pack; and steps or packs the battle cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TutorialBattleSupport.h"
#include "battle/GameItem.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "data/BattleLevelInfo.h"
#include "data/BattleRoleInfo.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "gm/GameManager.h"
#include "menus/SettingView.h"
#include "screens/MainScene.h"

namespace {

using tutorialtest::TutorialBattleTest;

class TutorialPacksBattleTest : public TutorialBattleTest {
  protected:
    // Plays every step of the pack by its gesture; false when a step is never shown.
    bool playPack() {
        // Each pass plays one shown step. The limit of 30 only keeps a step that never ends from
        // looping for good.
        for (int guard = 0; guard < 30 && !player()->battleTutorialIsFinished(); ++guard) {
            // A timeout here is not always a failure: after the last playable step the battle may
            // pass over the rest or run a closing show, and no further step is shown. The answer
            // is then whether the pack has ended meanwhile.
            if (!waitForShownStep()) return player()->battleTutorialIsFinished();
            const int index = player()->curTutorialIndex;
            const std::string id = step();
            const eng::Vec2 hero = heroOnScreen();
            if (id == "comboAttack") {
                swipe(hero + eng::Vec2(100, 0), eng::Vec2(300, 0));
                // The first swipe opens the combo and the taps continue it. The loop watches the
                // waiting flag, not the index, so tapping stops as soon as the operation is
                // accepted, even if the step itself ends later.
                for (int i = 0; i < 6 && player()->isWaitingForTutorialOp; ++i) {
                    runFrames(10);
                    tap(hero + eng::Vec2(200, 0));
                }
            } else if (id == "useItemForAttack") {
                // The prop is read only once the step is shown, from the step's own data. Its
                // position is relative to its parent, so it is converted to the world point that
                // the touch dispatch takes.
                GameItem* prop = player()->curTutorialInfo ? player()->curTutorialInfo->targetItem : nullptr;
                if (!prop) return false;
                tap(prop->getParent()->convertToWorldSpace(prop->getPosition()));
            } else if (id == "slidePanelHint" || id == "clickPanelHint") {
                tap(eng::Vec2(1000, 500));
            } else if (player()->tutorialOpType == 1) {
                // Direction 1 swipes right and any other value left. For direction 2 the finger
                // goes down 100 left of the hero and lifts 400 left of it.
                const float way = player()->tutorialOpDirection == 1 ? 1.0f : -1.0f;
                swipe(hero + eng::Vec2(way * 100, 0), eng::Vec2(way * 300, 0));
            } else if (player()->tutorialOpType == 0) {
                // A tap step needs no aim at the hero: a fixed point on the right of the screen
                // serves.
                tap(eng::Vec2(1800, 300));
            }
            // Recorded before the wait below, so a step that gets stuck is still listed. Steps the
            // battle passes over are never shown and so never get here.
            steps.push_back(id);
            if (!runUntil([&] { return player()->curTutorialIndex != index; }, 10)) return false;
        }
        // The index can move past the last step before the pack counts as finished, so the end is
        // waited for separately.
        return runUntil([this] { return player()->battleTutorialIsFinished(); }, 10);
    }
    // Ids of the steps played, in order. It grows across calls of playPack, so a test that plays
    // several packs clears it in between.
    std::vector<std::string> steps;
};

TEST_F(TutorialPacksBattleTest, TheGridPackFromTheSettingsScreenEndsInFreePractice) {
    auto* view = new SettingView();
    ASSERT_TRUE(view->init());
    view->autorelease();
    scene->addChild(view, 200);
    tapWidget(widget(view, "menu2"));
    EXPECT_EQ(player()->curTutorialPackId, "tutorialPack5");
    EXPECT_EQ(step(), "slidePanelHint");
    // Taken before playing. That as many steps were played later proves none was passed over.
    const std::size_t count = player()->tutorialInfoArray.size();

    ASSERT_TRUE(waitForShownStep());
    GameScene* b = battle();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isPaused) << "the panel steps stop the battle while the player reads";
    ASSERT_TRUE(playPack());
    EXPECT_EQ(steps.size(), count);
    EXPECT_EQ(steps.front(), "slidePanelHint");
    EXPECT_NE(std::find(steps.begin(), steps.end(), "clickPanelHint"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "shortDistAttack"), steps.end());

    EXPECT_TRUE(player()->curBattleLevelInfo->hasFinishedTutorial);
    EXPECT_TRUE(gm()->m_bRoleAIPaused) << "the opponent stays passive";
    // Free practice holds for both sides: health is locked, and stamina stands at its maximum of
    // 9999.
    for (VavareraraRodida* fighter : {b->mainRolePlayer, b->tutorialCPUPlayer}) {
        EXPECT_TRUE(fighter->hpLocked);
        EXPECT_FLOAT_EQ(fighter->theRoleInfo->maxStamina, 9999);
        EXPECT_FLOAT_EQ(fighter->theRoleInfo->stamina, 9999);
    }
    EXPECT_TRUE(b->slideSkillOpGrid->isVisible());
    EXPECT_FALSE(b->mainRolePlayer->ignoreOpEnd);
    // Finishing this pack does not count as finishing the basic tutorial; in the pack table below
    // only tutorialPack4 is expected to set this flag.
    EXPECT_FALSE(player()->hasFinishedBasicBattleTutorial);
}

TEST_F(TutorialPacksBattleTest, TheGridPacksExitButtonLeavesForTheHubWithNoTutorialLeft) {
    player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack5");
    ASSERT_TRUE(waitForShownStep());
    GameScene* b = battle();
    eng::ui::Widget* exit = widget(b, "exitTutorialBtn");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isVisible());
    // Kept before the tap, so the check below reads the level that was left, whatever the player's
    // current level is by then.
    BattleLevelInfo* level = player()->curBattleLevelInfo;
    ASSERT_NE(level, nullptr);
    tapWidget(exit);
    EXPECT_TRUE(player()->battleTutorialIsFinished());
    EXPECT_TRUE(player()->curTutorialPackId.empty());
    EXPECT_FALSE(gm()->m_bRoleAIPaused);
    EXPECT_TRUE(level->hasFinishedTutorial) << "leaving the grid pack ends its tutorial";
    // The hub is a direct child of its scene. Leaving takes some frames, so this is polled, and it
    // answers false while no scene is running.
    auto hubShown = [this] {
        eng::Scene* s = running();
        if (!s) return false;
        for (eng::Node* child : s->getChildren())
            if (dynamic_cast<MainScene*>(child)) return true;
        return false;
    };
    EXPECT_TRUE(runUntil(hubShown, 10));
    EXPECT_EQ(player()->curGameScene, nullptr);
    EXPECT_FALSE(player()->isWaitingForTutorialOp);
}

TEST_F(TutorialPacksBattleTest, TheOtherPacksRunToTheirEnd) {
    // The expected list holds only steps that reached the player, not the whole content of the
    // pack.
    struct Case {
        const char* pack;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"tutorialPack2", {"comboAttack", "dodgeThrowingWeapon"}},
        {"tutorialPack3", {"clickToAttack", "clickToAttack", "clickToAttack"}},
        // The tutorial stage holds a table right of the hero: its step plays. The bamboo
        // step after it finds the hero still bound to the table attack and is passed over.
        {"tutorialPack4", {"useItemForAttack"}},
    };
    // All packs run on one fixture, so what a pack leaves behind is reset first. Without the
    // clear, the second case would also list comboAttack and dodgeThrowingWeapon; without the flag
    // reset, a true value could come from an earlier pack.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        steps.clear();
        player()->showSkillPanelForClick = false;
        player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", c.pack);
        ASSERT_TRUE(playPack());
        EXPECT_EQ(steps, c.played);
        EXPECT_FALSE(player()->isBattleInputBlocked);
        EXPECT_EQ(player()->showSkillPanelForClick, std::string(c.pack) == "tutorialPack3");
        // Nothing here resets this flag between cases, so the pack expected to set it comes last.
        EXPECT_EQ(player()->hasFinishedBasicBattleTutorial, std::string(c.pack) == "tutorialPack4");
    }
    EXPECT_TRUE(loggedLineContaining("no usable prop right of the hero"));
}

TEST_F(TutorialPacksBattleTest, StepsTheBattleCannotPlayArePassedOverWithALogLine) {
    // Entering a real pack sets up the level and its stage; only the list of steps is swapped
    // afterwards.
    player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack1");
    // The pack replaced before the battle starts: an unknown step, a skill the hero lacks,
    // then a step it can play.
    player()->initTutorialInfoArray("", "whole_book_0001");
    player()->addOneTutorialInfoWithId("noSuchStep", "", "", false);
    player()->addOneTutorialInfoWithId("slideToAttack", "skill_nobodyHasIt", "", false);
    player()->addOneTutorialInfoWithId("slideToAttack", "skill_0287", "", false);
    // Must follow the additions: it starts the new list from its first step.
    player()->resetTutorialData();
    ASSERT_TRUE(waitForShownStep());
    // Indexes 0 and 1 are the two unplayable steps, so the first one to wait for the player is
    // index 2.
    EXPECT_EQ(player()->curTutorialIndex, 2);
    EXPECT_TRUE(loggedLineContaining("\"noSuchStep\""));
    EXPECT_TRUE(loggedLineContaining("skill_nobodyHasIt"));
    // Passing over steps does not spoil the pack: the remaining one still plays and the level is
    // marked done.
    ASSERT_TRUE(playPack());
    EXPECT_TRUE(player()->curBattleLevelInfo->hasFinishedTutorial);
}

TEST_F(TutorialPacksBattleTest, AnUnknownPackGivesAnOrdinaryBattle) {
    player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack9");
    EXPECT_TRUE(player()->battleTutorialIsFinished());
    // battle() is null until the stage is in the running scene, so it is checked before its start
    // flag.
    ASSERT_TRUE(runUntil([this] { return battle() && battle()->battleStarted; }, 10));
    // Two seconds of play, time for a tutorial block or pause to show itself if one were going to.
    runFrames(120);
    EXPECT_FALSE(player()->isBattleInputBlocked);
    EXPECT_FALSE(battle()->isPaused);
    EXPECT_EQ(battle()->tutorialCPUPlayer, nullptr);
}

}  // namespace
