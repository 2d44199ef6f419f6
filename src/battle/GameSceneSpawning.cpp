// Putting fighters on the stage by the level's spawning mode, and the come-in shows of
// fighters that enter in the middle of a battle.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/BattleRoleInfo.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace {

using battlecontext::player;

using battlecontext::currentLevel;

// Does nothing without a player record. The flag it sets is read by the touch handlers and by
// dealWithOpInfo, so while it is set a new touch is refused and a stroke already under way gives
// no command.
void setInputBlocked(bool blocked) {
    if (PlayerInfo* p = player()) p->isBattleInputBlocked = blocked;
}

// The child depth shared by the hero, the boss and the fighters added through addOnePlayer, so
// they stand on one layer of the stage.
constexpr int kFighterDepth = 112;
// Health / attack of a duel enemy.
constexpr float kDuelRatio = 54.8f;

// Must list the same modes that checkAndSpawnRole branches on: a mode handled there but missing
// here would be replaced by "normal" before its branch is reached.
bool isKnownSpawnMode(const std::string& mode) {
    return mode == "normal" || mode == "pk" || mode == "byTime" || mode == "duel" || mode == "duelFightTeam";
}

// A null fighter counts as not alive, so the duel treats an empty hero slot and a beaten hero
// alike and sends in the next fighter.
bool isAlive(const VavareraraRodida* fighter) {
    return fighter && fighter->curHP > 0;
}

// Gives 0 when the fighter or its role record is missing, so the bar updates can pass the result
// on without checks of their own.
float staminaOf(const VavareraraRodida* fighter) {
    return fighter && fighter->theRoleInfo ? fighter->theRoleInfo->stamina : 0;
}

float maxStaminaOf(const VavareraraRodida* fighter) {
    return fighter && fighter->theRoleInfo ? fighter->theRoleInfo->maxStamina : 0;
}

// A fighter's health shared out among the fighters of its duel side.
void divideHealth(VavareraraRodida* fighter, int sideSize) {
    // Guards the division below. With 9000 health and a size of 3 the fighter gets 3000 as both
    // maximum and current health, so it enters with a full bar.
    if (sideSize <= 0) return;
    const float hp = fighter->getMaxHP() / static_cast<float>(sideSize);
    fighter->setMaxHP(hp);
    fighter->setCurHP(hp);
}

}  // namespace

// Returns the left and right edges of the view in stage coordinates, not a width. With a view 1000
// wide and the stage at x 500 the result is {0, 1000}; with the stage moved to 200 it is {300,
// 1300}. The zoom is not part of it, which is why spawns outside the view divide their margin by
// cameraZoom.
std::pair<float, float> GameScene::getCameraWidth() const {
    const float width = getContentSize().width;
    const float left = width / 2 - (baseLayer ? baseLayer->getPositionX() : 0);
    return {left, left + width};
}

// Meant to be called again and again: the helpers decide for themselves whether someone is due and
// return at once if not. The time step matters only to the "byTime" mode.
void GameScene::checkAndSpawnRole(float dt) {
    BattleLevelInfo* level = currentLevel();
    if (!level) return;
    std::string mode = level->spawnEnemyMode;
    if (!isKnownSpawnMode(mode)) {
        // Nobody would come, not even the hero, and the battle could never end.
        if (!unknownSpawnModeLogged)
            eng::log("battle level %s: unknown spawnEnemyMode \"%s\", spawning as \"normal\"",
                     level->id.c_str(), mode.c_str());
        // Keeps the message to one line per scene. Just the local copy of the mode is replaced, so
        // the level keeps its unknown mode and this branch is taken again on the next call.
        unknownSpawnModeLogged = true;
        mode = "normal";
    }
    if (mode == "duel") {
        // The hero goes first because the enemy step copies the cooldown time of mainRolePlayer to
        // the new enemy.
        checkAndSpawnMainRoleForDuelMode();
        checkAndSpawnEnemyForDuelMode();
        return;
    }
    if (mode == "duelFightTeam") {
        // A mixed mode: the own side comes one by one as in a duel, while the enemies come in
        // waves with a boss as in the normal mode.
        checkAndSpawnMainRoleForDuelMode();
        if (battleStarted) checkAndSpawnEnemyForNormalMode();
        return;
    }
    checkAndSpawnMainRoleForNormalMode();
    // The hero is placed before the battle starts; the enemies of these modes wait for
    // battleStarted.
    if (!battleStarted) return;
    if (mode == "normal") checkAndSpawnEnemyForNormalMode();
    if (mode == "pk") checkAndSpawnEnemyForPkMode();
    if (mode == "byTime") checkAndSpawnEnemyForByTimeMode(dt);
}

// The shared way in for fellows, PvP opponents and duel fighters. The hero of the normal modes and
// the boss take similar steps in their own methods, so a change here does not reach them.
void GameScene::addOnePlayer(VavareraraRodida* fighter, eng::Vec2 pos, bool faceRight) {
    if (!fighter) return;
    fighter->setPosition(pos);
    eng::Node* parent = baseLayer ? baseLayer : this;
    parent->addChild(fighter, kFighterDepth);
    fighter->fixDirection(faceRight);
    fighter->setReadyState();
    fighter->setColorAccordingToTeamId();
    PlayersArray.pushBack(fighter);
}

void GameScene::checkAndSpawnMainRoleForNormalMode() {
    // Tests the pointer and not the health: a beaten hero that is still set is not replaced here,
    // unlike in checkAndSpawnMainRoleForDuelMode.
    if (mainRolePlayer) return;
    BattleLevelInfo* level = currentLevel();
    VavareraraRodida* hero = VavareraraRodida::createMainRole(this, "", "role_main_0001");
    if (!hero) return;
    const bool fightBoss = level && level->battleMode == "fightBoss";
    hero->setPosition(fightBoss ? 200 : GM::MainRoleStartPosX, GM::RolesPosY);
    Player = hero;
    mainRolePlayer = hero;
    PlayersArray.pushBack(hero);
    PlayerInfo* p = player();
    if (level && level->battleMode == "pk" && p) {
        p->updatePkStatusData();
        // The recorded PvP health is taken over only with a positive maximum. Current health may
        // be lower than the maximum, so the hero can enter already hurt.
        if (p->pkMaxHp > 0) {
            hero->setMaxHP(p->pkMaxHp);
            hero->setCurHP(p->pkHp);
        } else {
            // No PvP health recorded yet: the hero would enter already beaten.
            eng::log("PvP battle without a recorded PvP health; the hero keeps its own");
        }
    }
    hero->setColorAccordingToTeamId();
    const int fellows = level ? level->totalFriendSoldierNum : 0;
    // Needs mainRolePlayer and the hero's position to be set already: a fellow takes its place,
    // level and perhaps its skill book from the hero, and without a hero none is made.
    for (int i = 0; i < fellows; ++i)
        addOneFellowForMainRole(false, false);
    TaskScene = jsonread::getBool(configDoc, "task");
    eng::Node* parent = baseLayer ? baseLayer : this;
    parent->addChild(hero, kFighterDepth);
    hero->fixDirection(true);
    hero->delegate = this;
    hero->prepareForFTG(false);
}

// Takes back the field count of a queued role that did not become a fighter. The role may be null,
// in which case an empty id is logged, and enemiesToAddNum is left alone, so the lost role is not
// put back in the queue.
void GameScene::dropEnemyThatCouldNotBeMade(const BattleRoleInfo* role) {
    BattleLevelInfo* level = currentLevel();
    const std::string roleId = role ? role->roleId : std::string();
    eng::log("battle level %s: no fighter could be made for the queued role \"%s\"; it leaves the enemies "
             "to come",
             level ? level->id.c_str() : "(none)", roleId.c_str());
    // The queue counted it on the field when it was taken; nothing there would ever lower
    // the count again.
    if (level) level->enemiesOnFieldNum = std::max(level->enemiesOnFieldNum - 1, 0);
}

// Makes one fighter for the hero's side and returns it, or null when there is no hero or the
// fighter could not be made. Callers adding several at once can pass false for refreshBars to
// leave the health bars for later.
VavareraraRodida* GameScene::addOneFellowForMainRole(bool atLeftEdge, bool refreshBars) {
    VavareraraRodida* hero = mainRolePlayer;
    if (!hero) return nullptr;
    BattleLevelInfo* level = currentLevel();
    // Either 200 units outside the left edge of the view, or behind the hero by 200 units plus a
    // random part below 100, so that fellows made in a row do not stand on one spot.
    const float x = atLeftEdge ? getCameraWidth().first - 200
                               : hero->getPositionX() - 200 - static_cast<float>(eng::random() % 100);
    std::string book = hero->usingSkillBookId;
    // The level's first fellow skill book takes precedence over the one the hero is using.
    if (level && !level->selfFellowsSkillBookIdArray.empty())
        book = level->selfFellowsSkillBookIdArray.front();
    // Two levels below the hero but at least 1: a hero of level 10 gets fellows of level 8, one of
    // level 2 gets fellows of level 1.
    const int fellowLevel = std::max(1, hero->getLevel() - 2);
    VavareraraRodida* fellow = VavareraraRodida::createRoleWithConfig(
        this, true, book, "role_main_fellow_0001", fellowLevel, TeamIdPlayer, false, false);
    if (!fellow) return nullptr;
    addOnePlayer(fellow, eng::Vec2(x, GM::RolesPosY), x < hero->getPositionX());
    fellow->setColorAccordingToTeamId();
    if (PlayerInfo* p = player()) {
        // The stronger unlock is tested first and the two do not add up. For a fellow with 5000
        // maximum health the regeneration is 10 with the faster unlock and 5 with the plain one.
        if (p->getFeatureUnlockValue("fellowCanRegHpFaster") >= 1)
            fellow->hpRegen = 0.002f * fellow->getMaxHP();
        else if (p->getFeatureUnlockValue("fellowCanRegHp") > 0)
            fellow->hpRegen = 0.001f * fellow->getMaxHP();
    }
    // The count is taken after addOnePlayer has put the new fellow into PlayersArray.
    if (refreshBars) loadFellowPlayers(static_cast<int>(getFellowsArrayForMainRole().size()));
    return fellow;
}

void GameScene::checkAndSpawnEnemyForNormalMode() {
    BattleLevelInfo* level = currentLevel();
    // A wave none of whose enemies could be made leaves the field as empty as it was: the
    // next wave, or the boss, comes in the same step, before the result check takes the
    // empty field for a victory.
    while (level && level->enemiesOnFieldNum == 0) {
        // The boss waits until the queue is used up and the field is empty. LastStage, set by
        // bossComein, keeps this branch from being taken a second time.
        if (!LastStage && level->enemiesToAddNum <= 0 && !level->bossId.empty()) {
            // Has to run before bossComein, which creates the boss from BossId.
            if (level->bossId == "duelConfig") useDuelEnemyAsBoss(*level);
            // Counted before the boss exists, so the field does not look empty during the delay in
            // bossComein. If the boss cannot be made, bossComein takes the count back.
            ++level->enemiesOnFieldNum;
            level->bossAdded = true;
            updateBattleTimeLabel();
            const auto [left, right] = getCameraWidth();
            const float heroX = mainRolePlayer ? mainRolePlayer->getPositionX() : 0;
            // True when the hero is closer to the left edge, which brings the boss in from the
            // right, where there is more room. With a view from 0 to 1000 and the hero at 300, 300
            // < 700 holds.
            bossComein(heroX - left < right - heroX);
            return;
        }
        std::vector<BattleRoleInfo*> wave = level->getNewSoldiersRoleInfo();
        // With no regular wave to send, a single soldier is asked for; if there is none either,
        // the loop ends here instead of turning on an empty field.
        if (wave.empty()) {
            BattleRoleInfo* one = level->getSoldierForAnEmptyField();
            if (!one) return;
            wave.push_back(one);
        }
        for (BattleRoleInfo* role : wave)
            makeCPUPlayer(role);
    }
}

// While the countdown runs, a wave comes as soon as the field holds fewer than maxEnemyNum; once
// it has run out, the next call sends one whatever the count. With a maximum of 4, three enemies
// on the field let a wave in at once, while four hold it back until the countdown is over.
void GameScene::checkAndSpawnEnemyForByTimeMode(float dt) {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesToAddNum <= 0) return;
    bool due = true;
    if (level->spawnCountdown > 0) {
        level->spawnCountdown -= dt;
        due = level->enemiesOnFieldNum < level->maxEnemyNum;
    }
    if (!due) return;
    // Restarted before the wave is fetched, so a fetch that yields nobody still begins a new
    // interval.
    level->spawnCountdown = level->spawnEnemyInterval;
    for (BattleRoleInfo* role : level->getNewSoldiersRoleInfo())
        makeCPUPlayer(role);
}

// Prepares the stage for the boss and then creates it: at once in "fightBoss" battles, otherwise
// after 1.5 seconds. BossAppearInterval stays set until the come-in show ends or the creation
// fails.
void GameScene::bossComein(bool heroNearLeft) {
    LastStage = true;
    BossAppearInterval = true;
    // Drops the press under way, so touchStep does not go on turning a held finger into long
    // presses while the boss comes in.
    isPressing = false;
    PressType = TouchRangeNone;
    if (PlayerInfo* p = player()) p->curOpInfo.opType = OpTypeNone;
    if (opHintNode) opHintNode->setVisible(false);
    showOpHint = false;
    if (mainRolePlayer) mainRolePlayer->addReadySkillAnim();

    BattleLevelInfo* level = currentLevel();
    const bool fightBoss = level && level->battleMode == "fightBoss";
    // Runs later from an action, so it reads mainRolePlayer at that moment instead of capturing
    // it: the hero may have changed or gone during the delay. The side and the mode are fixed at
    // the time of the call.
    auto enter = [this, heroNearLeft, fightBoss] {
        VavareraraRodida* hero = mainRolePlayer;
        setCameraCenterType(CameraCenterFixed);
        VavareraraRodida* boss = VavareraraRodida::createBoss(BossId, this);
        if (!boss) {
            // Without a boss the hold would never be released nor the level cleared.
            eng::log("boss %s could not be created; the battle goes on without it", BossId.c_str());
            if (BattleLevelInfo* current = currentLevel())
                current->enemiesOnFieldNum = std::max(current->enemiesOnFieldNum - 1, 0);
            setCameraCenterType(CameraCenterHeroAndAim);
            BossAppearInterval = false;
            setInputBlocked(false);
            return;
        }
        // Divided by the zoom so that the distance looks the same on screen. With a width of 1000
        // and a zoom of 0.8 it is 1000 units, so a hero at 300 near the left edge meets a boss
        // placed at 1300.
        const float away = 0.8f * getContentSize().width / cameraZoom;
        const float heroX = hero ? hero->getPositionX() : GM::MainRoleStartPosX;
        boss->setPosition(heroX + (heroNearLeft ? away : -away), GM::RolesPosY);
        AimPlayer = boss;
        boss->delegate = this;
        eng::Node* parent = baseLayer ? baseLayer : this;
        parent->addChild(boss, kFighterDepth);
        PlayersArray.pushBack(boss);
        // Both turn towards one another: the boss looks right when it stands left of the hero, and
        // the hero looks right when the boss comes from the right.
        boss->fixDirection(boss->getPositionX() < heroX);
        if (hero) hero->fixDirection(heroNearLeft);
        if (fightBoss)
            showRoleComeinAnimForFightBossMode(boss);
        else
            showRoleComeinAnim(boss, true);
    };
    eng::Node* runner = ContentNode ? ContentNode : this;
    if (fightBoss)
        runner->runAction(eng::CallFunc::create(enter));
    else
        runner->runAction(eng::Sequence::create(eng::DelayTime::create(1.5f), eng::CallFunc::create(enter)));
}

// Runs a timed show: after 1 second the fighter appears, 2 seconds later an enemy hands the camera
// over to the midway view, and 1 second after that control returns. For the hero the last wait is
// zero, so the show takes 3 seconds instead of 4.
void GameScene::showRoleComeinAnim(VavareraraRodida* fighter, bool focus) {
    if (!fighter) return;
    setInputBlocked(true);
    BossAppearInterval = true;
    fighter->showEnterBattleAnim();
    // The callbacks hold this reference, so the fighter stays alive until the sequence is finished
    // even if the scene lets go of it meanwhile.
    eng::RefPtr<VavareraraRodida> kept(fighter);
    auto show = [this, kept, focus] {
        if (focus) {
            cameraFocusNode = kept.get();
            setCameraCenterType(CameraCenterNode);
        } else {
            setCameraCenterType(CameraCenterMidway);
        }
        SoundManager::sharedManager()->play(UISoundBossComein);
        kept->setVisible(true);
        kept->setTimeScale(1);
        kept->setReadyState();
    };
    auto enemyShown = [this, kept, focus] {
        if (kept.get() == mainRolePlayer) return;
        enemyDuelEntering = false;
        if (focus) setCameraCenterType(CameraCenterMidway);
    };
    // The counterpart of the block set at the start. Input, camera and BossAppearInterval are
    // released together, and the bar is filled last with the fighter's values at that moment.
    auto done = [this, kept] {
        ownDuelEntering = enemyDuelEntering = false;
        setCameraCenterType(CameraCenterHeroAndAim);
        BossAppearInterval = false;
        setInputBlocked(false);
        updateTheHpBar(kept.get() == mainRolePlayer ? "leftBar" : "rightBar", kept->curHP, kept->getMaxHP(),
                       staminaOf(kept.get()), maxStaminaOf(kept.get()));
    };
    const bool isHero = fighter == mainRolePlayer;
    eng::Node* runner = ContentNode ? ContentNode : this;
    runner->runAction(eng::Sequence::create(eng::DelayTime::create(1), eng::CallFunc::create(show),
                                            eng::DelayTime::create(2), eng::CallFunc::create(enemyShown),
                                            eng::DelayTime::create(isHero ? 0.0f : 1.0f),
                                            eng::CallFunc::create(done)));
}

// The shorter show for "fightBoss" battles: the boss is visible at once and its bar is filled at
// the start, and control returns after 2 seconds.
void GameScene::showRoleComeinAnimForFightBossMode(VavareraraRodida* boss) {
    if (!boss) return;
    setInputBlocked(true);
    BossAppearInterval = true;
    boss->showEnterBattleAnim();
    SoundManager::sharedManager()->play(UISoundBossComein);
    boss->setVisible(true);
    boss->setTimeScale(1);
    boss->setReadyState();
    updateTheHpBar("rightBar", boss->curHP, boss->getMaxHP(), staminaOf(boss), maxStaminaOf(boss));
    eng::RefPtr<VavareraraRodida> kept(boss);
    auto done = [this, kept] {
        setCameraCenterType(CameraCenterHeroAndAim);
        BossAppearInterval = false;
        setInputBlocked(false);
        // Set before the tutorial is prepared, so the next step finds the boss as its opponent.
        tutorialCPUPlayer = kept.get();
        prepareForNextTutorialIfNeeded();
    };
    eng::Node* runner = ContentNode ? ContentNode : this;
    runner->runAction(eng::Sequence::create(eng::DelayTime::create(2), eng::CallFunc::create(done)));
}

void GameScene::useDuelEnemyAsBoss(BattleLevelInfo& level) {
    // A negative count is treated as 0 before the conversion, which would otherwise turn it into a
    // huge index.
    const auto index = static_cast<std::size_t>(std::max(level.usedEnemyRoleNum, 0));
    if (index >= level.enemyRoleIdArray.size()) {
        eng::log("battle level %s: no duel enemy %zu to stand in for the boss", level.id.c_str(), index);
        return;
    }
    // The boss is made from the level's boss record, which was built for the role
    // "duelConfig", a role no configuration has: a new record of the duel enemy's role
    // takes its place, with the strength the level worked out for its boss.
    const std::string& roleId = level.enemyRoleIdArray[index];
    eng::RefPtr<BattleRoleInfo> boss(new BattleRoleInfo(roleId));
    // The new record starts with one reference and the RefPtr adds another; this gives up the
    // first, leaving the RefPtr as owner. Without it the record would not be freed.
    boss->release();
    if (BattleRoleInfo* configured = level.bossRoleInfo.get()) {
        boss->level = configured->level;
        boss->hpOverride = configured->hpOverride;
        boss->atkOverride = configured->atkOverride;
        boss->cdTimeOverride = configured->cdTimeOverride;
        boss->precisionOverride = configured->precisionOverride;
        boss->maxStamina = configured->maxStamina;
        boss->stamina = configured->stamina;
        boss->staminaRegen = configured->staminaRegen;
        boss->staminaRecoverLevel = configured->staminaRecoverLevel;
        boss->staminaTiredLevel = configured->staminaTiredLevel;
    }
    boss->isBoss = true;
    boss->teamId = 2;
    level.bossRoleInfo = boss;
    // Both ids change together: BossId is what createBoss is given, and the level's id no longer
    // reads "duelConfig", so the replacement is not asked for again.
    level.bossId = roleId;
    BossId = roleId;
}

// Sends in one opponent at a time: the next comes when the field is empty and the queue still
// counts someone.
void GameScene::checkAndSpawnEnemyForPkMode() {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesOnFieldNum > 0 || level->enemiesToAddNum <= 0) return;
    const auto index = static_cast<std::size_t>(std::max(level->usedEnemyRoleNum, 0));
    if (index >= level->rolesToAdd.size()) {
        eng::log("battle level %s: no PvP opponent %zu in the queue", level->id.c_str(), index);
        // Ends the queue, so the missing opponent is not looked for and logged again on the next
        // call.
        level->enemiesToAddNum = 0;
        return;
    }
    VavareraraRodida* opponent = VavareraraRodida::createPkRole(level->rolesToAdd[index].get(), this);
    if (!opponent) {
        eng::log("battle level %s: the PvP opponent could not be created", level->id.c_str());
        // The opponent that failed is used up, so the next call moves on to the following one
        // instead of trying the same record again.
        --level->enemiesToAddNum;
        ++level->usedEnemyRoleNum;
        return;
    }
    ++level->enemiesOnFieldNum;
    --level->enemiesToAddNum;
    // Starts outside the right edge, looking left. The margin grows as the view zooms out: 600
    // units at zoom 1, 1200 at zoom 0.5.
    addOnePlayer(opponent, eng::Vec2(getCameraWidth().second + 600 / cameraZoom, GM::RolesPosY), false);
    setCameraCenterType(CameraCenterAhead);
    enterWithComeinShow(opponent, index == 0, false);
    ++level->usedEnemyRoleNum;
}

// The first fighter goes straight to its come-in show. A later one waits for the knock-out effect,
// whose callback then starts the show; the side's entering flag stays set until a show clears it.
void GameScene::enterWithComeinShow(VavareraraRodida* fighter, bool first, bool ownSide) {
    if (first) {
        showRoleComeinAnim(fighter, true);
        return;
    }
    (ownSide ? ownDuelEntering : enemyDuelEntering) = true;
    // showRoleComeinAnim blocks input too, but it starts only after the knock-out effect, so the
    // block has to begin here.
    setInputBlocked(true);
    BossAppearInterval = true;
    fighter->showEnterBattleAnim();
    eng::RefPtr<VavareraraRodida> kept(fighter);
    showKORoleEffect(2, [this, kept] { showRoleComeinAnim(kept.get(), true); });
}

// Replaces a missing or beaten hero with the next fighter of the own side. The count of used
// fighters, i, is also the index of the next one; n is how many are still available.
void GameScene::checkAndSpawnMainRoleForDuelMode() {
    if (isAlive(mainRolePlayer)) return;
    BattleLevelInfo* level = currentLevel();
    if (!level) return;
    const int i = level->usedSelfRoleNum;
    const int n = level->getAvailableRoleNumForDuel(1);
    // Done before the check for remaining fighters, so the last one beaten is marked as well.
    if (i >= 1) updateRolesIcon(true, i - 1);
    if (n < 1) return;
    const std::vector<std::string> books = level->getSelfRolesSkillBookIdArrayForDuelMode();
    VavareraraRodida* previous = mainRolePlayer;
    VavareraraRodida* hero =
        VavareraraRodida::createMainRole(this, books[static_cast<std::size_t>(i)], "role_main_0001");
    // Each fighter of the side is used once, whether or not it could be made.
    ++level->usedSelfRoleNum;
    if (!hero) {
        eng::log("duel: own fighter %d (%s) could not be created", i,
                 books[static_cast<std::size_t>(i)].c_str());
        return;
    }
    if (level->enemyRoleNum > 0) divideHealth(hero, level->enemyRoleNum);
    // The last available fighter leaves its body on the stage; earlier ones make way for a
    // successor.
    hero->keepBodyAfterDeath = n < 2;
    const float x = i == 0 ? GM::MainRoleStartPosX : getCameraWidth().first - 600 / cameraZoom;
    addOnePlayer(hero, eng::Vec2(x, GM::RolesPosY), true);
    Player = hero;
    mainRolePlayer = hero;
    hero->delegate = this;
    if (i >= 1) {
        // Uses the old hero's target, because mainRolePlayer already points to the newcomer: the
        // camera stays with the opponent until the show begins.
        cameraFocusNode = previous ? previous->curTarget : nullptr;
        setCameraCenterType(CameraCenterNode);
        enterWithComeinShow(hero, false, true);
    }
    setTheSkillPanels();
}

// Brings in the next duel enemy once the field is empty. Its record is built here from the role
// id, then given level, precision, cooldown and strength before the fighter is created from it.
void GameScene::checkAndSpawnEnemyForDuelMode() {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesOnFieldNum > 0) return;
    const int i = level->usedEnemyRoleNum;
    const int n = level->getAvailableRoleNumForDuel(2);
    if (i >= 1) updateRolesIcon(false, i - 1);
    // The duel is won once the enemy side has no one left; its soldier queue plays no part.
    level->enemiesToAddNum = std::max(n, 0);
    if (n < 1) return;
    // A duel has no difficulty of its own: it counts as the first, and no level falls below 1.
    const int enemyLevel = std::max(level->expectedMainRoleLevel + 10 * std::max(level->diffLevel, 1) - 10, 1);
    eng::RefPtr<BattleRoleInfo> role(
        new BattleRoleInfo(level->enemyRoleIdArray[static_cast<std::size_t>(i)]));
    role->release();
    role->isCPU = true;
    role->isBoss = true;
    role->teamId = 2;
    role->level = enemyLevel;
    // Precision rises with the level: 0.215 at level 1 and 0.8 at level 40.
    role->precisionOverride = 0.2f + 0.015f * static_cast<float>(enemyLevel);
    if (mainRolePlayer) role->cdTimeOverride = mainRolePlayer->getCDTime();
    // The battle power is split over the enemy side: 9000 for three enemies gives 3000 to the one
    // made here.
    const float power = level->enemyRoleNum > 0 ? level->battlePower / static_cast<float>(level->enemyRoleNum)
                                                : level->battlePower;
    role->setRolePropertyWithBattlePower(power, kDuelRatio);
    // Counted before the creation, so an enemy that cannot be made is skipped and the next call
    // takes the one after it.
    ++level->usedEnemyRoleNum;
    level->enemiesToAddNum = std::max(n - 1, 0);
    VavareraraRodida* enemy = VavareraraRodida::createRoleWithBattleRoleInfo(role.get(), this);
    if (!enemy) {
        eng::log("duel: enemy %d (%s) could not be created", i, role->roleId.c_str());
        return;
    }
    enemy->skillPrecision = 1;
    if (level->enemyRoleNum > 0) divideHealth(enemy, level->enemyRoleNum);
    // Comes after the health has been divided, so the power is worked out from the health the
    // enemy really fights with.
    enemy->calculateCurBattlePower();
    enemy->keepBodyAfterDeath = n < 2;
    // Raised only once the enemy exists, so a failed creation leaves no field count to take back.
    ++level->enemiesOnFieldNum;
    addOnePlayer(enemy, eng::Vec2(getCameraWidth().second + 600 / cameraZoom, GM::RolesPosY), false);
    setCameraCenterType(CameraCenterAhead);
    enterWithComeinShow(enemy, i == 0, false);
}

// Colours the avatar of a beaten duel fighter red. An index outside the list or an empty avatar
// slot is ignored.
void GameScene::updateRolesIcon(bool ownSide, int index) {
    const std::vector<eng::Node*>& avatars = ownSide ? selfDuelAvatars : enemyDuelAvatars;
    if (index < 0 || static_cast<std::size_t>(index) >= avatars.size()) return;
    if (eng::Node* avatar = avatars[static_cast<std::size_t>(index)])
        avatar->setColor(eng::Color3B(255, 0, 0));
}

// Fighters in the middle of a skill are passed over, so the ready animation does not cut it short.
void GameScene::showReadyAnimExceptTheWinner(VavareraraRodida* winner) {
    for (VavareraraRodida* fighter : knownFighters()) {
        if (fighter == winner || fighter->isBusyDoingCurSkill()) continue;
        fighter->showReadySkillAnim();
    }
}
