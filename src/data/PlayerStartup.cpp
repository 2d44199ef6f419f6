// The player record filled in small steps at launch, so that the launch screen can move
// its progress bar between them: the tables first, then the save or a new player.
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

using GM::GameManager;

void PlayerInfo::loadJsonDatasStep(int step) {
    switch (step) {
        case 0:
            initLevelInfoWithConstData();
            break;
        case 2:
            initGameItemConstData();
            break;
        case 3:
            initBattleLevelInfoData();
            break;
        case 4: {
            Json::Value loaded;
            const bool readable =
                GameManager::sharedManager()->loadJsonDataFromFile(kSaveFileName, &loaded) &&
                loaded.isObject();
            isNewUser = !readable;
            if (readable) {
                srcData.swap(loaded);
            } else {
                // The first save of the new player must not overwrite a save that only
                // failed to be read.
                saveHeldBack = setAsideUnreadableFile(kSaveFileName) == SetAside::Failed;
                srcData = Json::Value(Json::objectValue);
            }
            break;
        }
        case 5:
            if (isNewUser) {
                createInitSKillBooksDataForNewUser();
                rebuildMainRole(1);
                restorePkHealth();
            } else {
                loadDataFromPlayerJson();
            }
            break;
        case 6:
            if (isNewUser)
                generateNewBattleLevelInfoArray();
            else
                setLocalGameData();
            break;
        case 7:
            addTestColor();
            if (isNewUser) addDefaultSkinForNewUser();
            break;
        case 8:
            if (isNewUser) saveJsonData();
            break;
        case 9:
            updateAllBattleLevelsRewardItemHintInfo();
            featureUnlockedMap["mapLevel_0001"] = 1;
            featureUnlockedCustomDataMap["mapLevel_0001"] = 1;
            updateFeatureUnlockedMapForLevel(getLevel());
            break;
        default:
            break;
    }
}
