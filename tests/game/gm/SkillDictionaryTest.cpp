/*
 * Checks how skill records from the manager's JSON document are looked up, grouped into packs and
 * matched as counters. A test puts a parsed document into the shared manager and calls
 * cacheAllSkillDict, whose first request builds the dictionary that the GM::OC lookups then answer
 * from. The typed pack query and getOneSkillInfo read the live document instead, so the two can
 * differ after an edit. The document must therefore be in place before the first request, and
 * tests such as the one for lookups before the build need to start with no dictionary left over.
 */
#include <string>
#include <vector>

#include "data/SkillInfo.h"
#include "gm/GameManager.h"
#include "gm/OC.h"
#include "support/GameTestSupport.h"

namespace {

using Ids = std::vector<std::string>;

class SkillDictionaryTest : public gametest::GameTest {
  protected:
    // Installs the skill document and builds the dictionary.
    void useSkills(const char* json) {
        // The document has to come first: the next call builds the dictionary from whatever is
        // stored at that moment, and later documents are ignored.
        GM::GameManager::sharedManager()->m_skillConfigDoc = parseJson(json);
        // The pack named here does not limit the build. skill_0001 belongs to "boxing" and is
        // still found after a request for "common".
        GM::OC::cacheAllSkillDict("common");
    }
    GM::GameManager* manager() { return GM::GameManager::sharedManager(); }
};

// skill_0001 fills most of the keys that the lookups read. The others mainly vary
// counteredSkillTags: arrays for the any-of check, objects for the all-of check, and empty or odd
// shapes that must match nothing. Changing a type, pack or tag here shifts the expected lists in
// several tests.
const char* const kSkills = R"({
    "skill_0001": {"chName": "直拳", "range": 100, "rangeY": 20, "castTime": 0.6, "atkStartTime": 0.2,
                   "bodyMoveDist": 30, "bodyMoveDistY": 5, "type": 1, "skillPack": "boxing",
                   "learnCostTime": 120.9, "speedupLearnCost": 7, "getHitEffect": "blood", "unstoppable": 1,
                   "specialAttack": "skill_0002", "specialDefence": "", "specialCounterAttack": "null",
                   "counerAttackTargetActions": "a,b,c", "knockUpFromBeginning": true, "poseWhenSkillEnd": 3,
                   "conterskillCastOperation": 2, "isMutexSkill": true, "des": "快", "canHitFlyEnemy": true,
                   "detectMaxRange": 150, "detectMinRange": 40, "tags": {"punch": 1, "high": 0}},
    "skill_0002": {"skillPack": "", "type": 4, "range": 50, "specialAttack": "NULL",
                   "specialDefence": "skill_0100", "counerAttackTargetActions": "only",
                   "counteredSkillTags": ["punch"], "tags": {"kick": 1}},
    "skill_0003": {"type": 4, "counteredSkillTags": ["kick", ["low", "high"]], "detectMaxRange": null},
    "skill_0004": {"type": 6, "counteredSkillTags": {"punch": false, "or": ["low", "high"]}},
    "skill_0005": {"type": 4, "counteredSkillTags": {"or": []}},
    "skill_0006": {"type": 4, "counteredSkillTags": []},
    "skill_0007": {"type": 4, "counteredSkillTags": [{"punch": 1, "high": 1}]},
    "skill_0008": {"type": 4, "counteredSkillTags": {"or": "punch"}},
    "empty": {}
})";

TEST_F(SkillDictionaryTest, LookupsBeforeTheBuildAnswerAsForAMissingSkill) {
    manager()->m_skillConfigDoc = parseJson(kSkills);
    // Setting the document is not enough, since a lookup does not start the build itself. The
    // skill has range 100, yet the answer is 0.
    EXPECT_EQ(GM::OC::getSkillRange("skill_0001"), 0.0f);
    EXPECT_EQ(GM::OC::getSkillLearnTime("skill_0001"), 3600);
    EXPECT_EQ(GM::OC::chName("skill_0001"), "skill_0001");
}

TEST_F(SkillDictionaryTest, MissingSkillsAnswerTheirDefaults) {
    useSkills(kSkills);
    // A record without keys answers like an id that is not in the document. One with some keys
    // differs: the learn time is 3600 here but 0 for skill_0003.
    for (const std::string id : {"skill_9999", "empty"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(GM::OC::getSkillRange(id), 0.0f);
        EXPECT_EQ(GM::OC::getMaxDetectRange(id), 10);
        EXPECT_EQ(GM::OC::getMinDetectRange(id), -10);
        EXPECT_EQ(GM::OC::getSkillLearnTime(id), 3600);
        EXPECT_EQ(GM::OC::getSkillspeedupLearnCost(id), 20);
        EXPECT_EQ(GM::OC::getSkillHitEffect(id), "");
        EXPECT_FALSE(GM::OC::getIfSkillIsUnstoppable(id));
        EXPECT_EQ(GM::OC::chName(id), id);
        EXPECT_EQ(GM::OC::getDefence(id), "");
        EXPECT_FALSE(GM::OC::hasExclusiveHurt(id));
        EXPECT_FALSE(GM::OC::hasFanjiSkill(id));
        EXPECT_EQ(GM::OC::intValueForKey(id, "type"), 0);
        EXPECT_EQ(GM::OC::floatValueForKey(id, "range"), 0.0f);
        EXPECT_EQ(GM::OC::stringValueForKey(id, "des"), "");
        EXPECT_FALSE(GM::OC::boolValueForKey(id, "isMutexSkill"));
        EXPECT_TRUE(GM::OC::getAtkInfoArray(id, "atkInfoArray").empty());
        EXPECT_TRUE(GM::OC::getEventInfoArray(id).empty());
        // Absent text comes back as one empty entry, not as an empty list, so testing the queue
        // with empty() does not reveal a missing skill.
        EXPECT_EQ(GM::OC::getFanjiHurtQueue(id), Ids{""});
        EXPECT_TRUE(GM::OC::getSkillInfoWithSkillID(id).isNull());
    }
}

TEST_F(SkillDictionaryTest, ConfiguredSkillReadsItsKeys) {
    useSkills(kSkills);
    const std::string id = "skill_0001";
    EXPECT_EQ(GM::OC::chName(id), "直拳");
    EXPECT_EQ(GM::OC::getSkillRange(id), 100.0f);
    EXPECT_EQ(GM::OC::getMaxDetectRange(id), 150);
    EXPECT_EQ(GM::OC::getMinDetectRange(id), 40);
    // The configured 120.9 loses its fraction; rounding would give 121.
    EXPECT_EQ(GM::OC::getSkillLearnTime(id), 120);
    EXPECT_EQ(GM::OC::getSkillspeedupLearnCost(id), 7);
    EXPECT_EQ(GM::OC::getSkillHitEffect(id), "blood");
    EXPECT_TRUE(GM::OC::getIfSkillIsUnstoppable(id));
    EXPECT_TRUE(GM::OC::needFlyAtStart(id));
    // The empty specialDefence of a configured skill turns into the fallback id skill_0009, while
    // a missing skill answers with an empty string.
    EXPECT_EQ(GM::OC::getDefence(id), "skill_0009");  // present but empty
    EXPECT_EQ(GM::OC::getDefence("skill_0002"), "skill_0100");
    EXPECT_TRUE(GM::OC::hasExclusiveHurt(id));
    EXPECT_TRUE(GM::OC::hasExclusiveHurt("skill_0002"));  // "NULL" is not the word "null"
    EXPECT_FALSE(GM::OC::hasFanjiSkill(id));              // exactly "null"
    // The text is split at its commas, and text without a comma gives a single entry.
    EXPECT_EQ(GM::OC::getFanjiHurtQueue(id), (Ids{"a", "b", "c"}));
    EXPECT_EQ(GM::OC::getFanjiHurtQueue("skill_0002"), Ids{"only"});

    // A configured skill without the learning keys costs nothing.
    EXPECT_EQ(GM::OC::getSkillLearnTime("skill_0003"), 0);
    EXPECT_EQ(GM::OC::getSkillspeedupLearnCost("skill_0003"), 0);
    EXPECT_EQ(GM::OC::getMaxDetectRange("skill_0003"), 10);  // null reads as absent

    // These manager calls answer from the same record under other names: stateAtEnd gives
    // poseWhenSkillEnd, and getCastCounterSKillOperationType gives conterskillCastOperation.
    EXPECT_EQ(manager()->stateAtEnd(id), 3);
    EXPECT_EQ(manager()->getCastCounterSKillOperationType(id), 2);
    EXPECT_TRUE(manager()->isMutexSkill(id));
    EXPECT_EQ(manager()->getDesForResult(id), "快");
    EXPECT_FLOAT_EQ(manager()->getMaxAttackRangeY(id), 20.0f);
    EXPECT_FLOAT_EQ(manager()->getAttackDuration(id), 0.6f);
    EXPECT_FLOAT_EQ(manager()->getAttackStartTime(id), 0.2f);
    // The shot range is what remains of the range after the body's own movement: 100 - 30 = 70.
    EXPECT_FLOAT_EQ(manager()->getShotRange(id), 70.0f);
    EXPECT_FLOAT_EQ(manager()->getMoveRangeY(id), 5.0f);
    EXPECT_EQ(manager()->getSkillType(id), 1);
    EXPECT_TRUE(manager()->canHitFlyEnemy(id));
    EXPECT_FALSE(manager()->canHitFlyEnemy("skill_0002"));
    // No record is called "tiaoti", so this answer depends on the id itself and not on the
    // document.
    EXPECT_TRUE(manager()->isDownDefense("tiaoti"));
    EXPECT_FALSE(manager()->isDownDefense(id));
    EXPECT_EQ(manager()->getExclusiveHurt(id), "skill_0002");
}

TEST_F(SkillDictionaryTest, RunUpBetweenTheDetectRangesOnly) {
    useSkills(kSkills);
    EXPECT_FALSE(manager()->isRunUPSkill("skill_0001"));  // range 100 is not below 40
    // Both limits are exclusive: 40 and 150 are refused, while 41 and 149 pass.
    EXPECT_FALSE(manager()->isCanRunup("skill_0001", 40.0f));
    EXPECT_TRUE(manager()->isCanRunup("skill_0001", 41.0f));
    EXPECT_TRUE(manager()->isCanRunup("skill_0001", 149.0f));
    EXPECT_FALSE(manager()->isCanRunup("skill_0001", 150.0f));
}

TEST_F(SkillDictionaryTest, PacksAreBuiltOnceFromTheFirstRequest) {
    manager()->m_skillConfigDoc = parseJson(kSkills);
    // Asking for one pack builds them all, which is why the "common" request below finds its
    // skills without another build.
    EXPECT_EQ(GM::OC::cacheAllSkillDict("boxing"), Ids{"skill_0001"});
    // The logged number matches the two packs, "boxing" and "common", and not the nine records.
    EXPECT_TRUE(loggedLineContaining("预处理技能表 - 2"));
    // A record whose skillPack is empty (skill_0002) or absent (skill_0003) goes to "common". The
    // ids come in key order, so "empty" stands before the "skill_" names.
    EXPECT_EQ(GM::OC::cacheAllSkillDict("common"),
              (Ids{"empty", "skill_0002", "skill_0003", "skill_0004", "skill_0005", "skill_0006",
                   "skill_0007", "skill_0008"}));
    // An empty pack name is not a way to ask for "common", although an empty skillPack in a record
    // means just that.
    EXPECT_TRUE(GM::OC::cacheAllSkillDict("").empty());
    EXPECT_TRUE(GM::OC::cacheAllSkillDict("nobody").empty());

    // Later changes to the document do not reach the dictionary.
    manager()->m_skillConfigDoc["skill_0001"]["range"] = 999;
    EXPECT_EQ(GM::OC::getSkillRange("skill_0001"), 100.0f);
    // This reader goes to the live document and sees 999, while the dictionary keeps the 100 it
    // was built with.
    EXPECT_EQ(manager()->getOneSkillInfo("skill_0001")["range"].asInt(), 999);
}

TEST_F(SkillDictionaryTest, AnEmptyDocumentAtTheFirstRequestKeepsTheDictionaryEmpty) {
    // A request that finds no skills still counts as the build, so the document set below comes
    // too late.
    EXPECT_TRUE(GM::OC::cacheAllSkillDict("common").empty());
    EXPECT_TRUE(loggedLineContaining("预处理技能表 - 0"));
    manager()->m_skillConfigDoc = parseJson(kSkills);
    EXPECT_TRUE(GM::OC::cacheAllSkillDict("boxing").empty());
}

TEST_F(SkillDictionaryTest, TypedPackQueryWalksTheLiveDocument) {
    manager()->m_skillConfigDoc = parseJson(kSkills);
    // No dictionary was requested in this test. Type 4 leaves out skill_0004, which has type 6,
    // and "empty", which has no type.
    EXPECT_EQ(GM::OC::getAllSkillNamesWithTypeAndPack(4, "common"),
              (Ids{"skill_0002", "skill_0003", "skill_0005", "skill_0006", "skill_0007", "skill_0008"}));
    EXPECT_TRUE(loggedLineContaining("技能数量：6"));
    EXPECT_TRUE(GM::OC::getAllSkillNamesWithTypeAndPack(4, "").empty());
    // Type -1 accepts any type, so skill_0001 with type 1 is listed.
    EXPECT_EQ(GM::OC::getAllSkillNamesWithTypeAndPack(-1, "boxing"), Ids{"skill_0001"});
}

TEST_F(SkillDictionaryTest, TagExpressions) {
    // A tag counts by its presence, not its value: "high" is 0 here and still satisfies the
    // expressions that name it.
    const Json::Value tags = parseJson(R"({"punch": 1, "high": 0})");
    // anyOf picks the checker. The array checker needs one matching entry, so an empty array
    // fails; the object checker needs every entry to match, so an empty object passes. Nested
    // values follow the same split: a nested array needs one hit, a nested object needs all, so
    // {"punch": 1, "low": 1} fails because "low" is not among the tags.
    const struct {
        const char* expression;
        bool anyOf;
        bool expected;
    } cases[] = {
        {R"([])", true, false},
        {R"(["kick", "punch"])", true, true},
        {R"(["kick", ["low"]])", true, false},
        {R"([{"punch": 1, "high": 1}])", true, true},
        {R"([{"punch": 1, "low": 1}])", true, false},
        {R"({"a": 1})", true, false},  // any-of needs an array
        {R"({})", false, true},
        {R"({"punch": false, "high": null})", false, true},  // plain values require their names
        {R"({"low": 1})", false, false},
        {R"({"group": ["low", "high"]})", false, true},  // an array needs one of its tags, not its name
        {R"({"group": ["low"]})", false, false},
        {R"({"group": {"punch": 1}})", false, true},
        {R"(["punch"])", false, false},  // all-of needs an object
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const Json::Value expression = parseJson(c.expression);
        const bool result = c.anyOf ? GM::OC::checkCounterSkillTagsArray(expression, tags)
                                    : GM::OC::checkCounterSkillTagsDict(expression, tags);
        EXPECT_EQ(result, c.expected);
    }
    EXPECT_FALSE(GM::OC::checkCounterSkillTagsArray(parseJson(R"(["punch"])"), Json::Value()));
    // The empty object passes against an object of tags, but tags of another shape are refused
    // before that rule can apply.
    EXPECT_FALSE(GM::OC::checkCounterSkillTagsDict(parseJson("{}"), parseJson("[1]")));
}

TEST_F(SkillDictionaryTest, CounterCandidatesMatchTheAttackersTags) {
    useSkills(kSkills);
    // The list repeats skill_0002 and holds an unknown id. Results keep the candidates' order and
    // the repeat, and drop the unknown id.
    Ids candidates = {"skill_0002", "skill_0003", "skill_0004", "skill_0005", "skill_0006",
                      "skill_0007", "skill_0008", "skill_0002", "skill_9999"};
    // Against the tags punch and high, skill_0002 matches by "punch", skill_0003 by "high" in its
    // nested array, and skill_0007 because its nested object finds both names.
    EXPECT_EQ(GM::OC::getCounterSkillIdArrayIfPossible("skill_0001", candidates, -1),
              (Ids{"skill_0002", "skill_0003", "skill_0007", "skill_0002"}));
    // Only skill_0004 has type 6, and its expression is an object, which the array check refuses.
    EXPECT_EQ(GM::OC::getCounterSkillIdArrayIfPossible("skill_0001", candidates, 6), Ids{});
    EXPECT_EQ(GM::OC::getCounterSkillIdArrayIfPossible("skill_0002", candidates, 4), Ids{"skill_0003"});
    // skill_0004 passes because "punch" is present and "high" satisfies its array. skill_0005 has
    // an empty array with nothing to hit, and skill_0008 has a plain value under "or", which would
    // require a tag of that name.
    EXPECT_EQ(GM::OC::getCounterSkillIdArrayIfPossible2("skill_0001", candidates, -1), Ids{"skill_0004"});
    EXPECT_EQ(GM::OC::getCounterSkillIdArrayIfPossible2("skill_0001", candidates, 4), Ids{});
    // A skill without tags is countered by nothing.
    EXPECT_TRUE(GM::OC::getCounterSkillIdArrayIfPossible("skill_0003", candidates, -1).empty());
    EXPECT_TRUE(GM::OC::getCounterSkillIdArrayIfPossible2("skill_0003", candidates, -1).empty());
}

TEST_F(SkillDictionaryTest, AttackAndEventListsAreBuiltFromTheRecord) {
    useSkills(R"({"s": {
        "atkInfoArray": [{"range": 80, "castTime": 0.4}, {"castTime": 9}, 5],
        "notAList": {"range": 1},
        "eventArrayInfo": [
            {"name": "atkStart", "damage": 12, "atkSkels": ["hand", 3, ["x"]], "mustHitForContinue": false,
             "canBeFinalHit": null, "targetParts": "body"},
            {}
        ]}})");
    const auto attacks = GM::OC::getAtkInfoArray("s", "atkInfoArray");
    // The entry without "range" and the bare number 5 still take a place, so positions in the
    // result match those in the document.
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(attacks[0]->range, 80.0f);
    EXPECT_FLOAT_EQ(attacks[0]->castTime, 0.4f);
    EXPECT_EQ(attacks[0]->rangeY, 0.0f);
    EXPECT_EQ(attacks[1]->castTime, 0.0f);  // without "range" the entry is all zeros
    EXPECT_TRUE(GM::OC::getAtkInfoArray("s", "notAList").empty());
    EXPECT_TRUE(GM::OC::getAtkInfoArray("s", "absent").empty());

    const auto events = GM::OC::getEventInfoArray("s");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->name, "atkStart");
    EXPECT_EQ(events[0]->damage, 12.0f);
    // The number 3 is turned into text, while the nested array is skipped.
    EXPECT_EQ(events[0]->atkSkels, (Ids{"hand", "3"}));
    // A single string is not taken as a list of one.
    EXPECT_TRUE(events[0]->targetParts.empty());
    EXPECT_TRUE(events[0]->mustHitForContinue);  // present, whatever its value
    // Null counts as present for these flags, unlike detectMaxRange, where null reads as absent.
    EXPECT_TRUE(events[0]->canBeFinalHit);
    EXPECT_FALSE(events[0]->isSilentAtk);
    // An absent radius is -1, not 0, so it can be told from a configured zero.
    EXPECT_EQ(events[0]->checkRadius, -1.0f);
    EXPECT_EQ(events[1]->checkRadius, -1.0f);
    EXPECT_EQ(events[1]->name, "");
}

}  // namespace
