#include <filesystem>
#include <string>

#include "engine/services/UserDefault.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/OC.h"
#include "platform/desktop/AppBridge.h"
#include "support/GameTestSupport.h"

namespace {

class FacadesTest : public gametest::GameTest {};

TEST_F(FacadesTest, InactiveServicesNeverAnswer) {
    int answers = 0;
    auto answer = [&answers](int, const std::string&) { ++answers; };
    GM::Server::getRankingList(answer);
    GM::Server::pvpRankBegin("enemy", answer);
    GM::Server::loginWithUUID("uuid", answer);
    GM::Server::synchronizePlayerinfo([&answers](int) { ++answers; });
    GM::Share::login([&answers] { ++answers; });
    GM::Share::getProfile([&answers](const std::string&, const std::string&) { ++answers; });
    GM::SRE::stopRecord([&answers](bool) { ++answers; });
    GM::OC::showAlert("t", "m", [&answers] { ++answers; });
    // The frames give an answer queued for the game loop the chance to run before the count is
    // read.
    runFrames(3);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(GM::Share::isLogin());
    EXPECT_FALSE(GM::Server::hasConnectInertnet());
    EXPECT_EQ(GM::Share::getSocialId(), "");
    EXPECT_EQ(GM::OC::getDocumentStorageSize(), "1 M");
}

TEST_F(FacadesTest, DeviceQuestionsStoreAndMailGoToThePlatform) {
    desktop::DesktopSettings settings;
    settings.deviceName = "Pixel";
    settings.imei = "35-1234";
    installStandIns(settings);
    EXPECT_EQ(GM::OC::getDeviceUserName(), "Pixel");
    EXPECT_EQ(GM::OC::getDeviceUUID(), "35-1234");
    EXPECT_FALSE(GM::OC::getIsBigMemoryDevice());
    GM::GameManager::sharedManager()->contactUS();
    GM::Share::gotoAppRate();
    EXPECT_EQ(desktop::AppBridge::getCallLog(),
              (std::vector<std::string>{"sendEmail", "gotoGoogleplayStore"}));
}

TEST_F(FacadesTest, ItemFolderSizeCountsItsEntries) {
    writeResource("res/items/weapon/a.png", "x");
    writeResource("res/items/weapon/b.png", "x");
    // The folder is named relative to res/items; a folder that does not exist counts as 0.
    EXPECT_EQ(GM::GameManager::sharedManager()->getDirectoryContentSize("weapon"), 2);
    EXPECT_EQ(GM::GameManager::sharedManager()->getDirectoryContentSize("none"), 0);
}

using FacadesDeathTest = FacadesTest;

TEST_F(FacadesDeathTest, ResetNewGameDeletesTheSaveAndEndsTheProcess) {
    writeWritableFile("playerInfo.json", "save");
    EXPECT_EXIT(
        {
            eng::UserDefault::getInstance()->setFloatForKey("_mapLevellayout_", 300.0f);
            GM::GameManager::sharedManager()->resetNewGame();
            runFrames(1);
        },
        ::testing::ExitedWithCode(0), "");
    // The forked child shares this test's folder.
    EXPECT_FALSE(std::filesystem::exists(writablePath() + "playerInfo.json"));
    relaunch();
    // The child changed the stored settings, not this process's memory, hence the relaunch before
    // reading. The default of -1 tells a missing key from the stored 0.
    EXPECT_EQ(eng::UserDefault::getInstance()->getFloatForKey("_mapLevellayout_", -1.0f), 0.0f);
}

TEST_F(FacadesTest, ClearingWithoutASaveKeepsRunning) {
    GM::OC::clearAllData();
    // With no save to delete the process must go on; an exit put off to a later frame would happen
    // here.
    runFrames(2);
    SUCCEED();
}

}  // namespace
