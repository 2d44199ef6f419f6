// A soldier throws a dart at the hero under automatic control, on a battle scene whose
// frame step flies the dart and runs the fighters' decisions: a hero that has a dodging
// skill and is free when the dart comes (standing ready, or in the middle of a skill that
// leaves it free) starts the dodge once the dart is near enough in time, keeps dodging,
// and the dart passes through.
#include <gtest/gtest.h>

#include "battle/GameItemTestSupport.h"
#include "data/BattleRoleInfo.h"
#include "gm/GameManager.h"

namespace battletest {
namespace {

class ThrownWeaponDodgeTest : public GameItemTest {
  protected:
    void SetUp() override {
        GameItemTest::SetUp();
        savedAtkMode = GM::AtkMode;
        GM::AtkMode = GM::HandleModeAuto;
        setUpWorld(parseJson(R"({
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_pose": {"type": 0},
            "skill_throw": {"type": 1, "range": 900, "subTypeArray": ["throwWeapon"],
                            "eventArrayInfo": [{"name": "throwEnd", "time": 0.1}]},
            "skill_dodge": {"type": 2, "castTime": 0.6, "defStartTime": 0.2,
                            "subTypeArray": ["dodgeThrowingWeapon"],
                            "eventArrayInfo": [{"name": "dodgeStart", "time": 0.2, "dodge": 100,
                                                "defParts": ["head", "body", "leg", "arm"]},
                                               {"name": "dodgeEnd", "time": 0.55}]}
        })"),
                   {{"skill_ready", {1, {}}}, {"skill_pose", {1.5f, {}}}, {"skill_throw", {0.6f, {0.1f}}}, {"skill_dodge", {0.6f, {0.2f, 0.55f}}}});
        level.enemiesOnFieldNum = 1;
        scene = eng::RefPtr<GameScene>(new GameScene());
        scene->release();
        Json::Value config;
        ASSERT_TRUE(scene->initWithConfig(config));
        player()->curGameScene = scene.get();
        if (!scene->getbaseLayer()) {
            eng::Node* base = eng::Node::create();
            scene->addChild(base);
            scene->setbaseLayer(base);
        }
        setConfig(4, "itemConfig.json", parseJson(R"({
            "item_throwingWeapon_0001": {"id": "item_throwingWeapon_0001", "category": "weapon",
                                         "type": "throwingWeapon", "lineSpeed": 900, "damage": 2,
                                         "ignoreGravity": true, "texFileName": "dart.png", "texFilePath": "weapon/"}
        })"));
        writeResPicture("items/weapon/dart.png", 80, 20);
    }
    void TearDown() override {
        GM::AtkMode = savedAtkMode;
        GameItemTest::TearDown();
    }
    // One frame: the scene's step (items, hits, decisions), then both skeletons.
    void frame(std::initializer_list<VavareraraRodida*> fighters) {
        scene->update(kFrame);
        for (VavareraraRodida* f : fighters)
            f->getSkeletonPlayer()->update(kFrame);
    }
    void throwAtHero(bool posing);
    int savedAtkMode = 0;
};

// The dart thrown at a hero standing ready or, with `posing`, in the middle of a skill
// that leaves it free.
void ThrownWeaponDodgeTest::throwAtHero(bool posing) {
    {
        VavareraraRodida* hero = spawn(TeamIdPlayer, 1000);
        hero->isMainRole = true;
        hero->canAttack = false;  // nothing but the dart to answer
        hero->useCounterSkillProb = 0;
        hero->fixDirection(false);
        hero->showReadySkillAnim();
        scene->mainRolePlayer = hero;
        VavareraraRodida* thrower = spawn(TeamIdEnemy, 400);
        thrower->aiEnabled = false;
        thrower->fixDirection(true);
        thrower->curTarget = hero;
        scene->battleStarted = true;
        if (posing) {
            hero->prepareToUseSkill("skill_pose", nullptr, false);
            hero->executeAction(false);
        }

        GameItem* dart = static_cast<GameItem*>(thrower->equipOneWeapon(""));
        ASSERT_NE(dart, nullptr) << "no dart";
        eng::RefPtr<GameItem> keep(dart);
        thrower->prepareToUseSkill("skill_throw", hero, false);
        thrower->attackAction(false);
        const float hp = hero->curHP;
        float dodgedAt = -1;
        int dodges = 0;
        for (int i = 0; i < 120 && dart->getneedCheck(); ++i) {
            if (!dart->getAttachedBone())
                dart->setPositionY(hero->getOneBoneInfoWithName("body4")->getWorldPosition().y);
            const std::uint32_t before = hero->curSkillSerial;
            frame({hero, thrower});
            if (hero->curSkillInfo->skillId == "skill_dodge" && hero->curSkillSerial != before) {
                ++dodges;
                if (dodgedAt < 0) dodgedAt = scene->checkIfThereIsThrowingWeaponThreat(hero, 400);
            }
            if (dart->getPositionX() > hero->getPositionX() + 200) break;
        }
        // The decision sees the dart after it has flown this frame: the first frame at
        // 0.23 s or less starts the dodge.
        EXPECT_GT(dodgedAt, 0.23f - 900.0f / 60 / 900);
        EXPECT_LE(dodgedAt, 0.23f);
        EXPECT_EQ(dodges, 1) << "the dodge started once and ran on";
        EXPECT_FLOAT_EQ(hero->curHP, hp) << "the dart passed through the dodge";
        EXPECT_EQ(dart->hitFighters.count(hero->roleInstanceName), 0u);
    }
}

TEST_F(ThrownWeaponDodgeTest, AHeroStandingReadyDodgesTheDartOnceItIsCloseEnough) {
    throwAtHero(false);
}

// The dodge cuts the skill short; the end of that skill must not end the dodge.
TEST_F(ThrownWeaponDodgeTest, AHeroInTheMiddleOfASkillThatLeavesItFreeDodgesTheDartToo) {
    throwAtHero(true);
}

}  // namespace
}  // namespace battletest
