// The end of a battle: the result check, settling the win or the loss once, the hand-over
// to the victory or defeat view with the statistics and rewards, and the continue.
#include <algorithm>
#include <limits>

#include "audio/SoundManager.h"
#include "battle/BattleContext.h"
#include "battle/BattleResultScreens.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/BattleRoleInfo.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scheduler/Scheduler.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"

namespace {

using battlecontext::player;

using battlecontext::currentLevel;

// Decides a battle once and carries it to its result view. The check runs its tests in order, and
// battleWin and battleLose both pass through endBattleOnce, so the first outcome stands and later
// calls do nothing. Each then plays the knock-out and, through a delayed action on the scene,
// opens the view function that counts records, grants what was earned and saves the player. A
// continue clears the same two flags again, so the battle can be decided anew.
Json::Int64 readInt(const Json::Value& value) {
    return value.isIntegral() ? value.asInt64() : 0;
}

void tint(eng::Node* node, std::uint8_t level) {
    if (node) node->setColor(eng::Color3B(level, level, level));
}

// The battle ends once: the buttons grey out and the level keeps its result (1 won, 2 lost).
// False when it has ended already.
bool endBattleOnce(GameScene& scene, int result) {
    // Callers set BeginReward themselves after this returns true. Both flags must be down before a
    // battle can end, which is why continueGame clears them together.
    if (scene.battleOver || scene.getBeginReward()) return false;
    scene.battleOver = true;
    tint(scene.throwWeaponButton, 170);
    tint(scene.PauseBtn, 170);
    if (BattleLevelInfo* level = currentLevel()) level->battleResult = result;
    return true;
}

// The two-second knock-out on the winner; 2.5 s after it the others take their ready
// pose and the winner its win pose.
void poseAfterKnockOut(GameScene& scene, VavareraraRodida* winner) {
    // The winner is used seconds later, so the callbacks hold a reference that keeps it alive. It
    // may be null, hence the test before the win pose.
    eng::RefPtr<VavareraraRodida> kept(winner);
    GameScene* on = &scene;
    // This callback runs when the slow motion ends, not at a fixed moment: another slow motion
    // begun earlier, or playerComboAtkStepFinished, sets it off sooner.
    scene.showKORoleEffect(2, [on, kept] {
        on->runAction(eng::Sequence::create(eng::DelayTime::create(2.5f), eng::CallFunc::create([on, kept] {
                                                on->showReadyAnimExceptTheWinner(kept.get());
                                                if (kept) kept->showWinPose();
                                                GM::SRE::stopRecord(nullptr);
                                            })));
    });
}

void logMissingScreens() {
    static bool logged = false;
    if (!logged) eng::log("no battle result screens are installed; the battle ends without its view");
    logged = true;
}

}  // namespace

void GameScene::checkBattleResultForNormalMode(float) {
    BattleLevelInfo* level = currentLevel();
    // The hero is lost the moment its health is gone, whether or not the blow was final
    // and before a last enemy falling in the same step could win the battle.
    if (mainRolePlayer && mainRolePlayer->curHP <= 0) battleLose();
    if (!level) return;
    // A duel side without a single fighter to send never has a hero to lose with.
    const bool duelSide = level->spawnEnemyMode == "duel" || level->spawnEnemyMode == "duelFightTeam";
    // Covers a duel in which the hero's place is empty and nobody is left to fill it; with a hero
    // present the health test above decides.
    if (!mainRolePlayer && duelSide && level->getAvailableRoleNumForDuel(1) < 1) battleLose();
    if (level->battleMode == "dodgeThrowingWeapon" && level->dodgedThrowingWeaponNum >= level->needDodgeNum)
        battleWin();
    // A limit of 0 or less means no time limit. Reaching it is a win or a loss depending on the
    // level.
    if (level->timeLimit > 0 && battleTime >= level->timeLimit) {
        if (level->winIfTimeOver)
            battleWin();
        else
            battleLose();
    }
    // Both counts matter: enemies still to come keep the battle going even when the field is
    // empty.
    if (level->enemiesToAddNum <= 0 && level->enemiesOnFieldNum <= 0) battleWin();
}

void GameScene::battleWin() {
    if (!endBattleOnce(*this, 1)) return;
    BattleLevelInfo* level = currentLevel();
    PlayerInfo* p = player();
    if (p) {
        // A win on a special level leaves the count of losses alone; without a level it is reset
        // as on a normal one.
        if (!level || !level->isSpecial) p->battleLoseTime = 0;
        ++p->curWinningStreak;
        if (level && level->battleMode == "pk") ++p->pkWinTimes;
        Json::Value& best = jsonread::writable(p->getRecordData(), "RD16");
        // RD16 holds the longest streak. The streak was raised just before, so a fifth win in a
        // row replaces a stored 4.
        if (p->curWinningStreak > readInt(best)) best = static_cast<Json::Int64>(p->curWinningStreak);
        p->sendBattleResultIfNeeded();
    }
    counterPromptShown = false;
    poseAfterKnockOut(*this, mainRolePlayer);
    // The view waits 5.5 s, so the knock-out and the poses can play first; the battle is already
    // over for update during that time.
    runAction(eng::Sequence::create(eng::DelayTime::create(5.5f),
                                    eng::CallFunc::create([this] { showBattleWinView(); })));
    BeginReward = true;
}

void GameScene::battleLose() {
    if (!endBattleOnce(*this, 2)) return;
    BattleLevelInfo* level = currentLevel();
    PlayerInfo* p = player();
    if (p) {
        p->curWinningStreak = 0;
        p->sendBattleResultIfNeeded();
        if (level && level->battleMode == "pk") ++p->pkLossTimes;
    }
    // Drops any running slow motion's scale. With an opponent present the knock-out slows things
    // again; without one, the wait for the view starts at normal speed.
    eng::Director::getInstance()->getScheduler()->setTimeScale(1);
    counterPromptShown = false;
    if (VavareraraRodida* winner = getOtherPlayer(mainRolePlayer)) {
        // The opponent can be dead too, when both fell together; its body has to stay for the win
        // pose.
        if (winner->getDead()) winner->keepBodyAfterDeath = true;
        poseAfterKnockOut(*this, winner);
    }
    BeginReward = true;
    runAction(eng::Sequence::create(eng::DelayTime::create(5),
                                    eng::CallFunc::create([this] { showBattleLoseView(); })));
}

void GameScene::showBattleWinView() {
    logModeEvent();
    PlayerInfo* p = player();
    BattleLevelInfo* level = currentLevel();
    SoundManager::sharedManager()->stopBGM();
    if (!p || !level) {
        // The flag makes the slow-motion timer and step stop themselves, so it is set on each way
        // out of this function.
        m_bLeavingBattle = true;
        return;
    }
    p->saveJsonDataForDebug();
    p->battleWin();
    if (level->isTrial) {
        // A trial only lends the style: its view leads back to the hub, nothing is earned.
        if (const auto& show = battleResultScreens().showTrialWinView)
            show(level->mainRoleUseSkillBookId);
        else
            logMissingScreens();
        // Leaving here skips records, coins, experience, the next level and the final save.
        m_bLeavingBattle = true;
        return;
    }
    int coins = 0;
    int exp = 0;
    if (level->battleMode == "pk") {
        const int playerLevel = p->getLevel();
        // Without an opponent record the levels count as equal, which gives a factor of 1.
        const int opponentLevel = level->pkRoleInfo ? level->pkRoleInfo->level : playerLevel;
        const float factor =
            std::clamp(1 - 0.05f * static_cast<float>(playerLevel - opponentLevel), 0.5f, 1.2f);
        const int need = static_cast<int>(
            GM::GameManager::sharedManager()->getLevelUpExpNeededForRoleLevel(playerLevel + 1));
        // A tenth of the next level's need, scaled, and at least 100: a need of 2500 at factor 0.5
        // gives 125, while a need of 1200 gives 60 and becomes 100.
        exp = std::max(100, static_cast<int>(factor * static_cast<float>(need / 10)));
        coins = p->pkCoinReward;
    } else {
        coins = level->getCoinReward();
        exp = level->getExpReward();
    }
    p->addToRecordCount("RD01", static_cast<Json::Int64>(battleTime));
    p->addToRecordCount("RD02", 1);
    p->addToRecordCount("RD05", 1);
    p->addToRecordCount("RD06", killedEnemyCount);
    if (TaskScene) p->addToRecordCount("RD04", 1);
    const BattleWinRewards won = sortWinRewards(coins, exp, level->earnBattleReward());
    std::function<void()> showView;
    // Prepared before the save but shown after it, so the next level and the changes made while
    // preparing are stored before the view opens.
    if (const auto& prepare = battleResultScreens().prepareWinView) showView = prepare(won);
    // Also reached when prepareWinView is installed but returns nothing; the rewards are granted
    // here then too, without the log line.
    if (!showView) {
        // Without a view the win still brings what the view would have granted.
        if (!battleResultScreens().prepareWinView) logMissingScreens();
        if (!won.bookItemId.empty()) p->addOneSkillBookWithItemId(won.bookItemId, false);
        p->addExp(won.exp);
        p->addCoin(won.coins);
    }
    // Special levels stand beside the normal course, so winning one does not move the player on.
    if (!level->isSpecial) p->loadNextBattleLevel();
    p->saveJsonData();
    if (showView) showView();
    m_bLeavingBattle = true;
}

void GameScene::showBattleLoseView() {
    logModeEvent();
    PlayerInfo* p = player();
    BattleLevelInfo* level = currentLevel();
    SoundManager::sharedManager()->stopBGM();
    // Without a player there is nothing to record, and no view opens. m_bLeavingBattle is not set
    // in this function, because the battle can still be continued and its slow-motion step must go
    // on running.
    if (!p) return;
    p->saveJsonDataForDebug();
    if (level && level->isSpecial)
        p->addExp(static_cast<int>(0.1f * static_cast<float>(level->getExpReward())));
    p->addToRecordCount("RD01", static_cast<Json::Int64>(battleTime));
    p->addToRecordCount("RD03", 1);
    p->addToRecordCount("RD06", killedEnemyCount);
    p->battleLose();
    p->saveJsonData();
    if (const auto& show = battleResultScreens().showLoseView)
        show();
    else
        logMissingScreens();
}

void GameScene::continueGame() {
    // Undoes what endBattleOnce and its callers set; with these flags down, the next frame step
    // goes past the finished-battle return and checks the result again.
    battleOver = false;
    BeginReward = false;
    tint(throwWeaponButton, 255);
    tint(PauseBtn, 255);
    setCameraCenterType(CameraCenterHeroAndAim);
    // Pausing stopped the music, the fighters' time and the frame step, so all three are started
    // again together. An unpaused battle needs none of it.
    if (isPaused) {
        SoundManager::sharedManager()->resumeBGM();
        isPaused = false;
        for (VavareraraRodida* fighter : knownFighters())
            fighter->setTimeScale(1);
        scheduleFrameStep();
    }
    if (mainRolePlayer && mainRolePlayer->curTarget) mainRolePlayer->curTarget->showReadySkillAnim();
}

void GameScene::reviveTheMainRole() {
    if (VavareraraRodida* hero = mainRolePlayer) {
        // Health has to be above 0 before the battle goes on, or the next result check would lose
        // it at once. The dead flags are cleared too, since update gives no fighter a step while
        // the hero is dead.
        hero->setCurHP(0.5f * hero->getMaxHP());
        hero->setDead(false);
        hero->setToBeDead(false);
    }
    continueGame();
}

void GameScene::addExtraBattleTime() {
    if (PlayerInfo* p = player()) {
        const float extra = p->getExtraBattleTimeValue();
        // Turning the clock back undoes a loss by time: at 60 s of a 60 s limit, 30 extra seconds
        // leave 30, so the limit test no longer holds.
        battleTime -= extra;
        // The level mirrors the clock; the continue's check reads it before the next step.
        if (p->curBattleLevelInfo) p->curBattleLevelInfo->elapsedBattleTime -= extra;
    }
    continueGame();
}

void GameScene::logModeEvent() {
    // A mode that was not used sends no event.
    if (autoModeTime > 0) GM::UMeng::event("auto", autoModeTime);
    if (manualModeTime > 0) GM::UMeng::event("manual", manualModeTime);
}

void GameScene::showAdLoadingBar() {
    updateItemsWhilePaused = false;
    if (!isPaused) {
        SoundManager::sharedManager()->pauseBGM();
        isPaused = true;
        for (VavareraraRodida* fighter : knownFighters())
            fighter->setTimeScale(0);
        // With the frame step gone update no longer runs; the flag keeps others, such as
        // continueGame, aware that it has to be scheduled again.
        unscheduleFrameStep();
    }
    eng::LayerColor* veil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 100));
    // On this way out the battle is already paused and no ad is asked for.
    if (!veil) return;
    veil->setName("ad");
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Claiming each touch and swallowing it keeps taps from reaching the battle below. The
    // listener is tied to the veil and goes with it.
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, veil);
    if (eng::Label* text = eng::Label::createWithBMFont("ui/font/gameFontHand_0.fnt",
                                                        GM::Local::localString("广告加载中..."))) {
        text->setPosition(veil->getContentSize().width / 2, veil->getContentSize().height / 2);
        text->setScale(2);
        veil->addChild(text);
    }
    addChild(veil, std::numeric_limits<int>::max());
    // The ad facade keeps no completion, so the battle stays paused under the pause view.
    auto askForAd = [this] {
        GM::Admob::showFullscreenAd([this] {
            // If a pause view has opened or something else has already resumed the battle, nothing
            // is touched, so the frame step is not scheduled a second time.
            if (getChildByName("pauseView") || !isPaused) return;
            SoundManager::sharedManager()->resumeBGM();
            isPaused = false;
            for (VavareraraRodida* fighter : knownFighters())
                fighter->setTimeScale(1);
            scheduleFrameStep();
        });
    };
    // The text stands for 0.6 s before the ad is asked for, and the veil leaves 0.5 s after that,
    // 1.1 s in all, whether or not an ad appeared.
    veil->runAction(eng::Sequence::create(eng::DelayTime::create(0.6f), eng::CallFunc::create(askForAd),
                                          eng::DelayTime::create(0.5f), eng::RemoveSelf::create()));
}
