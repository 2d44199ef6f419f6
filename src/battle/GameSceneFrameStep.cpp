// The battle's heartbeat on the scene's side: the frame step, the hit queue with its
// one-frame hit stop, hit application, the fighters' decisions and deaths.
#include <algorithm>
#include <cmath>

#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "fighter/BoneInfo.h"
#include "fighter/RoleTask.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace {

using battlecontext::player;

// Moves the battle on one step at a time: teams first, then props, queued hits, the clock, the
// result check and the fighters' decisions. A fighter's blow does not hurt at once:
// playerAttackDidReachBody queues it, and a later update passes it to cacheAttackAction, which
// takes the health and shows the effects. Damage travels in the target's lastHitInfo, which has to
// be filled before the hit is applied. The order inside update matters, because its early returns
// for the banner, the hit stop, a finished battle or a boss entrance cut off whatever follows
// them.
bool tutorialUnfinished() {
    PlayerInfo* p = player();
    return p && !p->battleTutorialIsFinished();
}

// Whether a hit from that x strikes a fighter facing its direction in the back.
bool hitsFromBehind(VavareraraRodida* target, float fromX) {
    // A fighter facing right at x 100 is struck from behind by x 80 but not by x 120. The
    // comparison is strict, so an equal x counts as a hit from the front.
    return target->getdirection() == DirectionTypeRight ? fromX < target->getPositionX()
                                                        : fromX > target->getPositionX();
}

}  // namespace

void GameScene::update(float dt) {
    m_curScene = this;
    if (levelBannerShowing) return;
    // The slow-motion timer merely raises this flag; ending it here runs the completion callback
    // inside the frame step. While the level banner shows, the flag stays raised and waits.
    if (slowMotionTimedOut) {
        slowMotionTimedOut = false;
        endSlowMotion();
    }
    // Rebuilt before props and hits, so teamPlayersMap lags by at most this step when a fighter
    // dies later in it.
    updatePlayersForTeams();

    if (!isPaused) {
        // Flying items mark the fighters they threaten again in their steps.
        for (VavareraraRodida* fighter : PlayersArray)
            fighter->threatenedByItem = false;
    }
    if (!isPaused || updateItemsWhilePaused) updateGameItems(dt);

    if (hitsPending) {
        // With the counter still at 0 this step stops here: teams and props have moved, but the
        // clock, the result check and the fighters stand still. The hits stay queued for the next
        // step.
        if (hitStopCounter < 1) {
            ++hitStopCounter;
            return;
        }
        hitsPending = false;
        // Applying a hit may report new ones; those wait for the next step.
        std::vector<PendingHit> hits = std::move(pendingHits);
        // A moved-from vector has no promised content, so it is emptied explicitly before new hits
        // can be added to it.
        pendingHits.clear();
        // The skill goes over as a raw pointer; the local vector owns the copy and keeps it alive
        // until the loop is done.
        for (PendingHit& hit : hits)
            cacheAttackAction(hit.attacker, hit.target, hit.skill.get(), hit.hitPos);
    }

    // The regular label refresh lies below the return for a finished battle, so the closing time
    // is drawn once here.
    if (battleOver && !finalClockShown) {
        finalClockShown = true;
        updateBattleTimeLabel();
    }
    // Queued hits were already applied above, so blows that landed at the end still show, while
    // the clock and the fighters' decisions stop.
    if (battleOver || BossAppearInterval) {
        if (BossAppearInterval && mainRolePlayer)
            mainRolePlayer->curTarget = getBestFTGPlayer(mainRolePlayer);
        updateHpBars();
        return;
    }

    refreshPressDuration();
    if (!battleStarted) return;

    if (GM::AtkMode == GM::HandleModeManual)
        manualModeTime += dt;
    else
        autoModeTime += dt;

    touchStep(dt);

    battleTime += dt;
    PlayerInfo* p = player();
    if (BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr) level->elapsedBattleTime = battleTime;
    // Truncation gives whole seconds, so 12.9 shows as 12 and the label is redrawn only when that
    // number changes. Comparing with != also catches a clock set back, as addExtraBattleTime does.
    const int second = static_cast<int>(battleTime);
    if (second != shownBattleSecond) {
        shownBattleSecond = second;
        updateBattleTimeLabel();
    }

    if (tutorialUnfinished()) checkTutorialState();
    if (battleStarted) {
        checkAndSpawnRole(dt);
        checkBattleResultForNormalMode(dt);
    }
    // The result check has just run, but a battle it ended still gives the fighters this one step;
    // the battleOver test above stops them from the next.
    if (mainRolePlayer && !mainRolePlayer->getDead()) {
        // Every fighter asks for its nearest opponent in these steps: in a crowd, the
        // index answers; a few fighters are walked quicker than indexed.
        if (PlayersArray.size() + fighters.size() >= targeting::kIndexedCrowd) openTargetIndex();
        PlayerUpdate(dt);
        AIPlayersUpdate(dt);
        // Fighters move and die between steps, so the index is dropped as soon as both updates are
        // through.
        targetIndex.close();
    }
    updateHpBars();
    updateSkillGridPanelForSlide();
}

void GameScene::updateGameItems(float dt) {
    // An item's update may remove other items (or itself): the walk holds every item of
    // the step, and one that has left the battle meanwhile is not stepped any more.
    std::vector<eng::RefPtr<GameItem>> snapshot;
    for (GameItem* item : knownItems())
        snapshot.emplace_back(item);
    for (const eng::RefPtr<GameItem>& item : snapshot) {
        GameItem* raw = item.get();
        const bool registered =
            gameItems.contains(raw) || std::find(items.begin(), items.end(), raw) != items.end();
        if (registered) raw->update(dt);
    }
}

// Can be called with no slow motion running; it then just resets the fields. The time scale is not
// restored here: slowMotionUpdate sees SlowMotion false and eases it back.
void GameScene::endSlowMotion() {
    SlowMotion = false;
    slowMotionDuration = 0;
    if (slowMotionEndCallback) {
        // The member is emptied before the call, so a callback that starts another slow motion can
        // store its own completion without losing it afterwards.
        auto callback = std::move(slowMotionEndCallback);
        slowMotionEndCallback = nullptr;
        callback();
    }
}

void GameScene::updatePlayersForTeams() {
    teamPlayersMap.clear();
    for (VavareraraRodida* fighter : knownFighters()) {
        if (!fighter->getDead()) teamPlayersMap[fighter->teamId].push_back(fighter);
    }
}

void GameScene::playerAttackDidReachBody(VavareraraRodida* attacker, VavareraraRodida* defender,
                                         SkillInfo* skill, eng::Vec2 hitPos) {
    // The hit is only recorded here; no health changes until update drains the queue.
    NeedFocal = false;
    PendingHit hit;
    hit.attacker = attacker;
    hit.target = defender;
    hit.hitPos = hitPos;
    // The hit outlives this call, so it carries its own copy of the skill. A null skill leaves a
    // default-constructed one, which means queued hits reach cacheAttackAction with a non-null
    // skill.
    hit.skill = std::make_unique<SkillInfo>();
    if (skill) hit.skill->initWithSkillInfo(skill);
    pendingHits.push_back(std::move(hit));
    hitsPending = true;
}

void GameScene::cacheAttackAction(VavareraraRodida* attacker, VavareraraRodida* target, SkillInfo* skill,
                                  eng::Vec2 hitPos) {
    if (!attacker || !target) return;
    // The counter test comes first, so a counter draws no random number. For a plain hit,
    // remainders 0 to 29 pass and 30 to 99 drop it before any health is taken, leaving about 30 in
    // 100.
    if (attacker == mainRolePlayer && target->hasHittedRole(mainRolePlayer)) {
        // A trade of blows: most of the hero's plain hits are lost, a counter always lands.
        if (!attacker->chosenAsCounter && eng::random() % 100 > 29) return;
        showKORoleEffect(0.6f, [] {});
    }
    // With three attack events, index 2 is the final one. With one event or none, index 0 already
    // counts as final.
    target->hitByFinalAttack = attacker->curAtkIndex >= attacker->atkEventCount - 1;
    const bool fromBehind = hitsFromBehind(target, attacker->getPositionX());
    // Health stops at 0: 12 left and 30 damage gives 0, not -18. A target with hpLocked loses
    // nothing but still plays its hurt below.
    if (!target->hpLocked) target->setCurHP(std::max(target->curHP - target->lastHitInfo.damage, 0.0f));
    if (target->getisBoss() && target->lastHitInfo.hitPart == GM::HitPartHead) ++HeadATKCount;
    target->playNormalhurt(skill, attacker, fromBehind);
    // Asked after playNormalhurt. Without an available hurt the hit ends here with no effect,
    // combo or damage label, though the health is already gone.
    if (!target->hasAvailableHurt()) return;

    if (!attacker->isSilentAtk) {
        const BoneInfo* bone = target->lastHitInfo.atkBone;
        const bool flipped = attacker->getdirection() != DirectionTypeRight;
        // Blood needs both a sharp bone and a hit on something other than the target's weapon; a
        // parried blade gives the plain effect.
        if (bone && bone->isSharp && target->lastHitInfo.hitPart != GM::HitPartWeapon)
            showBloodSplash(hitPos, flipped);
        else
            showNormalHitEffect(target->lastHitInfo, hitPos, flipped);
        target->playGetHitSound();
    }

    // The label appears from the second hit on: the first finds 0 before it and just counts.
    // Resetting comboTimer restarts the wait with each hit that gets this far.
    const int before = attacker->comboCount;
    attacker->comboCount = before + 1;
    attacker->comboTimer = 0;
    if (before >= 1) attacker->showComboLabel(false, true);

    PlayerInfo* p = player();
    if (attacker == mainRolePlayer && p) {
        // RD17 keeps the hero's longest combo. A missing or non-integral entry reads as 0, so the
        // first combo fills it.
        Json::Value& best = jsonread::writable(p->getRecordData(), "RD17");
        const Json::Int64 known = best.isIntegral() ? best.asInt64() : 0;
        if (attacker->comboCount > known) best = static_cast<Json::Int64>(attacker->comboCount);
    }
    showDamageLabel(target);
}

void GameScene::cacheGameItemAttackAction(GameItemBase* item, VavareraraRodida* target, eng::Vec2 hitPos) {
    // Unlike a fighter's blow, a prop's hit always counts as final, has no attacker or skill to
    // pass on and adds to no combo. A null item is allowed: it counts as a frontal, blunt hit.
    if (!target) return;
    target->hitByFinalAttack = true;
    if (!target->hpLocked) target->setCurHP(std::max(target->curHP - target->lastHitInfo.damage, 0.0f));
    const bool fromBehind = item && hitsFromBehind(target, item->getPositionX());
    target->playNormalhurt(nullptr, nullptr, fromBehind);
    const bool flipped = item && item->isFlippedX();
    // A prop has no bone to ask for sharpness, so a non-empty hitEffectAnim decides between blood
    // and the plain effect.
    const bool sharp = item && !item->hitEffectAnim.empty();
    if (sharp)
        showBloodSplash(hitPos, flipped);
    else
        showNormalHitEffect(target->lastHitInfo, hitPos, flipped);
    target->playGetHitSound();
    showDamageLabel(target);
}

void GameScene::roleReceiveAttack(SkillInfo* skill, VavareraraRodida* target, VavareraraRodida* attacker,
                                  bool fromBehind) {
    // Plays the hurt and counts boss head hits, but takes no health and shows no effect or damage
    // label.
    if (!target) return;
    if (target->getisBoss() && target->lastHitInfo.hitPart == GM::HitPartHead) ++HeadATKCount;
    target->playNormalhurt(skill, attacker, fromBehind);
}

// Counts the active fighters of other teams level with or ahead of the hero; no combo counter is
// read. With the hero at 100 facing left, an enemy at 80 gives (-20) * -1 = 20 and counts, while
// one at 120 gives -20 and does not.
int GameScene::getMaxComboCount() {
    if (!mainRolePlayer) return 0;
    const float facing = mainRolePlayer->getdirection() == DirectionTypeRight ? 1.0f : -1.0f;
    int count = 0;
    for (VavareraraRodida* fighter : knownFighters()) {
        if (fighter->teamId == mainRolePlayer->teamId || !fighter->getActive()) continue;
        if ((fighter->getPositionX() - mainRolePlayer->getPositionX()) * facing >= 0) ++count;
    }
    return count;
}

void GameScene::PlayerUpdate(float dt) {
    VavareraraRodida* hero = mainRolePlayer;
    // The order matters: doTaskIfNeeded does work, so it comes last and runs only when the hero is
    // neither dying nor showing a hurt. A true answer uses up the step.
    if (!hero || hero->getToBeDead() || hero->isShowGetHitAnim() || hero->doTaskIfNeeded(dt)) return;
    VavareraraRodida* target = tutorialUnfinished() ? tutorialCPUPlayer : getBestFTGPlayer(hero);
    hero->curTarget = target;
    AimPlayer = target;
    // With the one ground of every stage no fighter ever needs a passage to reach its target.
    const bool movingToPos =
        !hero->roleTasks.empty() && dynamic_cast<RoleTaskMoveToPos*>(hero->roleTasks.front());
    // A hero on its way to a position keeps its walking direction instead of turning to the
    // target.
    if (!movingToPos) hero->fixDirectionAccordingToCurTarget();
    if (hero->getComboing() || BossAppearInterval) return;
    // Manual mode skips just the choosing; a skill that is already set is still carried out below.
    if (GM::AtkMode == GM::HandleModeAuto) hero->chooseNextSkillIfNeeded(dt);
    hero->doNextSkillIfPossible(dt);
}

void GameScene::AIPlayersUpdate(float dt) {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    for (VavareraraRodida* fighter : knownFighters()) {
        if (fighter->isShowGetHitAnim() || fighter == mainRolePlayer || fighter->getDead() ||
            fighter->getToBeDead() || !fighter->getActive() || fighter->getInterrupt())
            continue;
        // Tasks run even with aiEnabled off, so such a fighter can still be moved by its task list
        // while making no choices of its own.
        if (fighter->doTaskIfNeeded(dt) || !fighter->aiEnabled) continue;
        fighter->curTarget = getBestFTGPlayer(fighter);
        fighter->fixDirectionAccordingToCurTarget();
        // Tested after aiming: with the AI paused, fighters keep their target and go on turning
        // towards it, but start no skill.
        if (gm && gm->m_bRoleAIPaused) continue;
        fighter->chooseNextSkillIfNeeded(dt);
        fighter->doNextSkillIfPossible(dt);
    }
}

void GameScene::playerWillDeaded(VavareraraRodida* fighter) {
    // The hero and bosses are left out, and a fighter already marked as overed is not marked
    // twice.
    if (!fighter || fighter == mainRolePlayer || fighter->getisBoss() || fighter->getOvered()) return;
    fighter->setOvered(true);
}

void GameScene::playerDidDeaded(VavareraraRodida* fighter) {
    if (!fighter) return;
    // The fighter passes from dying to dead; from the next step updatePlayersForTeams leaves it
    // out of the team lists.
    fighter->setToBeDead(false);
    fighter->setDead(true);
}

void GameScene::removeRole(VavareraraRodida* fighter, bool) {
    if (!fighter) return;
    fighter->setToBeDead(false);
    fighter->setDead(true);
    fighter->isRemoved = true;
    deadPlayersArray.pushBack(fighter);
    // Keeps the ten latest: an eleventh entry pushes out the oldest, at index 0.
    while (deadPlayersArray.size() > 10)
        deadPlayersArray.erase(0);
}

void GameScene::playerComboAtkStepFinished(VavareraraRodida*) {
    endSlowMotion();
}

GameItem* GameScene::addGameItemWithJsonData(Json::Value record) {
    GameItem* item = GameItem::createWithJsonData(record);
    if (!item) return nullptr;
    const float baseY = jsonread::getFloat(record, "y");
    const float x = jsonread::getFloat(record, "x");
    // The record's y is the ground line, so the node is raised by half its height: y 100 and
    // height 80 put it at 140, while the base line stays at 100.
    item->setPosition(eng::Vec2(x, baseY + item->getContentSize().height / 2));
    const int z = jsonread::getInt(record, "z");
    // A z of 1 gives depth 115, 2 gives 129, and any other value falls back to 110.
    const int depth = z == 1 ? 115 : z == 2 ? 129 : 110;
    eng::Node* parent = baseLayer ? baseLayer : this;
    parent->addChild(item, depth);
    const bool isStatic = jsonread::getBool(record, "static");
    item->setBaseLine(baseY);
    // A static prop is just a child of the stage. It does not enter gameItems, so update neither
    // steps it from there nor do the prop queries find it there.
    if (!isStatic) registerGameItem(item, depth);
    // The stage (and the list for a live item) hold it now; the construction reference goes.
    item->release();
    return item;
}

void GameScene::addGameItem(GameItem* item) {
    if (item) gameItems.pushBack(item);
}

void GameScene::removeGameItem(GameItem* item) {
    // Bamboo stays in the list, and so goes on being stepped and found by the prop queries.
    if (!item || item->category == "bamboo") return;
    gameItems.eraseObject(item);
}
