/*
 * Pins down how GameManager's helpers copy one named member of a parsed document into a variable,
 * list or map that already holds something. The tests start from a recognisable old value, call
 * the helper, then check both the returned flag and the destination: true means the destination
 * was written, false that it kept its old content. What counts as usable depends on the
 * destination, so null is refused for numbers but empties a string or a list. The map helper
 * returns nothing and is judged by the map's contents alone.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

using gametest::GameTest;
using GM::GameManager;

// One row of the number tables. The expected value is a double so that int and SavedCount tests
// can share the type; the values used, up to 2147483647, are exact in a double.
struct ScalarCase {
    const char* json;
    bool expectSet;
    double expected;  // the destination afterwards; it starts at 7
};

TEST(JsonMemberHelpers, IntTakesNumbersAndTruthValuesButNotNullEmptyOrOtherTypes) {
    // Only numbers and truth values are taken. 1e20 is refused because it does not fit an int, not
    // cut to the largest one, and text is refused even when it spells a number. The last two rows
    // have a root that is no object, where asking JsonCpp for a named member would throw; the
    // helper must return false instead.
    const ScalarCase cases[] = {
        {R"({"level": 0})", true, 0},
        {R"({"level": 42})", true, 42},
        {R"({"level": -3.9})", true, -3},  // cut toward zero
        {R"({"level": true})", true, 1},
        {R"({"level": null})", false, 7},
        {R"({"level": ""})", false, 7},
        {R"({})", false, 7},
        {R"({"level": "12"})", false, 7},
        {R"({"level": [1]})", false, 7},
        {R"({"level": {"a": 1}})", false, 7},
        {R"({"level": 1e20})", false, 7},
        {R"([1, 2])", false, 7},
        {R"("text")", false, 7},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Starting at 7 separates "set to 0" from "left alone": {"level": 0} must end at 0 with
        // true, and a null must end at 7 with false.
        int value = 7;
        EXPECT_EQ(GameManager::mySetIntValueWithJsonData(value, GameTest::parseJson(c.json), "level"),
                  c.expectSet);
        EXPECT_EQ(value, static_cast<int>(c.expected));
    }
}

TEST(JsonMemberHelpers, ACountTakesAnyNumberHeldToItsRange) {
    // Unlike a plain int, a count brings numbers that are too large or negative into 0..2147483647
    // and still reports true. 2147483648 is one past the top and becomes 2147483647, and -1
    // becomes 0. Null, text, lists and missing members are refused as before.
    const ScalarCase cases[] = {
        {R"({"wins": 42})", true, 42},
        {R"({"wins": 2147483647})", true, 2147483647},
        {R"({"wins": 2147483648})", true, 2147483647},
        {R"({"wins": 9223372036854775807})", true, 2147483647},
        {R"({"wins": 18446744073709551615})", true, 2147483647},
        {R"({"wins": 1e300})", true, 2147483647},
        {R"({"wins": -1})", true, 0},
        {R"({"wins": -9223372036854775808})", true, 0},
        {R"({"wins": -1e300})", true, 0},
        {R"({"wins": 3.9})", true, 3},
        {R"({"wins": true})", true, 1},
        {R"({"wins": null})", false, 7},
        {R"({"wins": "12"})", false, 7},
        {R"({"wins": [1]})", false, 7},
        {R"({})", false, 7},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.json);
        // The helper has the same name as for int; the destination's type alone selects the
        // clamping rules.
        GM::SavedCount value = 7;
        EXPECT_EQ(GameManager::mySetIntValueWithJsonData(value, GameTest::parseJson(c.json), "wins"),
                  c.expectSet);
        EXPECT_EQ(value, static_cast<std::int64_t>(c.expected));
    }
}

TEST(JsonMemberHelpers, Int64FloatAndBoolFollowTheSameRules) {
    // 5480900123 is above 4294967295, so it would be damaged by a passage through any 32-bit
    // integer.
    const Json::Value json = GameTest::parseJson(
        R"({"big": 5480900123, "half": 0.5, "off": false, "zero": 0, "nil": null, "empty": "", "text": "1",
            "list": [1]})");
    std::int64_t big = 7;
    EXPECT_TRUE(GameManager::mySetInt64ValueWithJsonData(big, json, "big"));
    EXPECT_EQ(big, 5480900123LL);
    float half = 7;
    EXPECT_TRUE(GameManager::mySetFloatValueWithJsonData(half, json, "half"));
    EXPECT_FLOAT_EQ(half, 0.5f);
    bool flag = true;
    EXPECT_TRUE(GameManager::mySetBoolValueWithJsonData(flag, json, "off"));
    EXPECT_FALSE(flag);
    // Set back to true, since the previous read left false and the next one is expected to give
    // false as well.
    flag = true;
    EXPECT_TRUE(GameManager::mySetBoolValueWithJsonData(flag, json, "zero"));
    EXPECT_FALSE(flag);
    // Any number but zero is true. 0.5 would turn false if it were first cut to an integer.
    EXPECT_TRUE(GameManager::mySetBoolValueWithJsonData(flag, json, "half"));
    EXPECT_TRUE(flag);

    for (const char* key : {"nil", "empty", "text", "list", "absent"}) {
        SCOPED_TRACE(key);
        std::int64_t i64 = 7;
        float f = 7;
        // The flag starts at true so that a refused read that stored false anyway would be seen.
        bool b = true;
        EXPECT_FALSE(GameManager::mySetInt64ValueWithJsonData(i64, json, key));
        EXPECT_FALSE(GameManager::mySetFloatValueWithJsonData(f, json, key));
        EXPECT_FALSE(GameManager::mySetBoolValueWithJsonData(b, json, key));
        EXPECT_EQ(i64, 7);
        EXPECT_EQ(f, 7.0f);
        EXPECT_TRUE(b);
    }
}

TEST(JsonMemberHelpers, StringReadsScalarsAsTextAndRefusesContainers) {
    // Null counts as a value here: it sets the string to "" and reports true, where the number
    // helpers refuse it. Numbers and truth values become their text. Only a missing member or a
    // container leaves "old" in place.
    const struct {
        const char* json;
        bool expectSet;
        const char* expected;
    } cases[] = {
        {R"({"roleName": "阿强"})", true, "阿强"}, {R"({"roleName": null})", true, ""},
        {R"({"roleName": 12})", true, "12"},       {R"({"roleName": true})", true, "true"},
        {R"({"roleName": ""})", true, ""},         {R"({})", false, "old"},
        {R"({"roleName": ["a"]})", false, "old"},  {R"({"roleName": {"a": 1}})", false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string value = "old";
        EXPECT_EQ(GameManager::mySetStringValueWithJsonData(value, GameTest::parseJson(c.json), "roleName"),
                  c.expectSet);
        EXPECT_EQ(value, c.expected);
    }
}

TEST(JsonMemberHelpers, ListsAreReplacedWhole) {
    // Null, a number or a text in place of the list empties it and reports true; a missing member
    // or an object leaves the old entries. Within an array, scalars are taken as text and
    // containers passed over, so six elements give the three entries "1", "true" and "z".
    const struct {
        const char* json;
        bool expectSet;
        std::vector<std::string> expected;
    } cases[] = {
        {R"({"ids": ["a", "b"]})", true, {"a", "b"}},
        {R"({"ids": []})", true, {}},
        {R"({"ids": null})", true, {}},
        {R"({"ids": 5})", true, {}},
        {R"({"ids": "text"})", true, {}},
        {R"({"ids": [1, true, ["skipped"], {"skipped": 1}, "z"]})", true, {"1", "true", "z"}},
        {R"({})", false, {"old1", "old2"}},
        {R"({"ids": {"a": 1}})", false, {"old1", "old2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> list = {"old1", "old2"};
        EXPECT_EQ(GameManager::mySetStringArrayWithJsonData(list, GameTest::parseJson(c.json), "ids"),
                  c.expectSet);
        EXPECT_EQ(list, c.expected);
    }

    std::vector<float> costs = {9};
    // The float list drops the text "x" and keeps the other two. The old 9 is gone, so the list
    // was replaced and not added to.
    EXPECT_TRUE(
        GameManager::mySetFloatArrayWithJsonData(costs, GameTest::parseJson(R"({"c": [1, 2.5, "x"]})"), "c"));
    EXPECT_EQ(costs, (std::vector<float>{1.0f, 2.5f}));
    // A missing member keeps the two entries read just before.
    EXPECT_FALSE(GameManager::mySetFloatArrayWithJsonData(costs, GameTest::parseJson("{}"), "c"));
    EXPECT_EQ(costs.size(), 2u);
}

TEST(JsonMemberHelpers, IntValueMapOnlyAddsNamesItLacks) {
    std::map<std::string, int> map = {{"a", 1}};
    // "a" keeps 1 although the document says 5, "b" is new and is added, and "c" is left out
    // because a list is no number.
    GameManager::updateIntValueMapWithJsonData(map, GameTest::parseJson(R"({"a": 5, "b": 2, "c": [1]})"));
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // A root that is an array or null adds nothing and must not throw.
    GameManager::updateIntValueMapWithJsonData(map, GameTest::parseJson(R"([1, 2])"));
    GameManager::updateIntValueMapWithJsonData(map, Json::Value());
    EXPECT_EQ(map.size(), 2u);
}

}  // namespace
