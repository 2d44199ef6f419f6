// The save written straight from the records: byte for byte the text JsonCpp's stream
// writer gives for the document the save table describes; the save document as read
// afterwards; and saves queued off the game loop, written when the app leaves.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "data/PlayerInfo.h"
#include "engine/services/FileWriteQueue.h"
#include "gm/GameManager.h"
#include "support/LargePlayerRecord.h"

namespace {

using GM::GameManager;

// Each test runs against the large-record configuration and compares the deciphered save file with
// a text built independently through JsonCpp. Tests may switch the shared write queue to Manual,
// since the teardown switches it back.
class PlayerSaveTextTest : public gametest::LargeRecordTest {
  protected:
    void SetUp() override {
        LargeRecordTest::SetUp();
        loadLargeRecordConfiguration();
    }
    void TearDown() override {
        // The queue is shared by the whole process, so a test that left it in Manual would make
        // later tests read files that were not written yet.
        eng::FileWriteQueue::shared().setMode(eng::FileWriteQueue::Mode::Immediate);
        LargeRecordTest::TearDown();
    }

    // Reads the file itself, so a save still waiting in the queue does not show here.
    std::string savedText() { return decipher(readFile(writablePath() + "playerInfo.json")); }

    // The document as the save table builds it from the records, written by JsonCpp.
    static std::string jsonCppTextOfTheSave(PlayerInfo* p) {
        // A copy, so the four parts set below do not change the player's own document. They come
        // from the records as they are at this moment, so call this before anything changes after
        // the save under test.
        Json::Value doc = p->getsrcData();
        doc["totalBattleLevelInfoMap"] = GameManager::getJsonDataWithMap(p->totalBattleLevelInfoMap);
        doc["skillBookInfoMap"] = GameManager::getJsonDataWithMap(p->skillBookInfoMap);
        doc["gameItemInfoMap"] = GameManager::getJsonDataWithMap(p->gameItemInfoMap);
        doc["skillTrainingDoc"] = p->skillTrainingDoc;
        // The builder's default settings are part of the expected text: another indentation or
        // comment style here would break the byte comparison.
        Json::StreamWriterBuilder builder;
        return Json::writeString(builder, doc);
    }
};

TEST_F(PlayerSaveTextTest, TheSaveIsWhatJsonCppWritesForTheNewAndTheLargeRecord) {
    PlayerInfo* p = gametest::freshPlayer();
    p->loadPlayerCustomJsonData();  // a new player, saved
    EXPECT_EQ(savedText(), jsonCppTextOfTheSave(p));

    gametest::fillLargePlayer(p);
    // Looks at the srcData member directly, because getsrcData() would fill this part in from the
    // save.
    EXPECT_TRUE(p->srcData["skillBookInfoMap"].isNull()) << "written straight from the records";
    const std::string large = savedText();
    // Guards the comparison below: if the filled record shrank, the test would no longer cover a
    // large text.
    EXPECT_GT(large.size(), 400000u);
    EXPECT_EQ(large, jsonCppTextOfTheSave(p));

    // Read back, the large save is the document JsonCpp reads from it.
    Json::Value restored;
    // The same text goes through the game's parser and through JsonCpp's own reader, and both must
    // give equal documents.
    ASSERT_TRUE(GameManager::sharedManager()->parseJsonText(large, &restored));
    Json::Value expected;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(large);
    ASSERT_TRUE(Json::parseFromStream(builder, stream, &expected, &errors));
    EXPECT_EQ(restored, expected);
}

TEST_F(PlayerSaveTextTest, UnusualContentIsWrittenAsJsonCppWritesIt) {
    PlayerInfo* p = gametest::freshPlayer();
    p->loadPlayerCustomJsonData();
    p->name = "Ann \"the\" \\ 上 \xF0\x9F\x98\x80 \x01";
    // The largest unsigned 64-bit number: written through a signed type it would come out as -1,
    // and through a double as 18446744073709551616.
    p->getRecordData()["RD01"] = Json::UInt64(18446744073709551615u);
    // Nested empty containers and a negative zero. The keys stand as b, a, while JsonCpp keeps
    // members sorted and writes a first.
    p->getsrcData()["someoneElses"] =
        gametest::GameTest::parseJson(R"({"b": [[], {}, [1.5, -0.0]], "a": {}})");
    p->gameItemInfoMap.begin()->second->id = "with \"quotes\"";
    p->skillBookInfoMap.begin()->second->usageRing.clear();  // an empty list of exchanges
    // An empty object, not null: JsonCpp writes the two differently.
    p->skillTrainingDoc = Json::Value(Json::objectValue);
    p->gameItemInfoMap.begin()->second->itemStatus = -3;
    p->saveJsonData();
    EXPECT_EQ(savedText(), jsonCppTextOfTheSave(p));

    // The map holds plain pointers, so each item's reference is given up by hand before clear()
    // forgets them.
    for (auto& [id, item] : p->gameItemInfoMap)
        item->release();
    p->gameItemInfoMap.clear();  // null, as an empty map is saved
    p->saveJsonData();
    EXPECT_EQ(savedText(), jsonCppTextOfTheSave(p));
    EXPECT_TRUE(p->getsrcData()["gameItemInfoMap"].isNull());
}

TEST_F(PlayerSaveTextTest, TheDocumentReadAfterASaveHoldsWhatTheSaveWrote) {
    PlayerInfo* p = gametest::freshPlayer();
    gametest::fillLargePlayer(p);
    p->saveJsonData();
    // A reference to the player's own document, read after the save so that it has the parts the
    // save wrote from the records. Nothing has changed since, so the records can serve as the
    // expected values.
    Json::Value& doc = p->getsrcData();
    EXPECT_EQ(doc["skillBookInfoMap"], GameManager::getJsonDataWithMap(p->skillBookInfoMap));
    EXPECT_EQ(doc["gameItemInfoMap"], GameManager::getJsonDataWithMap(p->gameItemInfoMap));
    EXPECT_EQ(doc["totalBattleLevelInfoMap"], GameManager::getJsonDataWithMap(p->totalBattleLevelInfoMap));
    EXPECT_EQ(doc["skillTrainingDoc"], p->skillTrainingDoc);
    EXPECT_EQ(p->getJsonDataString(), savedText());

    // The document as of the save, not the records as they are now.
    p->saveJsonData();
    // Changed after the save but before the document is next read. If that read used the live
    // records, both sides below would agree and the check would fail.
    p->gameItemInfoMap.begin()->second->isNew = !p->gameItemInfoMap.begin()->second->isNew;
    EXPECT_NE(p->getsrcData()["gameItemInfoMap"], GameManager::getJsonDataWithMap(p->gameItemInfoMap));
}

TEST_F(PlayerSaveTextTest, ARestoredTrainingLogIsTheRecordsAndTheDocumentReadsItAsSaved) {
    gametest::fillLargePlayer(gametest::freshPlayer());
    const std::string saved = savedText();
    Json::Value savedLog;
    ASSERT_TRUE(GameManager::sharedManager()->parseJsonText(saved, &savedLog));
    savedLog = savedLog["skillTrainingDoc"];
    // The log needs at least one member, because front() is called on its member names further
    // down.
    ASSERT_TRUE(savedLog.isObject() && !savedLog.empty());

    PlayerInfo* p = gametest::freshPlayer();
    p->loadPlayerCustomJsonData();
    EXPECT_EQ(p->skillTrainingDoc, savedLog);
    // Trained on before anyone reads the document: the document still holds the save's log.
    const std::string first = p->skillTrainingDoc.getMemberNames().front();
    // Changes the record's log without a save, so the log and the document must now differ.
    p->skillTrainingDoc[first] = Json::Value(Json::objectValue);
    EXPECT_EQ(p->getsrcData()["skillTrainingDoc"], savedLog);
    EXPECT_EQ(p->getJsonDataString(), saved);

    p->saveJsonData();
    EXPECT_EQ(p->getsrcData()["skillTrainingDoc"], p->skillTrainingDoc) << "the next save's log";
}

TEST_F(PlayerSaveTextTest, ADocumentReplacedAfterASaveKeepsWhatItHolds) {
    PlayerInfo* p = gametest::freshPlayer();
    p->loadPlayerCustomJsonData();
    p->saveJsonData();
    // A whole new document put in place after the save. Reading it must not add parts of the
    // earlier save to it.
    p->srcData = gametest::GameTest::parseJson(R"({"noviceGuide": 4})");
    EXPECT_FALSE(p->getsrcData().isMember("skillBookInfoMap"));

    p->saveJsonData();
    // Here only one part is written after the save, and the read must keep it instead of filling
    // in the saved books.
    p->srcData["skillBookInfoMap"] = "written since";
    EXPECT_EQ(p->getsrcData()["skillBookInfoMap"].asString(), "written since");
}

TEST_F(PlayerSaveTextTest, ADocumentWithCommentsIsWrittenByJsonCpp) {
    PlayerInfo* p = gametest::freshPlayer();
    p->loadPlayerCustomJsonData();
    p->getRecordData()["RD02"] = 4;
    // JsonCpp accepts only comment text that starts with a slash, and commentBefore puts it ahead
    // of the value.
    p->getRecordData().setComment(std::string("// statistics"), Json::commentBefore);
    p->saveJsonData();
    // Shows that the comment reached the file, so the comparison below cannot pass by both texts
    // lacking it.
    EXPECT_NE(savedText().find("// statistics"), std::string::npos);
    EXPECT_EQ(savedText(), jsonCppTextOfTheSave(p));
}

TEST_F(PlayerSaveTextTest, QueuedSavesAreWrittenWhenTheAppGoesToTheBackgroundAndAtExit) {
    PlayerInfo* p = gametest::freshPlayer();
    p->loadPlayerCustomJsonData();
    GameManager::sharedManager()->m_bGameEntered = true;
    eng::FileWriteQueue& queue = eng::FileWriteQueue::shared();
    queue.setMode(eng::FileWriteQueue::Mode::Manual);
    // Held by pointer so that reset() can run the destructor later, which stands for the app's
    // exit.
    auto app = std::make_unique<AppDelegate>();

    p->addCoin(5);
    EXPECT_TRUE(p->saveJsonData());
    p->addCoin(5);
    EXPECT_TRUE(p->saveJsonData());
    EXPECT_EQ(queue.queuedCount(), 1u) << "only the newest save waits";
    EXPECT_EQ(gametest::GameTest::parseJson(savedText())["coin"].asInt(), 0) << "not written yet";
    // These coins have no save of their own. Writing only the queued save would leave 10 in the
    // file, so the 15 below shows that going to the background saves the record afresh.
    p->addCoin(5);
    app->applicationDidEnterBackground();
    EXPECT_EQ(queue.queuedCount(), 0u);
    EXPECT_EQ(gametest::GameTest::parseJson(savedText())["coin"].asInt(), 15);

    p->addCoin(5);
    p->saveJsonData();
    // Destroying the app must write the waiting save, 15 + 5 = 20 coins, and leave the queue in
    // Immediate mode.
    app.reset();
    EXPECT_EQ(queue.mode(), eng::FileWriteQueue::Mode::Immediate);
    EXPECT_EQ(gametest::GameTest::parseJson(savedText())["coin"].asInt(), 20);
}

TEST_F(PlayerSaveTextTest, ASaveQueuedAndReadBackGivesTheNewestSave) {
    PlayerInfo* p = gametest::freshPlayer();
    p->loadPlayerCustomJsonData();
    // Switched only after the new player is loaded and saved, so the file holds no coins while the
    // save with 7 waits. Reading the stale file would give 0.
    eng::FileWriteQueue::shared().setMode(eng::FileWriteQueue::Mode::Manual);
    p->addCoin(7);
    p->saveJsonData();
    PlayerInfo* again = gametest::freshPlayer();
    again->loadPlayerCustomJsonData();
    EXPECT_EQ(again->coin, 7) << "the read waits for the queued write";
}

}  // namespace
