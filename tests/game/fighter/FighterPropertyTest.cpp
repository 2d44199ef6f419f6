// The fighter's property pairs: a fresh fighter's values, and setters that only store.
#include <gtest/gtest.h>

#include <string>

#include "FighterTestSupport.h"

namespace {

// Both tests make the fighter with new, hand it to a RefPtr and then release the reference that
// came from new, so the RefPtr alone keeps it alive to the end of the test. The release has to
// come after the RefPtr is made, or the last reference would go while the fighter is still needed.
class FighterPropertyTest : public fightertest::FighterTest {};

TEST_F(FighterPropertyTest, AFreshFighterHasEveryFlagClear) {
    auto* made = new VavareraraRodida(false);
    eng::RefPtr<VavareraraRodida> fighter(made);
    made->release();
    // Reading through a const reference also requires the getters used below to be callable on a
    // const fighter.
    const VavareraraRodida& f = *fighter;
    const bool flags[] = {f.getDead(),     f.getToBeDead(), f.getATKBreak(),     f.getBusying(),
                          f.getComboing(), f.getGoding(),   f.getWaitFighting(), f.getInterrupt(),
                          f.getOvered(),   f.getHurting(),  f.getWaitCD(),       f.getJumpEdging(),
                          f.getFTGState(), f.getisBoss(),   f.getTrackVisible(), f.getDefending(),
                          f.getShowMode(), f.getisCPU()};
    for (bool flag : flags)
        EXPECT_FALSE(flag);
    EXPECT_EQ(f.getActionType(), 0);
    EXPECT_EQ(f.getComboLimit(), 0);
    EXPECT_EQ(f.getFireFrame(), 0);
    EXPECT_EQ(f.getHurtFlag(), 0);
    EXPECT_EQ(f.getIndexTag(), 0);
    EXPECT_EQ(f.getZombieFrame(), 0);
    EXPECT_FLOAT_EQ(f.getGameItemCD(), 0);
    EXPECT_FLOAT_EQ(f.getCDTime(), 0);
    EXPECT_FLOAT_EQ(f.getCDInterval(), 0);
    EXPECT_FLOAT_EQ(f.getMaxHP(), 2);
    EXPECT_FLOAT_EQ(f.getVisionRange(), 1000);
    EXPECT_TRUE(f.getActive());
    EXPECT_EQ(f.getdirection(), DirectionTypeRight);
    EXPECT_EQ(f.getShadowPic(), nullptr);
    EXPECT_EQ(f.getWeaponTrack(), nullptr);
    EXPECT_TRUE(f.getSkillName().empty());
}

TEST_F(FighterPropertyTest, SettersOnlyStoreAndTheNameIsCopied) {
    auto* made = new VavareraraRodida(true);
    eng::RefPtr<VavareraraRodida> fighter(made);
    made->release();
    std::string name = "skill_0001";
    fighter->setSkillName(name);
    // Changing the source string after the call is the proof of the copy: a fighter that kept a
    // reference or pointer to it would now answer "changed".
    name = "changed";
    EXPECT_EQ(fighter->getSkillName(), "skill_0001");

    // A stored flag changes nothing else: the wait mark does not follow the cool-down.
    fighter->setCDInterval(3);
    EXPECT_FALSE(fighter->getWaitCD());
    fighter->setDefending(true);
    // The flag alone leaves the action state idle, so code that wants a fighter to be seen
    // blocking has to start the block skill, not just set the flag.
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeIdle);
    fighter->setdirection(DirectionTypeLeft);
    EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft);
    fighter->setMaxHP(50);
    EXPECT_FLOAT_EQ(fighter->getMaxHP(), 50);
    // Compares the getter with the field and not with a number, so it holds for whatever health
    // the fighter has and does not demand that a new maximum of 50 fills it up.
    EXPECT_FLOAT_EQ(fighter->getCurHP(), fighter->curHP) << "the health is not the maximum's";
}

}  // namespace
