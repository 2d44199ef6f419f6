// The stage a battle level is fought on: its stage scene, the scene record made current
// for it, and the files of the stage's recorded battle.
#include "data/PlayerInfo.h"
#include "data/interim/StageScenes.h"
#include "engine/services/FileUtils.h"

using namespace datainterim;

namespace {

struct Stage {
    const char* sceneId;
    const char* record;
    eng::Scene* (*create)(Json::Value&);
};

const Stage kStages[] = {
    {"street", "level_0001", &StreetGameScene::createScene},
    {"warehouse", "level_0002", &WarehouseGameScene::createScene},
    {"bambooForest", "level_0003", &BambooforestGameScene::createScene},
    {"teahouse", "level_0004", &TeahouseGameScene::createScene},
    {"peak", "level_0005", &PeakGameScene::createScene},
    {"peachGarden", "level_0006", &PeachGardenGameScene::createScene},
    {"palace", "level_0007", &PalaceGameScene::createScene},
    {"arena", "level_0008", &ArenaGameScene::createScene},
    {"desert", "level_0009", &DesertGameScene::createScene},
    {"drawbridge", "level_0010", &DrawbridgeGameScene::createScene},
};
const Stage kCommonStage = {"", "level_0003", &CommonGameScene::createScene};

const Stage& stageFor(const std::string& sceneId) {
    for (const Stage& stage : kStages)
        if (sceneId == stage.sceneId) return stage;
    return kCommonStage;
}

}  // namespace

eng::Scene* PlayerInfo::getSceneWithBattleLevelInfo(BattleLevelInfo* level) {
    if (!level) level = curBattleLevelInfo;
    const Stage& stage = stageFor(level ? level->sceneId : std::string());
    auto it = levelInfoMap.find(stage.record);
    curLevelInfo = it == levelInfoMap.end() ? nullptr : it->second;
    Json::Value config;
    return stage.create(config);
}

std::string PlayerInfo::getSelectedLevelRecordFilePath(bool video, bool checkWritable, bool allowSpecial) {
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
        return curLevelInfo->constId == "level_0001" ? "res/levelOneDemoVideo.mp4" : std::string();
    }
    std::string path = curLevelInfo->recordFileName + curLevelInfo->imageSuffix;
    if (!checkWritable) return path;
    path = writable + path;
    if (files->isFileExist(path)) return path;
    return "res/" + curLevelInfo->recordFileName + "_preview" + curLevelInfo->imageSuffix;
}

void PlayerInfo::prepareToExitCurGameScene() {
    if (curGameScene) curGameScene->m_bLeavingBattle = true;
}
