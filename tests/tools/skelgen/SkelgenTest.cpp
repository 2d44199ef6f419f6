#include <gtest/gtest.h>

#include <json/json.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/EngineTest.h"
#include "tools/skelgen/FighterSkeleton.h"

namespace {

using eng::SkeletonAnimation;

Json::Value readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << path << ": " << errors;
    return value;
}

const std::string kFixture = std::string(INKFIST_SOURCE_DIR) + "/tests/tools/skelgen/skills.json";

class SkelgenTest : public eng::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SkeletonData::purgeCache();
        eng::SkeletonData::setFileReader(nullptr);
    }
    void TearDown() override {
        eng::SkeletonData::purgeCache();
        EngineTest::TearDown();
    }

    // Generates into the sandbox (the resource root) and loads the result.
    SkeletonAnimation* generate(const std::string& skillFile) {
        std::ostringstream err;
        EXPECT_EQ(skelgen::runCommandLine({skillFile, sandbox().string()}, err), 0) << err.str();
        warnings = err.str();
        return SkeletonAnimation::createWithFile("totalAnimSL.json", "common_tex.atlas");
    }

    std::string warnings;
};

TEST_F(SkelgenTest, SkeletonLoadsWithEveryBoneTheGameNames) {
    SkeletonAnimation* node = generate(kFixture);
    ASSERT_NE(node, nullptr);
    const char* const names[] = {
        "body1",      "body2",         "body3",   "body4",     "body5",       "body6",  "body7",
        "body8",      "Rightshangbi1", "xiaobi1", "righthand", "Leftshangbi", "xiaobi", "lefthand",
        "Rightdatui", "xiaotui1",      "jiao1",   "Leftdatui", "xiaotui",     "jiao",   "head",
        "head2",      "roleRoot",      "role",    "root",      "dao1",        "dao2",   "dao3",
        "dao4",       "dao5",          "tou2",    "shenqu3",   "jiaozhang4"};
    for (const char* name : names)
        EXPECT_NE(node->findBone(name), nullptr) << name;

    // The root-motion reference the fighter starts from, and feet on the ground line.
    eng::Bone* roleRoot = node->findBone("roleRoot");
    EXPECT_NEAR(roleRoot->getWorldX(), 18, 1e-4);
    EXPECT_NEAR(roleRoot->getY(), 109.2f, 1e-4);
    EXPECT_NEAR(node->findBone("jiao")->getWorldY(), -137.5f, 1e-3);
    EXPECT_NEAR(node->findBone("jiao1")->getWorldY(), -137.5f, 1e-3);
    EXPECT_GT(node->findBone("tou2")->getWorldY(), node->findBone("head2")->getWorldY());
    // The game shows and hides a slot's picture by the slot's own name.
    for (eng::Slot& slot : node->getSkeleton()->getSlots()) {
        SCOPED_TRACE(slot.getName());
        if (slot.getAttachment()) {
            EXPECT_EQ(slot.getAttachment()->name, slot.getName());
        }
        EXPECT_TRUE(node->setAttachment(slot.getName(), ""));
        EXPECT_TRUE(node->setAttachment(slot.getName(), slot.getName()));
        ASSERT_NE(slot.getAttachment(), nullptr);
        if (slot.getAttachment()->type == eng::Attachment::Type::Region) {
            EXPECT_NE(slot.getAttachment()->region, nullptr);
        }
    }
}

TEST_F(SkelgenTest, OneAnimationPerSkillWithAKeyPerEventAtTheSkillsTimings) {
    SkeletonAnimation* node = generate(kFixture);
    ASSERT_NE(node, nullptr);
    struct Case {
        const char* animation;
        float duration;
        std::vector<float> keys;
    };
    const Case cases[] = {
        {"timed strike", 0.9f, {0.3f, 0.5f, 0.8f}},
        // attack keys from the attack entries; the others spread between their neighbours
        {"combo", 1.2f, {0.1f, 0.2f, 0.35f, 0.6f, 0.75f, 0.975f}},
        // list order wins over a time that runs backwards; a late event stretches the animation
        {"throw", 5, {0.3f, 0.5f, 0.5f, 5}},
        {"skill_no_name", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        const eng::AnimationClip* animation = node->findAnimation(c.animation);
        ASSERT_NE(animation, nullptr);
        EXPECT_FLOAT_EQ(animation->getDuration(), c.duration);
        ASSERT_EQ(animation->getEvents().size(), c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_NEAR(animation->getEvents()[i].time, c.keys[i], 1e-5);
    }
    EXPECT_EQ(node->getSkeleton()->getData().getAnimations().size(), 6u);
    EXPECT_NE(warnings.find("skill_broken"), std::string::npos);
    EXPECT_NE(warnings.find("skill_zz_same_name"), std::string::npos);
}

// Follows the root bone the way the fighter's frame step does: from the second advance
// on, the node moves by the root's step in world x and local y; a step in x longer than
// 200 is a jump back and moves nothing, and on a stair so is a vertical step faster
// than 5000 per second.
struct RootFollower {
    explicit RootFollower(SkeletonAnimation* node) : node(node) {
        // The fighter's skeleton: 1.5 times speed and 0.2 s mixes.
        node->setTimeScale(1.5f);
        node->setDefaultMix(0.2f);
        node->setUpdateListener([this](float dt) { step(dt); });
    }
    void step(float dt) {
        eng::Bone* root = this->node->findBone("roleRoot");
        eng::Vec2 sample{root->getWorldX(), root->getY()};
        if (!sampled) {
            sampled = true;
            last = {18, 109.2f};
            return;
        }
        float dx = sample.x - last.x, dy = sample.y - last.y;
        last = sample;
        if (onStair && dt > 0 && std::fabs(dy / dt) > 5000) dy = 0;
        if (std::fabs(dx) > 200) dx = 0;
        if (dx < -1e-4f) ++backwardSteps;
        x += dx;
        y += dy;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            node->update(1.0f / 60);
    }
    void strike(const char* skill) {
        node->setAnimation(0, skill, false);
        node->addAnimation(0, "skill_no_name", true, 0);  // the ready pose behind it
    }

    SkeletonAnimation* node;
    bool sampled = false, onStair = false;
    eng::Vec2 last;
    float x = 0, y = 0;
    int backwardSteps = 0;
};

TEST_F(SkelgenTest, RootMotionCoversTheBodyMoveDistance) {
    struct Case {
        const char* what;
        bool flipped;
        int strikes;
        float distance;
    };
    const Case cases[] = {
        {"one strike", false, 1, 55}, {"two strikes", false, 2, 110}, {"facing left", true, 1, -55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonAnimation* node = generate(kFixture);
        ASSERT_NE(node, nullptr);
        RootFollower fighter(node);
        node->setFlippedX(c.flipped);
        node->setAnimation(0, "skill_no_name", true);
        fighter.frames(10);
        for (int i = 0; i < c.strikes; ++i) {
            fighter.strike("timed strike");
            fighter.frames(90);  // the strike, its mix into the ready pose and a rest
        }
        EXPECT_NEAR(fighter.x, c.distance, 1e-3);
        EXPECT_NEAR(fighter.y, 0, 1e-3);
        // turning round while at rest moves nothing
        node->setFlippedX(!c.flipped);
        fighter.frames(5);
        EXPECT_NEAR(fighter.x, c.distance, 1e-3);
    }
}

TEST_F(SkelgenTest, InterruptedMovesKeepTheirProgress) {
    // A hit reaction or another strike cutting a strike short, halfway through its move:
    // the fighter never slides back, and the next strike still covers its whole distance.
    for (const char* cutBy : {"skill_no_name", "timed strike"}) {
        SCOPED_TRACE(cutBy);
        SkeletonAnimation* node = generate(kFixture);
        ASSERT_NE(node, nullptr);
        RootFollower fighter(node);
        node->setAnimation(0, "skill_no_name", true);
        fighter.frames(5);
        fighter.strike("timed strike");
        fighter.frames(10);  // 0.25 s into the strike: in the middle of its move
        ASSERT_GT(fighter.x, 0);
        fighter.strike(cutBy);
        fighter.frames(90);
        float before = fighter.x;
        EXPECT_GT(before, 0);
        fighter.strike("timed strike");
        fighter.frames(90);
        EXPECT_NEAR(fighter.x - before, 55, 1e-3);
        EXPECT_EQ(fighter.backwardSteps, 0);
    }
}

TEST_F(SkelgenTest, EveryEventKeyOfASkillFiresBeforeItsReadyPoseTakesOver) {
    // The fighter queues its ready pose behind each skill and mixes into it; the skill's
    // last events (a combo's "canSkipAnim" here, 0.225 s before the end) still come.
    SkeletonAnimation* node = generate(kFixture);
    ASSERT_NE(node, nullptr);
    RootFollower fighter(node);
    std::vector<int> keys;
    bool ended = false;
    node->setEventListener([&](eng::TrackEntry* entry, const eng::AnimationEvent* event) {
        if (entry->getAnimationName() == "combo") keys.push_back(event->intValue);
    });
    node->setEndListener([&](eng::TrackEntry* entry) {
        if (entry->getAnimationName() == "combo") ended = true;
    });
    fighter.strike("combo");
    fighter.frames(60);
    EXPECT_TRUE(ended);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3, 4, 5}));  // one per event record, in list order
}

TEST_F(SkelgenTest, LoopingMovesTravelEveryPass) {
    SkeletonAnimation* node = generate(kFixture);
    ASSERT_NE(node, nullptr);
    RootFollower fighter(node);
    node->setAnimation(0, "skill_no_name", true);
    fighter.frames(5);
    node->setAnimation(0, "run", true);
    fighter.frames(124);  // three passes of 1 s at 1.5 times speed, and 0.1 s of the fourth
    EXPECT_NEAR(fighter.x, 3 * 300, 1e-2);
    EXPECT_EQ(fighter.backwardSteps, 0);

    // A stair climb rises a step per pass; the drop back of each pass is ignored on a stair.
    fighter.onStair = true;
    node->setAnimation(0, "climb", true);
    fighter.frames(84);  // two passes and 0.1 s
    EXPECT_NEAR(fighter.y, 2 * 150, 1e-2);
    EXPECT_NEAR(fighter.x, 3 * 300 + 2 * 60, 1e-2);
}

TEST_F(SkelgenTest, RootMotionFollowsTheSkillOrItsKindOfMove) {
    auto parse = [](const char* text) {
        Json::Value value;
        std::istringstream in(text);
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
        return value;
    };
    struct Case {
        const char* id;
        const char* skill;
        float distance, rise, end;
        bool arc;
    };
    const Case cases[] = {
        {"a", R"({"castTime": 0.6, "atkInfoArray": [{"castTime": 0.32, "bodyMoveDist": 60}]})", 60, 0, 0.32f,
         false},
        {"b", R"({"castTime": 1, "subTypeArray": ["run"]})", 300, 0, 0.88f, false},
        {"c", R"({"castTime": 1, "subTypeArray": ["moveBack"]})", -70, 0, 0.88f, false},
        // a kind of move with its own distance keeps it, and moves by its attack entries
        {"d",
         R"({"castTime": 1, "subTypeArray": ["bounceAttack"], "atkInfoArray": [{"castTime": 0.65, "bodyMoveDist": 78}]})",
         78, 0, 0.65f, true},
        {"e", R"({"castTime": 1, "subTypeArray": ["jump"]})", 0, 0, 0.88f, true},
        {"skill_0148", R"({"castTime": 1})", 60, -150, 0.88f, false},
        {"f", R"({"castTime": 1, "bodyMoveDist": 5000})", 700, 0, 0.88f,
         false},  // kept within reach of the hops
        {"g", R"({"castTime": 0.2, "atkInfoArray": [{"castTime": 0.5, "bodyMoveDist": 10}]})", 10, 0, 0.14f,
         false},
        {"h", R"({"castTime": 1, "type": 7})", 0, 0, 0.88f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        Json::Value skill = parse(c.skill);
        skelgen::RootMotion motion = skelgen::rootMotion(c.id, skill, skelgen::animationDuration(skill));
        EXPECT_FLOAT_EQ(motion.distance, c.distance);
        EXPECT_FLOAT_EQ(motion.rise, c.rise);
        EXPECT_NEAR(motion.end, c.end, 1e-5);
        EXPECT_EQ(motion.arc != 0, c.arc);
        EXPECT_EQ(motion.moves(), c.distance != 0 || c.rise != 0 || c.arc);
    }
    Json::Value far = parse(R"({"far": {"castTime": 1, "bodyMoveDist": -900}})");
    skelgen::FighterSkeleton built = skelgen::buildFighterSkeleton(far);
    ASSERT_EQ(built.warnings.size(), 1u);
    EXPECT_NE(built.warnings[0].find("far"), std::string::npos);
}

TEST_F(SkelgenTest, EverySkillOfTheSampleConfigurationHasItsAnimation) {
    const std::string config = std::string(INKFIST_SOURCE_DIR) + "/res/config/skill.json";
    if (!std::filesystem::exists(config)) GTEST_SKIP() << "no sample skill configuration yet";
    SkeletonAnimation* node = generate(config);
    ASSERT_NE(node, nullptr);
    Json::Value skills = readJson(config);
    ASSERT_TRUE(skills.isObject());
    for (const std::string& id : skills.getMemberNames()) {
        const Json::Value& skill = skills[id];
        if (!skill.isObject()) continue;
        std::string name = skill["chName"].isString() ? skill["chName"].asString() : id;
        const eng::AnimationClip* animation = node->findAnimation(name);
        ASSERT_NE(animation, nullptr) << id;
        const Json::Value& events = skill["eventArrayInfo"];
        EXPECT_EQ(animation->getEvents().size(), events.isArray() ? events.size() : 0u) << id;
    }
}

TEST_F(SkelgenTest, CommandLineRejectsBadArguments) {
    std::ofstream(sandbox() / "list.json") << "[1, 2]";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "usage"},
        {{kFixture}, "usage"},
        {{(sandbox() / "absent.json").string(), sandbox().string()}, "cannot read"},
        {{(sandbox() / "list.json").string(), sandbox().string()}, "not a JSON object"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(skelgen::runCommandLine(c.args, err), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox() / "totalAnimSL.json"));
}

}  // namespace
