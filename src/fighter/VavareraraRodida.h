// One stick-figure fighter: a scene-graph node that owns one skeletal animation and
// carries everything a fighter knows about itself in a battle or on a menu stage: its role
// data and level, its skills, the skeleton bones used as hit circles, its current and
// prepared skill, its combat windows and timers, its target, its task queue, the items in
// its hands and a few decoration children.
//
// Fighters are made only by the static factories (FighterFactories.cpp), which run one
// of the initialisations (FighterInit.cpp). The skeleton steps the fighter: its update
// listener runs the fighter's frame step after each advance.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/BattleRoleInfo.h"
#include "data/OpInfoStruct.h"
#include "data/SkillBookInfo.h"
#include "data/SkillInfo.h"
#include "data/SkinInfo.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterTypes.h"
#include "fighter/FighterWatcher.h"
#include "fighter/HitInfoStruct.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/RoleTask.h"
#include "gm/GameTypes.h"

namespace eng {
struct AnimationEvent;
class Bone;
class Label;
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
class TrackEntry;
}  // namespace eng
class GameItemBase;
class GroundInfo;
class SkillOpGridPanel;

// A getter and setter pair of a fighter property; virtual so the menu fighter may refine it.
#define FIGHTER_PROPERTY(type, member, accessor, initial) \
  protected:                                              \
    type member = initial;                                \
                                                          \
  public:                                                 \
    virtual type get##accessor() const {                  \
        return member;                                    \
    }                                                     \
    virtual void set##accessor(type value) {              \
        member = value;                                   \
    }

// The orderings the fighter's code sorts skills by (strict, for the standard sort).
bool skillRangeComp(const std::string& a, const std::string& b);
bool skillSelectScoreComp(SkillInfo* a, SkillInfo* b);
bool skillSelectScoreCompReverseOrder(SkillInfo* a, SkillInfo* b);
bool skillModifyOrderComp(SkillInfo* a, SkillInfo* b);
bool skillPracticeOrderComp(SkillInfo* a, SkillInfo* b);

class VavareraraRodida : public eng::Node {
  public:
    enum MotionType {
        MotionTypeIdle = 0,
        MotionTypeRun = 11,
        MotionTypeClimbStair = 12,
        MotionTypeJumpStair = 13,
        MotionTypeDismissing = 17,
        MotionTypeWalkForward = 19,
        MotionTypeWalkBack = 20,
        MotionTypeWaitToAttack = 21,
        MotionTypeAttack = 25,
        MotionTypeHurt = 26,
        MotionTypeReady = 30,
        MotionTypeCrouch = 32,
        MotionTypeJump = 33,
        MotionTypeBackBow = 34,
        MotionTypeBackflip = 35,
        MotionTypeBlock = 37,
        MotionTypeDefensiveMove = 38,
        MotionTypeSpecialSkill = 39,
        MotionTypeOtherSkill = 40,
    };

    // ---- factories: an autoreleased fighter, or none ----
    static VavareraraRodida* create();
    static VavareraraRodida* createRoleWithBattleRoleInfo(BattleRoleInfo* role, PlayerDelegate* delegate);
    static VavareraraRodida* createRoleWithConfig(PlayerDelegate* delegate, bool isCPU,
                                                  const std::string& skillBookId, const std::string& roleId,
                                                  int level, int teamId, bool isBoss, bool isMainRole);
    static VavareraraRodida* createWithRoleId(const std::string& roleId, bool isCPU, PlayerDelegate* delegate,
                                              int level);
    static VavareraraRodida* createMainRole(PlayerDelegate* delegate, const std::string& skillBookId,
                                            const std::string& roleId);
    static VavareraraRodida* createCPU(PlayerDelegate* delegate, BattleRoleInfo* role,
                                       const std::string& unused);
    static VavareraraRodida* createBoss(const std::string& unused, PlayerDelegate* delegate);
    static VavareraraRodida* createPkRole(BattleRoleInfo* role, PlayerDelegate* delegate);
    static VavareraraRodida* createWithBookId(const std::string& skillBookId, int level,
                                              PlayerDelegate* delegate);
    static VavareraraRodida* createSkillItemWithRoleId(const std::string& roleId, float scale);
    // A fighter of the given role at the given level with its role data and stamina only:
    // no skeleton, skill book, skills or delegate.
    static VavareraraRodida* createPlayerForData(const std::string& roleId, int level);

    explicit VavareraraRodida(bool isCPU);

    // ---- initialisations (one per fighter, right after construction) ----
    using eng::Node::init;
    // The shared default skeleton and the common skills; the flag changes nothing.
    bool init(bool unused);
    bool initWithBattleRoleInfo(BattleRoleInfo* role, PlayerDelegate* delegate, float scale);
    void initWithSkillBookInfo(SkillBookInfo* book);
    // A performing fighter built from the role record alone.
    bool init(bool unused, const std::string& roleId, float scale);
    // The book given when it is a style of the skill-book table, else the starting style
    // (with one log line naming the role and what it was given): every way a fighter is
    // made goes through here, since a fighter without a style of the table has no skeleton,
    // no bones to strike or be struck, and its battle could never end.
    static eng::RefPtr<SkillBookInfo> styleOfTheTableFor(SkillBookInfo* book, const std::string& roleId);
    // The style id a fighter is made with when it is in the table, else the starting style's
    // (with one log line).
    static std::string styleIdOfTheTable(const std::string& styleId, const std::string& roleId);
    // True once the fighter fights with a style of the table on a skeleton that has bones.
    bool fightsWithStyleOfTheTable() const;

    // ---- lifetime and links ----
    void onEnter() override;
    // The frame step; run by the skeleton's update listener, never scheduled.
    void update(float dt) override;
    void setDelegate(PlayerDelegate* newDelegate);
    PlayerDelegate* getDelegate() const { return delegate; }
    // Sets the level; the role data is not rescaled.
    void setLevel(int newLevel) { level = newLevel; }
    int getLevel() const { return level; }
    void setTheRoleInfo(BattleRoleInfo* info) { theRoleInfo = info; }
    void setTheSkillBookInfo(SkillBookInfo* book) { theSkillBookInfo = book; }

    // ---- role data ----
    void initRoleDataWithRoleConstId(const std::string& roleId);
    SkillInfo* getOneSkillInfoWithSkillId(const std::string& skillId) const;
    // Health at or below zero plays the death sound once and counts an enemy's kill once.
    virtual void setCurHP(float hp);
    virtual float getCurHP() const { return curHP; }
    void setColorAccordingToTeamId();
    float calculateCurBattlePower();
    void setNewMoveCD();

    // ---- skeleton, bones and hit circles ----
    // A skeleton node from the skeleton cache (files deciphered as data files), at scale 1;
    // owned by the engine and not yet a child of anything. None when it cannot be built.
    eng::SkeletonAnimation* createPlayer(const std::string& skeletonFile, const std::string& atlasFile);
    void setTimeScale(float s);
    float getTimeScale() const { return timeScale; }
    void initBoneArray(eng::SkeletonAnimation* skeleton);
    void initBoneWithJsonArray(Json::Value& groups);
    std::vector<BoneInfo*> addBoneInfoWithBoneNameArray(std::vector<std::string>& names, GM::HitPart part,
                                                        bool isSharp, std::string hitSound,
                                                        std::string hitSoundWhenDefended);
    std::vector<BoneInfo*> getMergedBoneInfoArrayWithArrays(std::vector<BoneInfo*>& a,
                                                            std::vector<BoneInfo*>& b);
    BoneInfo* getOneBoneInfoWithName(const std::string& name) const;
    BoneInfo* getOneBoneForCheckWithName(const std::string& name) const;
    // Node position plus the bone's world position times the drawing scale; (0, 0) without a bone.
    eng::Vec2 getPosOfBone(eng::Bone* bone) const;
    eng::Vec2 getLocalPosOfBone(eng::Bone* bone) const;

    // ---- skin and appearance ----
    void setSkin(const SkinInfo& skin, bool newShader);
    void setVisibilityOfAttachment(const std::string& slotName, bool visible);
    void setRoleScale(float s);
    void addExtraInfoView();
    float getMaxStaminaForLevel(int forLevel) const;
    // Health after a level rise: the growth is added to the current base health.
    void updateDataForLevel();
    // Loads "items/weapon/" + name as the skeleton's "weaponTex"; an empty name does nothing.
    void setWeaponPicFile(const std::string& picture);

    // ---- skill sets ----
    void initSkillsWithSkillBookInfo(SkillBookInfo* book);
    void initCommonSkillsAndSort();
    // The fighter owns a record it files; an id already filed leaves the offered record
    // with the caller.
    bool addOneSkillInfoIfNeeded(SkillInfo* record);
    SkillInfo* addOneSkillInfoWithSkillIdIfNeeded(const std::string& skillId);
    void setSkillInfoWithSkillName(SkillInfo* record, const std::string& name);
    std::vector<SkillInfo*> getSkillInfoArrayWithSubType(const std::string& subType) const;
    void modifySkillTimeLevelAndOpPos();

    // ---- animation control and skill start ----
    using TrackEventFunction = std::function<void(int track, const eng::AnimationEvent* event)>;
    using TrackEndFunction = std::function<void(int track)>;
    using TrackCompleteFunction = std::function<void(int track, int loopCount)>;
    // The skill id to play for a name: its replacement, or the fallback skill when the
    // skeleton has no animation for it.
    std::string getSkillNameWithConfig(const std::string& name) const;
    eng::TrackEntry* setAnimation(int track, const std::string& name, bool loop, float startTime,
                                  SkillInfo* record);
    eng::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay,
                                  const std::string& tag);
    eng::TrackEntry* setAnimationForCalc(int track, const std::string& name, bool loop, float startTime);
    void setCurSkillInfoData(eng::TrackEntry* entry, const std::string& skillId, SkillInfo* record);
    void setTrackEventListener(eng::TrackEntry* entry, TrackEventFunction listener);
    void setTrackEndListener(eng::TrackEntry* entry, TrackEndFunction listener);
    void setTrackCompleteListener(eng::TrackEntry* entry, TrackCompleteFunction listener);
    void setEventListener(TrackEventFunction listener);
    SkillInfo* getOneRandomSkillInfoWithSubType(const std::string& subType, bool needCategory, int pose);
    eng::TrackEntry* showSkillAnimOfSubType(const std::string& subType, bool loop, int pose);
    eng::TrackEntry* addSkillAnimOfSubType(const std::string& subType, bool loop, bool prepare);
    void prepareToUseSkill(const std::string& skillId, VavareraraRodida* target, bool forced);
    void executeAction(bool keepPose);
    void attackAction(bool unused);
    eng::TrackEntry* showReadySkillAnim();
    eng::TrackEntry* addReadySkillAnim();
    // A looping ready pose that has become current no longer counts as a running skill.
    void settleIntoReadyPose();
    void endDefendingOfAllParts();
    void endDodgingOfAllParts();
    void setNeedCheckOpForCombo(bool need);
    // The hero's manual attacks are logged as skill exchanges with the opponent's place.
    void addOneSkillUsageInfo();
    // The combo label over the fighter: the use-a-combo hint, or the hit count that pops;
    // with removeWhenDone it goes once it has been shown.
    void showComboLabel(bool useHint, bool removeWhenDone);
    void hideComboLabel();
    // The current skill is a running attack with at least one "opEnd" event.
    bool isDoingCombo() const;
    // A bubble naming the skill at the command's swipe point, under `skillHintParent`.
    void addSkillHintWithOpInfo(const OpInfoStruct& op, SkillInfo* skill);
    eng::Node* skillHintParent = nullptr;  // not owned; nothing sets it
    // A 3 x 3 skill grid of the fighter's own, once (nothing calls it).
    void addSkillOpGrid();
    bool isHero() const { return isMainRole; }

    // ---- move tracks, afterimages and weapon trails ----
    // A streak that follows the bone in the fighter's layer; the stored one when it exists.
    eng::Node* addMoveTrack(const std::string& boneName, const eng::Color3B& color);
    void removeMoveTrack(const std::string& boneName);
    // One burst of three fading ghosts of the current animation, while the track shows.
    void showMoveTrack(float dt);
    // One step of the hero's weapon trail while its attack window is open.
    void showWeaponTrails(float dt);
    void makeFan(eng::Vec2 previous, eng::Vec2 next, float radius);
    void makeTriangle();
    static std::string m_vs;
    static std::string m_fs;
    float trailLength = 0;
    std::vector<eng::Vec2> trailPoints;
    std::vector<eng::Vec2> fanPoints;
    eng::Vec2 fanCentre;

    // ---- practice skills and the skill preference document ----
    std::vector<SkillInfo*> getSkillInfoArrayForPractice() const;
    // Makes the practice skill at `index` the next one and has the scene show and use it.
    void setCurPracticeSkillIndex(int index);
    // The skill exchanges of the book in use, under "skillPreferData" and the book's id.
    void saveRoleCustomData(const std::string& fileName);
    void loadRoleCustomData(const std::string& fileName);
    Json::Value roleCustomData;

    // ---- entry, get-hit sound and the show-skill loop ----
    // Stops the previous get-hit sound and plays the one the last received hit calls for.
    void playGetHitSound();
    // A looping display of `displaySkillName`; nothing sets that name.
    void startShowSkill();
    void repeatShowSkill();
    void stopShowSkill();
    void setGroundYAccordingToFoot();
    bool hasShadow = true;  // menu fighters stand without one
    float shadowBaseY = 0;
    unsigned int getHitSoundId = 0;
    std::string displaySkillName;
    float displayPoseTime = 0;

    // ---- skill event timeline ----
    void respondCallback(const eng::AnimationEvent* event, const std::string& skillId);
    void startAttackingOfPart(GM::HitPart part, EventInfo* event);
    void setTargetBoneOfPart(GM::HitPart part, EventInfo* event);
    void startDefendingOfPart(GM::HitPart part, EventInfo* event);
    void endDefendingOfPart(GM::HitPart part);
    void startDodgingOfPart(GM::HitPart part, EventInfo* event);
    void endDodgingOfPart(GM::HitPart part);
    void curSkillFinished();
    void playEventSound(const std::string& soundId);
    // Throws the item in the hand; nothing without one.
    void throwItemInHand();
    // True when the hero took up the item's style.
    bool pickUpAndUseOneWeaponIfPossible(GameItemBase* item);
    // The get-ready skill whose start pose is closest to the current pose, or none.
    SkillInfo* getCandidateSkillInfoForGetReady();
    // The ready stance at once: actions stopped, a ready pose, every window closed.
    void setReadyState();

    // ---- hit test and damage ----
    // The test between an attacker and a defender; hitPart none when there is no hit.
    HitInfoStruct getHitInfo(VavareraraRodida* attacker, VavareraraRodida* defender);
    void attackCheckSuccess(VavareraraRodida* target);
    bool hasHittedRole(VavareraraRodida* fighter) const;
    bool hasAvailableHurt() const;
    void setHitInfoAtkVecAndAngle(HitInfoStruct& hit);
    float getAtkAngleWithAtkVec(eng::Vec2 vec) const;
    float getDefenseDRValue() const;
    void breakWeaponAndUseHand(eng::Vec2 pos);
    GameItemBase* addOneFragItemWithPicFileName(const std::string& picture, eng::Vec2 pos);
    HitInfoStruct checkGetHitByGameItem(GameItemBase* item);
    void checkSmashOtherRoles();
    void checkHitWithGameItem(GameItemBase* item);
    void checkSmashGameItem(GameItemBase* item);
    bool canAcceptManualCommand() const;

    // ---- hurt, knock-down, get-up and death ----
    void playNormalhurt(SkillInfo* attackSkill, VavareraraRodida* attacker, bool fromBehind);
    void recoverFromHit();
    void showWinPose();
    bool showRoleDieAnimIfNeeded();
    void blinkDismissWithDelay(float delay);
    void blinkDismiss();
    void dropEquippedWeapon();
    void setNeedDismissRole();
    void dismissRole();
    void removeRole();
    void playDefenseBegin(int zone);
    void playDefenseAccordingToTouchPos();
    void playDefenseEnd(bool unused);
    bool isUsingSkillOfType(int type) const;
    bool isStandState() const;
    float getSkillPriorityValue(SkillInfo* skill) const;
    // Unstoppable and unfinished 10000, plus the priority, plus 5 per level for skills of
    // types other than 0 and 3.
    static float getSkillWeight(SkillInfo* skill, int forLevel);
    void hurtAction(const std::string& reaction);
    void playDefendingHurt();
    SkillInfo* getCandidateSkillInfoForHitEffect(const std::vector<SkillInfo*>& reactions, HitInfoStruct hit,
                                                 const std::string& bonus);
    // How far the strike angle lies from the skill's hit angles; 1000 on the side it does not cover.
    float getHitAngleDiffScore(SkillInfo* skill, float angle);
    void playHurtWithNoAnim();
    bool surrenderAndFleeIfNeeded();
    void willDead();
    void didDead();
    void clearChosenSkillInfoArray();
    void setNeedCheckHit(bool need) { needCheckHit = need; }
    // Lays a weapon on the ground for anyone to pick up, when picking up weapons is unlocked.
    void dropOneWeaponOnGround(GameItemBase* item);
    // ---- throws and weapons ----
    // An item of the id held by the bone (anchor (0.25, 0.5)), thrown by this fighter;
    // none without a battle scene or for an unknown id.
    GameItemBase* holdItemOnBoneWithConstId(const std::string& itemId, BoneInfo* bone);
    void throwItemInHandMultiTimes(int times);
    GameItemBase* throwItemWithConstId(const std::string& itemId, eng::Vec2 point);
    // A new item of the id lying at the fighter's feet for 5 s; none without a scene.
    GameItemBase* dropOneWeaponOnGround(const std::string& itemId);
    void replaceEquippedMeleeWeaponWithItem(GameItemBase* item);
    // The line dropped items lie on: the fighter's ground's, else its own ground y.
    float groundLineForItems() const;
    // ---- ground navigation and item attacks ----
    bool checkIfIsOnTheSameGroundWithCurTarget() const;
    // The ground the fighter must reach to meet its target; empty when it need not move.
    std::string checkIfNeedGoToAnotherGroundForCurTarget() const;
    bool checkIfShouldCancelUsePassageTask() const;
    // Crossing a passage from its start point to its end point in its lane, onto a ground.
    void addUsePassageTask(eng::Vec2 start, eng::Vec2 end, float lane, const std::string& toGroundId);
    bool addJumpStairTaskIfPossible();
    void addMoveToCenterOfCurGroundTask();
    // No task queued, and no skill or knock-down keeps the fighter busy.
    bool isFreeToStartItemAttack() const;
    bool addUseItemAttackTaskIfPossible(GameItemBase* item);
    bool addBackFlipAttackOnPillarTaskIfPossible();

    // ---- frame step, root motion and bone positions ----
    void mySetRolePos(eng::Vec2 pos, float lane);
    void mySetRoleDisPos(eng::Vec2 pos, float lane, bool keepBaseY);
    eng::Vec2 myGetRoleFootPosWhenStand() const;
    eng::Vec2 getRoleFootCenterPos() const;
    bool checkIfisOnGround() const;
    eng::Vec2 getRootCenter() const;
    // The "roleRoot" bone's world x and local y.
    eng::Vec2 getRoleRootPos() const;
    float getRoleRootRotation() const;
    float getRotationOfBone(eng::Bone* bone) const;
    float getBonesRotScoreWithCalcLevels(int levels, eng::Bone* a, eng::Bone* b, float weight,
                                         bool skipOwn) const;
    bool shouldCheckCollision() const;
    eng::Vec2 getPosModifVecForCollisionCheck() const { return {0, 0}; }
    void updateMoveTracks(float dt);
    // The root-motion part of the frame step.
    void applyRootMotion(float dt);
    // The root bone's move since the last sample, in skeleton units, with a stair jump's
    // hop filtered out; false on the first sample, which only sets the reference.
    bool sampleRootMotion(float dt, float& dx, float& dy);
    // The body's width and height from its head and feet, when it has all three bones.
    void measureBodySpan();
    // Moves the planned position `next` (reached by the root step m) back out of the
    // target; locks the side it pushed toward.
    void pushApartFromTarget(eng::Vec2& next, eng::Vec2 m);

    // ---- movement ----
    void playCrouch();
    void playJump();
    void playBackBow();
    void playBackflip();
    // Queues the bounce off a pillar behind the fighter; true when it did.
    bool addBackFlipOnPillarTaskIfPossible();
    void runLeft(float unused);
    void runRight(float unused);
    void climbStair(bool goingUp);
    void jumpStair(bool unused, TrackEndFunction onEnd);
    void moveForward();
    void forwardFTGWalk();
    void backFTGWalk(bool force);
    void fixDirection(bool faceRight);
    void setRoleFlipX(int flip, bool apply);
    bool isMoving() const {
        const MotionType s = getActState();
        return s == MotionTypeRun || s == MotionTypeWalkForward || s == MotionTypeWalkBack;
    }
    bool isReadyState() const { return getActState() == MotionTypeReady; }
    void prepareForFTG(bool wait);

    // ---- entrance, greeting and show poses ----
    void showEnterBattleAnim();
    // Plays the skill once with the fighter inactive, its first frame held for `hold` s.
    void keepState(const std::string& skillId, float hold);
    void showGreetingPose();
    void TakePerformShows(int count);
    void showHitPosHint(eng::Vec2 pos);
    void hideHitPosHint();

    // ---- computer attack choice ----
    // What one choice learnt of a skill: its learned preference and the sides it strikes.
    struct SkillSideScores {
        float preferScore = 0;
        bool reachesFront = false;
        bool reachesBehind = false;
        std::int32_t frontHitCount = 0;
        std::int32_t behindHitCount = 0;
        bool hitsBothSides = false;
    };
    std::string getRandomSkill(float unused);
    std::string getRandomSkillForTarget(VavareraraRodida* target, int type);
    std::string getOffensiveSkillForTarget(VavareraraRodida* target);
    std::string getValidAtkSkillIdForAIControl(const std::vector<std::string>& ids, VavareraraRodida* target);
    // 0 when the skill fits the distance to the target, positive when too far, negative
    // when too close; 1 without a target.
    float getDistSuitScoreToUseSkill(SkillInfo* skill);
    // 0 too far or no target, 1 fits, 2 too close.
    int checkIfDistIsSuitableToUseSkill(SkillInfo* skill);
    int checkIfDistIsSuitableToUseNextSkill();
    float getTargetScoreForSkill(const std::vector<VavareraraRodida*>& fighters, SkillInfo* skill);
    eng::Vec2 getPredictedPos(float t) const;
    void setSkillPreferScoreForSkills();
    bool checkIfOneSkillNeedUnlock(const std::string& skillId) const;
    SkillInfo* getOneRandomSkillInfoBelongsToSubTypes(const std::vector<std::string>& subTypes, int pose);
    std::string getRandomSkillForDistance(float distance);
    std::string getRandomSkillWithCastTime(float t);
    std::string getTargetCurSkillName(VavareraraRodida* target) const;
    bool isUsingSkillOfName(const std::string& name) const;
    float getDistFromCurTargetRole(bool absolute) const;
    std::string getValidSkillIdFromSkillIdArray(const std::vector<std::string>& ids, VavareraraRodida* target,
                                                int type);
    SkillSideScores& sideScoresOf(SkillInfo* skill) { return skillSideScores[skill->skillId]; }
    // A random skill that answers the target's current skill in time, or empty.
    std::string getCounterSkillForTarget(VavareraraRodida* target, int type);

    // ---- next-skill timing ----
    void chooseNextSkillIfNeeded(float unused);
    // True while the fighter must hold its attack (its pace, its stamina, its target's pose
    // or ground).
    bool checkIfNeedWaitToAttack();
    void doWaitAttackAction();
    bool moveAwayFromTargetIfNeeded();
    void fixDirectionAccordingToCurTarget();
    bool checkIfIsOnTheSameGroundWithRole(VavareraraRodida* other) const;

    // ---- defence choice and counter skills ----
    // Starts a defence against the target's attack when one fits; true when it did.
    bool doDefensiveSkillIfNeeded();
    void chooseDefendingSkill(SkillInfo* attack, AtkInfo* start);
    float getCurDefendingRoleAttackAngle();
    std::vector<std::string> getCounterSkillIdArrayIfPossible(SkillInfo* attack,
                                                              const std::vector<std::string>& ids, int type);
    bool startSkillTrainLoggingIfPossible(SkillInfo* attack, SkillInfo* defence);
    // The attack of the exchange being logged, as it began; the battle level points at it.
    SkillInfo trainingAttackSkill;
    bool decideIfCanChooseDefSkillIfNeeded();
    float getHitPartDiffScore(SkillInfo* skill, int part);
    std::string getValidSkillIdForManualMode(const std::vector<std::string>& ids, int type);

    // ---- touch controls ----
    // The cell (column, row, counted from 1, truncated) of the battle's skill grids that a
    // manual command lands on: a tap is matched against the grid holding its world point
    // (by the screen side of the touch when none does), any other command is read on the
    // slide grid. The battle scene installs it; without it every command lands on (0, 0).
    using ManualGridCellLookup =
        std::function<eng::Vec2(PlayerDelegate* battle, eng::Vec2 worldPos, bool tap, float touchX)>;
    static ManualGridCellLookup& manualGridCellLookup();
    // The command of the player's last gesture, angles relative to the facing.
    OpInfoStruct getOpInfoForManualMode(VavareraraRodida* target);
    // The attack skills a grid shows, at most one per cell: opType 0 the tap grid, 1 the slide grid.
    std::vector<std::string> getSkillIdArrayForShowIconInSkillPanel(int opType);
    // The grid distance of the command's cell from the skill's cell.
    float compareAndGetTheScoreForManualOpInfoAndSkillInfo(const OpInfoStruct& op, SkillInfo* skill);
    // Takes a throwing weapon into the left hand; nothing while one is held.
    GameItemBase* equipOneWeapon(const std::string& itemId);

    // ---- decision-code services ----
    // Starts the prepared skill when distance and timing allow, else steers toward it.
    void doNextSkillIfPossible(float dt);
    // How far the skill's start pose is from the current pose; smaller is closer.
    float getSkelAnimDiffScore(SkillInfo* skill, int levels);
    // Leaves the battle: counted once as a lost enemy, then runs away from its target.
    void fleeFromBattle();
    void endSkillTrainLoggingIfNeeded(bool attackEnded);

    // ---- role tasks ----
    RoleTask* addOneRoleTask(RoleTask* task);
    RoleTask* addOneDoSkillTask(const std::string& skillId);
    RoleTask* addOneMoveTask(eng::Vec2 target, bool ignoreCollision, bool moveVertically,
                             float arriveDistance, float targetZ, bool keepX);
    // Runs to the point (feet at its y less the foot offset) and stands ready there.
    RoleTask* addOneSimpleMoveTask(eng::Vec2 point);
    bool doTaskIfNeeded(float dt);
    void removeNeedsRemovingTasksIfNeeded();
    void cancelAllUndoneTasks();
    void removeAllTasks();
    bool hasTaskToDo() const { return !roleTasks.empty(); }
    bool isDoingOneTaskOfType(const std::string& type) const;
    bool isDoingOneTask() const { return isDoingOneTaskOfType(""); }
    RoleTask* getOneRoleTaskOfType(const std::string& type) const;
    bool isBusyDoingCurSkill() const;
    bool isShowGetHitAnim() const;

    // ---- property pairs ----
    eng::SkeletonAnimation* getSkeletonPlayer() const { return SkeletonPlayer.get(); }
    virtual void setSkeletonPlayer(eng::SkeletonAnimation* skeleton);
    FIGHTER_PROPERTY(bool, isCPU, isCPU, false)
    // Dead and about to die: the watcher hears of each change.
    virtual bool getDead() const { return Dead; }
    virtual void setDead(bool value) {
        Dead = value;
        tellWatcher();
    }
    virtual bool getToBeDead() const { return ToBeDead; }
    virtual void setToBeDead(bool value) {
        ToBeDead = value;
        tellWatcher();
    }
    // One watcher at a time hears of the fighter's moves and deaths; the token is the
    // watcher's own (where it keeps the fighter). None: nobody is told.
    void setWatcher(FighterWatcher* watcher, std::size_t token = 0) {
        watcher_ = watcher;
        watcherToken_ = token;
    }
    FighterWatcher* getWatcher() const { return watcher_; }
    std::size_t getWatcherToken() const { return watcherToken_; }
    FIGHTER_PROPERTY(DirectionType, direction, direction, DirectionTypeRight)
    FIGHTER_PROPERTY(bool, ATKBreak, ATKBreak, false)
    FIGHTER_PROPERTY(bool, Busying, Busying, false)
    FIGHTER_PROPERTY(int, ActionType, ActionType, 0)
    FIGHTER_PROPERTY(bool, Comboing, Comboing, false)
    FIGHTER_PROPERTY(bool, Goding, Goding, false)
    FIGHTER_PROPERTY(int, ComboLimit, ComboLimit, 0)
    FIGHTER_PROPERTY(int, FireFrame, FireFrame, 0)
    FIGHTER_PROPERTY(bool, WaitFighting, WaitFighting, false)
    FIGHTER_PROPERTY(bool, Interrupt, Interrupt, false)
    FIGHTER_PROPERTY(bool, Overed, Overed, false)
    FIGHTER_PROPERTY(bool, Hurting, Hurting, false)
    FIGHTER_PROPERTY(int, HurtFlag, HurtFlag, 0)
    FIGHTER_PROPERTY(float, GameItemCD, GameItemCD, 0)
    FIGHTER_PROPERTY(float, CDTime, CDTime, 0)
    FIGHTER_PROPERTY(float, CDInterval, CDInterval, 0)
    FIGHTER_PROPERTY(bool, WaitCD, WaitCD, false)
  protected:
    std::string SkillName;

  public:
    virtual std::string getSkillName() const { return SkillName; }
    virtual void setSkillName(const std::string& name) { SkillName = name; }
    FIGHTER_PROPERTY(bool, JumpEdging, JumpEdging, false)
    FIGHTER_PROPERTY(int, IndexTag, IndexTag, 0)
    FIGHTER_PROPERTY(bool, FTGState, FTGState, false)
    FIGHTER_PROPERTY(float, MaxHP, MaxHP, 2)
    FIGHTER_PROPERTY(bool, isBoss, isBoss, false)
    FIGHTER_PROPERTY(bool, TrackVisible, TrackVisible, false)
    FIGHTER_PROPERTY(float, VisionRange, VisionRange, 1000)
    FIGHTER_PROPERTY(bool, Active, Active, true)
    FIGHTER_PROPERTY(bool, Defending, Defending, false)
    FIGHTER_PROPERTY(int, ZombieFrame, ZombieFrame, 0)
    FIGHTER_PROPERTY(eng::Sprite*, ShadowPic, ShadowPic, nullptr)
    FIGHTER_PROPERTY(MotionType, ActState, ActState, MotionTypeIdle)
    FIGHTER_PROPERTY(bool, ShowMode, ShowMode, false)
    FIGHTER_PROPERTY(eng::Node*, WeaponTrack, WeaponTrack, nullptr)

  public:
    // ---- identity and role ----
    std::string roleInstanceName;
    std::string roleConstId;
    Json::Value roleConfig;
    std::string roleName;
    std::string roleAvatar;
    std::string roleSkillBookConstId;
    eng::RefPtr<BattleRoleInfo> theRoleInfo;
    eng::RefPtr<SkillBookInfo> theSkillBookInfo;
    std::string usingSkillBookId;
    SkinInfo skinInfo;
    std::int32_t level = 1;
    bool isMainRole = false;
    std::int32_t teamId = TeamIdNone;
    bool aiEnabled = true;
    bool mayFlee = false;
    bool keepBodyAfterDeath = false;
    bool usesSkillPreference = false;
    bool isShowActor = false;

    // ---- battle links ----
    PlayerDelegate* delegate = nullptr;  // not owned
    // The battle scene behind the delegate, seen as a node; none without a delegate.
    eng::Node* scene = nullptr;
    VavareraraRodida* curTarget = nullptr;  // not owned
    eng::Vector<RoleTask*> roleTasks;
    bool isRemoved = false;

    // ---- health, attack and choice numbers ----
    float baseHP = 5;
    float hpGrowth = 0;
    float curHP = 0;
    float hpRegen = 0;
    bool hpLocked = false;
    bool deathSoundPending = true;
    bool killNotCounted = true;
    float attackFactor = 1;
    float roleAtkFactor = 1;
    float roleAtkFactorGrowth = 0;
    float attackCD = 0;
    float attackCDGrowth = 0;
    float skillPrecision = 1;
    float skillPrecisionGrowth = 0;
    float useCounterSkillProb = 1;
    float useCounterSkillProbGrowth = 0;
    float useDefensiveSkillProb = 1;
    float useDefensiveSkillProbGrowth = 0;
    float reactionTime = 0;
    float battlePower = 0;
    float knockDownGauge = 100;
    float knockDownGaugeMax = 100;
    float knockDownGaugeRegen = 20;
    std::int32_t staminaState = 2;  // 2 fresh, 1 tired
    float precisionFactor = 1;

    // ---- scale and time ----
    float scale = 1;
    float roleScale = 1;
    float timeScale = 1;
    float skeletonSpeed = 1.5f;

    // ---- skills ----
    SkillInfo* curSkillInfo = nullptr;           // owned
    SkillInfo* nextSkillInfo = nullptr;          // owned
    SkillInfo* defSkillInfo = nullptr;           // owned
    std::map<std::string, SkillInfo*> skillMap;  // owns its records
    std::vector<SkillInfo*> skillRecords;        // skillMap's records side by side, for the frame step
    std::vector<std::string> allSkillIds;
    std::vector<std::string> attackSkillIds;
    std::vector<std::string> defensiveSkillIds;
    std::vector<std::string> poseSkillIds;
    std::map<std::string, std::vector<SkillInfo*>> subTypeSkillMap;
    std::map<std::string, std::string> skillReplaceMap;
    std::vector<SkillInfo*> practiceSkills;
    std::int32_t curPracticeSkillIndex = 0;
    SkillInfo* curPracticeSkill = nullptr;
    std::vector<SkillInfo*> hitReactionSkillArray;
    std::vector<SkillInfo*> getReadySkillArray;
    std::vector<SkillUsageInfo*> roleSkillUsageInfos;  // owned
    SkillInfo* manualChosenSkill = nullptr;        // not owned
    std::string preparedSkillId;
    bool chosenAsCounter = false;
    bool canChooseDefSkill = true;
    bool allowCounterSkills = true;
    float defenceCooldownLength = 0;
    float defenceCooldown = 0;
    float rangeSlack = 0;
    float approachDelay = 0;
    bool approachPending = false;
    // Holds a manual hero's prepared attack back while it is set; the end of a run or walk
    // clears it, and no choice of the game sets it, so in play the hero attacks at once.
    bool movementMark = false;
    std::string chosenSkillAttackerId;
    std::vector<SkillInfo*> chosenSkillInfoArray;
    std::map<std::string, SkillSideScores> skillSideScores;  // scratch of the last choice, by skill id
    bool canAttack = true;
    bool mayDefend = true;
    SkillInfo* defencePlan = nullptr;  // not owned
    std::int32_t testSkillIndex = 0;
    std::int32_t chosenSkillIndex = 0;

    // ---- skeleton and skill events ----
    eng::RefPtr<eng::SkeletonAnimation> calcSkeleton;
    eng::Bone* roleBone = nullptr;
    eng::Bone* calcRoleBone = nullptr;
    eng::Bone* calcRootBone = nullptr;
    eng::Bone* calcHeadBone = nullptr;
    std::vector<std::string> roleAttachments;
    EventInfoList curEventArray;
    std::shared_ptr<EventInfo> curEventInfo;
    std::string lastEventSkillId;
    std::int32_t curEventIndex = -1;
    std::int32_t curAtkIndex = 0;
    std::int32_t atkEventCount = 0;
    bool lastAtkEnded = false;
    bool isAttacking = false;
    bool defensiveMoveEnded = false;
    std::int32_t framesAfterLastAtk = 0;
    unsigned int lastEventSoundId = 0;
    std::vector<eng::Vec2> weaponTrailPoints;
    bool fleeCounted = false;
    std::string showSkillName;
    float showSkillStartTime = 0;
    bool canSkipAnim = false;
    // Counts the skills made current; an end listener that finds another count knows its
    // skill was cut short by the one now playing.
    std::uint32_t curSkillSerial = 0;

    // ---- hit circles ----
    std::map<std::string, BoneInfo*> boneMap;  // owns its records
    std::map<GM::HitPart, std::vector<BoneInfo*>> partBoneMap;
    std::vector<BoneInfo*> itemCheckBones;
    std::vector<BoneInfo*> attackingBones;
    std::vector<BoneInfo*> targetBones;
    std::map<GM::HitPart, std::int32_t> defendingPartMap;
    std::map<GM::HitPart, std::int32_t> dodgingPartMap;
    BoneInfo* rootBoneInfo = nullptr;
    BoneInfo* bodyBoneInfo = nullptr;
    BoneInfo* leftHandBoneInfo = nullptr;
    BoneInfo* leftFootBoneInfo = nullptr;
    BoneInfo* rightFootBoneInfo = nullptr;

    // ---- combat state ----
    std::int32_t defenseZone = 0;
    std::int32_t poseState = 0;
    std::int32_t hitState = 0;
    float knockDownTimer = 0;
    bool inDefendWindow = false;
    bool inDodgeWindow = false;
    bool ignoreCollision = false;
    bool keepDirection = false;
    bool isSilentAtk = false;
    bool needCheckHit = false;
    std::map<std::string, std::int32_t> hitRoleMap;
    std::map<std::string, std::int32_t> hitItemMap;
    HitInfoStruct lastHitInfo;
    bool hitByFinalAttack = false;
    std::int32_t hurtCount = 0;
    bool overpowerMark = false;
    bool isOnGround = true;
    std::int32_t comboCount = 0;
    float comboTimer = 0;
    float comboWindow = 2.5f;
    bool needCheckOpForCombo = false;
    std::int32_t pendingComboOps = 0;
    bool ignoreOpEnd = false;
    bool comboOpCheck = true;
    bool weaponBroken = false;
    bool noWeaponWear = false;

    // ---- movement and position ----
    float posZ = 0;
    eng::Vec2 basePos;
    bool basePosSet = false;
    float groundY = GM::defaultGroundY;
    GroundInfo* curGroundInfo = nullptr;  // not owned
    std::string targetGroundId;
    float footOffsetY = 0;
    bool stairJumping = false;
    bool stairMoveDone = false;
    bool followRootX = true;
    eng::Vec2 lastRootSample;
    bool rootSampled = false;
    eng::Vec2 rootMotionDelta;
    eng::Vec2 moveVelocity;
    eng::Vec2 lastNodePos;
    bool moveVelocityValid = false;
    float bodyHeight = 0;
    float bodyWidth = 0;
    bool pushedThisFrame = false;
    float bodyHalfWidth = 60;
    float baseHalfWidth = 60;
    bool canRunLeft = true;
    bool canRunRight = true;
    std::int32_t runLeftLockFrames = 0;
    std::int32_t runRightLockFrames = 0;
    float moveInterval = 0.5f;
    float moveTimer = 0.5f;
    float turnInterval = 0;
    float turnTimer = 0;
    float moveCD = 0;
    float idleTimer = 0;
    float idleLimit = 3;
    bool shadowVisible = true;
    bool stairJumpImmune = false;

    // ---- items ----
    GameItemBase* bodyItem = nullptr;        // owned, never placed in a scene
    GameItemBase* itemInHand = nullptr;      // not owned
    GameItemBase* equippedWeapon = nullptr;  // not owned
    GameItemBase* itemToPickUp = nullptr;    // not owned

    // ---- throws and weapons ----
    bool threatenedByItem = false;  // a flying item may hit the fighter; the scene clears it each step
    bool isJumpingStair = false;

    // ---- death and removal ----
    float dyingDelay = 3;
    float dyingTimer = 0;
    SkillInfo* pendingSkillInfo = nullptr;  // not owned
    bool needDismiss = false;
    bool readyPosePending = false;
    bool skillBookChangePending = false;

    // ---- children and decorations (held by the node tree; none when a picture is missing) ----
    eng::Label* stateLabel = nullptr;
    eng::Label* actionLabel = nullptr;
    eng::Sprite* hitPosHint = nullptr;
    eng::ParticleSystem* regenEffect = nullptr;
    float regenEffectTimer = 0;
    float regenEffectHideTime = 3;
    float regenEffectShowTime = 2;
    eng::Sprite* defenceIcon = nullptr;
    eng::Node* positionIndicator = nullptr;
    eng::Node* comboLabel = nullptr;
    eng::Node* skillOpGrid = nullptr;  // the fighter's own skill grid panel, or none
    std::map<std::string, eng::Node*> moveTracks;
    eng::Label* extraInfoLabel = nullptr;

  protected:
    ~VavareraraRodida() override;
    void moved() override { tellWatcher(); }
    // The two flags the watcher hears of, kept apart from the property pairs.
    bool Dead = false;
    bool ToBeDead = false;

  private:
    void tellWatcher() {
        if (watcher_) watcher_->fighterChanged(this);
    }
    FighterWatcher* watcher_ = nullptr;  // not owned; the watcher clears itself
    std::size_t watcherToken_ = 0;
    // ---- the frame step's parts, in update's order ----
    void runPendingFinalSkill();
    void showReadyPoseAfterWeaponBreak();
    void changeBackToBareHands();
    void stepCoolDownsAndRegeneration(float dt);
    void stepStaminaState(bool recoverStep);
    // True when the skeleton's pose must be brought up to date this frame.
    bool stepKnockDownAndApproach(float dt);
    bool stepDying(float dt);
    void placeShadowAndIndicator();
    void checkHitsOfThisFrame();
    void trackVelocity(float dt);
    void stopWalkingBackTooLong(float dt);
    void stepHealthRegeneration(float dt);
    // Creates the skeleton from its files, scales it, sets its mix, hooks the frame step
    // to it and adds it as a child. False when the files cannot be built into a skeleton.
    bool bindSkeleton(const std::string& skeletonFile, const std::string& atlasFile);
    void runSkeletonAtOwnSpeed();
    BoneInfo* newBoneInfo(eng::Bone* bone, const std::string& name, GM::HitPart part);
    void storeBoneGroup(GM::HitPart key, const std::vector<std::string>& names, GM::HitPart part);
    // The shared first step of the crouch, jump, back bow and backflip.
    bool passesMoveGuard(MotionType own) const;
    void endMoveOnAnimationEnd(eng::TrackEntry* entry, bool clearNext);
    void clearMovementMarkOnAnimationEnd(eng::TrackEntry* entry);
    // ---- skill sets: included books ----
    // `path` holds the ids of the books being added, outermost first.
    void addSkillsOfBookAndItsIncludes(SkillBookInfo* book, std::vector<std::string>& path);
    // False while an automatic move must still wait for its pace.
    bool paceAutomaticMove();
    void startWalk(MotionType state, const char* subType);

    eng::RefPtr<eng::SkeletonAnimation> SkeletonPlayer;
    // Track listeners are held by the skeleton, which may outlive the fighter: they act
    // only while this flag is set, and the destructor clears it.
    std::shared_ptr<bool> listenersAlive = std::make_shared<bool>(true);
};

#undef FIGHTER_PROPERTY
