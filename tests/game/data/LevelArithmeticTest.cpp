// Level arithmetic on the extreme levels a record can hold: no overflow, and the order of
// the levels kept.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "DataTestSupport.h"
#include "data/BattleRoleInfo.h"

namespace {

class LevelArithmeticTest : public datatest::DataTest {};

TEST_F(LevelArithmeticTest, TheStaminaOfAnyLevelIsTheLineThroughLevelOneWithoutOverflow) {
    // The line is 2 * (level - 1) + 120, so level 0 gives 118. The extremes are computed in double
    // because INT_MIN - 1 does not fit in an int.
    struct Case {
        int level;
        double expected;
    } cases[] = {{1, 120.0},
                 {2, 122.0},
                 {0, 118.0},
                 {INT_MAX, 2.0 * (static_cast<double>(INT_MAX) - 1) + 120},
                 {INT_MIN, 2.0 * (static_cast<double>(INT_MIN) - 1) + 120}};
    eng::RefPtr<BattleRoleInfo> role(new BattleRoleInfo());
    role->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const float stamina = role->getMaxStaminaForLevel(c.level);
        ASSERT_TRUE(std::isfinite(stamina));
        // The tolerance grows with the value, since floats near 4.29e9 lie 256 apart.
        EXPECT_NEAR(stamina, c.expected, std::fabs(c.expected) * 1e-6);
        role->level = c.level;
        role->setStaminaData();
        EXPECT_FLOAT_EQ(role->maxStamina, stamina);
        // Regeneration is a fifth of the maximum: 120 at level 1 gives 24.
        EXPECT_FLOAT_EQ(role->staminaRegen, stamina / 5);
    }
}

}  // namespace
