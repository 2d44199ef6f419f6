// The battle display's work in one frame of a crowded fight: the bars of twelve fighters
// (the hero, five fellows, six enemies), the tap and slide grids with their feedback, the
// swipe and practice operation hints, a running hand hint and a combo counter, and a new
// damage number every few frames, with the display's actions stepped by the director.
#include <benchmark/benchmark.h>

#include "battle/hud/HudTestSupport.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "data/BattleRoleInfo.h"
#include "engine/director/Director.h"

namespace {

constexpr const char* kBenchSkills = R"({
    "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
    "skill_tapA": {"type": 1, "chName": "旋风腿", "opReqType": 0, "opGridPosArray": ["2", "1"],
                   "canBePracticed": true},
    "skill_tapB": {"type": 1, "chName": "飞膝", "opReqType": 0, "opGridPosArray": ["3", "2"]},
    "skill_slide": {"type": 1, "chName": "飞刀", "opReqType": 1, "opGridPosArray": ["4", "2"]},
    "skill_both": {"type": 1, "chName": "肘击", "opReqType": 2, "opGridPosArray": ["1", "3"]}
})";

// The display's test world (temporary folders, stand-ins, a built display) outside a test.
class HudWorld : public hudtest::HudTest {
  public:
    void TestBody() override {}
    std::string skillTable() const override { return kBenchSkills; }
    void open() {
        SetUp();
        level.battleMode = "groupFight";
        level.totalFriendSoldierNum = 5;
        player()->showSkillPanelForClick = true;
        hero = spawn(TeamIdPlayer, 1000);
        hero->setMaxHP(100);
        hero->curHP = 100;
        scene->mainRolePlayer = hero;
        for (int i = 0; i < 5; ++i)
            spawn(TeamIdPlayer, 800 - 60.0f * static_cast<float>(i))->setMaxHP(50);
        for (int i = 0; i < 6; ++i) {
            VavareraraRodida* enemy = spawn(TeamIdEnemy, 1200 + 60.0f * static_cast<float>(i));
            enemy->setMaxHP(80);
            enemy->curHP = 80;
            enemies.push_back(enemy);
        }
        hero->curTarget = enemies.front();
        build();
        scene->addTestUI();
        scene->loadFellowPlayers(0);
        scene->slideSkillOpGrid->setVisible(true);
        scene->opHintNode->setVisible(true);
        scene->showComboClickHint(eng::Vec2(1500, 300), false, 3, 0.15f, 0.8f);
        scene->showHintText("hint", eng::Vec2(1050, 445), false, 0);
    }
    void close() {
        enemies.clear();
        TearDown();
    }
    // One frame of the display's work.
    void frame(int n) {
        for (VavareraraRodida* enemy : enemies)
            enemy->curHP = std::max(1.0f, enemy->curHP - 0.05f);
        hero->curTarget = enemies[static_cast<std::size_t>(n / 30) % enemies.size()];
        scene->updateHpBars();
        scene->updateBattleTimeLabel();
        scene->updateSkillGridPanelForSlide();
        OpInfoStruct op;
        op.dx = 150.0f + static_cast<float>(n % 50);
        op.dy = 40;
        op.holdLevelF = static_cast<float>(n % 10);
        scene->updateOneOpHintWithOpInfo(scene->opHintNode, op, false, false, false);
        scene->updatePracticeSkillOpHintSprite();
        const eng::Vec2 cell =
            scene->slideSkillOpGrid->convertToWorldSpace(eng::Vec2(74 + 148.0f * (n % 5), 222));
        scene->slideSkillOpGrid->showSlideEffectWithWorldPos(cell);
        if (n % 8 == 0) {
            hero->curTarget->lastHitInfo.damage = 1.5f;
            scene->showDamageLabel(hero->curTarget);
        }
        eng::Director::getInstance()->mainLoop(1.0f / 60);
    }

    VavareraraRodida* hero = nullptr;
    std::vector<VavareraraRodida*> enemies;
};

void BM_BattleHudFrame(benchmark::State& state) {
    HudWorld world;
    world.open();
    int n = 0;
    for (int i = 0; i < 120; ++i)
        world.frame(n++);  // the damage numbers and hints reach their steady number
    for (auto _ : state)
        world.frame(n++);
    world.close();
}
BENCHMARK(BM_BattleHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
