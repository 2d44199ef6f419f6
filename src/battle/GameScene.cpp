/*
 * Runs one battle from set-up to exit and answers the fighters' and items' questions about who and
 * what is near. initWithConfig resets the counters and loads the level, then the finished
 * transition either plays the intro or goes straight to skipVSView, which starts the fight and the
 * frame step. Fighters and items are each kept in two lists, and most lookups walk both, so that
 * one held in a single list is still found. Targets are chosen through an index when it is open
 * and by a plain walk otherwise. The scene registers itself in the player's record and takes
 * itself out again when destroyed.
 */
#include "battle/GameScene.h"
#include "battle/BattleContext.h"
#include "battle/OverScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "battle/PreBattleIntro.h"
#include "battle/tutorial/TutorialSceneHooks.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/draw/ScreenCapture.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "fighter/VavareraraRodida.h"
#include "battle/GameItem.h"
#include "battle/KnownEntries.h"
#include "fighter/GroundInfo.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/InactiveFacades.h"
#include "gm/UI.h"

GameScene* GameScene::m_curScene = nullptr;

namespace {

using battlecontext::player;

using battlecontext::currentLevel;

using battlescene::walkKnown;

constexpr float kOneFrame = 1.0f / 60.0f;

}  // namespace

// Optional hook that initWithConfig calls when it is set; left null, nothing happens.
void (*GameScene::forgetHubScene)() = nullptr;

GameScene::GameScene() {
    cameraZoom = GM::UI::isPhoneX() ? 1.1f : 1.3f;
    PlayerInfo* p = player();
    if (p) {
        p->isTouchReleased = true;
        p->isBattleInputBlocked = false;
    }
    GM::RolesPosY = 225;
    GM::defaultGroundY = 115;
    // Read here once, so the level has to be chosen before the scene is built.
    if (BattleLevelInfo* level = currentLevel()) BossId = level->bossId;
    itemUseChance = 100;
    baseTimeScale = 1;
    winSize = eng::Director::getInstance()->getWinSize();
    // Registered before the tutorial hooks are installed; the destructor looks at this pointer to
    // decide whether the hooks are still its own to remove.
    if (p) p->curGameScene = this;
    setRunningBattleLookup([](GameScene* scene) -> PlayerDelegate* { return scene; });
    if (p) installTutorialSceneHooks(*p, *this);
    eng::Director::getInstance()->setAnimationInterval(1.0 / 60);
    if (p) p->addToRecordCount("RD15", 1);
}

GameScene::~GameScene() {
    PlayerInfo* p = player();
    if (p) {
        p->saveJsonData();
        // The record must not point at a scene that has gone.
        if (p->curGameScene == this) {
            p->curGameScene = nullptr;
            removeTutorialSceneHooks(*p);
        }
    }
    if (m_curScene == this) m_curScene = nullptr;
    // The scheduler is shared with the scenes that follow, so a time scale left over from this
    // battle would carry on into them.
    eng::Director::getInstance()->getScheduler()->setTimeScale(1);
    // The maps hold plain pointers and the scene owns what they point at, so nobody else may
    // delete a ground or a passage.
    for (auto& entry : groundInfoMap)
        delete entry.second;
    groundInfoMap.clear();
    for (PassageInfo* passage : passageInfoArray)
        delete passage;
    passageInfoArray.clear();
    // Drops the pictures, frames, layouts and fonts nothing uses any more; the parsed fighter
    // skeleton stays for the next battle, which would otherwise parse it again at its start.
    eng::Director::getInstance()->purgeCachedData();
}

bool GameScene::init() {
    return eng::Layer::init();
}

bool GameScene::initWithConfig(Json::Value& config) {
    if (!init()) return false;
    configDoc = config;
    killedEnemyCount = 0;
    battleTime = 0;
    if (BattleLevelInfo* level = currentLevel()) level->elapsedBattleTime = 0;
    // No real second is negative, so the first one, 0, already counts as a change.
    shownBattleSecond = -1;
    showOpHint = counterPromptShown = dodgePromptShown = isPressing = false;
    pressDuration = 0;
    slowMotionRate = -1;
    slowMotionDuration = 0;
    slowMotionTimedOut = false;
    slowMotionEndCallback = nullptr;
    cameraCenterType = CameraCenterHeroAndAim;
    cameraSpeed = 10;
    // Created only when missing, and before the level data is loaded, so a ground called floor1 is
    // there from then on. Its line comes from defaultGroundY, which the constructor sets to 115.
    if (!groundInfoMap.count("floor1")) {
        auto* ground = new GroundInfo();
        ground->groundId = "floor1";
        ground->setGroundLine(GM::defaultGroundY);
        groundInfoMap[ground->groundId] = ground;
    }
    loadLevelData();
    loadGameItems();
    if (ContentNode) ContentNode->setScale(cameraZoom);
    if (forgetHubScene) forgetHubScene();
    // The stage picture taken as the fight begins draws the stage's backgrounds: they are
    // decoded off the loop while the transition and the intro run.
    eng::utils::prefetchCapturePictures(this);
    return true;
}

void GameScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    BattleLevelInfo* level = currentLevel();
    PlayerInfo* p = player();
    const std::string mode = level ? level->battleMode : std::string();
    // These battles have no intro and start at once.
    if (mode == "duel" || mode == "groupFight" || (p && p->curTutorialPackId == "tutorialPack5")) {
        skipVSView();
        return;
    }
    // A tile that is not a sprite gives null here, and the intro is shown without that picture.
    auto* picture = dynamic_cast<eng::Sprite*>(backgroundTiles.at(3));
    PreBattleIntro::show(this, picture, [this] { skipVSView(); });
    if (battleStarted) return;  // an intro that ends at once has started the fight already
    // The intro's own pictures are on the screen the stage picture shows as the fight begins.
    eng::utils::prefetchCapturePictures(this);
    // The layouts of the display the fight begins with are read and parsed while the intro
    // plays, one in each of the next frames, so the frame that starts the fight only builds
    // the smaller ones from the layout cache (their trees made here are released at the end
    // of the frame); the battle display's own tree is kept for it. The frame after them
    // reads the display's bitmap fonts, and the one after that has the pictures of all these
    // decoded for the stage picture, which draws them.
    std::vector<const char*> layouts{kBattleDisplayLayout, kDebugPanelLayout};
    if (level && level->battleMode == "practice") layouts.push_back(kPracticeListLayout);
    // One layout in each frame, under a name of its own so that the timers stay separate. With two
    // layouts they run at 0 and 1/60, the fonts at 2/60 and the pictures at 3/60 of a second;
    // practice mode shifts the last two by one frame.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const char* layout = layouts[i];
        scheduleOnce(
            [this, layout](float) {
                // The intro may end before its timers have run; once the fight has started there
                // is nothing left to prepare.
                if (battleStarted) return;
                eng::Node* tree = eng::ui::LayoutLoader::createNode(layout);
                if (layout == kBattleDisplayLayout) preparedBattleDisplay = tree;
            },
            kOneFrame * static_cast<float>(i), "readLayout" + std::to_string(i));
    }
    const float afterLayouts = kOneFrame * static_cast<float>(layouts.size());
    scheduleOnce(
        [this](float) {
            if (!battleStarted) readBattleDisplayFonts();
        },
        afterLayouts, "readFonts");
    scheduleOnce(
        [this](float) {
            if (!battleStarted) eng::utils::prefetchCapturePictures(this);
        },
        afterLayouts + kOneFrame, "prefetchDisplayPictures");
}

// Starts the fight, either directly or when the intro calls back. The order matters: the level's
// settings are made first, then the roles, the displays and the handlers, and only then does the
// frame step begin.
void GameScene::skipVSView() {
    BattleLevelInfo* level = currentLevel();
    PlayerInfo* p = player();
    if (level && level->battleMode == "practice") GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
    // During the tutorial the hero fights with a fixed book at level 1. It is written before
    // checkAndSpawnRole, so the hero can be made with it.
    if (p && level && !p->battleTutorialIsFinished() && p->curTutorialPackId != "tutorialPack5") {
        level->mainRoleUseSkillBookId = "whole_book_0001";
        level->mainRoleUseSkillBookLevel = 1;
    }
    // Set early, since the timers left over from the intro check it and then do nothing.
    battleStarted = true;
    if (level) level->startBattle();
    checkAndSpawnRole(0);
    initBattleUI();
    addTestUI();
    loadTrainMenuLayer();
    addHandleEvent();
    loadFellowPlayers(0);
    scheduleFrameStep();
    startSlowMotionStep();
    GM::SRE::removeCacheVideo();
    // Shown only while the hint is still unseen and the feature unlocked, and not in special
    // levels.
    if (p && !p->hasShownSummonFellowHint && p->getFeatureUnlockValue("maxFellowNum") > 0 &&
        !(level && level->isSpecial))
        showUseSummonFellowHint();
    if (p && !p->hasShownThrowWeaponHint && p->getFeatureUnlockValue("maxThrowingWeaponNum") > 0)
        showUseThrowingWeaponHint();
    // The picture of the level's stage that the level map shows for it.
    if (p) {
        const std::string picture = p->getSelectedLevelRecordFilePath(false, false, true);
        // An empty path means that no picture is wanted for this level.
        if (!picture.empty()) eng::utils::captureScreen(nullptr, picture);
    }
}

void GameScene::scheduleFrameStep() {
    scheduleUpdate();
    frameStepScheduled = true;
}

void GameScene::unscheduleFrameStep() {
    unscheduleUpdate();
    frameStepScheduled = false;
}

void GameScene::pauseScene(bool keepFrameStep, bool itemsWhilePaused) {
    // Stored before the check below, so a second call on a paused scene can still change whether
    // the items go on.
    updateItemsWhilePaused = itemsWhilePaused;
    if (isPaused) return;
    SoundManager::sharedManager()->pauseBGM();
    isPaused = true;
    // The fighters are frozen through their own time scale, which also holds when the frame step
    // is kept running.
    for (VavareraraRodida* fighter : knownFighters())
        fighter->setTimeScale(0);
    if (!keepFrameStep) unscheduleFrameStep();
}

// The argument has to match the one given to pauseScene: true after a pause that stopped the frame
// step would leave it stopped. Fighters go back to a time scale of 1, whatever they had before the
// pause.
void GameScene::resumeScene(bool keptFrameStep) {
    if (!isPaused) return;
    SoundManager::sharedManager()->resumeBGM();
    isPaused = false;
    for (VavareraraRodida* fighter : knownFighters())
        fighter->setTimeScale(1);
    if (!keptFrameStep) scheduleFrameStep();
}

void GameScene::exitToMainScene() {
    m_bLeavingBattle = true;
    // If no closing scene can be made, this one stays on the screen.
    if (eng::Scene* over = OverScene::createScene(false)) eng::Director::getInstance()->replaceScene(over);
}

void GameScene::logEvent() {}

// The hero and removed fighters are left out, but the dead are not; callers that want only the
// living must check for themselves.
std::vector<VavareraraRodida*> GameScene::getFellowsArrayForMainRole() {
    std::vector<VavareraraRodida*> fellows;
    if (!mainRolePlayer) return fellows;
    for (VavareraraRodida* fighter : PlayersArray) {
        if (fighter == mainRolePlayer || fighter->isRemoved || fighter->teamId != mainRolePlayer->teamId)
            continue;
        fellows.push_back(fighter);
    }
    return fellows;
}

// PlayersArray comes first, then those found only in the other list, so a fighter in both is not
// added twice. The result is a copy, which lets callers change the lists while they walk it.
std::vector<VavareraraRodida*> GameScene::knownFighters() const {
    std::vector<VavareraraRodida*> all(PlayersArray.begin(), PlayersArray.end());
    for (VavareraraRodida* fighter : fighters) {
        if (std::find(all.begin(), all.end(), fighter) == all.end()) all.push_back(fighter);
    }
    return all;
}

std::vector<GameItem*> GameScene::knownItems() const {
    std::vector<GameItem*> all(gameItems.begin(), gameItems.end());
    for (GameItem* item : items) {
        if (std::find(all.begin(), all.end(), item) == all.end()) all.push_back(item);
    }
    return all;
}

// ---- delegate ----

void GameScene::hasKilledOneEnemy() {
    ++killedEnemyCount;
}

// Null for an unknown id. The scene keeps ownership, so the result must not be deleted or kept
// beyond the scene's life.
GroundInfo* GameScene::getGroundInfo(std::string groundId) {
    auto found = groundInfoMap.find(groundId);
    return found == groundInfoMap.end() ? nullptr : found->second;
}

bool GameScene::positionXIsInTheCameraRange(float x) {
    const float width = getContentSize().width;
    // The layer's shift is turned into the world x of the left edge: width 1000 with the layer at
    // 200 gives 300, so positions between 300 and 1300 are seen, the edges themselves not.
    const float left = width / 2 - (baseLayer ? baseLayer->getPositionX() : 0);
    return x > left && x < left + width;
}

void GameScene::onPlayerAttackBegin(VavareraraRodida*) {
    hitStopCounter = 0;
}

VavareraraRodida* GameScene::getOtherPlayer(VavareraraRodida* fighter) {
    return fighter ? fighter->curTarget : nullptr;
}

// The living opponents less than 800 away to either side.
std::vector<VavareraraRodida*> GameScene::getNearbyPlayers(VavareraraRodida* fighter) {
    if (!fighter) return {};
    return getNearbyPlayers(fighter, fighter->getPosition(), 800, false);
}

const std::vector<VavareraraRodida*>& GameScene::getPlayersOfDifferentTeam(VavareraraRodida* fighter) {
    // The result is a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<VavareraraRodida*> none;
    if (!fighter) return none;
    // Only two sides are known: team 1 gets the list of team 2, and any other team gets that of
    // team 1.
    auto found = teamPlayersMap.find(fighter->teamId == 1 ? 2 : 1);
    return found == teamPlayersMap.end() ? none : found->second;
}

std::vector<VavareraraRodida*> GameScene::getPlayersWithTeamId(int teamId, bool aliveOnly) {
    std::vector<VavareraraRodida*> team;
    walkKnown(PlayersArray, fighters, [&](VavareraraRodida* fighter) {
        if (fighter->teamId == teamId && (!aliveOnly || !fighter->getDead())) team.push_back(fighter);
        // False lets the walk go on to the next fighter; lookups that need a single match return
        // true to end it.
        return false;
    });
    return team;
}

std::vector<GameItemBase*> GameScene::getNearbyGameItems(VavareraraRodida* fighter) {
    std::vector<GameItemBase*> nearby;
    if (!fighter) return nearby;
    const float x = fighter->getPositionX();
    walkKnown(gameItems, items, [&](GameItem* item) {
        // Only the sideways distance counts, so an item high above the fighter is near as well.
        if (std::fabs(item->getPositionX() - x) < 150) nearby.push_back(item);
        return false;
    });
    return nearby;
}

void GameScene::setCameraCenterType(CameraCenterType type) {
    cameraCenterType = type;
    cameraSpeed = 10;
}

// The sign of range picks the side: positive looks ahead, negative behind, and 0 finds nobody. A
// fighter at 500 facing left has an opponent at 400 at distance 100, so 150 finds him and -150
// does not.
bool GameScene::checkIfThereIsValidTargetWithinRangeOfRole(VavareraraRodida* fighter, float range) {
    if (!fighter || range == 0) return false;
    const bool facingRight = fighter->getdirection() == DirectionTypeRight;
    bool found = false;
    walkKnown(PlayersArray, fighters, [&](VavareraraRodida* other) {
        if (other->getDead() || other->teamId == fighter->teamId) return false;
        // Measured along the fighter's facing: positive in front, negative behind.
        const float d = (other->getPositionX() - fighter->getPositionX()) * (facingRight ? 1.0f : -1.0f);
        // Overwritten for each opponent, but the walk ends at the first true, so a later one
        // cannot undo it.
        found = range > 0 ? (d > 0 && d <= range) : (d < 0 && d >= range);
        return found;
    });
    return found;
}

// Builds the new fighter completely before touching the old one: if that fails, the old one fights
// on unchanged and null is returned. Afterwards the state is copied, everyone's aim is turned to
// the new fighter, and only then is the old one dismissed.
VavareraraRodida* GameScene::changeRoleSkillBook(VavareraraRodida* fighter, std::string skillBookId,
                                                 bool mainRole) {
    if (!fighter) return nullptr;
    // The old fighter may be replacing itself from its own frame step: it stays alive in
    // the fighter list (and among the bodies) until that step has returned.
    eng::RefPtr<VavareraraRodida> old(fighter);
    const bool facedLeft = fighter->getdirection() == DirectionTypeLeft;
    VavareraraRodida* made = nullptr;
    if (mainRole) {
        // The hero is built from a fixed role; other fighters keep their role, level, team and
        // boss flag, and share the old one's role info.
        made = VavareraraRodida::createMainRole(this, skillBookId, "role_main_0001");
    } else {
        made = VavareraraRodida::createRoleWithConfig(this, true, skillBookId, fighter->roleConstId,
                                                      fighter->getLevel(), fighter->teamId,
                                                      fighter->getisBoss(), false);
        if (made) made->setTheRoleInfo(fighter->theRoleInfo.get());
    }
    if (!made) {
        eng::log("fighter %s could not take up the style %s; it keeps its own",
                 fighter->roleInstanceName.c_str(), skillBookId.c_str());
        return nullptr;
    }
    if (mainRole) {
        Player = made;
        mainRolePlayer = made;
    }
    made->setPosition(fighter->getPosition());
    made->setMaxHP(fighter->getMaxHP());
    made->setCurHP(fighter->curHP);
    made->basePos = fighter->basePos;
    made->basePosSet = fighter->basePosSet;
    made->groundY = fighter->groundY;
    made->posZ = fighter->posZ;
    made->curGroundInfo = fighter->curGroundInfo;
    made->curTarget = fighter->curTarget;
    made->roleName = fighter->roleName;
    made->setSkin(fighter->skinInfo, false);
    made->setCDTime(fighter->getCDTime());
    // Whoever aimed at the old fighter aims at the new one.
    for (VavareraraRodida* other : knownFighters()) {
        // Has to happen before the old fighter is dismissed, or others would go on aiming at one
        // who has left. The new fighter is not in the lists yet, but its own target was copied
        // above.
        if (other->curTarget == fighter) other->curTarget = made;
    }
    if (AimPlayer == fighter) AimPlayer = made;
    if (tutorialCPUPlayer == fighter) tutorialCPUPlayer = made;
    fighter->dismissRole();
    removeRole(fighter, true);
    PlayersArray.pushBack(made);
    eng::Node* parent = baseLayer ? baseLayer : this;
    parent->addChild(made, 112);
    // Only a fighter who faced left is turned; otherwise the direction the new one was made with
    // stays.
    if (facedLeft) made->fixDirection(false);
    made->delegate = this;
    // The grids show the skills of the hero who now fights.
    if (mainRole) setTheSkillPanels();
    return made;
}

// ---- fighters' other calls ----

void GameScene::showUseComboHint() {
    if (mainRolePlayer) mainRolePlayer->showComboLabel(true, true);
}

// With a fighter given, only living opponents are returned; with null, the living of both teams,
// which is what a thrown item needs. The distance is sideways only and the limit itself is out:
// position 500 with 600 covers -100 to 1100.
std::vector<VavareraraRodida*> GameScene::getNearbyPlayers(VavareraraRodida* fighter, eng::Vec2 pos,
                                                           float distance, bool) {
    std::vector<VavareraraRodida*> nearby;
    walkKnown(PlayersArray, fighters, [&](VavareraraRodida* other) {
        if (other->getDead() || (fighter && other->teamId == fighter->teamId)) return false;
        if (std::fabs(other->getPositionX() - pos.x) < distance) nearby.push_back(other);
        return false;
    });
    return nearby;
}

GameItem* GameScene::getNearestItemWithTags(eng::Vec2 pos, const std::vector<std::string>& tags,
                                            float limit) {
    GameItem* nearest = nullptr;
    walkKnown(gameItems, items, [&](GameItem* item) {
        if (!item->checkIfIsValidForTagRequirement(tags)) return false;
        const eng::Vec2 at = item->getPosition();
        if (std::hypot(at.x - pos.x, at.y - pos.y) < limit) nearest = item;
        return nearest != nullptr;
    });
    return nearest;
}

// Prefers to stay with the current target, so that a fighter does not turn to and fro between two
// opponents.
VavareraraRodida* GameScene::getBestFTGPlayer(VavareraraRodida* fighter) {
    if (!fighter) return nullptr;
    const bool busy = fighter->isBusyDoingCurSkill();
    const float x = fighter->getPositionX();
    const targeting::Choice nearest = nearestOpponent(fighter, busy);
    VavareraraRodida* best = nearest.fighter;
    const float bestScore = nearest.score;
    VavareraraRodida* current = fighter->curTarget;
    VavareraraRodida* chosen = nullptr;
    // A target about to die is given up only when the fighter is not in the middle of a skill, so
    // a running skill keeps its aim.
    if (!current || current->getDead() || (current->getToBeDead() && !busy)) {
        chosen = best ? best : current;
    } else {
        const float currentDist = std::fabs(current->getPositionX() - x);
        // A change needs the current target at least 300 away and the other one's score below half
        // that distance: at 400, a score of 150 wins and 250 does not.
        chosen = best && currentDist >= 300 && bestScore < currentDist / 2 ? best : current;
    }
    if (!chosen) return nullptr;
    // A dead or leaving fighter is still returned when it is a boss; any other gives null.
    if (chosen->needDismiss || chosen->getDead()) return chosen->getisBoss() ? chosen : nullptr;
    return chosen;
}

void GameScene::openTargetIndex() {
    targetIndex.open(knownFighters());
    // The summed length of both lists is remembered with the index; nearestOpponent compares it to
    // notice that someone has joined.
    targetIndexListsLength = PlayersArray.size() + fighters.size();
}

targeting::Choice GameScene::nearestOpponent(VavareraraRodida* fighter, bool busy) {
    // A fighter that joined since the index was opened is indexed with the rest.
    if (targetIndex.isOpen() && targetIndexListsLength != PlayersArray.size() + fighters.size()) openTargetIndex();
    // Offers every known fighter to the choice in turn. It is the answer while the index is closed
    // and the yardstick for it in debug builds.
    const auto walk = [&] {
        targeting::Choice best;
        const float x = fighter->getPositionX();
        walkKnown(PlayersArray, fighters, [&](VavareraraRodida* other) {
            targeting::offer(best, other, fighter, x, busy);
            return false;
        });
        return best;
    };
    if (!targetIndex.isOpen()) return walk();
    const targeting::Choice found = targetIndex.nearest(fighter, busy);
#ifndef NDEBUG
    // Debug builds hold every answer of the index to the walk's.
    const targeting::Choice walked = walk();
    // Fighter and score must both agree exactly; on a difference the walk's answer is used, so
    // debug builds follow the walk.
    if (walked.fighter != found.fighter || walked.score != found.score) {
        ++targeting::disagreements();
        eng::log("target index: %s chose %s where the walk chose %s", fighter->roleInstanceName.c_str(),
                 found.fighter ? found.fighter->roleInstanceName.c_str() : "nobody",
                 walked.fighter ? walked.fighter->roleInstanceName.c_str() : "nobody");
        return walked;
    }
#endif
    return found;
}

// The id is compared with roleInstanceName and the first match ends the walk; null when nobody has
// that name.
VavareraraRodida* GameScene::getOneRoleOfId(const std::string& id) {
    VavareraraRodida* found = nullptr;
    walkKnown(PlayersArray, fighters, [&](VavareraraRodida* fighter) {
        if (fighter->roleInstanceName == id) found = fighter;
        return found != nullptr;
    });
    return found;
}
