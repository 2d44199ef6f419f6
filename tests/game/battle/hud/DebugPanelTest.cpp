// The developer panel behind the hidden "debug" button and what each of its buttons does.
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gm/GameTypes.h"
#include "gm/Local.h"

namespace {

using hudtest::HudTest;

// The panel's callbacks take the touch phase as a plain int. The tests pass Ended to make a button
// act and Began to show that a press alone changes nothing.
constexpr int Ended = 2;
constexpr int Began = 0;

// Three skills of type 1 and one of type 7. Only the three make up the hero's attackSkillIds, so
// the skill test expects a list of 3 and a wrap after index 2.
constexpr const char* kDebugSkills = R"({
    "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
    "skill_a": {"type": 1, "chName": "旋风腿"},
    "skill_b": {"type": 1, "chName": "飞膝"},
    "skill_c": {"type": 1, "chName": "勾拳"}
})";

class DebugPanelTest : public HudTest {
  protected:
    std::string skillTable() const override { return kDebugSkills; }
    // The hero stands at x 500, and the expected positions of the added soldiers are worked out
    // from that, so moving the hero means changing them too.
    void SetUp() override {
        HudTest::SetUp();
        hero = spawn(TeamIdPlayer, 500);
        scene->addChild(hero);
        scene->mainRolePlayer = hero;
        build();
        scene->addTestUI();
        ASSERT_NE(scene->debugView, nullptr);
    }
    // Test mode, the AI pause and the time scale belong to shared singletons, not to the scene.
    // They would carry over into later tests if they were not put back here.
    void TearDown() override {
        GM::GameManager::sharedManager()->m_bTestMode = false;
        GM::GameManager::sharedManager()->m_bRoleAIPaused = false;
        eng::Director::getInstance()->getScheduler()->setTimeScale(1);
        HudTest::TearDown();
    }
    std::string text(const std::string& name) {
        auto* label = dynamic_cast<eng::ui::TextWidget*>(scene->debugView->getChildByName(name));
        return label ? label->getString() : "<none>";
    }
    VavareraraRodida* hero = nullptr;
};

TEST_F(DebugPanelTest, TheHiddenDebugButtonOpensAndClosesThePanelWithTheGrids) {
    EXPECT_FALSE(scene->debugView->isVisible());
    EXPECT_FALSE(player()->isDebugMode);
    eng::Node* debug = widget("debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->isVisible());
    EXPECT_FALSE(scene->opHintNode->isVisible());
    EXPECT_NE(scene->practiceOpHintNode, nullptr);
    EXPECT_FALSE(scene->practiceOpHintNode->isVisible());

    scene->debugBtnCallbak(debug, Began);  // only the end of a touch counts
    EXPECT_FALSE(scene->debugView->isVisible());
    // One callback both opens and closes: each ended touch flips the panel, the player's
    // isDebugMode and the three grids together.
    scene->debugBtnCallbak(debug, Ended);
    EXPECT_TRUE(scene->debugView->isVisible());
    EXPECT_TRUE(player()->isDebugMode);
    for (SkillOpGridPanel* grid : {scene->leftSkillOpGrid, scene->clickSkillOpGrid, scene->slideSkillOpGrid})
        EXPECT_TRUE(grid->isVisible());
    scene->debugBtnCallbak(debug, Ended);
    EXPECT_FALSE(scene->debugView->isVisible());
    EXPECT_FALSE(player()->isDebugMode);
    for (SkillOpGridPanel* grid : {scene->leftSkillOpGrid, scene->clickSkillOpGrid, scene->slideSkillOpGrid})
        EXPECT_FALSE(grid->isVisible());
}

TEST_F(DebugPanelTest, NextSkillWrapsAndIsSavedResetGoesBackToTheFirst) {
    ASSERT_EQ(hero->attackSkillIds.size(), 3u);
    // Starting at index 1 of 3 puts the first press on the last skill and the second on the wrap:
    // 1, 2, 0, then 1 before the reset.
    hero->testSkillIndex = 1;
    scene->nextSkillBtnCallbak(nullptr, Ended);
    EXPECT_EQ(hero->testSkillIndex, 2);
    const std::string third = hero->attackSkillIds[2];
    // rfind with position 0 matches only at the start, so this checks that the label opens with
    // the skill's id and a line break and leaves the rest of the text open.
    EXPECT_EQ(text("curTestSkillLabel").rfind(third + "\n", 0), 0u);
    scene->nextSkillBtnCallbak(nullptr, Ended);
    EXPECT_EQ(hero->testSkillIndex, 0);
    EXPECT_EQ(player()->lastTestSkillIndex, 0);
    scene->nextSkillBtnCallbak(nullptr, Ended);
    // A saved index of 1 shows that the value follows each press; the 0 after the wrap could also
    // have been a value never written.
    EXPECT_EQ(player()->lastTestSkillIndex, 1);
    scene->resetSkillBtnCallbak(nullptr, Ended);
    EXPECT_EQ(hero->testSkillIndex, 0);
    EXPECT_EQ(player()->lastTestSkillIndex, 0);
    // An index beyond the list (an older save) shows no skill instead of reading past it.
    hero->testSkillIndex = 9;
    scene->updateCurSkillLabel();
    EXPECT_EQ(text("curTestSkillLabel"), "\n");
}

TEST_F(DebugPanelTest, SpeedButtonsSetTheGameSpeedCappedAtThree) {
    struct Case {
        float bound;
        float speed;
        const char* label;
    };
    // A request of 5 is cut to 3, while 0.1 and 1.5 pass unchanged. The label shows the speed in
    // effect with one decimal, hence "3.0".
    const Case cases[] = {{0.1f, 0.1f, "0.1"}, {1.5f, 1.5f, "1.5"}, {5, 3, "3.0"}};
    for (const Case& c : cases) {
        scene->gameSpeedBtnCallbak(nullptr, Ended, c.bound);
        EXPECT_FLOAT_EQ(scene->baseTimeScale, c.speed);
        EXPECT_FLOAT_EQ(eng::Director::getInstance()->getScheduler()->getTimeScale(), c.speed);
        EXPECT_EQ(text("speedLabel"), c.label);
    }
}

TEST_F(DebugPanelTest, PrecisionStepsByATenthWithinZeroAndOne) {
    VavareraraRodida* enemy = spawn(TeamIdEnemy, 800);
    hero->curTarget = enemy;
    // The buttons change the precision of the hero's current target, not the hero's own. A tenth
    // more than 0.95 would be 1.05 and stops at 1; a tenth less than 0.05 would be -0.05 and stops
    // at 0.
    enemy->skillPrecision = 0.95f;
    scene->changeSkillPrecisionBtnCallbak(nullptr, Ended, true);
    EXPECT_FLOAT_EQ(enemy->skillPrecision, 1);
    enemy->skillPrecision = 0.05f;
    scene->changeSkillPrecisionBtnCallbak(nullptr, Ended, false);
    EXPECT_FLOAT_EQ(enemy->skillPrecision, 0);
    // The same callback also rewrites the training label from the player's counters. The four
    // values differ, so two swapped fields would show up in the text.
    player()->curTrainSkillIndex = 2;
    player()->trainSkillCount = 7;
    player()->trainSkillTimes = 3;
    player()->trainSkillLoopTime = 1;
    scene->changeSkillPrecisionBtnCallbak(nullptr, Ended, true);
    EXPECT_EQ(text("curSoldierSkillPrecisionLabel"), "curTrainingSkill Index:2/7 times:3 loop:1");
    hero->curTarget = nullptr;
    scene->changeSkillPrecisionBtnCallbak(nullptr, Ended, true);  // no target: nothing
}

TEST_F(DebugPanelTest, SwitchesToggleTestModeTheAIAndTheControlModeWhichIsSaved) {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    auto* testMode = dynamic_cast<eng::ui::Button*>(scene->debugView->getChildByName("testModeBtn"));
    ASSERT_NE(testMode, nullptr);
    scene->testModeBtnCallbak(testMode, Ended);
    EXPECT_TRUE(gm->m_bTestMode);
    // The title names what the next press will do: while test mode is on, it offers to turn it
    // off.
    EXPECT_EQ(testMode->getTitleText(), GM::Local::localString("关闭测试模式"));
    scene->testModeBtnCallbak(testMode, Ended);
    EXPECT_FALSE(gm->m_bTestMode);
    EXPECT_EQ(testMode->getTitleText(), GM::Local::localString("开启测试模式"));

    scene->roleAISwitchBtnCallbak(nullptr, Ended);
    EXPECT_TRUE(gm->m_bRoleAIPaused);
    scene->roleAISwitchBtnCallbak(nullptr, Ended);
    EXPECT_FALSE(gm->m_bRoleAIPaused);

    // AtkMode is global and may hold a value from earlier, so the test sets a known mode before
    // toggling. Each press must change both the live mode and the player's recentAtkMode.
    GM::AtkMode = GM::HandleModeManual;
    scene->weaponSwitchBtnCallbak(nullptr, Ended);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeAuto);
    EXPECT_EQ(player()->recentAtkMode, GM::HandleModeAuto);
    scene->weaponSwitchBtnCallbak(nullptr, Ended);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);
    EXPECT_EQ(player()->recentAtkMode, GM::HandleModeManual);
}

TEST_F(DebugPanelTest, AddRoleAlternatesSoldiersRightAndLeftOfTheHero) {
    // Counts are taken first and compared as differences, because the hero and the level's own
    // numbers are already there.
    const std::size_t before = scene->PlayersArray.size();
    const int onField = level.enemiesOnFieldNum;
    scene->addRoleBtnCallbak(nullptr, Ended);
    scene->addRoleBtnCallbak(nullptr, Ended);
    ASSERT_EQ(scene->PlayersArray.size(), before + 2);
    // New fighters go to the end of PlayersArray, so the old size is the index of the first one
    // added.
    VavareraraRodida* first = scene->PlayersArray.at(before);
    VavareraraRodida* second = scene->PlayersArray.at(before + 1);
    // The first soldier comes 100 to the right of the hero (500 + 100 = 600), the second 100 to
    // the left (500 - 100 = 400).
    EXPECT_FLOAT_EQ(first->getPositionX(), 600);
    EXPECT_FLOAT_EQ(second->getPositionX(), 400);
    EXPECT_FLOAT_EQ(first->getPositionY(), GM::RolesPosY);
    EXPECT_FLOAT_EQ(first->curHP, 10);
    EXPECT_EQ(first->teamId, 2);
    EXPECT_TRUE(first->getisCPU());
    // Soldiers added by hand count as enemies on the field like the others, one for each press.
    EXPECT_EQ(level.enemiesOnFieldNum, onField + 2);
}

TEST_F(DebugPanelTest, WinAndItsLoseCopyEndTheBattle) {
    eng::Node* lose = scene->debugView->getChildByName("loseBtn");
    ASSERT_NE(lose, nullptr);
    eng::Node* win = scene->debugView->getChildByName("winBtn");
    // The lose button sits 200 to the right of the win button at the same height, with a title of
    // its own.
    EXPECT_EQ(lose->getPosition(), win->getPosition() + eng::Vec2(200, 0));
    EXPECT_EQ(dynamic_cast<eng::ui::Button*>(lose)->getTitleText(), GM::Local::localString("失败"));
    scene->winBtnCallbak(win, Began);
    EXPECT_FALSE(scene->battleOver);
    scene->winBtnCallbak(win, Ended);
    EXPECT_TRUE(scene->battleOver);
}

}  // namespace
