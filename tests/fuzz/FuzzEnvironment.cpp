#include "FuzzEnvironment.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/SceneHooks.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/BattleRoleInfo.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookTable.h"
#include "fighter/VavareraraRodida.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "engine/services/Random.h"
#include "gm/AES.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "platform/desktop/AESUtils.h"
#include "platform/desktop/AppBridge.h"
#include "platform/desktop/StandIns.h"
#include "screens/MainScene.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Every configuration document the game loads, by type.
constexpr int kConfigTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};
constexpr std::uint32_t kSeed = 12345;
constexpr float kFrame = 1.0f / 60.0f;
// The battle's own frames before its fighters are checked: the intro has built them by then.
constexpr int kFighterCheckFrame = 30;

// A boss is counted on the field a second and a half before it comes in; a count that
// nothing answers for longer than this waits for good.
constexpr int kUnansweredEnemyFrames = 180;

// The game's millisecond clock: frames advance it, every input starts it at 0.
std::int64_t milliseconds = 0;
bool logShown = false;

// With the log shown, what the frames reached: each new scene and the battle's progress.
void traceFrame(int frame) {
    static const eng::Scene* shown = nullptr;
    static bool battleStarted = false;
    const eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (running != shown) {
        shown = running;
        fprintf(stderr, "frame %d: scene %s\n", frame, running ? running->getName().c_str() : "(none)");
    }
    const GameScene* battle = GameScene::getCurrent();
    const bool started = battle && battle->battleStarted;
    if (started != battleStarted) {
        battleStarted = started;
        fprintf(stderr, "frame %d: battle %s with %zu fighters\n", frame, started ? "started" : "left",
                battle ? battle->PlayersArray.size() : std::size_t{0});
    }
}

// The enemies on the stage whose fall or flight still lowers the level's field count.
int countedEnemiesOnStage(const GameScene& battle) {
    int count = 0;
    for (const VavareraraRodida* fighter : battle.PlayersArray)
        if (fighter && !fighter->isHero() && fighter->teamId != TeamIdPlayer && fighter->killNotCounted &&
            fighter->delegate)
            ++count;
    return count;
}

// What the level can still send in: its soldier queue, a duel's reserve or the PvP queue.
struct QueuedEnemies {
    int queued = 0;
    int makeable = 0;
};

// A queued soldier is made as the computer fighter's factory makes it, with the style its
// role names; a duel enemy or a PvP opponent gets the starting style when it names none.
QueuedEnemies queuedEnemiesOf(const BattleLevelInfo& level, const PlayerInfo& player) {
    QueuedEnemies enemies;
    if (level.spawnEnemyMode == "duel") {
        enemies.queued = std::max(level.getAvailableRoleNumForDuel(2), 0);
        enemies.makeable = enemies.queued;
        return enemies;
    }
    const bool pk = level.spawnEnemyMode == "pk";
    const int next = std::max(pk ? level.usedEnemyRoleNum : level.rolesToAddIndex, 0);
    for (std::size_t i = static_cast<std::size_t>(next); i < level.rolesToAdd.size(); ++i) {
        ++enemies.queued;
        const BattleRoleInfo* role = level.rolesToAdd[i].get();
        const std::string style = role ? jsonread::getString(role->roleConfig, "skillBookConstId") : "";
        if (pk || (role && player.getOneSkillBookConstInfoWithConstId(style))) ++enemies.makeable;
    }
    return enemies;
}

}  // namespace

Environment& Environment::get() {
    static Environment environment;
    return environment;
}

Environment::Environment() {
    std::string pattern = (fs::temp_directory_path() / "inkfist-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    root_ = pattern;
    writablePath_ = root_ + "/writable/";
    fs::create_directories(writablePath_);

    // INKFIST_FUZZ_LOG=1 shows the game's log lines, to see what an input reached.
    const char* showLog = getenv("INKFIST_FUZZ_LOG");
    logShown = showLog && *showLog == '1';
    if (logShown)
        eng::setLogSink([](std::string_view line) {
            fprintf(stderr, "log: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    else
        eng::setLogSink([](std::string_view) {});
    eng::setWallClock([] { return std::int64_t{1772445600}; });
    eng::setMillisecondClock([] { return milliseconds; });
    eng::seedRandom(kSeed);

    eng::FileUtils::resetInstance();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(std::string(INKFIST_RES_DIR) + "/");
    files->setWritablePath(writablePath_);
    eng::Director::getInstance();
    desktop::installStandIns(desktop::DesktopSettings{});
}

Environment::~Environment() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string Environment::writeWritable(const std::string& name, std::string_view bytes) const {
    const fs::path path = writablePath_ + name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

void Environment::removeWritable(const std::string& name) const {
    std::error_code ignored;
    fs::remove(writablePath_ + name, ignored);
}

void Environment::clearWritable() const {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(writablePath_, ignored))
        fs::remove_all(entry.path(), ignored);
}

std::string Environment::encipher(std::string_view plainText) const {
    return desktop::AESUtils::encrypt(GM::AES::getKeyString(), std::string(plainText));
}

void Environment::loadSampleConfiguration() {
    if (configurationLoaded_) return;
    for (int type : kConfigTypes)
        GM::GameManager::sharedManager()->loadConstData(type);
    configurationLoaded_ = true;
}

void Environment::installGame() {
    if (gameInstalled_) return;
    gameInstalled_ = true;
    // Saves are written at once: no writer thread outlives an input.
    eng::FileWriteQueue::shared().setMode(eng::FileWriteQueue::Mode::Immediate);
    desktop::setNativeAppCallback([](const std::string& tag) { GM::appCallback(tag); });
    installSceneHooks();  // the result views, the intro and the pause view with the others

    AppDelegate::setUpFrameAndResourcePaths();
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    runFrames(1);
}

void Environment::beginInput() {
    reach_ = {};
    fighterCheck_ = FighterCheck::StyleAndBones;
    battleFrames_ = 0;
    unansweredEnemyFrames_ = 0;
    milliseconds = 0;
    eng::seedRandom(kSeed);
}

void Environment::runFrames(int count) {
    eng::Director* director = eng::Director::getInstance();
    for (int i = 0; i < count && !director->isEndRequested(); ++i) {
        // The player record sets the hero's control mode at each start; the hero fights by
        // itself so that the battle goes on without touches.
        if (GameScene::getCurrent() && GM::AtkMode != GM::HandleModeAuto) GM::AtkMode = GM::HandleModeAuto;
        milliseconds += static_cast<std::int64_t>(kFrame * 1000.0f);
        director->mainLoop(kFrame);
        const eng::Scene* running = director->getRunningScene();
        if (running && running->getName() == "MainScene") reach_.hubShown = true;
        if (const GameScene* battle = GameScene::getCurrent(); battle && battle->battleStarted) {
            reach_.battleStarted = true;
            reach_.mostFighters = std::max(reach_.mostFighters, battle->PlayersArray.size());
            if (++battleFrames_ >= kFighterCheckFrame) {
                checkBattleFighters(battleFrames_);
                checkBattleEnemies(battleFrames_);
            }
        } else {
            battleFrames_ = 0;
            unansweredEnemyFrames_ = 0;
        }
        if (logShown) traceFrame(i + 1);
    }
}

void Environment::checkBattleFighters(int battleFrame) const {
    const GameScene* battle = GameScene::getCurrent();
    if (fighterCheck_ == FighterCheck::None || !battle) return;
    for (const VavareraraRodida* fighter : battle->PlayersArray) {
        if (!fighter) continue;
        const bool styled = fighter->theSkillBookInfo && skillbooks::isInTable(fighter->theSkillBookInfo->constId);
        const bool boned = fighter->getSkeletonPlayer() && !fighter->boneMap.empty();
        if (styled && (boned || fighterCheck_ == FighterCheck::Style)) continue;
        fprintf(stderr,
                "fuzz: battle frame %d: a fighter of role \"%s\" (team %d) fights with %s%s; its battle can "
                "never end\n",
                battleFrame, fighter->roleConstId.c_str(), fighter->teamId,
                styled ? "a style of the table" : "no style of the skill-book table",
                boned ? "" : (fighter->getSkeletonPlayer() ? ", on a skeleton without bones" : ", with no skeleton"));
        abort();
    }
}

void Environment::checkBattleEnemies(int battleFrame) {
    const GameScene* battle = GameScene::getCurrent();
    const PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    const BattleLevelInfo* level = player ? player->curBattleLevelInfo : nullptr;
    if (!battle || !level || battle->battleOver) {
        unansweredEnemyFrames_ = 0;
        return;
    }
    const int onStage = countedEnemiesOnStage(*battle);
    const QueuedEnemies queue = queuedEnemiesOf(*level, *player);
    // A queued role that can't be made is rightly counted until the spawner reaches it and
    // drops it; one counted on the field must stand there.
    const bool answered = level->enemiesOnFieldNum <= onStage && level->enemiesToAddNum <= queue.queued;
    unansweredEnemyFrames_ = answered ? 0 : unansweredEnemyFrames_ + 1;
    if (unansweredEnemyFrames_ <= kUnansweredEnemyFrames) return;
    fprintf(stderr,
            "fuzz: battle frame %d: level %s counts %d enemies on the field and %d still to come, but %d "
            "fighters stand on the stage and %d wait in its queue (%d of which can be made); its battle can "
            "never end\n",
            battleFrame, level->id.c_str(), level->enemiesOnFieldNum, level->enemiesToAddNum, onStage,
            queue.queued, queue.makeable);
    abort();
}

void Environment::runScene(eng::Scene* scene, int frames) {
    if (scene) {
        eng::Director::getInstance()->replaceScene(scene);
        runFrames(frames);
    }
    leaveScene();
}

void Environment::leaveScene() {
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    runFrames(2);
    MainScene::destroyMainscene();
    desktop::AppBridge::joinReportThreads();
}

PlayerInfo* Environment::restorePlayer() {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    gm->initPlayerInfo(nullptr);
    gm->m_pPlayerInfo->loadConstJsonData();
    gm->m_pPlayerInfo->loadPlayerCustomJsonData();
    return gm->m_pPlayerInfo;
}

bool Environment::playBattle(const std::string& levelId, int frames) {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (!player || !player->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId, "")) return false;
    return playLevelScene(player, frames);
}

bool Environment::playCurrentBattle(int frames) {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (!player) return false;
    player->loadCurBattleLevelInfo();
    if (player->curBattleLevelInfo) return playLevelScene(player, frames);
    // No level sequence yet: the furthest map level the record has opened, as the map offers
    // it; a tutorial level whose tutorial the record has finished is behind it.
    std::string furthest;
    for (const auto& [id, unlocked] : player->featureUnlockedMap) {
        if (id.rfind("mapLevel_", 0) != 0 || !unlocked) continue;
        const BattleLevelInfo* level = player->getOneBattleLevelInfo(id);
        if (level && !level->tutorialPackId.empty() && level->hasFinishedTutorial) continue;
        furthest = id;
    }
    return !furthest.empty() && playBattle(furthest, frames);
}

bool Environment::playLevelScene(PlayerInfo* player, int frames) {
    eng::Scene* stage = player->getSceneWithBattleLevelInfo(player->curBattleLevelInfo);
    if (!stage) return false;
    const int savedMode = GM::AtkMode;
    runScene(stage, frames);
    GM::AtkMode = savedMode;
    return true;
}

void Environment::forgetPlayer() {
    leaveScene();
    GM::GameManager* gm = GM::GameManager::sharedManager();
    gm->m_bGameEntered = false;
    gm->initPlayerInfo(nullptr);
}

}  // namespace fuzz
