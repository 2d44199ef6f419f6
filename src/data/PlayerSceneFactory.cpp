// The stage a battle level is fought on: its stage scene, the scene record made current
// for it, and the files of the stage's recorded battle.
#include <utility>

#include "data/PlayerInfo.h"
#include "data/StageSceneHooks.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace {

// Turns a battle level's scene id into a stage kind and a scene record, and reaches the battle
// layer through one set of hooks held for the whole process. Choosing a stage also sets
// curLevelInfo, which the recorded-file lookup then reads. The hooks have to be installed before a
// stage is asked for; until then making a stage or finding the hero logs a message and gives null.
StageSceneHooks& installedHooks() {
    static StageSceneHooks hooks;
    return hooks;
}

struct Stage {
    const char* sceneId;
    const char* record;
    StageKind kind;
};

const Stage kStages[] = {
    {"street", "level_0001", StageKind::Street},
    {"warehouse", "level_0002", StageKind::Warehouse},
    {"bambooForest", "level_0003", StageKind::Bambooforest},
    {"teahouse", "level_0004", StageKind::Teahouse},
    {"peak", "level_0005", StageKind::Peak},
    {"peachGarden", "level_0006", StageKind::PeachGarden},
    {"palace", "level_0007", StageKind::Palace},
    {"arena", "level_0008", StageKind::Arena},
    {"desert", "level_0009", StageKind::Desert},
    {"drawbridge", "level_0010", StageKind::Drawbridge},
};
// A scene id that is in no row of the table gets the Common stage, but shares the record
// level_0003 with the bambooForest row.
const Stage kCommonStage = {"", "level_0003", StageKind::Common};

const Stage& stageFor(const std::string& sceneId) {
    for (const Stage& stage : kStages)
        if (sceneId == stage.sceneId) return stage;
    return kCommonStage;
}

}  // namespace

void setStageSceneHooks(const StageSceneHooks& hooks) {
    installedHooks() = hooks;
}

const StageSceneHooks& stageSceneHooks() {
    return installedHooks();
}

VavareraraRodida* battleHeroOf(GameScene* scene) {
    const StageSceneHooks& hooks = stageSceneHooks();
    if (!scene) return nullptr;
    if (!hooks.heroOf) {
        static bool told = false;
        // The exchange returns the old value and sets the flag, so the message appears on the
        // first call without a hook and not on later ones.
        if (!std::exchange(told, true)) eng::log("no battle layer installed to find the battle scene's hero");
        return nullptr;
    }
    return hooks.heroOf(scene);
}

eng::Scene* PlayerInfo::getSceneWithBattleLevelInfo(BattleLevelInfo* level) {
    if (!level) level = curBattleLevelInfo;
    const Stage& stage = stageFor(level ? level->sceneId : std::string());
    // A find leaves the map as it is when the record is absent. The current record changes even if
    // no stage can be made below.
    auto it = levelInfoMap.find(stage.record);
    curLevelInfo = it == levelInfoMap.end() ? nullptr : it->second;
    Json::Value config;
    const StageSceneHooks& hooks = stageSceneHooks();
    if (!hooks.makeStageScene) {
        eng::log("PlayerInfo::getSceneWithBattleLevelInfo: no stage maker installed, no stage for \"%s\"",
                 stage.record);
        return nullptr;
    }
    return hooks.makeStageScene(stage.kind, config);
}

std::string PlayerInfo::getSelectedLevelRecordFilePath(bool video, bool checkWritable, bool allowSpecial) {
    // The fallback is stored, so the first record stays selected for later calls too.
    if (!curLevelInfo && !levelInfoMap.empty()) curLevelInfo = levelInfoMap.begin()->second;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    if (allowSpecial && curBattleLevelInfo && curBattleLevelInfo->isSpecial)
        return writable + (video ? "specialBattle.mp4" : "specialBattle.png");
    // No scene records at all: nothing recorded to show.
    if (!curLevelInfo) return {};
    if (video) {
        const std::string path = writable + curLevelInfo->recordFileName + curLevelInfo->videoSuffix;
        if (files->isFileExist(path)) return path;
        // Only level_0001 has a demo to fall back on; for other records an empty string means
        // there is no video.
        return curLevelInfo->constId == "level_0001" ? "res/levelOneDemoVideo.mp4" : std::string();
    }
    std::string path = curLevelInfo->recordFileName + curLevelInfo->imageSuffix;
    if (!checkWritable) return path;
    path = writable + path;
    if (files->isFileExist(path)) return path;
    // With recordFileName "a" and imageSuffix ".png", an unchecked call gives "a.png", a checked
    // one gives the writable folder plus "a.png", or "res/a_preview.png" when that file does not
    // exist.
    return "res/" + curLevelInfo->recordFileName + "_preview" + curLevelInfo->imageSuffix;
}

void PlayerInfo::prepareToExitCurGameScene() {
    if (curGameScene && stageSceneHooks().markLeaving) stageSceneHooks().markLeaving(curGameScene);
}
