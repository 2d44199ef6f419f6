// The battle scene: one object per fight that owns the fighters, the game items, the
// grounds and the hit queue, and that every fighter of the fight reaches through its
// PlayerDelegate. The stage scenes derive from it; it is never shown on its own.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/OpInfoStruct.h"
#include "data/SkillInfo.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "battle/GameItem.h"
#include "battle/TargetIndex.h"

class BattleLevelInfo;
class SkillOpGridPanel;
struct RichTextInfoStruct;
namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Ref;
class Touch;
}  // namespace eng
class BattleRoleInfo;
class GroundInfo;
class SkillInfo;

// A connection between two grounds; no stage registers one, so crossing searches find none.
class PassageInfo {
  public:
    std::string fromGroundId;
    std::string toGroundId;
    float fromAnchor[3] = {0, 0, 0};
    float toAnchor[3] = {0, 0, 0};
};

// One hit reported by a fighter, applied at the next frame step. The skill is a private
// copy, so the attacker moving on to another skill meanwhile cannot change the queued hit.
struct PendingHit {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* target = nullptr;
    eng::Vec2 hitPos;
    std::unique_ptr<SkillInfo> skill;
};

class GameScene : public eng::Layer, public PlayerDelegate {
  public:
    enum TouchRange {
        TouchRangeNone = 0,
        TouchRangeLeft = 1,
        TouchRangeRight = 2,
        TouchRangeLeftPending = 3,
        TouchRangeRightPending = 4,
    };

    // Public so that tests and the stage scenes can build one; a stage scene's createScene
    // is the way the game makes it.
    GameScene();

    // The running battle scene: set by every frame step, none before the first one and
    // after the scene has gone.
    static GameScene* getCurrent() { return m_curScene; }
    static void logEvent();

    bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;

    virtual bool initWithConfig(Json::Value& config);
    // The battle start, after the intro or at once for duels, group fights and the last
    // tutorial pack.
    void skipVSView();
    void pauseScene(bool keepFrameStep, bool updateItemsWhilePaused) override;
    void resumeScene(bool keptFrameStep) override;
    void exitToMainScene();
    std::vector<VavareraraRodida*> getFellowsArrayForMainRole();

    // ---- frame step and hit queue ----
    void updatePlayersForTeams();
    void updateGameItems(float dt);
    // Applies one queued hit; only the frame step calls it.
    void cacheAttackAction(VavareraraRodida* attacker, VavareraraRodida* target, SkillInfo* skill,
                           eng::Vec2 hitPos);
    void addGameItem(GameItem* item);
    void removeGameItem(GameItem* item);
    void PlayerUpdate(float dt);
    void AIPlayersUpdate(float dt);
    void mainRoleHasChangedTarget(VavareraraRodida*) {}
    void roleReceiveAttack(SkillInfo* skill, VavareraraRodida* target, VavareraraRodida* attacker,
                           bool fromBehind);
    void dropTreasureBos() {}
    static bool canRunCombo() { return false; }
    int getMaxComboCount();
    void NoviceArrowTimeout() { resumeScene(false); }
    // Ends the running slow motion; its end callback runs once.
    void endSlowMotion();

    // ---- slow motion and the 60 Hz wall-clock step ----
    void onSlowMotionEnter(bool recorded);
    void onSlowMotionExit(float) { endSlowMotion(); }
    // One period of the slow motion's wall-clock timer; false once the timer is done.
    bool slowMotionTimeout(int serial);
    // One 60 Hz step: eases the global time scale, then the camera and the scenery.
    void slowMotionUpdate();
    void startSlowMotionStep();
    virtual void fixedMovedScene(bool animated);
    virtual void checkPlayerWithOverItems();
    static int slowMotionSerial;

    // ---- camera and stage ----
    // The stage x the current camera mode centres on (the hero is known).
    float cameraCentreX() const;
    // Moves one background tile to the other end when the centre nears the row's end.
    virtual void fixedBackgroundPlace(float centreX);
    // The fade of one scenery node for the nearest fighter's distance in x.
    static std::uint8_t overItemOpacity(const std::string& name, float distance);
    // Pillars of the stage (the bamboo forest's stalks); gameItems holds them.
    std::vector<GameItem*> pillarItems;

    // ---- spawning by battle mode and come-in shows ----
    void checkAndSpawnMainRoleForNormalMode();
    void checkAndSpawnEnemyForNormalMode();
    void checkAndSpawnEnemyForByTimeMode(float dt);
    void checkAndSpawnEnemyForPkMode();
    void checkAndSpawnMainRoleForDuelMode();
    void checkAndSpawnEnemyForDuelMode();
    // The first of a side enters with the come-in show alone; a later one first during a
    // two-second knock-out slow motion.
    void enterWithComeinShow(VavareraraRodida* fighter, bool first, bool ownSide);
    // A level whose boss is "duelConfig" sends the duel enemy at the current index instead.
    void useDuelEnemyAsBoss(BattleLevelInfo& level);
    // Tints one avatar of a duel side's row red.
    void updateRolesIcon(bool ownSide, int index);
    void showReadyAnimExceptTheWinner(VavareraraRodida* winner);
    void addOnePlayer(VavareraraRodida* fighter, eng::Vec2 pos, bool faceRight);
    // A queued enemy the spawner counted on the field but no fighter could be made for
    // leaves the count, so that the battle ends once the others are beaten.
    void dropEnemyThatCouldNotBeMade(const BattleRoleInfo* role);
    VavareraraRodida* addOneFellowForMainRole(bool atLeftEdge, bool refreshBars);
    // The boss entrance; heroNearLeft puts the boss on the hero's right.
    void bossComein(bool heroNearLeft);
    void showRoleComeinAnim(VavareraraRodida* fighter, bool focus);
    void showRoleComeinAnimForFightBossMode(VavareraraRodida* boss);
    // The camera range in stage x: left and right edge.
    std::pair<float, float> getCameraWidth() const;
    // ---- the battle display: bars, avatars, clock, count and hit effects ----
    static constexpr const char* kBattleDisplayLayout = "GameUI.csb";
    static constexpr const char* kDebugPanelLayout = "ui/battleUI/DebugUI.csb";
    static constexpr const char* kPracticeListLayout = "ui/train/TrainMenuView.csb";
    // Builds the display from "GameUI.csb"; once per battle, after the hero has come.
    virtual void initBattleUI();
    virtual void loadFellowPlayers(int count);
    // A bar without a fighter: HP and trail only, shown, slow trail.
    virtual void updateTheHpBar(const std::string& barName, float hp, float maxHp, float power,
                                float maxPower);
    virtual void updateTheHpBar(const std::string& barName, float hp, float maxHp, float power,
                                float maxPower, VavareraraRodida* fighter, bool visible, bool fastTrail);
    virtual void updateTheFellowHPBar();
    void showLevelBanner(const std::string& text);
    void addHintPieces();
    void addRoundLabel();
    void loadDuelAvatars(BattleLevelInfo* level);
    // The last-stand count's change: the old count flashes off in red.
    void flashOldCount(eng::Node* time, eng::Node* clockTxt);

    // ---- HUD: grids, practice, developer panel, hints ----
    // The three skill grids: the left one (hidden), the tap grid at the right edge and the
    // slide grid beside the hero.
    void addSkillOpGrid();
    void addSkillOpGrid2();
    void setTheSkillPanels();
    void setSkillGridsVisible(bool visible);
    // The practice list of a "practice" level and its operation hint.
    void loadTrainMenuLayer();
    void updatePracticeSkillOpHintSprite();
    void selectPracticeEntry(int index);
    // The developer panel behind the hidden "debug" button.
    void addTestUI();
    void debugBtnCallbak(eng::Ref* sender, int event);
    void testModeBtnCallbak(eng::Ref* sender, int event);
    void winBtnCallbak(eng::Ref* sender, int event);
    void nextSkillBtnCallbak(eng::Ref* sender, int event);
    void resetSkillBtnCallbak(eng::Ref* sender, int event);
    void gameSpeedBtnCallbak(eng::Ref* sender, int event, float speed);
    void addRoleBtnCallbak(eng::Ref* sender, int event);
    void roleAISwitchBtnCallbak(eng::Ref* sender, int event);
    void weaponSwitchBtnCallbak(eng::Ref* sender, int event);
    void changeSkillPrecisionBtnCallbak(eng::Ref* sender, int event, bool up);
    void updateCurSkillLabel();
    void updateCurSkillPrecisionLabel();
    void addTestGameItem(float x, const std::string& itemId);
    void onItemLabel(eng::Ref* sender, float speed);
    // Operation hints: an arrow from the hero showing a command's direction, length and hold.
    eng::Node* addOneOpHintWithOpInfo(const OpInfoStruct& op, int zOrder, bool isSkillHint);
    void updateOneOpHintWithOpInfo(eng::Node* node, const OpInfoStruct& op, bool isSkillHint, bool mirrored,
                                   bool restartHand);
    void showCurOpHintArrowWithOpInfo();
    void hideCurOpHintArrow();
    // Hint bubble: at most one; showing one removes the previous.
    eng::Node* showHintTextWithRichText(const std::string& text, eng::Vec2 pos,
                                        const std::vector<RichTextInfoStruct>& segments);
    eng::Node* showHintText2(const std::string& text, eng::Vec2 pos, bool flipped, int kind);
    void hideHintText(float delay);
    // The pointing hand, its ripples and the button hints.
    void showClickHint(eng::Vec2 pos, bool flipped);
    void hideClickHint();
    void showPressHint(eng::Vec2 pos, bool flipped);
    void hidePressHint();
    void showSlideHint(eng::Vec2 from, eng::Vec2 to, float time, bool flipped, bool repeat,
                       std::function<void()> callback);
    void addClickRipple(eng::Vec2 pos, float time);
    void beginShowRipple(eng::Vec2 pos, float interval);
    void showUseSummonFellowHint();
    void showUseThrowingWeaponHint();
    void hideUseSummonFellowHint() { hideClickHint(); }
    void hideUseThrowingWeaponHint() { hideClickHint(); }
    void hideUseComboHint();
    void showCounterSkillHint() { counterPromptShown = true; }
    void hideCounterSkillHint() { counterPromptShown = false; }
    // The pick-up hint's release: the hero walks to the prop and takes it up.
    void pickUpItemWithHint(GameItem* item, eng::Node* hintButton);
    // The skill-hint overlay that nothing shows.
    void addOpInfoHintForAllSkills();
    void addOpInfoHintForSkills(int holdLevel);
    void addSkillHintWithOpInfo2(const OpInfoStruct& op, SkillInfo* skill);
    void updateSkillHintWithOpInfo(eng::Node* node, const OpInfoStruct& op);
    void cleanSkillHints();
    eng::Node* addSkillHintWithOpInfo(const OpInfoStruct& op, SkillInfo* skill, eng::Node* parent);
    bool checkIfItIsTimeForCastingWantedSkill(const OpInfoStruct&) { return false; }
    void addClickHintForSkillGrid(eng::Vec2 pos, float time);

    // The skill grids the touches are matched against (made with the display).
    SkillOpGridPanel* leftSkillOpGrid = nullptr;
    SkillOpGridPanel* clickSkillOpGrid = nullptr;
    SkillOpGridPanel* slideSkillOpGrid = nullptr;
    eng::Vec2 slideGridOffset;
    eng::Node* hintTextNode = nullptr;
    eng::Node* practiceOpHintNode = nullptr;
    eng::Node* trainMenuLayer = nullptr;
    int selectedPracticeIndex = 0;
    eng::Vector<eng::Node*> skillHintNodes;  // held, so a marker gone with its fighter is never touched
    eng::Node* debugView = nullptr;
    eng::Node* speedLabel = nullptr;
    eng::Node* curTestSkillLabel = nullptr;
    eng::Node* curSoldierSkillPrecisionLabel = nullptr;
    eng::Node* candidateSkillLabel = nullptr;
    // The developer panel's extra soldiers alternate right and left of the hero.
    bool nextTestRoleOnRight = true;

    // ---- result, statistics, reward hand-over and continue ----
    void checkBattleResult(float dt) { checkBattleResultForNormalMode(dt); }
    void checkBattleResultForDefeatEnemyNumMode(float) {}
    void battleWin();
    void battleLose();
    void logModeEvent();
    // Pauses the battle under a loading veil while a full-screen ad is asked for.
    void showAdLoadingBar();
    void continueGame();
    void reviveTheMainRole();
    void addExtraBattleTime();

    // ---- what the HUD draws; nothing until the HUD is built ----
    virtual void updateBattleTimeLabel();
    virtual void updateHpBars();
    virtual void updateSkillGridPanelForSlide();
    // flipped: the attacker faces left.
    virtual void showBloodSplash(eng::Vec2 pos, bool flipped);
    virtual void showNormalHitEffect(const HitInfoStruct& hit, eng::Vec2 pos, bool flipped);
    virtual void showDamageLabel(VavareraraRodida* hurt);
    // The touch step's parts, run by the frame step.
    virtual void refreshPressDuration();
    virtual void touchStep(float dt);
    virtual void checkBattleResultForNormalMode(float dt);

    // ---- PlayerDelegate ----
    void hasKilledOneEnemy() override;
    GroundInfo* getGroundInfo(std::string groundId) override;
    GameItem* getNearestPillar() override { return nullptr; }
    UsableItemInfo getUsableItemInfoForSkill(VavareraraRodida*, SkillInfo*) override { return {}; }
    bool positionXIsInTheCameraRange(float x) override;
    GameItem* addGameItemWithJsonData(Json::Value itemRecord) override;
    void printfDebugText(std::string) override {}
    void onPlayerAttackBegin(VavareraraRodida* attacker) override;
    void playerAttackDidReachBody(VavareraraRodida* attacker, VavareraraRodida* defender, SkillInfo* skill,
                                  eng::Vec2 hitPos) override;
    void currentRoundCompleted(VavareraraRodida*, int) override {}
    void currentHPDidChanged(VavareraraRodida*) override {}
    void playerWillDeaded(VavareraraRodida* fighter) override;
    void playerDidDeaded(VavareraraRodida* fighter) override;
    void playerWillBeKnockedOut(VavareraraRodida*) override {}
    VavareraraRodida* getOtherPlayer(VavareraraRodida* fighter) override;
    std::vector<VavareraraRodida*> getNearbyPlayers(VavareraraRodida* fighter) override;
    const std::vector<VavareraraRodida*>& getPlayersOfDifferentTeam(VavareraraRodida* fighter) override;
    std::vector<GameItemBase*> getNearbyGameItems(VavareraraRodida* fighter) override;
    void playerComboAtkStepFinished(VavareraraRodida* fighter) override;
    void beginSlowMotion(bool recorded, float duration, float easingStep, float rate, float first,
                         float second, std::function<void()> completion) override;
    float checkIfThereIsThrowingWeaponThreat(VavareraraRodida* fighter, float range) override;
    void stopSlowMotion() override;
    void showKORoleEffect(float duration, std::function<void()> completion) override;
    void showBattleWinView() override;
    void showBattleLoseView() override;
    void setCameraCenterType(CameraCenterType type) override;
    bool checkIfThereIsValidTargetWithinRangeOfRole(VavareraraRodida* fighter, float range) override;
    VavareraraRodida* changeRoleSkillBook(VavareraraRodida* fighter, std::string skillBookId,
                                          bool mainRole) override;
    void showUseItemHintAtPos(GameItemBase* item, eng::Vec2 pos) override;
    void removeRole(VavareraraRodida* fighter, bool flag) override;
    void showAndUseCurPracticeSkill() override { practiceHintRestart = true; }

    // ---- hooks for the stage scenes and the tutorial driver ----
    virtual void GameItemReceivedAction(GameItem*) {}
    virtual void checkTutorialState() {}
    virtual void showTutorialIfNeeded() {}
    virtual void prepareForNextTutorialIfNeeded() {}
    virtual void showAllTutorialFinishEffect() {}
    // ---- tutorial: the base scene stages no step, so a pack's end ends the tutorial at once ----
    virtual void moveProperDistForNormalBattle();
    virtual void hideTutorialIfNeeded();
    virtual void finishTutorialAndExit() {}
    virtual void makeCPUPlayer(BattleRoleInfo*) {}
    virtual void loadLevelData() {}
    virtual void loadGameItems() {}
    virtual void checkAndSpawnRole(float dt);

    // ---- what the fighters ask of the running scene besides the delegate ----
    void hideSlideHint() override;
    void showHintText(const std::string& text, eng::Vec2 pos, bool flipped, int kind) override;
    void showComboClickHint(eng::Vec2 pos, bool flipped, float a, float b, float c) override;
    // The hero's combo label with both of its flags.
    void showUseComboHint() override;
    // The living fighters of another team than the given one (any team without one) less
    // than the distance from the point in x, in list order.
    virtual std::vector<VavareraraRodida*> getNearbyPlayers(VavareraraRodida* fighter, eng::Vec2 pos,
                                                            float distance, bool unused);
    std::vector<VavareraraRodida*> getNearbyPlayersOfPoint(VavareraraRodida* fighter, eng::Vec2 pos,
                                                           float distance) override {
        return getNearbyPlayers(fighter, pos, distance, false);
    }
    // Applies a flying item's or flung body's hit at once.
    void cacheGameItemAttackAction(GameItemBase* item, VavareraraRodida* fighter, eng::Vec2 hitPos) override;
    // The first item that meets the tags and lies less than the limit from the point.
    GameItem* getNearestItemWithTags(eng::Vec2 pos, const std::vector<std::string>& tags,
                                     float limit) override;
    // The fighter's living target, else the living fighter of another team nearest in x.
    VavareraraRodida* getBestFTGPlayer(VavareraraRodida* fighter) override;
    VavareraraRodida* getOneRoleOfId(const std::string& id) override;
    std::vector<VavareraraRodida*> getPlayersWithTeamId(int teamId, bool aliveOnly);
    // Of the passages from the one ground to the other, the one nearest the fighter; none
    // when there is none (no stage registers one).
    PassageInfo* getOneNearestPassageInfoForRole(VavareraraRodida* fighter, const std::string& fromGroundId,
                                                 const std::string& toGroundId);

    // ---- items ----
    // Props of that functional type less than the range from the fighter, in list order.
    std::vector<GameItem*> getItemOfFuncTypeNearRole(VavareraraRodida* fighter, ItemFunctionalType kind,
                                                     float range);
    // Props a fighter could use for an item skill (see getUsableItemInfoForSkill).
    std::vector<GameItem*> getUsableItemForSkillNearRole(SkillInfo* skill, VavareraraRodida* fighter,
                                                         bool checkDistance, float range, int side,
                                                         bool nearestOnly);
    // Signed walk to a place from which the fighter can use the prop; 0 where it stands.
    float getNeedMoveDistToUseItemForSkill(VavareraraRodida* fighter, SkillInfo* skill, GameItem* item);
    // Other free props within the distance in x (negative: half the two widths) that meet
    // the attributes ("canBeAttachedTo").
    std::vector<GameItem*> getItemOfAttriDictNearItem(GameItem* item, float distance,
                                                      const Json::Value& attributes);
    // Registers a prop of this battle: its scene, level order and list reference.
    void registerGameItem(GameItem* item, int levelOrder);

    // ---- touch controls ----
    // The battle field's touch listener; once, at the battle start.
    void addHandleEvent();
    bool onBattleTouchBegan(eng::Touch* touch, eng::Event* event);
    void onBattleTouchMoved(eng::Touch* touch, eng::Event* event);
    void dealWithTouchEnd(eng::Touch* touch, eng::Event* event);
    // The command mapper: what the hero does for a touch command.
    void dealWithOpInfo(OpInfoStruct& op);
    // Casts a dodge or counter skill; true when one was prepared.
    bool useCounterSkillIfPossible(OpInfoStruct op);
    void selectAndHighlightGameItemIfPossible(eng::Vec2 point);
    // The attack with the prop the player picked, for a tap or press; true when the
    // command ends there. The selection is dropped whether or not the prop was used.
    bool useSelectedGameItem(const OpInfoStruct& op);
    // The picked prop while it is still one of this battle's, else none.
    GameItem* liveSelectedGameItem();
    void dropSelectedGameItem();
    GameItem* getNearestItemTouchedWithTags(eng::Vec2 point, const std::vector<std::string>& tags);
    bool checkIfCanUseCounterSkill();
    bool checkIfShouldUseBlockSkill(VavareraraRodida* fighter);
    // A guard button's touch handler (event 0 press, 2 release, 3 cancel).
    void touchBlockButton(eng::Ref* sender, int eventType);
    void onSkillMenuItem(eng::Ref*) {}
    // The cell of the skill grids a manual command at a world point lands on.
    eng::Vec2 getManualGridCell(eng::Vec2 worldPos, bool tap, float touchX);
    virtual eng::Node* getTrack() const { return Track; }
    virtual void setTrack(eng::Node* node) { Track = node; }
    virtual TouchRange getPressType() const { return PressType; }
    virtual void setPressType(TouchRange range) { PressType = range; }
    virtual bool getPressDef() const { return PressDef; }
    virtual void setPressDef(bool on) { PressDef = on; }
    eng::Vec2 trailStartPoint;
    eng::Vec2 trailSmoothPoint;
    eng::Vec2 trailLastPoint;
    std::int64_t touchBeganTimeMs = 0;
    eng::Node* Track = nullptr;  // held by the scene graph
    bool PressDef = false;
    int activeTouchId = -1;  // the finger the touch members follow
    eng::EventListenerTouchOneByOne* touchListener = nullptr;  // held by the dispatcher
    // A swipe command was already reported for the current touch.
    static bool swipeReported;

    // ---- battle buttons ----
    // Gives the display's buttons their handlers and first pictures; the display calls it.
    void installBattleButtons(eng::Node* hudRoot);
    void controlModeBtnCallbak(eng::Ref* sender, int eventType);
    void updateControlModeBtn();
    void summonFellowBtnCallbak(eng::Ref* sender, int eventType);
    void updateSummonFellowBtn();
    void throwWeaponBtnCallbak(eng::Ref* sender, int eventType);
    void updateThrowWeaponBtn();
    void showPracticeEgBtnCallbak(eng::Ref* sender, int eventType);
    void clickHitBtnCallbak(eng::Ref* sender, int eventType);
    void pauseBtnCallbak(eng::Ref* sender, int eventType);
    // What the pause view reports: "resume", "new" or "exit".
    void pauseViewHandler(const std::string& buttonName);
    void exitTutorialBtnCallbak(eng::Ref* sender);
    void enableBattleButtons();
    void disableBattleButtons();
    // Builds the pause view with its handler, or none; the screens install it.
    using PauseViewMaker = std::function<eng::Node*(std::function<void(const std::string&)> handler)>;
    static PauseViewMaker pauseViewMaker;
    // Lets go of the hub scene kept for the way back; the screens install it.
    static void (*forgetHubScene)();
    eng::Node* controlModeButton = nullptr;
    eng::Node* summonFellowButton = nullptr;
    eng::Node* practiceEgButton = nullptr;

    // ---- properties ----
    eng::Node* getbaseLayer() const { return baseLayer; }
    void setbaseLayer(eng::Node* node) { baseLayer = node; }
    eng::Node* getContentNode() const override { return ContentNode; }
    void setContentNode(eng::Node* node) { ContentNode = node; }
    VavareraraRodida* getPlayer() const { return Player; }
    void setPlayer(VavareraraRodida* fighter) { Player = fighter; }
    VavareraraRodida* getAimPlayer() const { return AimPlayer; }
    void setAimPlayer(VavareraraRodida* fighter) { AimPlayer = fighter; }
    eng::Vector<VavareraraRodida*> getPlayersArray() const { return PlayersArray; }
    void setPlayersArray(const eng::Vector<VavareraraRodida*>& list) {
        PlayersArray = list;
        targetIndex.close();
    }
    eng::Vector<VavareraraRodida*> getdeadPlayersArray() const { return deadPlayersArray; }
    void setdeadPlayersArray(const eng::Vector<VavareraraRodida*>& list) { deadPlayersArray = list; }
    VavareraraRodida* getWinner() const { return Winner; }
    void setWinner(VavareraraRodida* fighter) { Winner = fighter; }
    bool getShowingArrow() const { return ShowingArrow; }
    void setShowingArrow(bool on) { ShowingArrow = on; }
    bool getNeedFocal() const { return NeedFocal; }
    void setNeedFocal(bool on) { NeedFocal = on; }
    eng::Node* getSwipeLayer() const { return SwipeLayer; }
    void setSwipeLayer(eng::Node* node) { SwipeLayer = node; }
    int getTargetSize() const { return TargetSize; }
    void setTargetSize(int size) { TargetSize = size; }
    bool getBossAppearInterval() const { return BossAppearInterval; }
    void setBossAppearInterval(bool on) { BossAppearInterval = on; }
    bool getLastStage() const { return LastStage; }
    void setLastStage(bool on) { LastStage = on; }
    bool getSlowMotion() const override { return SlowMotion; }
    void setSlowMotion(bool on) { SlowMotion = on; }
    int getAtkInterval() const { return AtkInterval; }
    void setAtkInterval(int interval) { AtkInterval = interval; }
    bool getTaskScene() const { return TaskScene; }
    void setTaskScene(bool on) { TaskScene = on; }
    std::string getBossId() const { return BossId; }
    void setBossId(const std::string& id) { BossId = id; }
    int getHeadATKCount() const { return HeadATKCount; }
    void setHeadATKCount(int count) { HeadATKCount = count; }
    bool getBeginReward() const { return BeginReward; }
    void setBeginReward(bool on) { BeginReward = on; }

    // ---- state (the names the battle's parts share) ----
    static GameScene* m_curScene;

    eng::Vec2 touchBeganPoint;
    eng::Node* opHintNode = nullptr;
    eng::Node* PauseBtn = nullptr;
    eng::Node* throwWeaponButton = nullptr;
    int cameraCenterType = CameraCenterHeroAndAim;
    float cameraSpeed = 10;
    bool showOpHint = false;
    bool counterPromptShown = false;
    bool dodgePromptShown = false;
    float pressDuration = 0;
    bool isPressing = false;
    float slowMotionRate = -1;
    float slowMotionStep = 0;
    float slowMotionDuration = 0;
    bool slowMotionTimedOut = false;
    std::function<void()> slowMotionEndCallback;
    std::map<std::string, GroundInfo*> groundInfoMap;  // owned
    std::vector<PassageInfo*> passageInfoArray;        // owned
    std::map<int, std::vector<VavareraraRodida*>> teamPlayersMap;
    float itemUseChance = 100;
    eng::Size winSize;
    float cameraZoom = 1.3f;
    float getCameraZoom() const override { return cameraZoom; }
    VavareraraRodida* mainRolePlayer = nullptr;
    eng::Node* cameraFocusNode = nullptr;
    GameItem* selectedGameItem = nullptr;
    bool itemSelectionDisabled = false;
    float autoModeTime = 0;
    float manualModeTime = 0;
    bool isPaused = false;
    bool updateItemsWhilePaused = false;
    eng::Node* baseLayer = nullptr;
    eng::Node* ContentNode = nullptr;
    VavareraraRodida* Player = nullptr;
    VavareraraRodida* AimPlayer = nullptr;
    eng::Vector<VavareraraRodida*> PlayersArray;
    eng::Vector<VavareraraRodida*> deadPlayersArray;
    VavareraraRodida* Winner = nullptr;
    bool ShowingArrow = false;
    bool NeedFocal = false;
    eng::Node* SwipeLayer = nullptr;
    int TargetSize = 10;
    int AtkInterval = 0;
    bool BossAppearInterval = false;
    bool LastStage = false;
    bool SlowMotion = false;
    bool TaskScene = false;
    std::string BossId;
    TouchRange PressType = TouchRangeNone;
    int HeadATKCount = 0;
    bool BeginReward = false;
    float baseTimeScale = 1;
    bool practiceHintRestart = false;
    int killedEnemyCount = 0;
    bool battleStarted = false;
    bool levelBannerShowing = false;
    bool battleOver = false;
    bool finalClockShown = false;
    std::string sceneRecordId;
    eng::Vector<GameItem*> gameItems;
    eng::Vector<eng::Node*> overItems;
    std::vector<PendingHit> pendingHits;
    bool hitsPending = false;
    int hitStopCounter = 0;
    eng::Vector<eng::Node*> backgroundTiles;
    Json::Value configDoc;
    VavareraraRodida* tutorialCPUPlayer = nullptr;
    bool m_bLeavingBattle = false;
    float battleTime = 0;
    int shownBattleSecond = -1;
    bool frameStepScheduled = false;
    std::vector<std::int64_t> recordedSlowMotionTimes;
    // Wall-clock microseconds counted by the running slow motion's timer, and its limit.
    std::int64_t slowMotionTimerCount = 0;
    std::int64_t slowMotionTimerLimit = 0;
    int slowMotionTimerSerial = 0;
    bool unknownSpawnModeLogged = false;
    bool ownDuelEntering = false;
    bool enemyDuelEntering = false;
    // The display's root (held by the scene as its child) and the widgets it keeps.
    eng::Node* battleUIRoot = nullptr;
    eng::Node* PlayerCountIcon = nullptr;
    eng::Node* PlayerCountLab = nullptr;
    std::vector<eng::Node*> fellowHpBars;
    std::vector<eng::Node*> fellowPowerBars;
    float fellowBarCount = 0;
    std::vector<eng::Node*> selfDuelAvatars;
    std::vector<eng::Node*> enemyDuelAvatars;
    // Hint pieces made hidden with the display; the hints drive them.
    eng::Node* hintHand = nullptr;
    eng::Node* slideHintArrow = nullptr;
    eng::Node* comboNumberLabel = nullptr;
    eng::Node* clickNumToken = nullptr;

    // Fighters and items the scene knows without holding them (a stage's set pieces and
    // test stands); the queries and the pause see them after the scene's own.
    std::vector<VavareraraRodida*> fighters;
    std::vector<GameItem*> items;
    // The older names of the hero and the pause flags.
    VavareraraRodida*& hero = mainRolePlayer;
    bool& paused = isPaused;
    bool& pauseSecondFlag = updateItemsWhilePaused;
    // The battle display's tree, built from its layout while the intro plays; the fight's
    // start takes it rather than building it again. The bitmap fonts of the display's
    // labels are read then too.
    eng::RefPtr<eng::Node> preparedBattleDisplay;
    static constexpr const char* kRoundLabelFont = "ui/font/gameFontHand_0.fnt";
    static constexpr const char* kLevelBannerFont = "font/zhSong.fnt";
    void readBattleDisplayFonts() const;

  protected:
    ~GameScene() override;

    // Every fighter the scene knows: its own in spawn order, then the borrowed ones.
    std::vector<VavareraraRodida*> knownFighters() const;
    // The opponents by place while the fighters make their decisions; closed otherwise,
    // when the choice walks every fighter.
    targeting::TargetIndex targetIndex;
    std::size_t targetIndexListsLength = 0;  // the fighter lists' lengths when it was opened
    void openTargetIndex();
    targeting::Choice nearestOpponent(VavareraraRodida* fighter, bool busy);
    std::vector<GameItem*> knownItems() const;
    void scheduleFrameStep();
    void unscheduleFrameStep();
};
