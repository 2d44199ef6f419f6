#include <gtest/gtest.h>

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    EXPECT_TRUE(node->setAttachment("weapon", "weapon"));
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
    EXPECT_EQ(node->getSkeleton()->getData().getAnimations().size(), 4u);
    EXPECT_NE(warnings.find("skill_broken"), std::string::npos);
    EXPECT_NE(warnings.find("skill_zz_same_name"), std::string::npos);
}

TEST_F(SkelgenTest, RootMotionCoversTheBodyMoveDistance) {
    SkeletonAnimation* node = generate(kFixture);
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "timed strike", false);
    float start = node->findBone("roleRoot")->getWorldX();
    for (int frame = 0; frame < 30; ++frame)
        node->update(1.0f / 60);  // 0.5 s: the last attack entry
    EXPECT_NEAR(node->findBone("roleRoot")->getWorldX() - start, 55, 1e-3);
    for (int frame = 0; frame < 30; ++frame)
        node->update(1.0f / 60);
    EXPECT_NEAR(node->findBone("roleRoot")->getWorldX() - start, 55, 1e-3);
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
