/*
 * Turns the state of the running battle into printed events by comparing each frame with what was
 * remembered from the last one. afterFrame spots a new scene and resets the memory, then has the
 * fighters and the tutorial step reported, and last checks the result and the player's coins and
 * experience. Because the memory is updated as events are printed, a lasting state is told once,
 * not every frame.
 */
#include "BattleReport.h"

#include "TutorialGestures.h"

#include <cstdio>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

namespace host {

namespace {

// A fighter without an instance name goes by its role id, and a null pointer reads as "an item".
std::string nameOf(const VavareraraRodida* fighter) {
    if (!fighter) return "an item";
    std::string name = fighter->roleInstanceName.empty() ? fighter->roleConstId : fighter->roleInstanceName;
    if (fighter->isHero()) name += " (hero)";
    return name;
}

}  // namespace

void BattleReport::afterFrame(int frame) {
    GameScene* scene = GameScene::getCurrent();
    GM::GameManager* gm = GM::GameManager::sharedManager();
    PlayerInfo* player = gm ? gm->m_pPlayerInfo : nullptr;
    // A changed pointer marks a battle's start or end, null included. The fighters are forgotten
    // either way, so a name used again in the next battle counts as a new spawn.
    if (scene != scene_) {
        scene_ = scene;
        fighters_.clear();
        paused_ = false;
        tutorialIndexSaid_ = -1;
        if (scene && player) {
            seenBattle_ = true;
            // Cleared only when a battle starts, so hasResult() stays true after the scene has
            // gone.
            result_ = 0;
            coins_ = player->getCoin();
            exp_ = player->getExp();
            const BattleLevelInfo* level = player->curBattleLevelInfo;
            std::printf("frame %d: battle: level %s\n", frame, level ? level->id.c_str() : "(none)");
        }
    }
    if (scene) {
        if (scene->isPaused != paused_) {
            paused_ = scene->isPaused;
            std::printf("frame %d: battle %s\n", frame, paused_ ? "paused" : "resumed");
        }
        reportFighters(scene, frame);
        reportTutorialStep(scene, frame);
    }
    // Without a battle seen there is no starting amount of coins and experience to compare with.
    if (!player || !seenBattle_) return;
    const BattleLevelInfo* level = player->curBattleLevelInfo;
    // Only the first nonzero result of a battle is taken; later frames find result_ already set.
    if (scene && level && level->battleResult != 0 && result_ == 0) {
        result_ = level->battleResult;
        std::printf("frame %d: result: %s after %.1f s of battle, %d enemies defeated\n", frame,
                    result_ == 1 ? "won" : "lost", scene->battleTime, scene->killedEnemyCount);
    }
    // The victory view grants the reward, also after the battle scene has gone.
    if (player->getCoin() != coins_ || player->getExp() != exp_) {
        std::printf("frame %d: granted: %+lld coins, %+lld experience (now %d coins, level %d)\n", frame,
                    static_cast<long long>(player->getCoin() - coins_),
                    static_cast<long long>(player->getExp() - exp_), player->getCoin(), player->getLevel());
        // The new amounts become the baseline, so a grant is printed once: going from 500 to 620
        // coins prints +120, and the next frame is silent.
        coins_ = player->getCoin();
        exp_ = player->getExp();
    }
}

void BattleReport::reportTutorialStep(GameScene* scene, int frame) {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (!player || player->battleTutorialIsFinished()) return;
    // A step waits for the player once it is shown and the input is free.
    if (!player->isWaitingForTutorialOp || player->isBattleInputBlocked) {
        // The pause state is followed here too, so a pause that began before the step was ready
        // isn't taken for a new one.
        tutorialPausedSaid_ = scene->isPaused;
        return;
    }
    // Said once per step, and again when a gesture let go too early pauses it once more.
    // (The pause that comes with a step a frame after it is shown is not a new one.)
    const bool pausedAgain = scene->isPaused && !tutorialPausedSaid_ && frame > tutorialFrameSaid_ + 30;
    // Must follow the test above, which needs the previous frame's value. For a step told at frame
    // 100, a pause starting at frame 101 is only recorded, while one starting at frame 131 or
    // later repeats the step.
    tutorialPausedSaid_ = scene->isPaused;
    if (player->curTutorialIndex == tutorialIndexSaid_ && !pausedAgain) return;
    tutorialIndexSaid_ = player->curTutorialIndex;
    tutorialFrameSaid_ = frame;
    TutorialStepWait wait{player->curTutorialId, player->tutorialOpType, player->tutorialOpDirection, 1024, 300};
    if (VavareraraRodida* hero = scene->mainRolePlayer; hero && hero->getParent()) {
        // A node's position is relative to its parent, so the parent converts it to world
        // coordinates.
        const eng::Vec2 at = hero->getParent()->convertToWorldSpace(hero->getPosition());
        wait.heroX = at.x;
        wait.heroY = at.y;
    }
    if (const TutorialInfo* step = player->curTutorialInfo; step && step->targetItem &&
                                                          scene->gameItems.contains(step->targetItem)) {
        // Read only once the scene's own list is known to hold the item.
        GameItem* prop = step->targetItem;
        if (prop->getParent()) {
            const eng::Vec2 at = prop->getParent()->convertToWorldSpace(prop->getPosition());
            wait.hasProp = true;
            wait.propX = at.x;
            wait.propY = at.y;
        }
    }
    std::printf("frame %d: tutorial step %s: %s\n", frame, wait.stepId.c_str(),
                describeTutorialGesture(wait).c_str());
}

void BattleReport::reportFighters(GameScene* scene, int frame) {
    for (VavareraraRodida* fighter : scene->PlayersArray) {
        // The team is part of the key, so the same name on teams 1 and 2 gives two entries.
        const std::string key = fighter->roleInstanceName + "@" + std::to_string(fighter->teamId);
        auto known = fighters_.find(key);
        if (known == fighters_.end()) {
            std::printf("frame %d: spawn: %s, team %d, hp %.1f, at x %.0f\n", frame, nameOf(fighter).c_str(),
                        fighter->teamId, fighter->curHP, fighter->getPositionX());
            // The skill starts empty, so a hero's current skill is reported from the next frame
            // on.
            fighters_[key] = {fighter->curHP, fighter->hitState, fighter->getDead(), {}};
            continue;
        }
        Seen& seen = known->second;
        // What the hero does, skill by skill (its ready poses left out).
        if (fighter->isHero() && fighter->curSkillInfo && fighter->curSkillInfo->skillId != seen.skill) {
            // Ready poses are remembered though not printed, so a skill played again after one is
            // printed a second time.
            seen.skill = fighter->curSkillInfo->skillId;
            if (!fighter->curSkillInfo->isOfSubType("readySkill"))
                std::printf("frame %d: hero plays %s\n", frame, seen.skill.c_str());
        }
        // Damage is the drop since the last frame, so several hits within one frame appear as one
        // sum. A rise in hp prints nothing but moves the baseline.
        if (fighter->curHP < seen.hp) {
            // The attacker is named only while the battle still holds it.
            VavareraraRodida* attacker = fighter->lastHitInfo.atkRole;
            const bool held = attacker && scene->PlayersArray.contains(attacker);
            std::printf("frame %d: hit: %s strikes %s for %.1f damage, %.1f hp left\n", frame,
                        held ? nameOf(attacker).c_str() : "something", nameOf(fighter).c_str(),
                        seen.hp - fighter->curHP, fighter->curHP);
        }
        // Only the change into state 2 is told, not each frame spent in it.
        if (fighter->hitState == 2 && seen.hitState != 2)
            std::printf("frame %d: knock-down: %s\n", frame, nameOf(fighter).c_str());
        if (fighter->getDead() && !seen.dead)
            std::printf("frame %d: death: %s\n", frame, nameOf(fighter).c_str());
        seen.hp = fighter->curHP;
        seen.hitState = fighter->hitState;
        seen.dead = fighter->getDead();
    }
}

}  // namespace host
