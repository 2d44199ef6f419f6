// Saves that read but hold no learned style of the table (edited or damaged), and a PvP
// opponent whose style the table lacks, play their battle to a result: the fighter fights
// with the starting style it is given, and the fighters' own blows land both ways. Without
// a style of the table a fighter would have no skeleton, so no skill and no circle that a
// blow could strike, and the battle would never end.
#include <gtest/gtest.h>

#include "SampleBattleSupport.h"

namespace {

using battletest::SampleBattleTest;

class UnlearnedSaveBattleTest : public SampleBattleTest {
  protected:
    // The game started again on the save; a battle still on stage leaves first, since its
    // scene saves on the way out.
    void relaunchOnSave(const std::string& save) {
        relaunchFromSave();
        writeWritableDataFile("playerInfo.json", parseJson(save));
        relaunchFromSave();
    }
    // Frames in which the enemies' health or the hero's went down.
    struct Blows {
        int byHero = 0;
        int onHero = 0;
    };
    std::function<void(float)> countBlows(Blows& blows) {
        return [this, &blows, heroHp = -1.0f, enemyHp = 0.0f](float) mutable {
            VavareraraRodida* hero = stage->mainRolePlayer;
            if (!hero) return;
            if (heroHp >= 0 && hero->curHP < heroHp) ++blows.onHero;
            heroHp = hero->curHP;
            float enemies = 0;
            for (VavareraraRodida* fighter : stage->PlayersArray)
                if (fighter->teamId != TeamIdPlayer) enemies += fighter->curHP;
            if (enemies < enemyHp) ++blows.byHero;
            enemyHp = enemies;
        };
    }
};

TEST_F(UnlearnedSaveBattleTest, ASaveWithoutALearnedStylePlaysItsBattleToAResult) {
    struct Case {
        const char* save;
        int level;
    } cases[] = {{"{}", 1}, {R"({"curExp": 9223372036854775807})", PlayerInfo::kMaxLevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        relaunchOnSave(c.save);
        EXPECT_EQ(player()->getLevel(), c.level) << "the rest of the record as read";
        ASSERT_NE(enter("mapLevel_0001"), nullptr);
        battletest::SampleStage* s = show();
        VavareraraRodida* hero = s->mainRolePlayer;
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->usingSkillBookId, "whole_book_0001") << "the starting style";

        Blows blows;
        EXPECT_TRUE(playUntilHandOver(240, countBlows(blows))) << "a result within four minutes";
        EXPECT_TRUE(s->winViewShown || s->loseViewShown);
        EXPECT_GT(blows.byHero, 0);
        EXPECT_GT(blows.onHero, 0) << "the soldiers' blows land on the hero too";
    }
}

TEST_F(UnlearnedSaveBattleTest, DamagedStylesInASaveOrAPvpAnswerPlayTheirBattleToAResult) {
    struct Case {
        const char* save;
        const char* level;
        const char* opponent;  // the PvP answer, for a PvP level
    } cases[] = {
        {R"({"usingSkillBookConstId": "whole_book_0001", "skillBookInfoMap": {"whole_book_0001": 5}})",
         "mapLevel_0001", ""},
        {R"({"usingSkillBookConstId": "whole_book_9999", "skillBookInfoMap": {"whole_book_9999":
            {"constId": "whole_book_9999", "learningStatus": 2}}})",
         "mapLevel_0001", ""},
        {"", "pkLevel_0001",
         R"({"curExp": 0, "name": "rival", "id": "p2", "usingSkillBookConstId": "whole_book_9999",
            "skillBookInfoMap": {"whole_book_9999": {"curLevel": 3}}, "skinInfo": {}, "usingWeaponConstId": ""})"},
        {"", "pkLevel_0001",
         R"({"curExp": 0, "name": "rival", "id": "p2", "usingSkillBookConstId": true, "skinInfo": {}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.save) + c.opponent);
        if (*c.save) {
            relaunchOnSave(c.save);
        } else {
            relaunchFromSave();
        }
        ASSERT_NE(enter(c.level, c.opponent), nullptr);
        if (*c.opponent) player()->restorePkHp();
        battletest::SampleStage* s = show();
        VavareraraRodida* hero = s->mainRolePlayer;
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(hero->fightsWithStyleOfTheTable());
        if (*c.save) {
            EXPECT_EQ(hero->usingSkillBookId, "whole_book_0001") << "the starting style";
        }

        Blows blows;
        bool opponentChecked = !*c.opponent;
        auto count = countBlows(blows);
        EXPECT_TRUE(playUntilHandOver(240, [&](float dt) {
            count(dt);
            for (VavareraraRodida* fighter : s->PlayersArray) {
                if (opponentChecked || fighter->teamId == TeamIdPlayer) continue;
                EXPECT_EQ(fighter->usingSkillBookId, "whole_book_0001") << "the opponent's starting style";
                EXPECT_TRUE(fighter->fightsWithStyleOfTheTable());
                opponentChecked = true;
            }
        })) << "a result within four minutes";
        EXPECT_TRUE(opponentChecked);
        EXPECT_TRUE(s->winViewShown || s->loseViewShown);
        EXPECT_GT(blows.byHero, 0);
        EXPECT_GT(blows.onHero, 0) << "the other side's blows land on the hero too";
    }
}

}  // namespace
