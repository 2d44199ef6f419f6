/*
 * Gives each game test a small world of its own: SetUp points the log, the clocks and the file
 * roots at the fixture, then drops and rewires the game's singletons. TearDown takes this apart,
 * joining the report threads before the singletons go and deleting the folder last. JSON data
 * files share one route, from text through encipher to a whole-file write under one of the two
 * roots. Time stands still unless a test moves it: runFrames advances the millisecond clock, and
 * the wall clock changes only through its two setters.
 */
#include "support/GameTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/SceneHooks.h"
#include "battle/GameScene.h"
#include "battle/PreBattleIntro.h"
#include "battle/TargetIndex.h"
#include "data/PlayerInfo.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlatformConfig.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "gm/AES.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/OC.h"
#include "platform/desktop/AESUtils.h"
#include "platform/desktop/AppBridge.h"
#include "platform/desktop/StandIns.h"

namespace fs = std::filesystem;

namespace gametest {

namespace {

// Truncation matters when a test rewrites a file: a shorter text leaves no tail of the longer one.
// Binary mode keeps enciphered bytes and line ends as given.
void writeWhole(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string jsonText(const Json::Value& document) {
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, document);
}

void forgetGameSingletons() {
    GM::GameManager::destroyManager();
    GM::Local::reset();
    GM::OC::resetSkillDict();
    SoundManager::destroyManager();
    // A reward completion left pending by one test may hold that test's state; asking for a
    // rewarded ad is the one way the game empties the slot.
    GM::Admob::hasRewardAd();
}

}  // namespace

void GameTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "inkfist-game-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    resourceRoot_ = root_ + "/resources/";
    writablePath_ = root_ + "/writable/";
    fs::create_directories(resourceRoot_);
    fs::create_directories(writablePath_);

    // The sink and both clocks capture this fixture, so TearDown must replace them before the
    // object dies.
    eng::setLogSink([this](std::string_view line) { logLines_.emplace_back(line); });
    eng::setWallClock([this] { return wallClock_; });
    eng::setMillisecondClock([this] { return milliseconds_; });
    eng::seedRandom(kSeed);

    // The reset comes first so that both roots are set on the new instance.
    eng::FileUtils::resetInstance();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(resourceRoot_);
    files->setWritablePath(writablePath_);
    eng::UserDefault::resetInstance();
    eng::AudioEngine::resetInstance();
    eng::Director::resetInstance();
    eng::Director::getInstance();  // made here, not on a platform thread that reports an ad
    installStandIns(desktopSettings());
    // The stand-in's call log lives for the whole process; each test starts with none.
    desktop::AppBridge::clearCallLog();
    forgetGameSingletons();
    installSceneHooks();  // every upward hook, as the app's start-up wires them
    // A test's battle starts at once and pauses without a view, unless the test installs
    // the round banner or the pause view itself.
    PreBattleIntro::install(nullptr);
    // Both hooks are cleared after installSceneHooks, which would otherwise wire them again.
    GameScene::pauseViewMaker = nullptr;
}

void GameTest::TearDown() {
    // Debug builds check every choice of the battle's target index against the walk.
    EXPECT_EQ(targeting::disagreements(), 0u) << "the target index chose otherwise than the walk";
    // The counter outlives the test; zeroing it keeps one failure from spreading to the tests that
    // follow.
    targeting::disagreements() = 0;
    // A report thread may still reach the director or the game, so the threads end before either
    // is dropped.
    desktop::AppBridge::joinReportThreads();
    forgetGameSingletons();
    eng::Director::resetInstance();
    eng::AudioEngine::resetInstance();
    eng::UserDefault::resetInstance();
    eng::FileUtils::resetInstance();
    eng::JavaBridge::unregisterAll();
    eng::clearPlatformSettings();
    eng::resetClocks();
    eng::setLogSink({});
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void GameTest::installStandIns(const desktop::DesktopSettings& settings) {
    desktop::installStandIns(settings);
    desktop::setNativeAppCallback([](const std::string& tag) { GM::appCallback(tag); });
}

void GameTest::writeResource(const std::string& name, const std::string& text) {
    writeWhole(resourceRoot_ + name, text);
}

void GameTest::writeConfig(const std::string& name, const Json::Value& document) {
    writeResource(name, encipher(jsonText(document)));
}

void GameTest::writeWritableDataFile(const std::string& name, const Json::Value& document) {
    writeWritableFile(name, encipher(jsonText(document)));
}

void GameTest::writeWritableFile(const std::string& name, const std::string& bytes) {
    writeWhole(writablePath_ + name, bytes);
}

// A missing file reads as an empty string, just like an empty one.
std::string GameTest::readFile(const std::string& fullPath) const {
    std::ifstream in(fullPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string GameTest::encipher(const std::string& plainText) const {
    return desktop::AESUtils::encrypt(GM::AES::getKeyString(), plainText);
}

std::string GameTest::decipher(const std::string& cipherText) const {
    return desktop::AESUtils::decrypt(GM::AES::getKeyString(), cipherText);
}

// The clocks, the log lines, the random source and the file roots carry over, so the next launch
// finds the same save at the same time.
void GameTest::relaunch() {
    desktop::AppBridge::joinReportThreads();
    forgetGameSingletons();
    eng::UserDefault::resetInstance();
    eng::Director::resetInstance();
    eng::Director::getInstance();
}

void GameTest::loadSampleGame() {
    // Only the resource root moves; saves still go to the test's own writable folder, and
    // writeResource still writes to the temporary one.
    eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
    GM::GameManager* gm = GM::GameManager::sharedManager();
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12})
        gm->loadConstData(type);
    // The player record must exist before the two loads below go through its pointer.
    gm->initPlayerInfo(nullptr);
    gm->m_pPlayerInfo->loadConstJsonData();
    gm->m_pPlayerInfo->loadPlayerCustomJsonData();
}

void GameTest::setWallClock(std::int64_t seconds) {
    wallClock_ = seconds;
}

void GameTest::advanceWallClock(std::int64_t seconds) {
    wallClock_ += seconds;
}

void GameTest::runFrames(int count, float dt) {
    eng::Director* director = eng::Director::getInstance();
    for (int i = 0; i < count; ++i) {
        // The clock moves before the frame runs, and fractions are cut: a step of 1/60 s adds 16
        // ms, so 60 frames add 960 ms.
        milliseconds_ += static_cast<std::int64_t>(dt * 1000.0f);
        director->mainLoop(dt);
    }
}

bool GameTest::loggedLineContaining(const std::string& text) const {
    for (const std::string& line : logLines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

Json::Value GameTest::parseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) {
        // ADD_FAILURE marks the test failed without returning, which a function with a return
        // value needs; the caller goes on with whatever was parsed.
        ADD_FAILURE() << "bad JSON in a test: " << errors;
    }
    return value;
}

}  // namespace gametest
