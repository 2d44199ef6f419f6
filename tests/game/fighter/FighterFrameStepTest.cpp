// The fighter's frame step: root motion (with the hop filters and the generated sample
// skeleton, whose root rests far to the side between moves), the push-apart, the shadow,
// stamina and combo timers, lying and dying, dismissal, ground contact and the pose
// difference of two bone trees.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "data/TutorialInfo.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/Skeleton.h"
#include "tools/skelgen/FighterSkeleton.h"

namespace {

using fightertest::TestAnimation;

// Stepped keys on "roleRoot": a step of 150 at 0.1 s, a hop of 250 at 0.2 s.
Json::Value slidingSkeleton(const std::map<std::string, TestAnimation>& others) {
    // The other animations come first and skill_slide is added beside them, so tests can still
    // play the skills of the world. A stepped key holds its value until the next one, so the root
    // jumps within one frame instead of gliding. The x values are offsets from the start, not
    // steps: 150 and then 400.
    Json::Value document = fightertest::animatedSkeleton(others);
    document["animations"]["skill_slide"] =
        gametest::GameTest::parseJson(R"({"bones": {"roleRoot": {"translate": [
        {"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.1, "x": 150, "y": 0, "curve": "stepped"},
        {"time": 0.2, "x": 400, "y": 0, "curve": "stepped"}, {"time": 1, "x": 400, "y": 0}]}}})");
    return document;
}

// Each test starts with a freshly written fist skeleton that has skill_slide on top of the skills
// below. Tests that need other bones or moves overwrite the same two files and purge the skeleton
// cache again.
class FighterFrameStepTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // Pose 3 links two entries: skill_r_up ends in it and skill_recover starts from it, which
        // is how the lying fighter finds its way up. skill_0194 and skill_0195 are the two falls
        // that the dying test accepts.
        skills = parseJson(R"({
            "skill_slide": {"type": 0},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_r_up": {"type": 3, "getHitPartArray": ["2"], "poseWhenSkillEnd": 3},
            "skill_recover": {"type": 0, "subTypeArray": ["recover"], "poseWhenSkillStart": 3},
            "skill_0194": {"type": 3},
            "skill_0195": {"type": 3}
        })");
        animations = {{"skill_ready", {1, {}}},
                      {"skill_r_up", {0.5f, {}}},
                      {"skill_recover", {0.5f, {}}},
                      {"skill_0194", {0.5f, {}}},
                      {"skill_0195", {0.5f, {}}}};
        setUpWorld(skills, animations);
        // This has to follow setUpWorld and precede the first soldier(): the purge makes the next
        // fighter read the new file instead of skeleton data kept under the same name.
        writeSkeleton("fist.json", "fist.atlas", slidingSkeleton(animations));
        eng::SkeletonData::purgeCache();
    }
    Json::Value skills;
    // Kept as a member because the test with missing bones puts the same animations on its reduced
    // skeletons.
    std::map<std::string, TestAnimation> animations;
};

TEST_F(FighterFrameStepTest, RootStepsMoveTheFighterAndHopsAreFiltered) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    fighter->mySetRolePos(eng::Vec2(500, 300), 0);
    step(fighter);  // the first step only samples
    fighter->setAnimation(0, "skill_slide", false, 0, nullptr);
    step(fighter);
    // Taken one step into the animation, while the root still rests on its first key at 0, so the
    // whole jump of 150 falls into the measured stretch.
    const float startX = fighter->getPositionX();
    // 0.15 s lies between the keys at 0.1 and 0.2, so exactly one jump has happened. The later
    // wait for 0.25 s passes the second key in the same way.
    ASSERT_TRUE(stepUntil(
        fighter, [&] { return fighter->getSkeletonPlayer()->getCurrent(0)->getTrackTime() > 0.15f; }));
    // Root offsets are in skeleton units, so the distance on the ground is multiplied by the
    // fighter's scale.
    EXPECT_NEAR(fighter->getPositionX() - startX, 150 * fighter->scale, 1e-3) << "a real step";
    const float afterStep = fighter->getPositionX();
    ASSERT_TRUE(stepUntil(
        fighter, [&] { return fighter->getSkeletonPlayer()->getCurrent(0)->getTrackTime() > 0.25f; }));
    EXPECT_NEAR(fighter->getPositionX(), afterStep, 1e-3) << "a hop of 250 moves nothing";

    // Without the x filter (a move task's last stretch) the hop is followed.
    fighter->getSkeletonPlayer()->setDefaultMix(0);  // no fade back from the last key
    fighter->setAnimation(0, "skill_slide", false, 0, nullptr);
    // Restarting takes the root from 400 back to 0, which is a large hop itself. These two steps
    // get past it while the filter still works; clearing the flag earlier would let the jump back
    // spoil the measurement.
    step(fighter, 2);
    fighter->followRootX = false;
    const float before = fighter->getPositionX();
    ASSERT_TRUE(stepUntil(
        fighter, [&] { return fighter->getSkeletonPlayer()->getCurrent(0)->getTrackTime() > 0.25f; }));
    // Unfiltered, both jumps count: 150 + 250 = 400.
    EXPECT_NEAR(fighter->getPositionX() - before, 400 * fighter->scale, 1e-3);
}

TEST_F(FighterFrameStepTest, TheSampleSkeletonMovesASkillByItsBodyMoveDistance) {
    const Json::Value moves = parseJson(R"({
        "skill_lunge": {"type": 1, "castTime": 0.6, "atkInfoArray": [{"castTime": 0.32, "bodyMoveDist": 60}],
                        "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
        "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
    })");
    // The skeleton is generated from the same move table the world uses, so the root track of
    // skill_lunge and its bodyMoveDist of 60 come from one source.
    const skelgen::FighterSkeleton sample = skelgen::buildFighterSkeleton(moves);
    setUpWorld(moves, {});
    // The generated skeleton replaces the one written in SetUp. Its atlas must be replaced with
    // it, and the cache purged before a fighter is made.
    writeConfig("fist.json", parseJson(sample.skeletonJson));
    writeResource("fist.atlas", sample.atlasText);
    eng::SkeletonData::purgeCache();

    // Both facings are run because the root motion has to be mirrored: the same 60 must carry the
    // fighter right (+) or left (−).
    for (DirectionType facing : {DirectionTypeRight, DirectionTypeLeft}) {
        SCOPED_TRACE(facing);
        VavareraraRodida* fighter = soldier();
        ASSERT_TRUE(fighter);
        fighter->mySetRolePos(eng::Vec2(1000, 300), 0);
        fighter->fixDirection(facing == DirectionTypeRight);
        fighter->showReadySkillAnim();
        // Thirty frames in the ready pose let the root sampling settle, so that x0 holds no
        // leftover from entering the pose.
        step(fighter, 30);
        const float x0 = fighter->getPositionX();
        start(fighter, "skill_lunge");
        ASSERT_TRUE(stepUntil(fighter, [&] { return playing(fighter) == "skill_ready"; }));
        // The blend from the lunge back to the ready pose moves the root to its resting place at
        // the side. Measuring only after it shows that this return does not drag the fighter
        // along.
        step(fighter, 30);
        const float sign = facing == DirectionTypeRight ? 1.0f : -1.0f;
        EXPECT_NEAR(fighter->getPositionX() - x0, sign * 60 * fighter->scale, 0.05f);
        // Standing in its ready pose it stays put.
        const float rest = fighter->getPositionX();
        step(fighter, 120);
        EXPECT_NEAR(fighter->getPositionX(), rest, 0.05f);
    }
}

TEST_F(FighterFrameStepTest, FightersThatOverlapArePushedApart) {
    VavareraraRodida* a = soldier(TeamIdPlayer);
    VavareraraRodida* b = soldier(TeamIdEnemy);
    // The push looks only at the current target, so it must be set by hand here.
    a->curTarget = b;
    a->roleScale = b->roleScale = 1;
    a->bodyWidth = b->bodyWidth = 80;
    a->bodyHeight = b->bodyHeight = 200;
    a->setPosition(0, 300);
    struct Case {
        float apart;
        bool targetPushed;
        float expected;
    };
    // At 100 apart there is no overlap. At 90 the pair is 10 too close: the fighter gives way by
    // half, 5, while the target has not been pushed this frame, and by the full 10 when it has.
    for (const Case& c : {Case{100, false, 0}, Case{90, false, 5}, Case{90, true, 10}}) {
        SCOPED_TRACE(c.apart);
        b->setPosition(c.apart, 300);
        b->pushedThisFrame = c.targetPushed;
        // An overlapping case locks this side, so it is opened again before each round.
        a->canRunRight = true;
        // The push changes the position passed in, not the fighter's own, which stays at 0 for all
        // the cases.
        eng::Vec2 next(0, 300);
        a->pushApartFromTarget(next, eng::Vec2(3, 0));
        // The target stands on the right, so the push goes to the left and is negative.
        EXPECT_FLOAT_EQ(next.x, -c.expected);
        EXPECT_EQ(a->pushedThisFrame, c.expected > 0);
        EXPECT_EQ(a->canRunRight, c.expected == 0);
    }
    // The locked side carries a frame count, set to 30 by the overlap.
    EXPECT_EQ(a->runRightLockFrames, 30);
    // Moving away, the fighter is not pushed, but the side still locks.
    b->setPosition(-90, 300);
    eng::Vec2 away(0, 300);
    a->pushApartFromTarget(away, eng::Vec2(3, 0));
    EXPECT_FLOAT_EQ(away.x, 0);
    EXPECT_FALSE(a->canRunLeft);
    // A backflip is never pushed.
    a->setActState(VavareraraRodida::MotionTypeBackflip);
    // Cleared first, so that the check below can only see a push made by this call. The movement
    // of −3 goes towards the target, which rules out moving away as the reason for standing still.
    a->pushedThisFrame = false;
    eng::Vec2 flip(0, 300);
    a->pushApartFromTarget(flip, eng::Vec2(-3, 0));
    EXPECT_FLOAT_EQ(flip.x, 0);
    EXPECT_FALSE(a->pushedThisFrame);
}

TEST_F(FighterFrameStepTest, TheShadowShrinksWithHeight) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    writePicture("shadow.png");
    eng::Sprite* shadow = eng::Sprite::create("shadow.png");
    ASSERT_NE(shadow, nullptr);
    battle->addChild(shadow);
    fighter->setShadowPic(shadow);
    GroundInfo ground;
    ground.setGroundLine(100);
    fighter->curGroundInfo = &ground;
    // The first 100 of height take 0.25 off the scale, the next 200 only another 0.25, so the
    // shadow does not shrink along one straight line.
    for (auto [height, scale] : std::vector<std::pair<float, float>>{{0, 1}, {100, 0.75f}, {300, 0.5f}}) {
        fighter->mySetRolePos(eng::Vec2(400, 100 + height), 0);
        // The root has been followed before: this frame's root step is nothing.
        fighter->rootSampled = true;
        fighter->lastRootSample = fighter->getRoleRootPos();
        fighter->update(kFrame);
        EXPECT_FLOAT_EQ(shadow->getScaleX(), scale) << height;
        // The shadow stays on the ground line at 100 while the fighter rises; only its x follows.
        EXPECT_FLOAT_EQ(shadow->getPositionY(), 100);
        EXPECT_FLOAT_EQ(shadow->getPositionX(), fighter->getPositionX());
    }
    fighter->shadowVisible = false;
    fighter->update(kFrame);
    EXPECT_FALSE(shadow->isVisible());
}

TEST_F(FighterFrameStepTest, ASkeletonWithoutTheNamedBonesStepsWithoutCrashing) {
    writePicture("shadow.png");
    // Each bone is left out alone and then all four together, so that one missing bone cannot hide
    // behind the handling of another.
    const std::vector<std::vector<std::string>> missing = {
        {"head2"}, {"jiao"}, {"jiao1"}, {"roleRoot"}, {"head2", "jiao", "jiao1", "roleRoot"}};
    for (const auto& without : missing) {
        SCOPED_TRACE(without.size() == 1 ? without.front() : "all");
        Json::Value document = fightertest::skeletonDocument(without);
        // The animations are taken from the complete skeleton and the bones from the reduced one,
        // so the same skills play in each round.
        document["animations"] = fightertest::animatedSkeleton(animations)["animations"];
        writeSkeleton("fist.json", "fist.atlas", document);
        // Every round writes the same file name; without the purge, later rounds could run on the
        // first round's bones.
        eng::SkeletonData::purgeCache();
        VavareraraRodida* fighter = soldier();
        ASSERT_TRUE(fighter);
        ASSERT_NE(fighter->getSkeletonPlayer(), nullptr);
        eng::Sprite* shadow = eng::Sprite::create("shadow.png");
        ASSERT_NE(shadow, nullptr);
        battle->addChild(shadow);
        fighter->setShadowPic(shadow);
        fighter->mySetRolePos(eng::Vec2(400, 300), 0);
        fighter->showReadySkillAnim();
        step(fighter, 30);
        fighter->setAnimation(0, "skill_r_up", false, 0, nullptr);
        step(fighter, 30);
        EXPECT_FLOAT_EQ(shadow->getPositionX(), fighter->getPositionX());
    }
}

TEST_F(FighterFrameStepTest, StaminaTiresAndRecoversAndCombosRunOut) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    fighter->theRoleInfo->staminaRegen = 24;
    fighter->theRoleInfo->stamina = 20;
    // A step of no time still evaluates the state, so a stamina of 20 counts as tired before
    // anything has regenerated.
    fighter->update(0);
    EXPECT_EQ(fighter->staminaState, 1);
    const float dt = 0.05f;
    int frames = 0;
    // At 24 a second, 1.25 s adds 30 and takes the stamina from 20 to 50. The cap of 100 frames
    // ends the loop should the state stay at 1, and the tolerance is one frame because only whole
    // frames are counted.
    while (fighter->staminaState == 1 && frames < 100) {
        fighter->update(dt);
        ++frames;
    }
    EXPECT_NEAR(frames * dt, 1.25f, dt + 1e-4);

    fighter->comboCount = 3;
    fighter->comboTimer = 0;
    // 49 steps of 0.05 s make 2.45 s and keep the combo. The next one passes 2.5 s, with 0.001
    // added so that float rounding cannot leave the sum just short.
    for (int i = 0; i < 49; ++i)
        fighter->update(dt);
    EXPECT_EQ(fighter->comboCount, 3);
    fighter->update(dt + 0.001f);
    EXPECT_EQ(fighter->comboCount, 0);
    EXPECT_FLOAT_EQ(fighter->comboTimer, 0);

    fighter->setCDInterval(0.1f);
    fighter->update(0.05f);
    EXPECT_TRUE(fighter->getWaitCD());
    // The end of the wait also drops a prepared skill: 0.05 + 0.06 s passes the interval of 0.1,
    // after which this flag must be off.
    fighter->nextSkillInfo->isRunning = true;
    fighter->update(0.06f);
    EXPECT_FLOAT_EQ(fighter->getCDInterval(), 0);
    EXPECT_FALSE(fighter->getWaitCD());
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);
}

TEST_F(FighterFrameStepTest, RecoveredStaminaFinishesTheTutorialsOperationNotItsStep) {
    VavareraraRodida* main = hero();
    ASSERT_TRUE(main);
    TutorialInfo recover, next;
    recover.tutorialId = "recoverStamina";
    next.tutorialId = "hitLeg";
    player()->tutorialInfoArray = {&recover, &next};
    player()->curTutorialIndex = 0;
    player()->curTutorialInfo = &recover;
    player()->curTutorialId = "recoverStamina";
    // Starts open, so a blocked input afterwards can only come from update; it is the sign that
    // the operation was finished.
    player()->isBattleInputBlocked = false;
    main->theRoleInfo->stamina = main->theRoleInfo->staminaRecoverLevel;
    main->update(0);
    EXPECT_FALSE(player()->isBattleInputBlocked);
    // Reaching the recover level alone is not enough, as the first update showed. The stamina must
    // lie above it by more than three times the regeneration, hence the + 1.
    main->theRoleInfo->stamina =
        main->theRoleInfo->staminaRecoverLevel + 3 * main->theRoleInfo->staminaRegen + 1;
    main->update(0);
    EXPECT_TRUE(player()->isBattleInputBlocked);
    EXPECT_EQ(player()->curTutorialId, "recoverStamina");
    EXPECT_EQ(player()->curTutorialIndex, 0);
    // The tutorial entries are locals of this test, so the player's pointers to them are cleared
    // before they go out of scope.
    player()->tutorialInfoArray.clear();
    player()->curTutorialInfo = nullptr;
    player()->curTutorialId.clear();
    player()->isBattleInputBlocked = false;
}

TEST_F(FighterFrameStepTest, ALyingFighterGetsUpAndADyingOneDies) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    fighter->setCurHP(fighter->getMaxHP());
    fighter->poseState = 3;
    fighter->hitState = 2;
    // The first update leaves 0.05 s of lying; the second passes the end. The short third one
    // gives the get-up skill a step in which to be playing.
    fighter->knockDownTimer = 0.1f;
    fighter->update(0.05f);
    EXPECT_EQ(fighter->hitState, 2);
    fighter->update(0.06f);
    fighter->update(0.01f);
    EXPECT_EQ(fighter->hitState, 3);
    EXPECT_EQ(playing(fighter), "skill_recover");

    // Back to a standing pose and the ready skill, so the dying part does not depend on the get-up
    // before it.
    fighter->poseState = 0;
    fighter->setSkillInfoWithSkillName(fighter->curSkillInfo, "skill_ready");
    fighter->setToBeDead(true);
    fighter->dyingTimer = 0;
    // 2.9 s is still too early and 3.1 s is enough, which puts the end of dying around 3 s.
    fighter->update(2.9f);
    EXPECT_FALSE(fighter->getDead());
    fighter->update(0.2f);
    EXPECT_TRUE(fighter->getDead());
    EXPECT_FALSE(fighter->getToBeDead());
    const std::string fall = playing(fighter);
    EXPECT_TRUE(fall == "skill_0194" || fall == "skill_0195") << fall;
}

TEST_F(FighterFrameStepTest, ADismissedFighterLeavesTheBattle) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    battle->addChild(fighter);
    // This only marks the fighter; leaving the parent and the battle's removeRole call happen in
    // the next update.
    fighter->setNeedDismissRole();
    fighter->update(kFrame);
    EXPECT_EQ(fighter->getParent(), nullptr);
    EXPECT_EQ(battle->count("removeRole"), 1);
}

TEST_F(FighterFrameStepTest, GroundContactAndPoseDifference) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // World positions of the feet are read directly below, so the bones must be computed once
    // before that.
    fighter->getSkeletonPlayer()->updateWorldTransform();
    GroundInfo ground;
    fighter->curGroundInfo = &ground;
    const float foot = std::min(fighter->leftFootBoneInfo->getWorldPosition().y,
                                fighter->rightFootBoneInfo->getWorldPosition().y);
    // The lower foot decides, and 50 above the line still counts as contact; 50.1 does not.
    ground.setGroundLine(foot - 50);
    EXPECT_TRUE(fighter->checkIfisOnGround());
    ground.setGroundLine(foot - 50.1f);
    EXPECT_FALSE(fighter->checkIfisOnGround());

    eng::Bone* a = fighter->getSkeletonPlayer()->findBone("head");
    eng::Bone* b = fighter->calcSkeleton->findBone("head");
    // The 175 degrees between the two bones count as 350, and the short way round the circle
    // leaves 360 − 350 = 10.
    a->setRotation(175);
    b->setRotation(0);
    EXPECT_FLOAT_EQ(fighter->getBonesRotScoreWithCalcLevels(1, a, b, 1, false), 10)
        << "350 degrees count as 10";
    EXPECT_FLOAT_EQ(fighter->getBonesRotScoreWithCalcLevels(1, a, b, 1, true), 0);
    EXPECT_FLOAT_EQ(fighter->getBonesRotScoreWithCalcLevels(1, a, nullptr, 1, false), 0);
    a->setRotation(0);
}

}  // namespace
