/*
 * Runs the tutorial as a scene of its own, with its own stage, decorations and a single practice
 * opponent. prepareForNextTutorialIfNeeded queues the opponent's moves for the player record's
 * current step; their callbacks may call showTutorialIfNeeded, which raises the hint and notes the
 * expected gesture, and hideTutorialIfNeeded takes the hint away. checkTutorialState completes the
 * two walking steps by position, while useBlock and useBackflip are completed when the opponent's
 * cast ends. Steps are told apart by their id strings, so a new step needs a branch in prepare,
 * show and hide.
 */
#include "battle/tutorial/TutorialScene.h"

#include <cmath>
#include <string>

#include "battle/BattleContext.h"
#include "battle/tutorial/StreetTutorialDriver.h"
#include "data/JsonRead.h"
#include "data/TutorialInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "fighter/BoneInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace {

using battlecontext::currentLevel;
using battlecontext::player;
using tutorialdriver::cancelFollow;
using tutorialdriver::queueCast;
using tutorialdriver::queueFollow;

constexpr int kFighterDepth = 112;
// About 136.5 units a second; durations are distances divided by this, so a cloud keeps its speed
// on laps of different length.
constexpr float kCloudSpeed = 2048.0f / 15;

// A step without a skill is given a reach of 100 instead of looking up an empty id.
float rangeOf(const std::string& skillId) {
    return skillId.empty() ? 100 : GM::GameManager::sharedManager()->getMaxAttackRange(skillId);
}

float rangeYOf(const std::string& skillId) {
    return skillId.empty() ? 100 : GM::GameManager::sharedManager()->getMaxAttackRangeY(skillId);
}

// Empty when there is no player or no step record, which makes rangeOf and rangeYOf fall back to
// 100.
std::string currentSkill(PlayerInfo* p) {
    return p && p->curTutorialInfo ? p->curTutorialInfo->skillId : std::string();
}

// These three steps share their starting distance, a slide hint with a mark on the opponent, and
// the end of the follow when hidden.
bool isHitStep(const std::string& id) {
    return id == "hitLeg" || id == "hitBody" || id == "hitHead";
}

// The bone's place on the fighter, or the fighter's origin when the skeleton lacks it.
eng::Vec2 boneLocal(VavareraraRodida* fighter, const char* bone) {
    const auto it = fighter->boneMap.find(bone);
    return it == fighter->boneMap.end() || !it->second ? eng::Vec2() : it->second->getLocalPosition();
}

eng::Sprite* decoration(const char* picture) {
    // Null after a missing picture is logged; callers leave that decoration out and carry on.
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (!sprite) eng::log("TutorialScene: street decoration \"%s\" is missing", picture);
    return sprite;
}

// The first lap starts wherever the cloud stands, later ones from beyond the right edge. A cloud
// 400 wide at x 930 first moves 1330 to -400, then restarts at the scene width + 200 and moves the
// scene width + 400, ending at -200. Scale and position must be set beforehand, as both are
// measured here.
void driftForever(eng::Sprite* cloud, float sceneWidth) {
    const float width = cloud->getContentSize().width * cloud->getScale();
    const float first = cloud->getPositionX() + width;
    const float restartX = sceneWidth + width / 2;
    const float loop = sceneWidth + width;
    cloud->runAction(eng::Sequence::create(
        eng::MoveBy::create(first / kCloudSpeed, eng::Vec2(-first, 0)),
        eng::CallFunc::create([cloud, restartX, loop] {
            // The endless loop starts only after the first lap, because that lap has its own
            // length. Its last action puts the cloud back at the right for the next round.
            cloud->setPositionX(restartX);
            cloud->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveBy::create(loop / kCloudSpeed, eng::Vec2(-loop, 0)),
                eng::CallFunc::create([cloud, restartX] { cloud->setPositionX(restartX); }))));
        })));
}

}  // namespace

// sceneRecordId has to be set before initWithConfig, which compares it, and before loadLevelData,
// which looks up the layout by it. Without a current level it keeps its default.
TutorialScene::TutorialScene() {
    PlayerInfo* p = player();
    if (p && p->curLevelInfo) sceneRecordId = p->curLevelInfo->constId;
    if (p) p->initTutorialInfoArray("", "whole_book_0001");
}

eng::Scene* TutorialScene::createScene(Json::Value& config) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (TutorialScene* layer = create(config)) scene->addChild(layer);
    return scene;
}

TutorialScene* TutorialScene::create(Json::Value& config) {
    auto* scene = new TutorialScene();
    // A failed init releases the new object at once and returns null; a successful one is
    // autoreleased, so the caller must add or retain it to keep it.
    if (!scene->initWithConfig(config)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool TutorialScene::initWithConfig(Json::Value& config) {
    if (!GameScene::initWithConfig(config)) return false;
    TargetSize = 1;
    // Comes after the base class's init because the decorations hang on backgroundTiles, which
    // loadLevelData fills. Other levels go without them.
    if (sceneRecordId == "level_0001") addStreetDecorations();
    return true;
}

void TutorialScene::addStreetDecorations() {
    for (eng::Node* tile : backgroundTiles) {
        // Goes by the tile's name and not its index, since the list has no entry for a tile the
        // layout lacks.
        if (tile->getName() != "b1" && tile->getName() != "b4") continue;
        if (eng::Sprite* stand = decoration("jiedao/bg_1_1.png")) {
            // Anchored at its top centre, the stand hangs down from the same point at which the
            // wheel is placed.
            stand->setAnchorPoint(eng::Vec2(0.5f, 1));
            stand->setPosition(1650, 524);
            tile->addChild(stand);
        }
        if (eng::Sprite* wheel = decoration("jiedao/bg_wheel.png")) {
            wheel->setPosition(1650, 524);
            // One full turn takes 30 seconds, repeated without end.
            wheel->runAction(eng::RepeatForever::create(eng::RotateBy::create(30, 360)));
            tile->addChild(wheel);
        }
        if (eng::Sprite* front = decoration("jiedao/bg_1_0.png")) {
            front->setPosition(1650, 454);
            tile->addChild(front);
        }
    }
    const float sceneWidth = getContentSize().width;
    const struct {
        float scale;
        eng::Vec2 at;
    } clouds[] = {{0.75f, eng::Vec2(1655, 1360)}, {1.0f, eng::Vec2(930, 1230)}};
    for (const auto& c : clouds) {
        eng::Sprite* cloud = decoration("jiedao/bg_cloud.png");
        if (!cloud) continue;
        // Scale and position come before driftForever, which works out its distances from them.
        cloud->setScale(c.scale);
        cloud->setPosition(c.at);
        addChild(cloud, 5);
        driftForever(cloud, sceneWidth);
    }
}

// Builds the node tree: a content node in the scene, the stage layout inside it as base layer, and
// the background tiles collected from the stage. Setting battleStarted here lets checkAndSpawnRole
// act.
void TutorialScene::loadLevelData() {
    battleStarted = true;
    const Json::Value entry = GM::GameManager::sharedManager()->getLevelInfo(sceneRecordId);
    const std::string layout = jsonread::getString(entry, "csb_file_name") + ".csb";
    const float w = winSize.width;

    eng::Node* content = eng::Node::create();
    content->setContentSize(winSize);
    content->setAnchorPoint(eng::Vec2(0.5f, 0.05f));
    content->setPosition(w * 0.5f, 77);
    addChild(content, 5);
    setContentNode(content);

    eng::Node* stage = eng::ui::LayoutLoader::createNode(layout);
    if (!stage) {
        eng::log("TutorialScene: stage layout \"%s\" did not load, the stage has no scenery", layout.c_str());
        // An empty node takes the layout's place, so the base layer still exists and fighters can
        // be added to it.
        stage = eng::Node::create();
    }
    stage->setContentSize(getContentSize());
    // Makes the anchor below count, so the stage is centred on half the view's width with its
    // bottom edge at 0.
    stage->setIgnoreAnchorPointForPosition(false);
    stage->setAnchorPoint(eng::Vec2(0.5f, 0));
    stage->setPosition(w * 0.5f, 0);
    content->addChild(stage);
    setbaseLayer(stage);
    // Looks for b0 to b5 and skips those the layout does not have.
    for (int i = 0; i < 6; ++i) {
        std::string name = "b";  // appended, not "b" + …: g++ 12 sees an overlapping copy in the sum
        name += std::to_string(i);
        if (eng::Node* tile = stage->getChildByName(name)) backgroundTiles.pushBack(tile);
    }
}

// Makes the opponent at most once for each time spawnPending is set. The flag is cleared before
// the field is checked, so a full field uses up the request; prepareForNextTutorialIfNeeded makes
// an opponent later if there is still none.
void TutorialScene::checkAndSpawnRole(float) {
    if (!battleStarted || !spawnPending) return;
    spawnPending = false;
    BattleLevelInfo* level = currentLevel();
    if (!level || level->enemiesOnFieldNum >= level->maxEnemyNum) return;
    ++level->enemiesOnFieldNum;
    makeCPUPlayer(nullptr);
}

// Makes the one opponent and places it to suit the current step. When none can be made,
// tutorialOpponent keeps its old value and the callers have to test it.
void TutorialScene::makeCPUPlayer(BattleRoleInfo* info) {
    VavareraraRodida* opponent = VavareraraRodida::createCPU(this, info, "");
    if (!opponent) {
        // No role queued by the level: the tutorial's own practice partner stands in.
        eng::log("TutorialScene: no queued role for the opponent; \"role_tutorial_0001\" stands in");
        opponent = VavareraraRodida::createWithRoleId("role_tutorial_0001", true, this, 1);
    }
    if (!opponent) {
        eng::log("TutorialScene: no opponent could be made; the steps wait");
        return;
    }
    tutorialOpponent = opponent;
    opponent->canAttack = false;
    PlayerInfo* p = player();
    const std::string step = p ? p->curTutorialId : std::string();
    const float heroX = mainRolePlayer ? mainRolePlayer->getPositionX() : GM::MainRoleStartPosX;
    // The starting gap depends on the step: 150 for the hits and the short attack, 600 for the
    // long attack and the walking steps, 500 otherwise.
    float offset = 500;
    if (isHitStep(step) || step == "shortDistAttack")
        offset = 150;
    else if (step == "longDistAttack" || step == "moveLeft" || step == "moveRight")
        offset = 600;
    opponent->setPosition(heroX + offset, GM::RolesPosY);
    // The last argument keeps the follow going after the distance is reached, so the opponent
    // stays with the hero until cancelFollow ends it.
    if (isHitStep(step) || step == "shortDistAttack")
        queueFollow(opponent, mainRolePlayer, 150, nullptr, 15, true);
    else if (step == "longDistAttack")
        queueFollow(opponent, mainRolePlayer, rangeOf(currentSkill(p)), nullptr, 15, true);
    opponent->setDelegate(this);
    eng::Node* parent = baseLayer ? baseLayer : this;
    parent->addChild(opponent, kFighterDepth);
    // Must follow setPosition. The offsets above are positive, so the opponent stands to the
    // hero's right and the flag is false.
    opponent->fixDirection(opponent->getPositionX() < heroX);
    opponent->setReadyState();
    PlayersArray.pushBack(opponent);
}

void TutorialScene::removeRole(VavareraraRodida* fighter, bool flag) {
    // Cleared before the base class removes the fighter, so that no later step uses the old
    // pointer and the next prepare makes a new opponent.
    if (fighter == tutorialOpponent) tutorialOpponent = nullptr;
    GameScene::removeRole(fighter, flag);
}

void TutorialScene::prepareForNextTutorialIfNeeded() {
    PlayerInfo* p = player();
    if (!p || p->battleTutorialIsFinished()) return;
    if (!tutorialOpponent) makeCPUPlayer(nullptr);
    VavareraraRodida* o = tutorialOpponent;
    VavareraraRodida* hero = mainRolePlayer;
    const std::string step = p->curTutorialId;
    // Walking steps depend on the hero alone, so they are shown at once, even if no opponent could
    // be made.
    if (step == "moveLeft" || step == "moveRight") {
        showTutorialIfNeeded();
        return;
    }
    if (!o || !hero) {
        eng::log("TutorialScene: step \"%s\" has no opponent or hero to move", step.c_str());
        return;
    }
    auto show = [this] { showTutorialIfNeeded(); };
    // finishOp reports the gesture and then the step, for useBlock, where the end of the
    // opponent's cast counts as both. finish reports the step alone.
    auto finishOp = [p] {
        p->curTutorialOpFinished();
        p->curTutorialFinished();
    };
    auto finish = [p] { p->curTutorialFinished(); };
    const float r = rangeOf(currentSkill(p));
    auto& gm = *GM::GameManager::sharedManager();
    // Ends the lasting follow that makeCPUPlayer may have queued, before the step's own follow is
    // added.
    cancelFollow(o);
    if (step == "hitLeg" || step == "longDistAttack" || step == "shortDistAttack") {
        queueFollow(o, hero, r, show);
    } else if (step == "hitHead") {
        // The distance is shifted by the step: a reach of 150 puts the opponent at 150 for hitLeg,
        // 170 for hitHead and 120 for hitBody.
        queueFollow(o, hero, r + 20, show);
    } else if (step == "hitBody") {
        queueFollow(o, hero, r - 30, show);
    } else if (step == "useBlock") {
        // The hint hangs on the end of the follow and completion on the end of the cast, so the
        // opponent has to be in range of its own skill first.
        queueFollow(o, hero, gm.getMaxAttackRange("skill_yc_0018"), show);
        queueCast(o, "skill_yc_0018", finishOp);
    } else if (step == "useBackflip") {
        queueFollow(o, hero, gm.getMaxAttackRange("skill_0008"), show);
        queueCast(o, "skill_0008", finish);
    } else if (step == "dodgeThrowingWeapon") {
        // No show callback is queued for this step or for useCounterSkill, so their hints have to
        // be raised by a separate call to showTutorialIfNeeded. Here the end of the follow changes
        // the opponent's weapon instead.
        queueFollow(o, hero, gm.getMaxAttackRange("skill_0143") - 100, [o] { o->equipOneWeapon(""); });
        queueCast(o, "skill_0143", nullptr);
    } else if (step == "useCounterSkill") {
        queueFollow(o, hero, gm.getMaxAttackRange("skill_0058"), nullptr, 10);
        queueCast(o, "skill_0058", nullptr);
    } else {
        eng::log("TutorialScene: step \"%s\" is none of this scene's; it waits", step.c_str());
    }
}

void TutorialScene::showTutorialIfNeeded() {
    PlayerInfo* p = player();
    // One show per step: the flag makes a second call harmless, for instance when a follow ends
    // after the hint is already up.
    if (!p || p->battleTutorialIsFinished() || p->hasShownCurTutorial) return;
    p->hasShownCurTutorial = true;
    p->isBattleInputBlocked = false;
    p->isWaitingForTutorialOp = true;
    const std::string step = p->curTutorialId;
    VavareraraRodida* hero = mainRolePlayer;
    VavareraraRodida* o = tutorialOpponent;
    const std::string skill = currentSkill(p);
    const float r = rangeOf(skill);
    const float ry = rangeYOf(skill);
    // The slide hints are drawn in world coordinates, so the hero's position is converted through
    // its parent. Without a hero they start from the origin.
    const eng::Vec2 h =
        hero && hero->getParent() ? hero->getParent()->convertToWorldSpace(hero->getPosition()) : eng::Vec2();
    bool aiPaused = false;
    bool pause = false;
    auto slide = [&](eng::Vec2 to) { showSlideHint(h, to, 1.0f, false, true, nullptr); };
    // The mark is placed in the opponent's own coordinates: x from a bone, y from the height the
    // slide aims at.
    auto hitHint = [&](const char* bone, float dx, float y) {
        if (o) o->showHitPosHint(eng::Vec2(boneLocal(o, bone).x + dx, y));
    };
    if (step == "hitLeg") {
        // With no skill on the step both reaches are 100, so the slide ends 100 to the right of
        // the hero and 50 up, and the mark on the opponent sits at height 50.
        slide(h + eng::Vec2(r, ry - 50));
        hitHint("jiaozhang4", -20, ry - 50);
        p->tutorialOpType = 1, p->tutorialOpDirection = 1;
    } else if (step == "hitBody") {
        slide(h + eng::Vec2(r, ry - 50));
        hitHint("shenqu3", 0, ry - 50);
        p->tutorialOpType = 1, p->tutorialOpDirection = 1;
    } else if (step == "hitHead") {
        slide(h + eng::Vec2(r, ry));
        hitHint("tou2", 0, ry);
        p->tutorialOpType = 1, p->tutorialOpDirection = 1;
    } else if (step == "longDistAttack") {
        slide(h + eng::Vec2(r - 20, ry));
        hitHint("tou2", -30, ry);
        p->tutorialOpType = 1, p->tutorialOpDirection = 1;
    } else if (step == "shortDistAttack") {
        showClickHint(eng::Vec2(1500, 300), false);
        // The click steps leave tutorialOpDirection as the previous step set it.
        p->tutorialOpType = 0;
    } else if (step == "useCounterSkill") {
        aiPaused = pause = true;
        if (o) o->setCurHP(1);
        showClickHint(eng::Vec2(1500, 300), false);
        p->tutorialOpType = 0;
    } else if (step == "moveLeft" || step == "useBlock") {
        aiPaused = true;
        // useBlock shares the hint of moveLeft, but moveLeft must not pause the scene: it is
        // completed by the hero's changed position, so the hero has to be able to walk.
        pause = step == "useBlock";
        showPressHint(eng::Vec2(450, 450), true);
        p->tutorialOpType = 3, p->tutorialOpDirection = 2;
    } else if (step == "moveRight") {
        aiPaused = true;
        showPressHint(eng::Vec2(winSize.width - 450, 450), false);
        p->tutorialOpType = 3, p->tutorialOpDirection = 1;
    } else if (step == "useBackflip" || step == "dodgeThrowingWeapon") {
        aiPaused = pause = true;
        slide(h + eng::Vec2(-200, 0));
        p->tutorialOpType = 1, p->tutorialOpDirection = 2;
    }
    // Written for each shown step, false included, so a pause of the fighters' AI left by an
    // earlier step ends with the next hint that does not want it.
    GM::GameManager::sharedManager()->m_bRoleAIPaused = aiPaused;
    // Pausing comes last, once the hint and the expected gesture are in place.
    if (pause) pauseScene(true, false);
}

// Takes away the kind of hint the step put up and stops waiting for the gesture. Unlike the street
// driver's hideTutorial, it neither resumes the scene nor completes the step.
void TutorialScene::hideTutorialIfNeeded() {
    PlayerInfo* p = player();
    if (!p) return;
    p->isWaitingForTutorialOp = false;
    const std::string step = p->curTutorialId;
    VavareraraRodida* o = tutorialOpponent;
    if (isHitStep(step) || step == "longDistAttack") {
        hideSlideHint();
        if (o) o->hideHitPosHint();
        // The hit steps end the opponent's follow here; longDistAttack leaves it running until the
        // next prepare cancels it.
        if (isHitStep(step)) cancelFollow(o);
    } else if (step == "shortDistAttack" || step == "useCounterSkill") {
        hideClickHint();
        if (step == "shortDistAttack") cancelFollow(o);
    } else if (step == "moveLeft" || step == "useBlock" || step == "moveRight") {
        hidePressHint();
    } else if (step == "useBackflip" || step == "dodgeThrowingWeapon") {
        hideSlideHint();
    }
}

void TutorialScene::checkTutorialState() {
    PlayerInfo* p = player();
    VavareraraRodida* hero = mainRolePlayer;
    // Once done, a last step stays current until the pack is closed.
    if (!p || !hero || !p->isWaitingForTutorialOp) return;
    bool done = false;
    if (p->curTutorialId == "moveLeft") {
        // Measured from the hero's fixed starting place: with a start of 600, the step is done
        // below 300 and not yet at 300.
        done = hero->getPositionX() < GM::MainRoleStartPosX - 300;
    } else if (p->curTutorialId == "moveRight" && hero->curTarget) {
        // A distance of exactly 300 counts, on either side of the target. Without a target the
        // branch is skipped and the step goes on waiting.
        done = std::fabs(hero->curTarget->getPositionX() - hero->getPositionX()) <= 300;
        if (done) hero->setReadyState();
    }
    if (!done) return;
    // The gesture is reported before the step, the same order as finishOp uses.
    p->curTutorialOpFinished();
    p->curTutorialFinished();
}
