// Fighters left to the computer in a battle-like loop keep fighting: each turn the battle
// gives every free fighter its nearest opponent, lets it choose and start skills, and a
// strike that lands plays the defender's hit reaction. Ready poses between the attacks
// must never hold a fighter for good.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "FighterMotionSupport.h"

namespace {

// Runs a small battle frame by frame and counts the attacks begun and the hits landed by both
// teams. In a frame, free fighters first take a target, turn, choose and start a skill; then the
// skeletons advance, and their timed events open and close the strikes. A strike that reaches a
// body comes back through the battle's onReachBody callback, which counts it and plays the hurt
// reaction, taking the defender out of the next decisions until the reaction ends.
class FighterBattleFlowTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // The named events pair up in order with the times in the animation list below: atkStart
        // falls at 0.3 s and atkEnd at 0.5 s of a 0.8 s attack. The ready poses have canSkipAnim
        // halfway through their 1 s, so their single time is 0.5.
        setUpWorld(parseJson(R"({
            "skill_punch": {"type": 1, "range": 160, "castTime": 0.8, "atkStartTime": 0.3,
                            "atkStartInfoArray": [{"range": 160, "castTime": 0.3}],
                            "atkInfoArray": [{"range": 160, "castTime": 0.5}],
                            "eventArrayInfo": [
                                {"name": "atkStart", "atkSkels": ["righthand"], "checkRadius": 400, "damage": 1},
                                {"name": "atkEnd"}]},
            "skill_kick": {"type": 1, "range": 150, "castTime": 0.8, "atkStartTime": 0.3,
                           "atkStartInfoArray": [{"range": 150, "castTime": 0.3}],
                           "atkInfoArray": [{"range": 150, "castTime": 0.5}],
                           "eventArrayInfo": [
                               {"name": "atkStart", "atkSkels": ["jiao"], "checkRadius": 400, "damage": 1},
                               {"name": "atkEnd"}]},
            "skill_0030": {"type": 7, "castTime": 1, "subTypeArray": ["readySkill"],
                           "eventArrayInfo": [{"name": "canSkipAnim"}]},
            "skill_0401": {"type": 7, "castTime": 1, "subTypeArray": ["readySkill"],
                           "eventArrayInfo": [{"name": "canSkipAnim"}]},
            "skill_ouch": {"type": 3, "castTime": 0.4, "getHitPartArray": ["1", "2", "3", "4", "5"]},
            "skill_run": {"type": 0, "subTypeArray": ["run"]},
            "skill_walk": {"type": 0, "subTypeArray": ["walk"]},
            "skill_back": {"type": 0, "subTypeArray": ["moveBack", "waitMoveBack"]},
            "skill_wait": {"type": 0, "subTypeArray": ["waitMove"]}
        })"),
                   {{"skill_punch", {0.8f, {0.3f, 0.5f}}},
                    {"skill_kick", {0.8f, {0.3f, 0.5f}}},
                    {"skill_0030", {1, {0.5f}}},
                    {"skill_0401", {1, {0.5f}}},
                    {"skill_ouch", {0.4f, {}}},
                    {"skill_run", {0.5f, {}}},
                    {"skill_walk", {0.5f, {}}},
                    {"skill_back", {0.5f, {}}},
                    {"skill_wait", {0.5f, {}}}});
    }

    // Distance is measured along x alone. The strict comparison keeps the earlier fighter on a
    // tie, and the result is null once no living opponent is left.
    VavareraraRodida* nearestOpponent(VavareraraRodida* fighter) {
        VavareraraRodida* best = nullptr;
        for (auto& other : fighters) {
            if (other->teamId == fighter->teamId || other->getDead()) continue;
            if (!best || std::fabs(other->getPositionX() - fighter->getPositionX()) <
                             std::fabs(best->getPositionX() - fighter->getPositionX()))
                best = other.get();
        }
        return best;
    }

    // One frame of the battle: decisions for every free fighter, then every skeleton.
    void battleFrame() {
        for (auto& fighter : fighters) {
            if (fighter->isShowGetHitAnim() || fighter->getDead() || fighter->getToBeDead()) continue;
            // A task that reports true has used up the fighter's frame, so no target or skill is
            // chosen for it.
            if (fighter->doTaskIfNeeded(kFrame)) continue;
            // The target is renewed before turning and choosing, because both work from curTarget;
            // starting comes last, since it acts on what was chosen.
            fighter->curTarget = nearestOpponent(fighter.get());
            fighter->fixDirectionAccordingToCurTarget();
            fighter->chooseNextSkillIfNeeded(kFrame);
            fighter->doNextSkillIfPossible(kFrame);
        }
        // Decisions are finished before any skeleton moves, so no fighter chooses on a
        // half-advanced battle. Fighters skipped above are stepped too; otherwise a hurt reaction
        // would not run out.
        for (auto& fighter : fighters)
            step(fighter.get());
    }
};

TEST_F(FighterBattleFlowTest, TwoSidesKeepAttackingAndLandingHits) {
    // The first two are players, the rest enemies. Gaps between opponents run from 100 to 160,
    // around the reaches of 150 and 160, so the fight can begin without a long approach.
    const std::vector<float> xs = {980, 1000, 1100, 1120, 1140};
    std::map<VavareraraRodida*, int> side;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        VavareraraRodida* f = soldier(i < 2 ? TeamIdPlayer : TeamIdEnemy);
        ASSERT_TRUE(f);
        f->setPosition(xs[i], 225);
        f->setCurHP(1e6f);  // nobody falls: the exchange itself is under test
        f->showReadySkillAnim();
    }

    // Each 5 s stretch of a minute: both sides begin attacks and land hits.
    for (int stretch = 0; stretch < 12; ++stretch) {
        // Counting starts afresh in each stretch, so a fight that stalls late cannot hide behind
        // its early hits. The callback is set again as well, because it refers to the counter of
        // the current stretch.
        battle->attackers.clear();
        std::map<int, int> hitsOnTeam;
        battle->onReachBody = [&](VavareraraRodida* attacker, VavareraraRodida* defender, SkillInfo* skill) {
            ++hitsOnTeam[defender->teamId];
            defender->playNormalhurt(skill, attacker, false);
        };
        // These 300 frames make up the 5 s at sixty frames a second.
        for (int frame = 0; frame < 300; ++frame)
            battleFrame();
        std::map<int, int> attacksOfTeam;
        for (VavareraraRodida* attacker : battle->attackers)
            ++attacksOfTeam[attacker->teamId];
        // The limits are deliberately low: a 0.8 s attack fits about six times into 5 s, but hurt
        // reactions, ready poses and random draws take their share. A team missing from a map
        // reads as 0 and fails the check.
        EXPECT_GE(attacksOfTeam[TeamIdPlayer], 2) << "stretch " << stretch;
        EXPECT_GE(attacksOfTeam[TeamIdEnemy], 2) << "stretch " << stretch;
        EXPECT_GE(hitsOnTeam[TeamIdPlayer], 1) << "stretch " << stretch;
        EXPECT_GE(hitsOnTeam[TeamIdEnemy], 1) << "stretch " << stretch;
    }
}

}  // namespace
