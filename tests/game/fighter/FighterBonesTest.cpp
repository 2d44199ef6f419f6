// A fighter on its skeleton: the default hit circles grouped by body part, the groups a
// skill book adds or replaces, circle lookups, and the skeleton stepping the fighter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FighterTestSupport.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

using GM::HitPart;

// Builds fighters on written skeleton files and checks the hit circles they derive from the bones.
// Creating a fighter loads the skeleton, so the files must be in place first; circles are then
// filed by name in boneMap, by body part in partBoneMap, and in itemCheckBones for hit checks. The
// same records are shared between these lists, which is why skill book groups can change a circle
// seen elsewhere. Later tests cover the skeleton driving the fighter's update and the placing of
// circles. This helper turns a circle list into names so that order and duplicates can be
// compared, printing a null entry instead of following it.
std::vector<std::string> namesOf(const std::vector<BoneInfo*>& circles) {
    std::vector<std::string> names;
    for (const BoneInfo* circle : circles)
        names.push_back(circle ? circle->name : "<none>");
    return names;
}

// Counts the frame steps its skeleton runs, and the time each is given.
class SteppedFighter : public VavareraraRodida {
  public:
    SteppedFighter() : VavareraraRodida(false) {}
    // The base update is not called, so these tests see the calls from the skeleton without any
    // fighter logic running.
    void update(float dt) override {
        ++steps;
        lastDt = dt;
    }
    int steps = 0;
    float lastDt = 0;
};

class FighterBonesTest : public fightertest::FighterTest {
  protected:
    // The fighter from create() needs no matching release, unlike one built with new further down;
    // the RefPtr keeps it alive for the test.
    eng::RefPtr<VavareraraRodida> defaultFighter() {
        return eng::RefPtr<VavareraraRodida>(VavareraraRodida::create());
    }
};

TEST_F(FighterBonesTest, AFullSkeletonGivesTheDefaultCircleSet) {
    writeDefaultSkeleton();
    auto fighter = defaultFighter();
    ASSERT_TRUE(fighter);
    ASSERT_NE(fighter->getSkeletonPlayer(), nullptr);
    auto& parts = fighter->partBoneMap;
    using V = std::vector<std::string>;
    EXPECT_EQ(namesOf(parts[GM::HitPartBody]),
              (V{"body1", "body2", "body3", "body4", "body5", "body6", "body7", "body8"}));
    EXPECT_EQ(namesOf(parts[GM::HitPartRightArm]), (V{"Rightshangbi1", "xiaobi1", "righthand"}));
    EXPECT_EQ(namesOf(parts[GM::HitPartLeftArm]), (V{"Leftshangbi", "xiaobi", "lefthand"}));
    EXPECT_EQ(namesOf(parts[GM::HitPartArm]),
              (V{"Leftshangbi", "xiaobi", "lefthand", "Rightshangbi1", "xiaobi1", "righthand"}));
    EXPECT_EQ(namesOf(parts[GM::HitPartLeg]),
              (V{"Leftdatui", "xiaotui", "jiao", "Rightdatui", "xiaotui1", "jiao1"}));
    // The thigh list starts with the right side while the leg list starts with the left, so an
    // index cannot be carried over from one to the other.
    EXPECT_EQ(namesOf(parts[GM::HitPartThighs]), (V{"Rightdatui", "Leftdatui"}));
    EXPECT_EQ(namesOf(parts[GM::HitPartHead]), (V{"head", "head2"}));
    EXPECT_EQ(parts[GM::HitPartThighs][0], parts[GM::HitPartRightLeg][0])
        << "one record shared by both groups";
    // Eight body, six arm, six leg and two head circles make 22. The map has one more, the root
    // circle, which is kept out of the hit checks.
    EXPECT_EQ(fighter->itemCheckBones.size(), 22u);
    EXPECT_EQ(fighter->boneMap.size(), 23u);

    for (const auto& [name, circle] : fighter->boneMap) {
        SCOPED_TRACE(name);
        ASSERT_NE(circle, nullptr);
        EXPECT_FLOAT_EQ(circle->radius, name == "head" || name == "head2" ? 30 : 20);
        EXPECT_EQ(circle->ownerRole, fighter.get());
        EXPECT_EQ(circle->bone, fighter->getSkeletonPlayer()->findBone(name));
        EXPECT_FALSE(circle->isSharp);
        EXPECT_TRUE(circle->hitSound.empty());
        const bool arm = circle->part == GM::HitPartArm;
        EXPECT_EQ(circle->canBeStruck, !arm) << "arm circles are struck only inside a defend window";
        EXPECT_EQ(circle->canBeStruckDefault, circle->canBeStruck);
    }
    // A circle filed in several groups keeps a single main part, here the leg, while parts also
    // records the thighs.
    const BoneInfo* thigh = fighter->getOneBoneInfoWithName("Leftdatui");
    EXPECT_EQ(thigh->part, GM::HitPartLeg);
    EXPECT_EQ(thigh->parts, (std::map<HitPart, std::int32_t>{{GM::HitPartLeg, 1}, {GM::HitPartThighs, 1}}));

    EXPECT_EQ(fighter->rootBoneInfo, fighter->getOneBoneInfoWithName("roleRoot"));
    EXPECT_EQ(fighter->rootBoneInfo->part, GM::HitPartNone);
    EXPECT_TRUE(fighter->rootBoneInfo->parts.empty());
    // The body circle is the one named head2, so code that uses bodyBoneInfo works with a point on
    // the head.
    EXPECT_EQ(fighter->bodyBoneInfo->name, "head2");
    EXPECT_EQ(fighter->leftHandBoneInfo->name, "lefthand");
    EXPECT_EQ(fighter->leftFootBoneInfo->name, "jiao");
    EXPECT_EQ(fighter->rightFootBoneInfo->name, "jiao1");
    EXPECT_EQ(fighter->getOneBoneForCheckWithName("roleRoot"), nullptr) << "the root circle is for no check";
    EXPECT_EQ(fighter->getOneBoneForCheckWithName("jiao"), fighter->leftFootBoneInfo);
    // The name must match exactly; the beginning of an existing name such as jiao finds nothing.
    EXPECT_EQ(fighter->getOneBoneForCheckWithName("jia"), nullptr);
    EXPECT_EQ(fighter->getOneBoneInfoWithName("nowhere"), nullptr);
    EXPECT_EQ(fighter->boneMap.size(), 23u) << "a lookup adds nothing";
}

TEST_F(FighterBonesTest, BonesTheSkeletonLacksAreSkipped) {
    // The bones listed here are left out of the skeleton. Three of them have check circles, so 22
    // drops to 19; roleRoot was not among the 22. The shortcuts to missing circles stay null, and
    // their users must allow for that.
    writeDefaultSkeleton(fightertest::skeletonDocument({"jiao", "head2", "roleRoot", "xiaobi"}));
    auto fighter = defaultFighter();
    ASSERT_TRUE(fighter);
    EXPECT_EQ(namesOf(fighter->partBoneMap[GM::HitPartArm]),
              (std::vector<std::string>{"Leftshangbi", "lefthand", "Rightshangbi1", "xiaobi1", "righthand"}));
    EXPECT_EQ(namesOf(fighter->partBoneMap[GM::HitPartHead]), (std::vector<std::string>{"head"}));
    EXPECT_EQ(fighter->itemCheckBones.size(), 19u);
    EXPECT_EQ(fighter->rootBoneInfo, nullptr);
    EXPECT_EQ(fighter->bodyBoneInfo, nullptr);
    EXPECT_EQ(fighter->leftFootBoneInfo, nullptr);
    EXPECT_EQ(fighter->getOneBoneInfoWithName("jiao"), nullptr);
    EXPECT_NE(fighter->rightFootBoneInfo, nullptr);
}

TEST_F(FighterBonesTest, BookGroupsAddOrReplaceTheListsOfTheirParts) {
    writeDefaultSkeleton();
    auto fighter = defaultFighter();
    ASSERT_TRUE(fighter);
    // The groups cover a new bone, an existing circle under another part, a missing and a repeated
    // bone, an unknown part name, and an element without bones.
    Json::Value groups = parseJson(R"([
        {"name": "weapon", "skels": ["dao1"], "isSharp": true, "hitSound": "sound_0030",
         "hitSoundWhenDefended": "sound_0031"},
        {"name": "head", "skels": ["body1"], "isSharp": true},
        {"name": "leftArm", "skels": ["lefthand", "nowhere", "lefthand"]},
        {"name": "tail", "skels": ["body2"]},
        {"name": "body"}
    ])");
    // The groups are applied on top of the default circles, so known bones reuse their records and
    // a new record is made just for dao1.
    fighter->initBoneWithJsonArray(groups);

    const auto& weapon = fighter->partBoneMap[GM::HitPartWeapon];
    ASSERT_EQ(weapon.size(), 1u);
    EXPECT_EQ(weapon[0]->name, "dao1");
    EXPECT_TRUE(weapon[0]->isSharp);
    EXPECT_EQ(weapon[0]->part, GM::HitPartWeapon);
    EXPECT_EQ(weapon[0]->hitSound, "sound_0030");
    EXPECT_EQ(weapon[0]->hitSoundWhenDefended, "sound_0031");
    EXPECT_EQ(fighter->itemCheckBones.back(), weapon[0]);

    BoneInfo* body1 = fighter->getOneBoneInfoWithName("body1");
    EXPECT_EQ(namesOf(fighter->partBoneMap[GM::HitPartHead]), (std::vector<std::string>{"body1"}));
    EXPECT_EQ(body1->part, GM::HitPartBody) << "an existing circle keeps its part";
    // The sharp flag is written to the shared record, so body1 is now sharp wherever it is listed.
    // Its radius stays 20: moving into the head group does not give it the head's 30.
    EXPECT_TRUE(body1->isSharp);
    EXPECT_EQ(body1->parts.count(GM::HitPartHead), 1u);
    EXPECT_FLOAT_EQ(body1->radius, 20);

    // The missing bone is dropped, but the repeated one is kept twice, so a part list may hold the
    // same circle more than once.
    EXPECT_EQ(namesOf(fighter->partBoneMap[GM::HitPartLeftArm]),
              (std::vector<std::string>{"lefthand", "lefthand"}));
    EXPECT_EQ(fighter->partBoneMap[GM::HitPartArm].size(), 6u)
        << "the merged arm list keeps the default circles";
    EXPECT_EQ(namesOf(fighter->partBoneMap[GM::HitPartNone]), (std::vector<std::string>{"body2"}))
        << "an unknown part name files under no part";
    EXPECT_TRUE(fighter->partBoneMap[GM::HitPartBody].empty()) << "an element without bones empties its part";
    EXPECT_EQ(fighter->boneMap.count("nowhere"), 0u);
    // Just dao1 is added to the 22 check circles. The reused circles are already in the list and
    // are not entered again.
    EXPECT_EQ(fighter->itemCheckBones.size(), 23u);
}

TEST_F(FighterBonesTest, AWeaponGroupOnASkeletonWithoutTheBoneIsEmpty) {
    writeDefaultSkeleton(fightertest::skeletonDocument({"dao1"}));
    auto fighter = defaultFighter();
    Json::Value groups = parseJson(R"([{"name": "weapon", "skels": ["dao1"], "isSharp": true}])");
    fighter->initBoneWithJsonArray(groups);
    // The part is entered even though its bone was not found, so a present weapon key does not
    // mean that there is a weapon circle. Look at the list itself.
    ASSERT_EQ(fighter->partBoneMap.count(GM::HitPartWeapon), 1u);
    EXPECT_TRUE(fighter->partBoneMap[GM::HitPartWeapon].empty());
    Json::Value notAnArray = parseJson(R"({"name": "weapon"})");
    fighter->initBoneWithJsonArray(notAnArray);
    // A value that is not an array changes nothing: the 22 default circles remain.
    EXPECT_EQ(fighter->itemCheckBones.size(), 22u);
}

TEST_F(FighterBonesTest, TheSkeletonStepsTheFighterAtItsOwnTimeScale) {
    writeDefaultSkeleton();
    // The RefPtr takes its own reference and the one from new is given back, so the fighter ends
    // with its holder. init runs afterwards and attaches the skeleton.
    auto* stepped = new SteppedFighter();
    eng::RefPtr<SteppedFighter> fighter(stepped);
    stepped->release();
    ASSERT_TRUE(fighter->init(false));
    eng::SkeletonAnimation* skeleton = fighter->getSkeletonPlayer();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getParent(), fighter.get());
    EXPECT_FLOAT_EQ(skeleton->getDefaultMix(), 0.2f);
    EXPECT_FLOAT_EQ(fighter->getTimeScale(), 1);
    // The skeleton runs at 1.5 times the fighter's own scale, and the fighter is given the scaled
    // time: 0.1 s becomes 0.15 s. At scale 2 the skeleton has 3 and the step is 0.3 s.
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 1.5f);
    skeleton->setAnimation(0, "stand", true);

    skeleton->update(0.1f);
    EXPECT_EQ(fighter->steps, 1);
    EXPECT_FLOAT_EQ(fighter->lastDt, 0.15f);
    fighter->setTimeScale(0);
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 0);
    skeleton->update(0.1f);
    EXPECT_EQ(fighter->steps, 1) << "a stopped fighter is not stepped";
    fighter->setTimeScale(2);
    EXPECT_FLOAT_EQ(fighter->getTimeScale(), 2);
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 3);
    skeleton->update(0.1f);
    EXPECT_FLOAT_EQ(fighter->lastDt, 0.3f);
}

TEST_F(FighterBonesTest, ASkeletonThatOutlivesItsFighterStepsNothing) {
    writeDefaultSkeleton();
    auto* stepped = new SteppedFighter();
    ASSERT_TRUE(stepped->init(false));
    // Holding the skeleton alone lets the fighter be destroyed by the release below while its
    // former child lives on. The test passes if the following update does not touch the fighter.
    eng::RefPtr<eng::SkeletonAnimation> skeleton = stepped->getSkeletonPlayer();
    stepped->release();
    skeleton->update(0.1f);  // would step a fighter that is gone
    SUCCEED();
}

TEST_F(FighterBonesTest, WithoutSkeletonFilesTheFighterHasNoSkeletonAndNoCircles) {
    auto fighter = defaultFighter();
    ASSERT_TRUE(fighter) << "only the node's own initialisation can fail";
    // A null skeleton is a valid state of a created fighter, so users of getSkeletonPlayer have to
    // check for it.
    EXPECT_EQ(fighter->getSkeletonPlayer(), nullptr);
    EXPECT_EQ(fighter->createPlayer("totalAnimSL.json", "common_tex.atlas"), nullptr);
    EXPECT_TRUE(fighter->itemCheckBones.empty());
    EXPECT_EQ(fighter->rootBoneInfo, nullptr);
    // The fighter keeps its time scale itself, so the value can be set and read back without a
    // skeleton.
    fighter->setTimeScale(0);
    EXPECT_FLOAT_EQ(fighter->getTimeScale(), 0);
}

TEST_F(FighterBonesTest, ACirclesPositionIsItsBoneScaledAndMovedWithTheFighter) {
    writeDefaultSkeleton();
    auto fighter = defaultFighter();
    fighter->scale = 0.5f;
    fighter->setPosition(100, 40);
    BoneInfo* head = fighter->getOneBoneInfoWithName("head");
    ASSERT_NE(head, nullptr);
    const eng::Bone* bone = head->bone;
    // A bone at height 0 would make the scaled and unscaled results equal, and the checks below
    // would prove nothing.
    ASSERT_GT(bone->getWorldY(), 0);
    // Scaled like the fighter, so hints placed on the fighter land on the bone.
    EXPECT_EQ(head->getLocalPosition(), eng::Vec2(bone->getWorldX() * 0.5f, bone->getWorldY() * 0.5f));
    // The world position adds the fighter's own place to the scaled bone: with scale 0.5 at (100,
    // 40), a bone at (10, 60) would land at (105, 70).
    const eng::Vec2 world = head->getWorldPosition();
    EXPECT_FLOAT_EQ(world.x, 100 + bone->getWorldX() * 0.5f);
    EXPECT_FLOAT_EQ(world.y, 40 + bone->getWorldY() * 0.5f);
    EXPECT_EQ(fighter->getPosOfBone(nullptr), eng::Vec2(0, 0));

    BoneInfo loose;
    EXPECT_EQ(loose.getWorldPosition(), eng::Vec2(0, 0)) << "no owner";
    eng::RefPtr<GameItemBase> item = eng::autoreleased(new GameItemBase());
    item->setPosition(10, 20);
    item->setScale(2);
    loose.bone = head->bone;
    // With an item as owner, the item's position and scale take the fighter's place. The local
    // position is scaled as well but leaves the item's position out.
    loose.ownerItem = item;
    EXPECT_FLOAT_EQ(loose.getWorldPosition().y, 20 + bone->getWorldY() * 2);
    EXPECT_EQ(loose.getLocalPosition(), eng::Vec2(bone->getWorldX() * 2, bone->getWorldY() * 2));
    loose.bone = nullptr;
    EXPECT_EQ(loose.getLocalPosition(), eng::Vec2(0, 0)) << "no bone";
}

TEST_F(FighterBonesTest, ACirclesAngleCountsItsOwnRotationTwice) {
    writeDefaultSkeleton();
    auto fighter = defaultFighter();
    eng::Bone* root = fighter->getSkeletonPlayer()->findBone("root");
    eng::Bone* role = fighter->getSkeletonPlayer()->findBone("role");
    ASSERT_TRUE(root && role);
    BoneInfo circle;
    circle.bone = root;
    // The angle is the bone's world rotation plus its own: 30 + 30 = 60 for the root. Facing right
    // turns the sign, facing left keeps it.
    root->setRotation(30);
    role->setRotation(0);
    EXPECT_FLOAT_EQ(circle.getWorldRotation(), 60) << "no owner: not turned by a facing";
    circle.ownerRole = fighter.get();
    fighter->setdirection(DirectionTypeRight);
    EXPECT_FLOAT_EQ(circle.getWorldRotation(), -60);
    fighter->setdirection(DirectionTypeLeft);
    EXPECT_FLOAT_EQ(circle.getWorldRotation(), 60);
    // The child has no rotation of its own, so the 20 inherited from its parent counts once, where
    // the root itself would give 40.
    root->setRotation(20);
    circle.bone = role;  // rotation 0 under a parent of 20
    EXPECT_FLOAT_EQ(circle.getWorldRotation(), 20);
    circle.bone = nullptr;
    EXPECT_FLOAT_EQ(circle.getWorldRotation(), 0);
}

TEST_F(FighterBonesTest, TheSampleSkeletonHasEveryDefaultBone) {
    namespace fs = std::filesystem;
    const fs::path runtime(INKFIST_RES_DIR);
    for (const char* name : {"totalAnimSL.json", "common_tex.atlas"}) {
        // The sample files are optional: without either of them the test is skipped, not failed.
        // They are copied before the fighter is created, since creation reads them.
        if (!fs::exists(runtime / name)) GTEST_SKIP() << "the runtime folder has no sample skeleton";
        fs::copy_file(runtime / name, fs::path(resourceRoot()) / name, fs::copy_options::overwrite_existing);
    }
    auto fighter = defaultFighter();
    ASSERT_NE(fighter->getSkeletonPlayer(), nullptr);
    // The counts match the full default set, so a bone missing from the sample would show up here
    // as a lower number.
    EXPECT_EQ(fighter->itemCheckBones.size(), 22u);
    EXPECT_EQ(fighter->boneMap.size(), 23u);
    for (const auto& [name, circle] : fighter->boneMap)
        EXPECT_NE(circle, nullptr) << name;
}

}  // namespace
