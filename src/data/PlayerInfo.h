// The single player state: currencies, experience and level, owned skill books and items,
// skin, battle-level progress and unlocks, PvP state, statistics, and the links to what is
// running. Saved as "playerInfo.json"; the game manager owns the one instance.
#pragma once

#include <json/json.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/BattleLevelInfo.h"
#include "data/GameItemInfo.h"
#include "data/LevelInfo.h"
#include "data/OpInfoStruct.h"
#include "data/SkillBookInfo.h"
#include "data/SkinInfo.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "gm/SafeNumbers.h"

class GameScene;
namespace eng {
class Scene;
}
class TutorialInfo;
class VavareraraRodida;

// The answer of getSkillTrainingLogScore.
struct SkillTrainingLogScore {
    bool hasScore = false;
    float score = 0;
    float weight = 1;
};

class PlayerInfo {
  public:
    static constexpr const char* kSaveFileName = "playerInfo.json";
    static constexpr const char* kDebugFileName = "debugInfo.json";
    static constexpr int kMaxLevel = 70;
    // ---- ranges of the numbers restored from the save ----
    // Far beyond anything play reaches, small enough that the sums made with them stay
    // well inside their types.
    static constexpr std::int64_t kMaxSavedExp = std::int64_t{1} << 50;
    static constexpr std::int64_t kLatestSavedTime = 253402300799;  // 9999-12-31 23:59:59 UTC
    static constexpr std::int32_t kMaxGameRound = 1000000;
    static constexpr std::int32_t kMaxBonusSkillBooks = 1000;

    PlayerInfo();
    ~PlayerInfo();
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    // ---- record and save ----
    void initData();
    // The save document; the sections the last save wrote straight from the records are
    // brought into it first (see the save block below).
    Json::Value& getsrcData();
    Json::Value& getRecordData();
    // A count of the statistics grows by the amount (a negative amount takes from it), held
    // to a count's range as the save's counts are.
    void addToRecordCount(const char* key, std::int64_t amount);
    Json::Value& getSkinComponentsData();
    // Writes the save and posts "updatePlayerInfoNotif"; false (logged, nothing posted) when
    // the file was not written. Each save writes the whole record, so the next one retries.
    // The file goes through the file-write queue: in its background mode (the running app)
    // the cipher, write and flush happen after this returns, and a failure there is tried
    // again at the next save or when the queue is drained; isNewestProgressUnwritten tells.
    bool saveJsonData();
    void loadDataFromPlayerJson();
    void loadPlayerCustomJsonData();
    void loadConstJsonData();
    void loadJsonData();
    static void removePlayerInfoFile();
    // A save that exists but cannot be read is renamed to "<name>.unreadable-<seconds>"
    // so that the new player's first save never overwrites it. True when one was moved.
    static bool setAsideUnreadableSave();
    // ---- unreadable data files held back ----
    // The data file in the writable folder renamed to "<name>.unreadable-<seconds>".
    enum class SetAside { Moved, NothingThere, Failed };
    static SetAside setAsideUnreadableFile(const std::string& fileName);
    // While an unreadable file could not be set aside, writing its name would destroy it:
    // the writes of that file are refused, and each one tries to set it aside again.
    bool isSaveHeldBack() const { return saveHeldBack; }
    // ---- whether the newest progress is on disk ----
    // True from a save that was not written (refused here, or failed in the file-write
    // queue, however late) until a save is written; the writer's news is taken in first.
    // Read on the game loop: it never waits for a write.
    bool isNewestProgressUnwritten();
    // Why the last save was not written; "" while the progress is on disk.
    const std::string& getUnwrittenSaveCause() const { return unwrittenSaveCause; }
    bool isDebugFileHeldBack() const { return debugFileHeldBack; }
    std::string getJsonDataString();
    static std::string getJsonDataString(Json::Value& value);
    int getServerID();
    void setServerID(int id);

    // ---- scene records and start-up helpers ----
    // One of the start-up steps 0 to 14 the launch screen runs, one per tick.
    void loadJsonDatasStep(int step);
    void initLevelInfoWithConstData();
    void initGameItemConstData();
    void addTestColor();
    void addDefaultSkinForNewUser();
    void setLocalGameData();
    void createInitLevelDataForNewUser() {}

    // ---- currencies, experience and level ----
    int getCoin() const { return coin; }
    int getGold() const { return gold; }
    void addCoin(int n);
    void spendCoin(int n);
    void addGold(int n);
    void spendGold(int n);
    void lostCoin(int n);
    void addTaskRewardCoins();
    int addTreasureBox(bool, int*) { return 0; }
    Json::Value openTreasureBox(int) { return Json::Value(); }
    std::int64_t getExp() const { return curExp; }
    void setExp(std::int64_t exp);
    void addExp(int n);
    void setLevel(int level);
    int getLevel() const;
    // The extra level the computer fighters of a non-special battle level get: the place in
    // the level sequence, plus a round's worth of levels for every round after the first.
    int getCurBattleEnemyBonusRoleLevel() const {
        return static_cast<int>(std::clamp<std::int64_t>(
            curBattleLevelIndex + std::int64_t{curGameRound - 1} * levelsPerGameRound, INT32_MIN, INT32_MAX));
    }
    int getExpForDisplay() const;
    int getLevelUpExpForDisplay() const;
    SkinInfo& getSkinInfo() { return skinInfo; }
    SkinInfo getRandomSkinInfo();
    // The level reached with this much cumulative experience (1 to 70).
    static int levelForExp(std::int64_t exp);
    // The cumulative experience that reaches a level (0 below level 2).
    static std::int64_t totalExpForLevel(int level);

    // ---- items and ownership ----
    GameItemInfo* addOneRealGameItemWithItemInfo(GameItemInfo* item);
    void addOneRealGameItemWithItemId(const std::string& id);
    GameItemInfo* addOneOwnedGameItemInfoWithId(const std::string& id);
    void addOneOwnedGameItemInfo(GameItemInfo* item);
    void addOneGameItemInfoToTotalMap(GameItemInfo* item);
    GameItemInfo* getOneOwnedGameItemInfoWithId(const std::string& id) const;
    GameItemInfo* getOneGameItemInfoFromTotalMap(const std::string& id) const;
    bool hasOwendWeapon(const std::string& id) const;
    std::vector<GameItemInfo*> getOwnedItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                      const std::string& type) const;
    std::vector<GameItemInfo*> getOwnedWeaponItemInfoArrayOfType(const std::string& type) const;
    std::vector<GameItemInfo*> getTotalItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                      const std::string& type) const;
    std::vector<GameItemInfo*> getTotalWeaponItemInfoArrayOfType(const std::string& type) const;
    static std::vector<std::string> getWeaponTypeArray();
    std::string getGameItemIdWithRealItemId(const std::string& realId) const;
    GameItemInfo* getOneUsinWeaponItemInfoOfType(const std::string& type) const;
    void selectAndUseWeapon(const std::string& id);
    void setGameItemBeingUsed(const std::string& id, bool used);
    std::string getCurUsingWeaponConstIdWithSkillBookInfo(SkillBookInfo* book) const;
    std::string getCurUsingWeaponConstIdWithCurUsingSkillBook() const;
    bool hasNewWeapon();
    bool hasNewWeaponWithType(const std::string& type) const;
    void addSkinPart(const std::string& partId);
    void addSkinPackage(const std::string& skinId);
    bool hasOwnedTheWholeSkin(const std::string& skinId);
    float getBattlePowerWithArgs(const std::string& roleId, int roleLevel, int bookLevel,
                                 const std::string& weaponItemId);
    void addGameItemsForTest(const std::string& category, const std::string& type);
    void addTestWeapon() { addGameItemsForTest("weapon", ""); }
    void addTestSkin() { addGameItemsForTest("skin", ""); }
    void changeWeaponTest();
    // What granting the item would give the player now; "" when nothing.
    std::string getOneValidRewardItemIdWithItemInfoIfPossible(GameItemInfo* item);
    void updateAllBattleLevelsRewardItemHintInfo();

    // ---- the stage scene of a battle level ----
    // A new stage scene for the level (none: the current one); makes its scene record current.
    eng::Scene* getSceneWithBattleLevelInfo(BattleLevelInfo* level);
    // The current stage's recorded video or preview picture; "" when there is none to show.
    std::string getSelectedLevelRecordFilePath(bool video, bool checkWritable, bool allowSpecial);
    void prepareToExitCurGameScene();

    // ---- PvP ----
    std::string getUUID() const { return uuid; }
    void updatePkStatusData();
    void restorePkHp();
    // The server's answer reaches this record only while it lives; a replaced record's
    // answer is dropped (and the loading veil still taken down).
    void sendStartPkRequest(const std::string& opponentId);
    void receiveResponseOfStartPkRequest(const std::string& answer);
    void sendBattleResultIfNeeded();
    void sendPkResult(bool won);
    // The player's own fighter as an opponent record (JSON text).
    std::string sendSelfPkInfo();
    Json::Value getCurEquippedGameItemsJsonData() const;
    static Json::Value getTestEquippedGameItemsJsonData();
    static void addOneItemDataToItemListIfNeeded(Json::Value& list, const std::string& itemId, float prob);
    void generateRobotInfoFiles();
    Json::Value generateRobotInfo();

    // ---- battle levels, stars and chests ----
    // Makes the level of that id current and prepares it; none when the table lacks it.
    BattleLevelInfo* loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(const std::string& id,
                                                                        const std::string& specialModeData);
    void restartBattle();
    void nextBattle();
    void loadCurBattleLevelInfo();
    void battleWin();
    void loadNextBattleLevel();
    void battleLose();
    void generateNewBattleLevelInfoArrayWithArg(int gameRound, int place);
    static bool battleLevelInfoComp(const BattleLevelInfo* a, const BattleLevelInfo* b);
    static bool chestInfoComp(const GameItemInfo* a, const GameItemInfo* b);
    BattleLevelInfo* getOneBattleLevelInfoForMainRoleLevel(int level) const;
    static std::string getOneBattleLevelIdWithDiffLevel(const std::string& id, int diffLevel);
    BattleLevelInfo* getOneBattleLevelInfoWithDiffLevel(const std::string& id, int diffLevel) const;
    // Continuing a lost battle.
    bool checkIfCanContinueGame();
    bool continueGameIfPossible();
    float getExtraBattleTimeValue() const;
    int getContinueGameGoldCost() const;
    void initBattleLevelInfoData();
    void setBattlePowerDeltaForDiffLevel(int diffLevel);
    BattleLevelInfo* getOneBattleLevelInfo(const std::string& id) const;
    void initChestInfoArray();
    void updateAllChestStatus();
    void generateNewBattleLevelInfoArray();
    int getCurTotalStarNum() const;
    std::vector<eng::RefPtr<GameItemInfo>> earnChestReward(GameItemInfo* chest);

    // ---- feature unlocks ----
    void updateFeatureUnlockedMapForLevel(int level);
    void updateFeatureUnlockDataForRoleLevelUp(int firstLevel, int lastLevel);
    int getFeatureUnlockValue(const std::string& id) const;
    void setFeatureUnlockValue(const std::string& id, bool unlocked);
    void setBattleMapUnlockValue(const std::string& levelId, bool unlocked);
    bool getBattleMapUnlockValue(const std::string& levelId) const;
    int getMaxKungfuCount() const;
    int getLevelForNextKungfu() const;
    int getRoleLevelForNewFeatureId(const std::string& featureId) const;
    int getRoleLevelForNewBattleLevelId(const std::string& levelId) const;
    std::vector<std::string> getTotalBattleLevelIdArray() const;
    std::vector<std::string> getTotalNeedUnlockSkillIdArray() const;

    // ---- skill books ----
    void initSkillBookConstData();
    void loadSkillBookConstDataStep(int step);
    // Start-up preloading of the whole books' skeletons, on large-memory devices only.
    void loadAniamtionCache(int index);
    void initSkillBookAnimCacheWithIndex(int index);
    void initSkillBookAnimCache();
    void addSpineAnimCacheWithSkillBookId(const std::string& constId, VavareraraRodida* fighter);
    SkillBookInfo* addOneSkillBookConstInfo(const std::string& constId);
    SkillBookInfo* getOneSkillBookConstInfoWithConstId(const std::string& constId) const;
    SkillBookInfo* getOneSkillBookWithConstId(const std::string& constId) const;
    bool hasLearnedOneKungfu(const std::string& constId) const;
    std::vector<std::string> getLockedGongfuArray() const;
    std::vector<SkillBookInfo*> getSkillBookLearnedArray() const { return learnedBooks; }
    std::vector<SkillBookInfo*> getSkillBookLearningArray() const { return learningBooks; }
    std::vector<SkillBookInfo*> getSkillBookUNLearnedArray() const { return unlearnedBooks; }
    std::vector<SkillBookInfo*> getSkillBookUpgradingArray() const { return upgradingBooks; }
    SkillBookInfo* addOneSkillBookWithConstId(const std::string& constId, bool learned);
    SkillBookInfo* addOneSkillBookWithItemId(const std::string& itemId, bool learned);
    void createInitSKillBooksDataForNewUser();
    // The owned books read from the save's "skillBookInfoMap", member by member. An entry
    // that is not an object, whose "constId" is not its key, or that names a book the table
    // does not hold becomes no record, so it is never learned or used; it is said once in
    // the log and kept for the save as it was read (a later table may hold its book).
    void restoreSkillBooksFromSave(Json::Value& section);
    // After a restore: the style in use is the one the save names when it is learned and in
    // the table, else the first learned style in the table's order, else the starting style
    // as a new player gets it; one log line when it is not the one the save names. The hero
    // fights with the style in use: without one it has no skeleton, so no skill and no hit
    // circle, and its battles can never end.
    void settleStyleInUse(const Json::Value& named);
    // Saved style entries that no record stands for, as they were read; written back with
    // the owned books while no record takes their ids.
    Json::Value keptSkillBookEntries;
    void buyKungfuBook(const std::string& itemId);
    void addBonusUsableSkillBookNum(int count) {
        bonusUsableSkillBookNum =
            std::clamp(bonusUsableSkillBookNum + std::clamp(count, -kMaxBonusSkillBooks, kMaxBonusSkillBooks),
                       0, kMaxBonusSkillBooks);
    }
    void addTestBook();
    void useOneSkillBookWithConstId(const std::string& constId);
    void useOneSkillBookWithIndex(int index);
    int getTheIndexOfCurUsingSKillBook() const;
    void updateBooksInfo();
    std::string getOneNewTrialSkillBookConstIdIfPossible();
    std::string getOneNewlyDroppedSkillBookConstIdIfPossible();
    // ---- styles screen: time left on a style's job ----
    // Seconds from `now` to `endTime`, worked out in 64 bits (saturating) and held to the
    // 32-bit range the screens count with, so an extreme end time in the save stays sane.
    static std::int32_t secondsLeftUntil(std::int64_t endTime, std::int64_t now);
    // Game-clock seconds left on the style's running learning, else its running upgrade;
    // 0 when neither runs.
    static std::int32_t getSkillBookSecondsLeft(const SkillBookInfo& book);
    // The gold that finishes a job with that many seconds left: one per started hour,
    // never below 0.
    static std::int32_t getFinishNowGoldCost(std::int32_t secondsLeft);

    // ---- skill-training log and debug statistics ----
    void trainNextSkill();
    void saveSkillTrainingData() { saveJsonData(); }
    void addOneSkillTrainingLogWithSkillInfoArray(Json::Value* doc, SkillInfo* attack,
                                                  const std::vector<SkillInfo*>& sequence, int count,
                                                  bool success);
    Json::Value getSolutionJsonData(Json::Value* doc, SkillInfo* attack);
    bool checkIfDefSkillIdArrayIsValid(Json::Value* doc, SkillInfo* attack,
                                       const std::vector<std::string>& sequence);
    void addOneSkillTrainingLogWithSkillInfo(SkillInfo* skill, SkillInfo* enemySkill, float start, float end);
    SkillTrainingLogScore getSkillTrainingLogScore(SkillInfo* skill, SkillInfo* enemySkill);
    bool loadJsonDataForDebug();
    void saveJsonDataForDebug();
    bool writeDebugFile();
    void addAndSaveOneDebugInfo(const std::string& key, const std::string& text);
    void initOneSkillLogWithSkillInfoIfNeeded(SkillInfo* skill, const std::string& roleKey);
    void addOneSkillCandidateLogWithSkillInfo(SkillInfo* skill, const std::string& roleKey);
    void addOneSkillUsedLogWithSkillInfo(SkillInfo* skill, const std::string& roleKey);
    void beginTimeTest();
    void endTimeTest(const std::string& label);

    // ---- tutorial ----
    bool battleTutorialIsFinished() const { return curTutorialId.empty(); }
    void initTutorialInfoArray(const std::string& packId, const std::string& skillBookId);
    // ---- battle tutorial ----
    TutorialInfo* addOneTutorialInfoWithId(const std::string& tutorialId, const std::string& skillId,
                                           const std::string& hintText, bool keepHintText);
    void curTutorialOpFinished();
    void curTutorialFinished();
    void allBattleTutorialFinished();
    void enterBattleAndShowTutorialWithSkillBookId(const std::string& skillBookId, const std::string& packId);
    void resetTutorialData();
    std::int32_t getNoviceStep() const;
    void setNextNoviceStep(std::int32_t step);
    // What the running battle scene does for the tutorial; the scene installs them while it
    // runs, since the record sits below the battle.
    struct TutorialSceneHooks {
        std::function<void()> hideTutorialIfNeeded;
        std::function<void()> prepareForNextTutorialIfNeeded;
        std::function<void()> moveProperDistForNormalBattle;
    };
    TutorialSceneHooks tutorialSceneHooks;

    // ---- members (many subsystems read them directly) ----
    std::vector<std::string> newWeaponTypeArray;
    std::string uuid;
    std::int32_t coin = 0;
    std::int32_t gold = 0;
    std::int64_t curExp = 0;
    std::int64_t gameTime = 0;
    std::int64_t loginTime = 0;
    std::int32_t noviceGuide = 0;
    Json::Value debugDoc;
    SkinInfo skinInfo;
    Json::Value srcData;
    // A data-only fighter the fighter layer makes; held without knowing its type.
    std::shared_ptr<VavareraraRodida> mainRole;
    std::string name;
    std::int32_t recentAtkMode = 0;
    // ---- touch controls ----
    // Written only by the battle's touch controls and the frame step's touch step.
    eng::Vec2 opSwipeVector;     // the smoothed finger point less where the touch began
    eng::Vec2 opTouchPos;        // the smoothed finger point
    eng::Vec2 opLatestTouchPos;  // where the touch began, then the smoothed point; the guard reads its y
    // The current touch command; its type is not reset when a new touch begins.
    OpInfoStruct curOpInfo = OpInfoStruct::freshRecordCommand();
    std::int64_t opPressDurationMs = 0;
    std::int64_t opPressStartMs = 0;  // clock milliseconds
    bool isTouchReleased = false;
    bool isDebugMode = false;
    bool saveHeldBack = false;
    // The save's written state, fed by the file-write queue's outcomes (PlayerSaveState.cpp).
    void listenToSaveWrites(const std::string& path);
    void noteSaveOutcome(bool written, const std::string& cause);
    bool newestProgressUnwritten = false;
    std::string unwrittenSaveCause;
    std::string loggedSaveCause;
    std::string listenedSavePath;
    std::shared_ptr<PlayerInfo*> saveListenerTarget;
    bool debugFileHeldBack = false;
    std::int64_t timeTestStart = 0;
    bool showHitButtonPanel = false;
    std::int32_t tappedHitButton = 0;
    std::map<std::string, LevelInfo*> levelInfoMap;  // owned
    LevelInfo* curLevelInfo = nullptr;
    std::int32_t battleLoseTime = 0;
    std::map<std::string, SkillBookInfo*> skillBookInfoMap;       // one reference each
    std::map<std::string, SkillBookInfo*> skillBookConstInfoMap;  // one reference each
    SkillBookInfo* usingSkillBookInfo = nullptr;
    std::vector<SkillBookInfo*> unlearnedBooks;
    std::vector<SkillBookInfo*> learnedBooks;
    std::vector<SkillBookInfo*> learningBooks;
    std::vector<SkillBookInfo*> upgradingBooks;
    bool canInteractWithGameItems = true;
    std::int32_t lastTestSkillIndex = 0;
    std::int32_t trainSkillCount = 0;
    std::int32_t curTrainSkillIndex = 0;
    std::int32_t trainSkillTimes = 0;
    std::int32_t trainSkillLoopTime = 0;
    std::int32_t bonusUsableSkillBookNum = 0;
    std::vector<std::string> wholeBookIdArray;
    std::map<std::string, int> trialUsedBookIdMap;
    std::int32_t maxFellowNum = 0;
    std::int32_t curBattleFellowNum = 0;
    std::int32_t maxThrowingWeaponNum = 0;
    std::int32_t curBattleThrowingWeaponNum = 0;
    bool hasShownSummonFellowHint = false;
    bool hasShownThrowWeaponHint = false;
    std::map<std::string, int> featureUnlockedMap;
    std::map<std::string, int> featureUnlockedCustomDataMap;
    bool unlockAllBattleMaps = false;
    BattleLevelInfo* curBattleLevelInfo = nullptr;
    std::map<std::string, BattleLevelInfo*> totalBattleLevelInfoMap;  // owned
    // The sequence names table records and, from the second game round on, records of its
    // own, which sequenceOwnedLevels holds.
    std::vector<BattleLevelInfo*> battleLevelSequence;
    std::vector<std::unique_ptr<BattleLevelInfo>> sequenceOwnedLevels;
    // ---- configuration reload ----
    // Table records a reload replaced: the sequence and the current level move to the new
    // ones, but a running battle may still hold an old one, so they live on to the end.
    std::vector<std::unique_ptr<BattleLevelInfo>> retiredBattleLevels;
    void replaceBattleLevelRecord(const std::string& id, BattleLevelInfo* fresh);
    // ---- completions given to the platform ----
    // Completions hold a weak reference to this: it expires with the record.
    std::shared_ptr<const bool> aliveToken = std::make_shared<const bool>(true);
    std::int32_t levelsPerGameRound = 0;
    float battlePowerBase[3] = {0, 0, 0};  // per difficulty 1 to 3
    float battlePowerStep[3] = {0, 0, 0};
    std::int32_t curBattleLevelIndex = 0;
    std::int32_t curGameRound = 0;
    std::string pkOpponentId;
    float pkHp = 0;
    float pkMaxHp = 0;
    float pkRecoverRate = 0.25f;
    std::int64_t pkRecoverSeconds = 0;
    std::int64_t pkFullHpTime = 0;
    std::int32_t pkCoinReward = 500;
    std::map<std::string, GameItemInfo*> gameItemInfoMap;       // one reference each
    std::map<std::string, GameItemInfo*> totalGameItemInfoMap;  // one reference each
    GameScene* curGameScene = nullptr;  // registered by the battle scene; cleared when it goes
    bool isBattleInputBlocked = false;
    // The operation the shown tutorial step waits for.
    bool isWaitingForTutorialOp = false;
    std::int32_t tutorialOpType = -1;      // 0 tap, 1 swipe, 3 long press
    std::int32_t tutorialOpDirection = 0;  // absolute direction: 1 right, 2 left
    bool showSkillPanelForClick = false;
    bool hasFinishedBasicBattleTutorial = false;
    std::vector<TutorialInfo*> tutorialInfoArray;  // owned
    std::string curTutorialPackId;
    std::string curTutorialId;
    std::int32_t curTutorialIndex = 0;
    bool hasShownCurTutorial = false;
    TutorialInfo* curTutorialInfo = nullptr;
    bool tutorialExitRequested = false;  // cleared with the tutorial; nothing sets it
    Json::Value skillTrainingDoc;
    GM::SavedCount curWinningStreak;
    GM::SavedCount pkWinTimes;
    GM::SavedCount pkLossTimes;
    std::int32_t curTotalStarNum = 0;
    std::vector<GameItemInfo*> chestInfoArray;
    bool isNewUser = false;
    // The start-up walk over the skill-book configuration: its ids, taken once, and the next.
    std::vector<std::string> skillBookConfigIds;
    std::size_t skillBookConfigWalk = 0;
    std::int32_t forceGuideStep = 0;
    std::int32_t pvpRank = 1;

  private:
    void restorePkHealth();
    void rebuildMainRole(int level);
    void updateStarsAndChests();

    // ---- save written straight from the records ----
    // A save writes the record maps and the training log into the text straight from the
    // records, not through a document tree; the save document's members for them hold a
    // null placeholder until someone reads the document, which then gets them from the
    // text that was saved (the document as the save left it).
    void writeSaveScalars(Json::Value& doc);
    void writeSaveSectionsIntoDocument(Json::Value& doc);
    bool writeSaveText(const Json::Value& doc, std::string& text);
    void bringSavedSectionsIntoDocument();
    // ---- training log taken from the restored save ----
    // The restored document's training log moves into the record instead of being copied;
    // the document's member becomes a placeholder read back from the save's own text, as
    // after a save. Without that text (empty) the log is copied.
    void takeTrainingLogFromDocument(std::string savedText);
    std::string saveTextJustRead;  // the text the save document was just parsed from
    std::string savedTextOfPendingSections;
    std::vector<const Json::Value*> pendingSectionSlots;
    // While the records restore from the document's sections in place, a save leaves
    // those sections where they are.
    bool restoringFromSaveDocument = false;
};
