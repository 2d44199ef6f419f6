// The practice list of a "practice" level and the practised skill's operation hint.
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "data/SkillBookInfo.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using hudtest::HudTest;

// Four practice skills, slowest first in the list; a plain attack that is not practised.
constexpr const char* kPracticeSkills = R"({
    "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
    "skill_p1": {"type": 1, "castTime": 4, "canBePracticed": true, "opGridPosArray": ["1", "1"]},
    "skill_p2": {"type": 1, "castTime": 3, "canBePracticed": true, "opGridPosArray": ["2", "2"]},
    "skill_p3": {"type": 1, "castTime": 2, "canBePracticed": true, "opGridPosArray": ["3", "1"]},
    "skill_p4": {"type": 1, "castTime": 1, "canBePracticed": true, "opGridPosArray": ["1", "3"]},
    "skill_plain": {"type": 1, "castTime": 1}
})";

// Gives the scene a hero with the practice skills, an enemy as its target and the fist book in
// use. The list itself is not loaded here, so each test can still change the level first.
class PracticeListTest : public HudTest {
  protected:
    std::string skillTable() const override { return kPracticeSkills; }
    void SetUp() override {
        HudTest::SetUp();
        level.battleMode = "practice";
        hero = spawn(TeamIdPlayer, 500);
        scene->addChild(hero);
        scene->mainRolePlayer = hero;
        enemy = spawn(TeamIdEnemy, 800);
        hero->curTarget = enemy;
        book = player()->getOneSkillBookConstInfoWithConstId("book_fist");
        player()->usingSkillBookInfo = book;
    }
    void TearDown() override {
        // The player's pointer to the book is cleared before the base class takes down the world
        // the book came from.
        player()->usingSkillBookInfo = nullptr;
        HudTest::TearDown();
    }
    eng::ui::ListView* list() {
        // Yields null both when the scene made no practice layer and when the layer holds no list
        // view of that name.
        return scene->trainMenuLayer
                   ? dynamic_cast<eng::ui::ListView*>(scene->trainMenuLayer->getChildByName("list"))
                   : nullptr;
    }
    // Entries are tagged with their index from 0, while the number they display starts at 1.
    eng::Node* entry(int i) { return list()->getChildByTag(i); }
    static bool shows(eng::Node* entry, const char* name) { return entry->getChildByName(name)->isVisible(); }

    VavareraraRodida* hero = nullptr;
    VavareraraRodida* enemy = nullptr;
    SkillBookInfo* book = nullptr;
};

TEST_F(PracticeListTest, TheListNumbersThePracticeSkillsWithTheFirstSelected) {
    // One skill has a picture in the sheet; the others show their number only.
    eng::RefPtr<eng::SpriteFrame> frame(eng::SpriteFrame::create("train/icon.png", eng::Rect(0, 0, 64, 48)));
    ASSERT_NE(frame.get(), nullptr);
    // The frame must be in the cache under the skill's id plus .png before the list is loaded, as
    // the entries look for their pictures while they are made.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame.get(), "skill_p2.png");
    build();
    scene->addTestUI();
    scene->loadTrainMenuLayer();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(scene->trainMenuLayer->getParent(), scene.get());
    EXPECT_EQ(scene->trainMenuLayer->getLocalZOrder(), 200);
    // Of the six skills in the table four carry canBePracticed; the ready skill and the plain
    // attack stay out.
    ASSERT_EQ(hero->practiceSkills.size(), 4u);
    ASSERT_EQ(list()->getItems().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        eng::Node* e = entry(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(shows(e, "selected"), i == 0);
        EXPECT_EQ(shows(e, "normal"), i != 0);
        EXPECT_EQ(dynamic_cast<eng::ui::TextWidget*>(e->getChildByName("idx"))->getString(),
                  std::to_string(i + 1));
        // Finds the pictured entry by skill id rather than by position, so this check does not
        // depend on how the list is sorted.
        const bool hasPicture = hero->practiceSkills[static_cast<std::size_t>(i)]->skillId == "skill_p2";
        EXPECT_EQ(shows(e, "icon"), hasPicture) << i;
    }
    EXPECT_EQ(scene->selectedPracticeIndex, 0);
    // Loading the list already selects the first entry, so the hero has its practised skill and
    // its prepared skill without a tap.
    EXPECT_EQ(hero->curPracticeSkill, hero->practiceSkills[0]);
    EXPECT_EQ(hero->preparedSkillId, hero->practiceSkills[0]->skillId);
    EXPECT_TRUE(scene->practiceHintRestart);  // the scene was asked to show and use it
}

TEST_F(PracticeListTest, TappingAnEntrySelectsItAndTheHeroPractisesIt) {
    build();
    scene->addTestUI();
    scene->loadTrainMenuLayer();
    ASSERT_NE(list(), nullptr);
    // Index 2 is the third entry. Selecting it must also put the first entry back to its normal
    // look, as one entry is selected at a time.
    scene->selectPracticeEntry(2);
    EXPECT_TRUE(shows(entry(2), "selected"));
    EXPECT_FALSE(shows(entry(2), "normal"));
    EXPECT_FLOAT_EQ(entry(2)->getChildByName("selected")->getScale(), 0);  // grows in
    // Twelve frames are 0.2 s, by which time the selected picture has grown from nothing to full
    // size.
    runFrames(12);
    EXPECT_FLOAT_EQ(entry(2)->getChildByName("selected")->getScale(), 1);
    EXPECT_FALSE(shows(entry(0), "selected"));
    EXPECT_TRUE(shows(entry(0), "normal"));
    EXPECT_EQ(scene->selectedPracticeIndex, 2);
    EXPECT_EQ(hero->curPracticeSkillIndex, 2);
    EXPECT_EQ(hero->curPracticeSkill, hero->practiceSkills[2]);
    EXPECT_EQ(hero->preparedSkillId, hero->practiceSkills[2]->skillId);

    // The same entry again changes nothing.
    hero->preparedSkillId.clear();
    scene->selectPracticeEntry(2);
    // The prepared skill was emptied by hand just before, so a repeated selection that did its
    // work again would have filled it in.
    EXPECT_TRUE(hero->preparedSkillId.empty());
}

TEST_F(PracticeListTest, ThePracticeHintShowsThePractisedSkillsInputAtTheHero) {
    build();
    scene->addTestUI();
    scene->loadTrainMenuLayer();
    ASSERT_NE(scene->practiceOpHintNode, nullptr);
    scene->selectPracticeEntry(1);
    // The update uses up the restart request: it shows the hint, moves it to the hero and clears
    // practiceHintRestart.
    scene->updatePracticeSkillOpHintSprite();
    eng::Node* hint = scene->practiceOpHintNode;
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(scene->practiceHintRestart);
    EXPECT_EQ(hint->getPosition(), hero->getPosition());
    const OpInfoStruct op = hero->curPracticeSkill->getStandardOpInfo();
    // The child with tag 5 sits at the end of the skill's standard stroke, measured from the hint
    // node and so from the hero.
    EXPECT_EQ(hint->getChildByTag(5)->getPosition(), eng::Vec2(op.dx, op.dy));
    // Facing the other way negates the x of the stroke and keeps its y, so the hint still points
    // toward the side the hero faces.
    hero->fixDirection(false);
    scene->updatePracticeSkillOpHintSprite();
    EXPECT_EQ(hint->getChildByTag(5)->getPosition(), eng::Vec2(-op.dx, op.dy));
}

TEST_F(PracticeListTest, OtherBattleModesGetNoListAndNoPracticeHint) {
    // Overrides the practice mode that SetUp chose; this works because the mode is not looked at
    // until the list is loaded.
    level.battleMode = "normal";
    build();
    scene->addTestUI();
    scene->loadTrainMenuLayer();
    EXPECT_EQ(scene->trainMenuLayer, nullptr);
    scene->updatePracticeSkillOpHintSprite();
    EXPECT_FALSE(scene->practiceOpHintNode->isVisible());
    // A player without a current level is accepted as well: the load makes no layer instead of
    // reading through the null pointer.
    player()->curBattleLevelInfo = nullptr;
    scene->loadTrainMenuLayer();
    EXPECT_EQ(scene->trainMenuLayer, nullptr);
}

}  // namespace
