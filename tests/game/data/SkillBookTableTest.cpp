// The skill-book table's questions asked of tables given whole, as the resource check asks
// them before the game has read any.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/SkillBookTable.h"

using datatest::parse;

namespace {

class SkillBookTableTest : public datatest::DataTest {};

TEST_F(SkillBookTableTest, TheStartingStyleIsTheStartingItemsStyleWhenTheTableHoldsIt) {
    const Json::Value books = parse(R"({"whole_book_0001": {}, "whole_book_0003": {}})");
    struct Case {
        const char* items;
        const char* style;
    };
    const Case cases[] = {
        {R"({"item_skill_book_sl": {"realGameItemId": "whole_book_0003"}})", "whole_book_0003"},
        {R"({"item_skill_book_sl": {"realGameItemId": "whole_book_0009"}})", "whole_book_0001"},
        {R"({"item_skill_book_sl": {"realGameItemId": 3}})", "whole_book_0001"},
        {R"({"item_skill_book_sl": "whole_book_0003"})", "whole_book_0001"},
        {"null", "whole_book_0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const Json::Value items = parse(c.items);
        EXPECT_EQ(skillbooks::startingStyleId(items, books), c.style);
        // The same answer as the game gives once it has read the tables.
        setConfig(4, items);
        setConfig(3, books);
        EXPECT_EQ(skillbooks::startingStyleId(), c.style);
    }
    // Without its record the starting style is still the one every fighter falls back to.
    EXPECT_FALSE(skillbooks::isInTable(parse(R"({"whole_book_0003": {}})"), "whole_book_0001"));
    EXPECT_TRUE(skillbooks::isInTable(books, "whole_book_0003"));
}

TEST_F(SkillBookTableTest, EverySkeletonTheStylesNameOnce) {
    const Json::Value books = parse(R"({
        "book_a": {"anim_json_file": "a.json", "anim_atlas_file": "common.atlas"},
        "book_b": {"anim_json_file": "a.json", "anim_atlas_file": "common.atlas"},
        "book_c": {"anim_json_file": "c.json", "anim_atlas_file": "common.atlas"},
        "book_d": {"anim_json_file": "d.json"},
        "book_e": {"id": "book_e"},
        "book_f": {"anim_json_file": ["a.json"], "anim_atlas_file": 7},
        "book_g": "a.json"})");
    const std::vector<skillbooks::SkeletonFiles> expected = {
        {"a.json", "common.atlas"}, {"c.json", "common.atlas"}, {"d.json", ""}, {"", "7"}};
    EXPECT_EQ(skillbooks::skeletonsOfTheStyles(books), expected);
    EXPECT_TRUE(skillbooks::skeletonsOfTheStyles(parse("[1]")).empty());
}

}  // namespace
