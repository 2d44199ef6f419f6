/*
 * Checks how GameManager restores collections of record pointers from JSON, saves them again and
 * frees them. Records take part through two methods, updateWithJsonData and getJsonData, and the
 * two record types here differ in how they die: one is reference counted and released, the other
 * is deleted. Restoring merges into what is there, so existing records keep their identity and are
 * not dropped when the document leaves them out. Both record types report through static members,
 * which tests share.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

using gametest::GameTest;
using GM::GameManager;

// A record that remembers the order it was restored in.
struct TracedRecord : public eng::Ref {
    // Points to the running test's list and does not own it; while it is null, restoring is not
    // traced.
    static std::vector<std::string>* restored;
    Json::Value state;
    Json::Value getJsonData() { return state; }
    void updateWithJsonData(Json::Value& json) {
        state = json;
        if (restored) restored->push_back(json["id"].asString());
    }
};
std::vector<std::string>* TracedRecord::restored = nullptr;

TEST(RecordCollections, MapIsRestoredInIdOrderAndKeepsRecordsTheObjectDoesNotName) {
    std::vector<std::string> order;
    TracedRecord::restored = &order;
    std::map<std::string, TracedRecord*> map;
    auto* kept = new TracedRecord();
    kept->state = GameTest::parseJson(R"({"id": "a_kept"})");
    map["a_kept"] = kept;

    // The document names z_second first, but the records are restored as m_first, z_second,
    // because JsonCpp hands out member names in sorted order.
    GameManager::updateMapWithJsonData(map, GameTest::parseJson(R"({"z_second": {"id": "z_second"},
                                                                   "m_first": {"id": "m_first"}})"));
    EXPECT_EQ(order, (std::vector<std::string>{"m_first", "z_second"}));
    EXPECT_EQ(map.size(), 3u);
    // The same pointer, not an equal record: code elsewhere may hold on to it across a restore.
    EXPECT_EQ(map["a_kept"], kept);
    EXPECT_EQ(kept->state["id"].asString(), "a_kept");

    // Null and an array are ignored, leaving all three records.
    GameManager::updateMapWithJsonData(map, Json::Value());
    GameManager::updateMapWithJsonData(map, GameTest::parseJson(R"(["not", "an", "object"])"));
    EXPECT_EQ(map.size(), 3u);

    Json::Value saved = GameManager::getJsonDataWithMap(map);
    EXPECT_EQ(saved.getMemberNames(), (std::vector<std::string>{"a_kept", "m_first", "z_second"}));

    GameManager::releaseStdMap(map);
    EXPECT_TRUE(map.empty());
    // The list is local to this test, so the static pointer must be cleared before it goes out of
    // scope.
    TracedRecord::restored = nullptr;
}

TEST(RecordCollections, EmptyCollectionsSaveAsNullMapsAndEmptyArrays) {
    std::map<std::string, TracedRecord*> noRecords;
    EXPECT_TRUE(GameManager::getJsonDataWithMap(noRecords).isNull());
    // An entry with a null pointer is passed over, so a map holding nothing else saves as null,
    // just like an empty one.
    noRecords["id"] = nullptr;
    EXPECT_TRUE(GameManager::getJsonDataWithMap(noRecords).isNull());
    EXPECT_TRUE(GameManager::getJsonDataWithSimpleValueMap(std::map<std::string, int>()).isNull());

    // A list differs from a map here: with nothing in it, it saves as an empty array and not as
    // null.
    const Json::Value emptyList = GameManager::getJsonDataWithArray(std::vector<TracedRecord*>());
    EXPECT_TRUE(emptyList.isArray());
    EXPECT_EQ(emptyList.size(), 0u);
    EXPECT_EQ(GameManager::getJsonDataWithSimpleValueArray(std::vector<std::string>{"a", "b"}),
              GameTest::parseJson(R"(["a", "b"])"));
    EXPECT_EQ(GameManager::getJsonDataWithSimpleValueMap(std::map<std::string, int>{{"x", 2}}),
              GameTest::parseJson(R"({"x": 2})"));
}

// A plain record, deleted rather than released.
struct PlainRecord {
    // Goes up on construction and down on destruction, so zero at the end means that no record was
    // leaked and none deleted twice.
    static int alive;
    int value = 0;
    PlainRecord() { ++alive; }
    ~PlainRecord() { --alive; }
    Json::Value getJsonData() { return value; }
    void updateWithJsonData(Json::Value& json) { value = json.asInt(); }
};
int PlainRecord::alive = 0;

TEST(RecordCollections, ArrayGrowsToTheDocumentAndNeverShrinks) {
    std::vector<PlainRecord*> list;
    // The first document creates three records. The second has one element and overwrites only the
    // first of them, and the object is ignored, which leaves 9, 2, 3.
    GameManager::updateArrayWithJsonData(list, GameTest::parseJson("[1, 2, 3]"));
    GameManager::updateArrayWithJsonData(list, GameTest::parseJson("[9]"));
    GameManager::updateArrayWithJsonData(list, GameTest::parseJson(R"({"not": "an array"})"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(GameManager::getJsonDataWithArray(list), GameTest::parseJson("[9, 2, 3]"));

    // The null entry checks that cleaning up copes with an id that has no record.
    std::map<std::string, PlainRecord*> map = {{"a", new PlainRecord()}, {"b", nullptr}};
    GameManager::cleanUpStdVector(list);
    GameManager::cleanUpStdMap(map);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(map.empty());
    // Four records were made, three by the array and one for the map, and all are gone.
    EXPECT_EQ(PlainRecord::alive, 0);
}

}  // namespace
