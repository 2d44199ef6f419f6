// Putting fighters on the stage by the level's spawning mode, and the come-in shows of
// fighters that enter in the middle of a battle.
#include "audio/SoundManager.h"
#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace {

using battlecontext::player;

using battlecontext::currentLevel;

void setInputBlocked(bool blocked) {
    if (PlayerInfo* p = player()) p->isBattleInputBlocked = blocked;
}

constexpr int kFighterDepth = 112;

}  // namespace

std::pair<float, float> GameScene::getCameraWidth() const {
    const float width = getContentSize().width;
    const float left = width / 2 - (baseLayer ? baseLayer->getPositionX() : 0);
    return {left, left + width};
}

void GameScene::checkAndSpawnRole(float dt) {
    BattleLevelInfo* level = currentLevel();
    if (!level) return;
    const std::string& mode = level->spawnEnemyMode;
    if (mode == "normal" || mode == "pk" || mode == "byTime") {
        checkAndSpawnMainRoleForNormalMode();
        if (!battleStarted) return;
        if (mode == "normal") checkAndSpawnEnemyForNormalMode();
        if (mode == "byTime") checkAndSpawnEnemyForByTimeMode(dt);
    } else if (mode == "duelFightTeam") {
        if (battleStarted) checkAndSpawnEnemyForNormalMode();
    }
}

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
    if (mainRolePlayer) return;
    BattleLevelInfo* level = currentLevel();
    VavareraraRodida* hero = VavareraraRodida::createMainRole(this, "", "role_main_0001");
    if (!hero) return;
    const bool fightBoss = level && level->battleMode == "fightBoss";
    hero->setPosition(fightBoss ? 200 : GM::MainRoleStartPosX, GM::RolesPosY);
    Player = hero;
    mainRolePlayer = hero;
    PlayersArray.pushBack(hero);
    hero->setColorAccordingToTeamId();
    const int fellows = level ? level->totalFriendSoldierNum : 0;
    for (int i = 0; i < fellows; ++i)
        addOneFellowForMainRole(false, false);
    TaskScene = configDoc["task"].isBool() && configDoc["task"].asBool();
    eng::Node* parent = baseLayer ? baseLayer : this;
    parent->addChild(hero, kFighterDepth);
    hero->fixDirection(true);
    hero->delegate = this;
    hero->prepareForFTG(false);
}

VavareraraRodida* GameScene::addOneFellowForMainRole(bool atLeftEdge, bool refreshBars) {
    VavareraraRodida* hero = mainRolePlayer;
    if (!hero) return nullptr;
    BattleLevelInfo* level = currentLevel();
    const float x = atLeftEdge ? getCameraWidth().first - 200
                               : hero->getPositionX() - 200 - static_cast<float>(eng::random() % 100);
    std::string book = hero->usingSkillBookId;
    if (level && !level->selfFellowsSkillBookIdArray.empty())
        book = level->selfFellowsSkillBookIdArray.front();
    const int fellowLevel = std::max(1, hero->getLevel() - 2);
    VavareraraRodida* fellow = VavareraraRodida::createRoleWithConfig(
        this, true, book, "role_main_fellow_0001", fellowLevel, TeamIdPlayer, false, false);
    if (!fellow) return nullptr;
    addOnePlayer(fellow, eng::Vec2(x, GM::RolesPosY), x < hero->getPositionX());
    if (refreshBars) loadFellowPlayers(static_cast<int>(getFellowsArrayForMainRole().size()));
    return fellow;
}

void GameScene::checkAndSpawnEnemyForNormalMode() {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesOnFieldNum != 0) return;
    if (!LastStage && level->enemiesToAddNum <= 0 && !level->bossId.empty()) {
        ++level->enemiesOnFieldNum;
        level->bossAdded = true;
        updateBattleTimeLabel();
        const auto [left, right] = getCameraWidth();
        const float heroX = mainRolePlayer ? mainRolePlayer->getPositionX() : 0;
        bossComein(heroX - left < right - heroX);
        return;
    }
    for (BattleRoleInfo* role : level->getNewSoldiersRoleInfo())
        makeCPUPlayer(role);
}

void GameScene::checkAndSpawnEnemyForByTimeMode(float dt) {
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesToAddNum <= 0) return;
    bool due = true;
    if (level->spawnCountdown > 0) {
        level->spawnCountdown -= dt;
        due = level->enemiesOnFieldNum < level->maxEnemyNum;
    }
    if (!due) return;
    level->spawnCountdown = level->spawnEnemyInterval;
    for (BattleRoleInfo* role : level->getNewSoldiersRoleInfo())
        makeCPUPlayer(role);
}

void GameScene::bossComein(bool heroNearLeft) {
    LastStage = true;
    BossAppearInterval = true;
    isPressing = false;
    PressType = TouchRangeNone;
    if (PlayerInfo* p = player()) p->curOpInfo.opType = OpTypeNone;
    if (opHintNode) opHintNode->setVisible(false);
    showOpHint = false;
    if (mainRolePlayer) mainRolePlayer->addReadySkillAnim();

    BattleLevelInfo* level = currentLevel();
    const bool fightBoss = level && level->battleMode == "fightBoss";
    auto enter = [this, heroNearLeft, fightBoss] {
        VavareraraRodida* hero = mainRolePlayer;
        setCameraCenterType(CameraCenterFixed);
        VavareraraRodida* boss = VavareraraRodida::createBoss(BossId, this);
        if (!boss || !hero) return;
        const float away = 0.8f * getContentSize().width / cameraZoom;
        boss->setPosition(hero->getPositionX() + (heroNearLeft ? away : -away), GM::RolesPosY);
        AimPlayer = boss;
        boss->delegate = this;
        eng::Node* parent = baseLayer ? baseLayer : this;
        parent->addChild(boss, kFighterDepth);
        PlayersArray.pushBack(boss);
        boss->fixDirection(boss->getPositionX() < hero->getPositionX());
        hero->fixDirection(heroNearLeft);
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

void GameScene::showRoleComeinAnim(VavareraraRodida* fighter, bool focus) {
    if (!fighter) return;
    setInputBlocked(true);
    BossAppearInterval = true;
    fighter->showEnterBattleAnim();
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
    auto done = [this, kept] {
        ownDuelEntering = enemyDuelEntering = false;
        setCameraCenterType(CameraCenterHeroAndAim);
        BossAppearInterval = false;
        setInputBlocked(false);
        updateTheHpBar(kept.get() == mainRolePlayer ? "leftBar" : "rightBar", kept->curHP, kept->getMaxHP(),
                       0, 0);
    };
    const bool isHero = fighter == mainRolePlayer;
    eng::Node* runner = ContentNode ? ContentNode : this;
    runner->runAction(eng::Sequence::create(eng::DelayTime::create(1), eng::CallFunc::create(show),
                                            eng::DelayTime::create(2), eng::CallFunc::create(enemyShown),
                                            eng::DelayTime::create(isHero ? 0.0f : 1.0f),
                                            eng::CallFunc::create(done)));
}

void GameScene::showRoleComeinAnimForFightBossMode(VavareraraRodida* boss) {
    if (!boss) return;
    setInputBlocked(true);
    BossAppearInterval = true;
    boss->showEnterBattleAnim();
    SoundManager::sharedManager()->play(UISoundBossComein);
    boss->setVisible(true);
    boss->setTimeScale(1);
    boss->setReadyState();
    updateTheHpBar("rightBar", boss->curHP, boss->getMaxHP(), 0, 0);
    eng::RefPtr<VavareraraRodida> kept(boss);
    auto done = [this, kept] {
        setCameraCenterType(CameraCenterHeroAndAim);
        BossAppearInterval = false;
        setInputBlocked(false);
        tutorialCPUPlayer = kept.get();
        prepareForNextTutorialIfNeeded();
    };
    eng::Node* runner = ContentNode ? ContentNode : this;
    runner->runAction(eng::Sequence::create(eng::DelayTime::create(2), eng::CallFunc::create(done)));
}
