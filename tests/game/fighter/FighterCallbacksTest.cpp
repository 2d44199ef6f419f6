// What a fighter brings along when it enters a scene (ground shadow, team marker), the
// sound of a hit it receives, and the marks the end of a performed skill leaves.
#include <gtest/gtest.h>

#include <set>

#include "FighterMotionSupport.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "fighter/GroundInfo.h"

namespace {

// Puts fighters into small staged situations and reads back what they leave on the stage, in the
// sound engine and in their own flags. The fixture builds a world of three skills and a bare node
// as the stage. A test makes a fighter, then sends it through enter(), a hit sound or a whole
// skill. The helpers turn a sprite or a sound id back into a file name, so the checks can name the
// expected picture or sound. SetUp runs before each test, so no stage or fighter is carried from
// one test to the next.
class FighterCallbacksTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // skill_hit names two events and has two values in its list. skill_duck and skill_ready
        // name none, so the last test can let a duck run out without any event of its own.
        setUpWorld(
            parseJson(R"({
            "skill_hit": {"type": 1, "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
            "skill_duck": {"type": 2, "eventArrayInfo": []},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
            {{"skill_hit", {0.5f, {0.1f, 0.2f}}}, {"skill_duck", {0.5f, {}}}, {"skill_ready", {1, {}}}});
        // The size matters later: the marker's expected height on the stage is worked out from the
        // 20 given here.
        for (const char* picture :
             {"playerShadow.png", "indicator_self.png", "indicator_fellow.png", "indicator_enemy.png"})
            writePicture(picture, 10, 20);
        stage = eng::Node::create();
    }

    // A fighter entering the stage at (500, 300).
    VavareraraRodida* enter(VavareraraRodida* fighter) {
        // The position has to be set before onEnter(), because the shadow and the marker are
        // expected at places worked out from it.
        fighter->setPosition(500, 300);
        stage->addChild(fighter);
        // Called by hand, as no scene runs the stage. A test that enters several fighters calls it
        // again with the earlier ones still on the stage.
        stage->onEnter();
        return fighter;
    }
    static std::string texture(eng::Node* node) {
        // The cast gives null for a null node as well as for one that is not a sprite. Both then
        // read as an empty name, so a find() on it fails the check instead of crashing.
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
    }
    static std::string playedFile(unsigned id) {
        // An id the engine does not know reads as an empty name, which matches no file in the
        // expected sets.
        const auto effect = eng::AudioEngine::getEffect(static_cast<int>(id));
        return effect ? effect->file : std::string();
    }
    // Tests for one of several files, since a hit without a sound of its own may be answered with
    // any from a pool. The names come without the folder, which is added here.
    static bool fileOf(unsigned id, const std::set<std::string>& files) {
        const std::string file = playedFile(id);
        for (const std::string& f : files)
            if (file == "sound/" + f) return true;
        return false;
    }

    eng::RefPtr<eng::Node> stage;
};

TEST_F(FighterCallbacksTest, EnteringTheStageBringsTheShadowAndTheTeamMarker) {
    // The line lies well below the fighter's own y of 300, so a shadow placed from the fighter
    // instead of the ground would show up in the checks.
    GroundInfo ground;
    ground.setGroundLine(140);
    VavareraraRodida* hero = soldier(TeamIdPlayer);
    hero->isMainRole = true;
    hero->curGroundInfo = &ground;
    enter(hero);
    eng::Sprite* shadow = hero->getShadowPic();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), stage.get());
    EXPECT_EQ(shadow->getLocalZOrder(), 11);
    EXPECT_EQ(shadow->getPosition(), eng::Vec2(500, 140)) << "on the ground line";
    EXPECT_FLOAT_EQ(hero->shadowBaseY, 140);
    EXPECT_TRUE(shadow->isVisible());
    ASSERT_NE(hero->positionIndicator, nullptr);
    EXPECT_NE(texture(hero->positionIndicator).find("indicator_self.png"), std::string::npos);
    EXPECT_TRUE(hero->positionIndicator->isVisible());
    EXPECT_FLOAT_EQ(hero->positionIndicator->getScale(), 0.7f);
    // The marker stands on the stage's bottom edge: half the picture's height of 20 at scale 0.7
    // is 0.35 * 20 = 7.
    EXPECT_EQ(hero->positionIndicator->getPosition(), eng::Vec2(500, 0.35f * 20));
    EXPECT_EQ(hero->positionIndicator->getParent(), stage.get());

    // Without a ground the shadow goes 110 below, scaled like the fighter.
    VavareraraRodida* enemy = soldier(TeamIdEnemy);
    // Half size halves the drop to the shadow as well: 110 * 0.5 = 55, so it lands at 300 - 55 =
    // 245.
    enemy->scale = 0.5f;
    enter(enemy);
    ASSERT_NE(enemy->getShadowPic(), nullptr);
    EXPECT_FLOAT_EQ(enemy->getShadowPic()->getPositionY(), 300 - 55);
    ASSERT_NE(enemy->positionIndicator, nullptr);
    EXPECT_NE(texture(enemy->positionIndicator).find("indicator_enemy.png"), std::string::npos);
    EXPECT_FALSE(enemy->positionIndicator->isVisible()) << "an enemy's marker stays hidden";

    VavareraraRodida* fellow = soldier(TeamIdPlayer);
    // Show mode only hides the marker. The picture is still chosen by team, which is why it is
    // checked as well.
    fellow->setShowMode(true);
    enter(fellow);
    ASSERT_NE(fellow->positionIndicator, nullptr);
    EXPECT_NE(texture(fellow->positionIndicator).find("indicator_fellow.png"), std::string::npos);
    EXPECT_FALSE(fellow->positionIndicator->isVisible()) << "hidden in show mode";

    VavareraraRodida* bare = soldier(TeamIdPlayer);
    // One flag governs both: without a shadow the fighter gets no marker either.
    bare->hasShadow = false;
    enter(bare);
    EXPECT_EQ(bare->getShadowPic(), nullptr);
    EXPECT_EQ(bare->positionIndicator, nullptr);
}

TEST_F(FighterCallbacksTest, TheGetHitSoundFitsTheLastHitAndStopsTheOneBefore) {
    VavareraraRodida* fighter = soldier();
    // Names no sound of its own, so a hit with it must fall back to the same pools as a hit with
    // no bone at all.
    BoneInfo plainBone;
    BoneInfo soundingBone;
    soundingBone.hitSound = "sound_0038";              // dao4.wav
    soundingBone.hitSoundWhenDefended = "sound_0040";  // Atk2.mp3
    const std::set<std::string> plain = {"getHit2.mp3", "getHit4.mp3", "getHit11.mp3", "getHit7.m4a",
                                         "getHit8.m4a"};
    const std::set<std::string> blocked = {"getHit5.mp3", "getHit10.mp3", "getHit6.m4a"};
    // Every file gets the same content, so only the name tells which sound was played.
    for (const auto* files : {&plain, &blocked})
        for (const std::string& file : *files)
            writeResource("sound/" + file, "RIFF");
    writeResource("sound/dao4.wav", "RIFF");
    writeResource("sound/Atk2.mp3", "RIFF");
    // The order of precedence: a weapon hit takes the blocked pool whatever the bone and the flag
    // say. Otherwise the bone's own sound wins, picked by the flag, and without one the flag
    // chooses the pool.
    const struct {
        GM::HitPart part;
        BoneInfo* bone;
        bool isBlocked;
        std::set<std::string> files;
    } cases[] = {
        {GM::HitPartBody, nullptr, false, plain},
        {GM::HitPartBody, nullptr, true, blocked},
        {GM::HitPartHead, &plainBone, false, plain},
        {GM::HitPartHead, &plainBone, true, blocked},
        {GM::HitPartBody, &soundingBone, false, {"dao4.wav"}},
        {GM::HitPartBody, &soundingBone, true, {"Atk2.mp3"}},
        {GM::HitPartWeapon, &soundingBone, false, blocked},
        {GM::HitPartWeapon, &soundingBone, true, blocked},
    };
    unsigned before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "part " << c.part << " blocked " << c.isBlocked);
        // Starts from a fresh record, so a bone or flag of the previous case cannot decide this
        // one.
        fighter->lastHitInfo = HitInfoStruct();
        fighter->lastHitInfo.hitPart = c.part;
        fighter->lastHitInfo.atkBone = c.bone;
        fighter->lastHitInfo.isBlocked = c.isBlocked;
        fighter->playGetHitSound();
        EXPECT_NE(fighter->getHitSoundId, 0u);
        EXPECT_TRUE(fileOf(fighter->getHitSoundId, c.files)) << playedFile(fighter->getHitSoundId);
        // Zero means no case has run yet. From the second case on, the sound of the case before
        // must have been stopped by the new one.
        if (before) {
            EXPECT_FALSE(eng::AudioEngine::isPlaying(static_cast<int>(before)));
        }
        before = fighter->getHitSoundId;
    }
}

TEST_F(FighterCallbacksTest, TheEndOfAPerformedSkillLeavesGodModeAndTheDefensiveMoveMarkAlone) {
    // Only a move's own end event marks it over, and god mode is the hit code's to clear:
    // the end of the animation touches neither.
    VavareraraRodida* fighter = soldier();
    // Set once before both skills, so a clearing by either of them would be seen.
    fighter->setGoding(true);
    // Held (no ready pose behind it), the move is still the current skill when it ends.
    fighter->prepareToUseSkill("skill_duck", nullptr, false);
    fighter->executeAction(true);
    EXPECT_FALSE(fighter->defensiveMoveEnded);
    ASSERT_TRUE(stepUntil(fighter, [&] { return !fighter->getBusying(); }));
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_duck");
    EXPECT_FALSE(fighter->curSkillInfo->isRunning) << "finished";
    EXPECT_FALSE(fighter->defensiveMoveEnded);
    EXPECT_FALSE(fighter->isBusyDoingCurSkill()) << "a finished move leaves the fighter free without the mark";
    EXPECT_TRUE(fighter->getGoding());
    EXPECT_FALSE(fighter->getBusying());

    // The duck had no events. This second run covers an attack with a start and an end event,
    // which must leave god mode alone too.
    start(fighter, "skill_hit");
    ASSERT_TRUE(fighter->getBusying());
    ASSERT_TRUE(stepUntil(fighter, [&] { return !fighter->getBusying(); }));
    EXPECT_TRUE(fighter->getGoding());
    fighter->setGoding(false);
}

}  // namespace
