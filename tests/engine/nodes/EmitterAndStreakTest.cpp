/*
 * Tests particle emitters and the motion streak by writing their files and pictures, creating the
 * node and running frames. The emitter tests go from the particle file through the loaded settings
 * to the live particle count, covering absent files, absurd numbers and the end of a burst. The
 * streak test moves a node one frame at a time and counts the points left behind it.
 */
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class EmitterTest : public UiTest {
  protected:
    // The file gives no emission rate, so the loader has to derive one. Only the duration varies:
    // -1 means endless, and a positive value is the emitting time in seconds.
    void writeParticleFile(const std::string& name, float duration) {
        writeFile(name, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer>
<key>duration</key><real>)" +
                            std::to_string(duration) + R"(</real>
<key>particleLifespan</key><real>0.5</real>
<key>angle</key><real>90</real>
<key>angleVariance</key><real>15</real>
<key>sourcePositionVariancex</key><real>30</real>
<key>sourcePositionVariancey</key><real>5</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
<key>gravityy</key><real>-100</real>
<key>textureFileName</key><string>smoke.png</string>
</dict></plist>)");
    }
};

TEST_F(EmitterTest, ParticleFileValuesBecomeTheEmittersState) {
    // The picture lies in desert, but the particle file names just smoke.png, so the lookup must
    // start from that file's own directory.
    writePng("desert/smoke.png", 16, 16);
    writeParticleFile("desert/smoke.plist", -1);
    ParticleSystemQuad* smoke = ParticleSystemQuad::create("desert/smoke.plist");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->getTotalParticles(), 10);
    EXPECT_EQ(smoke->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(smoke->getAngle(), 90);
    EXPECT_EQ(smoke->getAngleVar(), 15);
    EXPECT_EQ(smoke->getPosVar(), Vec2(30, 5));
    EXPECT_EQ(smoke->getGravity(), Vec2(0, -100));
    EXPECT_EQ(smoke->getStartColor(), Color4F(1, 0.5f, 0, 1));
    // 10 particles over a life of 0.5 s give 20 a second.
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 20) << "the pool refills over one life";
    EXPECT_EQ(smoke->getTextureFile(), "desert/smoke.png") << "found next to the particle file";
}

TEST_F(EmitterTest, MissingOrEmptyParticleFileGivesNothing) {
    writeFile("empty.plist", "<plist version=\"1.0\"><dict></dict></plist>");
    EXPECT_EQ(ParticleSystemQuad::create("items/frag.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create("empty.plist"), nullptr);
    EXPECT_TRUE(logged("items/frag.plist"));
}

TEST_F(EmitterTest, HugeParticleCountsAreCappedAndRatesStayBounded) {
    Scene* scene = runScene();
    // The largest int, two values far outside int range, and a non-number, for which every ordered
    // comparison is false, so a plain clamp could let it through.
    for (const char* total : {"2147483647", "1e30", "-1e30", "nan"}) {
        writeFile("huge.plist", std::string(R"(<plist version="1.0"><dict>
<key>maxParticles</key><real>)") + total +
                                    R"(</real>
<key>emissionRate</key><real>1e30</real>
<key>particleLifespan</key><real>5</real>
<key>duration</key><real>-1</real>
</dict></plist>)");
        ParticleSystemQuad* huge = ParticleSystemQuad::create("huge.plist");
        ASSERT_NE(huge, nullptr) << total;
        EXPECT_GE(huge->getTotalParticles(), 0) << total;
        EXPECT_LE(huge->getTotalParticles(), ParticleSystem::kMaxTotalParticles) << total;
        scene->addChild(huge);
        runSeconds(2.0f / 60);
        EXPECT_LE(huge->getParticleCount(), ParticleSystem::kMaxTotalParticles) << total;
    }
    EXPECT_TRUE(logged("capped"));
}

TEST_F(EmitterTest, FinishedEmitterRemovesItselfWhenAskedAndResetRestartsIt) {
    writePng("smoke.png", 16, 16);
    writeParticleFile("burst.plist", 0.25f);
    Scene* scene = runScene();
    RefPtr<ParticleSystemQuad> kept = ParticleSystemQuad::create("burst.plist");
    // A plain pointer: the emitter may be destroyed once it leaves the scene, so later checks
    // count the scene's children instead of using it.
    ParticleSystemQuad* removed = ParticleSystemQuad::create("burst.plist");
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(removed);

    runSeconds(0.25f);
    EXPECT_GT(kept->getParticleCount(), 0);
    runSeconds(0.1f);
    EXPECT_FALSE(kept->isActive()) << "stopped after its duration";
    // Emission ends at about 0.25 s and a particle lives 0.5 s, so the pool is empty after about
    // 0.75 s; this brings the total to 1.35 s.
    runSeconds(1);
    EXPECT_EQ(kept->getParticleCount(), 0) << "every particle lived out its life";
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the auto-removing emitter left";

    kept->resetSystem();
    EXPECT_TRUE(kept->isActive());
    runSeconds(0.1f);
    EXPECT_GT(kept->getParticleCount(), 0);
}

TEST_F(EmitterTest, StreakLaysPointsPerMinimumSegmentAndFadesThem) {
    writePng("light1.png", 8, 8);
    Scene* scene = runScene();
    MotionStreak* streak = MotionStreak::create(0.5f, 15, 60, Color3B::white(), "light1.png");
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(MotionStreak::create(0.5f, 15, 60, Color3B::white(), "missing.png"), nullptr);
    scene->addChild(streak);

    // Distance counts from the last point laid, not the last position: 10 is under the minimum of
    // 15 and is skipped, 20 is measured from 0 and kept, then 40 from 20. A frame runs at each
    // stop so that the streak sees it.
    for (float x : {0.0f, 10.0f, 20.0f, 40.0f}) {
        streak->setPosition(x, 0);
        runFrames(1);
    }
    ASSERT_EQ(streak->getPoints().size(), 3u) << "10 is closer than the minimum segment to 0";
    EXPECT_EQ(streak->getPoints()[1].position, Vec2(20, 0));
    runSeconds(0.6f);
    EXPECT_EQ(streak->getPoints().size(), 1u) << "only the point under the standing node is fresh";
    streak->reset();
    EXPECT_TRUE(streak->getPoints().empty());
}

}  // namespace
}  // namespace eng::testing
