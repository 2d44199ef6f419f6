// The developer line under a fighter: written only while its label is shown, and then
// exactly the line the developers read.
#include <gtest/gtest.h>

#include <cstdio>

#include "FighterMotionSupport.h"
#include "engine/scene/Label.h"
#include "gm/OC.h"

namespace {

class FighterDeveloperLineTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        setUpWorld(
            parseJson(R"({"skill_ready": {"type": 7, "subTypeArray": ["readySkill"], "chName": "准备"}})"),
            {{"skill_ready", {1, {}}}});
    }
};

TEST_F(FighterDeveloperLineTest, TheLineIsWrittenOnlyWhileItsLabelIsShown) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    ASSERT_TRUE(fighter->actionLabel);
    fighter->roleName = "阿强";
    fighter->level = 3;
    fighter->attackFactor = 1.25f;
    fighter->battlePower = 321.5f;
    fighter->knockDownGauge = 7.25f;
    fighter->nextSkillInfo->initWithSkillId("skill_ready");
    const std::string before = fighter->actionLabel->getString();

    // A fighting fighter hides its label: nothing is written.
    fighter->actionLabel->setVisible(true);
    fighter->update(0);
    EXPECT_FALSE(fighter->actionLabel->isVisible());
    EXPECT_EQ(fighter->actionLabel->getString(), before);

    // A fighter on show keeps a label someone showed, and the line follows it.
    fighter->setShowMode(true);
    fighter->actionLabel->setVisible(true);
    fighter->update(0);
    ASSERT_TRUE(fighter->actionLabel->isVisible());
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s 等级:%d 血量:%.2f 攻击系数:%.2f 战力:%.2f, BER:%.1f pos:%.2f straStage:%d\n%s", "阿强",
                  3, static_cast<double>(fighter->curHP), 1.25, 321.5, 7.25,
                  static_cast<double>(fighter->getPositionX()), fighter->staminaState,
                  GM::OC::chName("skill_ready").c_str());
    EXPECT_EQ(fighter->actionLabel->getString(), line);
    EXPECT_NE(fighter->actionLabel->getString().find("准备"), std::string::npos);

    // Hidden again, the label keeps its last line.
    fighter->actionLabel->setVisible(false);
    fighter->curHP = 1;
    fighter->update(0);
    EXPECT_EQ(fighter->actionLabel->getString(), line);
}

}  // namespace
