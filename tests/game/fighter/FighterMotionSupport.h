// A fighter that plays: a skill table with timed events, a skeleton whose animations
// carry event keys at known times, a fist-style book and a role, and fixed frame steps
// through the skeleton.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FighterTestSupport.h"
#include "engine/services/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "battle/GameScene.h"

namespace fightertest {

class FighterMotionTest : public FighterTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        FighterTest::SetUp();
        eng::seedRandom(7);
        savedAtkMode = GM::AtkMode;
        GM::AtkMode = GM::HandleModeAuto;
    }
    void TearDown() override {
        GM::AtkMode = savedAtkMode;
        if (player()) {
            player()->curBattleLevelInfo = nullptr;
            player()->curGameScene = nullptr;
        }
        fighters.clear();
        FighterTest::TearDown();
    }

    // Writes the tables and builds the player record; `skills` are the skills of the book.
    void setUpWorld(const Json::Value& skills, const std::map<std::string, TestAnimation>& animations,
                    const std::string& category = "fist") {
        writeSkeleton("fist.json", "fist.atlas", animatedSkeleton(animations));
        writeDefaultSkeleton(animatedSkeleton(animations));
        writeShaders();
        setConfig(0, "skill.json", skills);
        Json::Value books(Json::objectValue);
        Json::Value& book = books["book_fist"];
        book["id"] = "book_fist";
        book["categoryId"] = category;
        book["anim_json_file"] = "fist.json";
        book["anim_atlas_file"] = "fist.atlas";
        Json::Value& ids = book["skillIdArray"] = Json::Value(Json::arrayValue);
        for (const std::string& id : skills.getMemberNames())
            ids.append(id);
        setConfig(3, "skillBookConfig.json", books);
        setConfig(2, "roleConfig.json", parseJson(R"({
            "role_main_0001": {"hp": 100, "attackCD": 1, "skillBookConstId": "book_fist"},
            "role_soldier": {"hp": 50, "attackCD": 2, "skillBookConstId": "book_fist"}
        })"));
        makePlayer();
        for (SkillInfo* skill : player()->getOneSkillBookConstInfoWithConstId("book_fist")->allSkills)
            skill->learningStatus = LearningStatusLearned;
        battle = FakeDelegate::create();
        player()->curBattleLevelInfo = &level;
    }

    VavareraraRodida* soldier(int team = TeamIdEnemy) {
        eng::RefPtr<VavareraraRodida> made = VavareraraRodida::createRoleWithConfig(
            battle, true, "book_fist", "role_soldier", 1, team, false, false);
        fighters.push_back(made);
        return made.get();
    }
    // The hero, with the player's copy of the book.
    VavareraraRodida* hero() {
        auto* book = new SkillBookInfo("book_fist");
        book->learningStatus = LearningStatusLearned;
        for (SkillInfo* skill : book->allSkills)
            skill->learningStatus = LearningStatusLearned;
        player()->skillBookInfoMap["book_fist"] = book;
        eng::RefPtr<VavareraraRodida> made =
            VavareraraRodida::createMainRole(battle, "book_fist", "role_main_0001");
        fighters.push_back(made);
        return made.get();
    }

    // Fixed frame steps of the fighter's skeleton (which then runs the fighter's step).
    static void step(VavareraraRodida* fighter, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            fighter->getSkeletonPlayer()->update(kFrame);
    }
    // Frames for `seconds` of animation time at the skeleton's own speed.
    static int framesFor(VavareraraRodida* fighter, float seconds) {
        const float perFrame = kFrame * fighter->getSkeletonPlayer()->getTimeScale();
        return static_cast<int>(seconds / perFrame + 0.999f);
    }
    // Steps until the condition holds (at most `limit` frames); false when it never did.
    template <class Condition>
    static bool stepUntil(VavareraraRodida* fighter, Condition condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            step(fighter);
        }
        return condition();
    }
    // The fighter's own frame time: the skeleton runs at its time scale.
    static float fighterFrame(VavareraraRodida* fighter) {
        return kFrame * fighter->getSkeletonPlayer()->getTimeScale();
    }
    static std::string playing(VavareraraRodida* fighter) {
        eng::TrackEntry* entry = fighter->getSkeletonPlayer()->getCurrent(0);
        return entry ? entry->getAnimationName() : "<none>";
    }
    static void start(VavareraraRodida* fighter, const std::string& skillId) {
        fighter->prepareToUseSkill(skillId, nullptr, false);
        fighter->executeAction(false);
    }

    int savedAtkMode = 0;
    BattleLevelInfo level;
    eng::RefPtr<FakeDelegate> battle;
    std::vector<eng::RefPtr<VavareraraRodida>> fighters;
};

}  // namespace fightertest
