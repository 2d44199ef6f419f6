// The combo label: the hit count pops and goes, a new hit replaces the label at once, the
// tutorial's hint stays until it is hidden; the combo question and the skill hint bubble.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"

namespace {

// Shows combo labels and hint bubbles on one fighter and checks their pictures, text, scale and
// lifetime as time passes. The fixture enters the fighter by hand, and run() moves the shared
// action manager forward frame by frame, so a test decides how much time a label has lived.
// number() digs the counter out of a label.
class FighterComboLabelTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // Only skill_combo has an opEnd event, the one difference between it and skill_plain that
        // the combo question can turn on.
        setUpWorld(parseJson(R"({
            "skill_combo": {"type": 1, "eventArrayInfo": [{"name": "opEnd"}]},
            "skill_plain": {"type": 1},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_combo", {1, {}}}, {"skill_plain", {1, {}}}, {"skill_ready", {1, {}}}});
        for (const char* picture :
             {"comboBg.png", "comboBg2.png", "comboUseHint.png", "comboUseHint2.png",
              "public/comboTextSpirte.png", "res/comboNumberFont.png", "res/skillHint.png"})
            writePicture(picture, 40, 20);
        fighter = soldier(TeamIdPlayer);
        fighter->onEnter();
    }
    static void run(float seconds) {
        eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
        // Adding a half rounds to the nearest frame: 0.71 s is 42.6 frames, which becomes 43,
        // where a plain cast would stop at 42.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i)
            actions->update(kFrame);
    }
    // Gives null when the label has no counter, so tests check for that before they read the text.
    static eng::LabelAtlas* number(eng::Node* label) {
        for (eng::Node* child : label->getChildren())
            if (auto* atlas = dynamic_cast<eng::LabelAtlas*>(child)) return atlas;
        return nullptr;
    }

    VavareraraRodida* fighter = nullptr;
};

TEST_F(FighterComboLabelTest, TheHitCountPopsAndGoesAndANewHitReplacesIt) {
    fighter->comboCount = 2;
    fighter->showComboLabel(false, true);
    eng::Node* label = fighter->comboLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), fighter);
    EXPECT_EQ(label->getLocalZOrder(), 120);
    EXPECT_EQ(label->getPosition(), eng::Vec2(0, 3 * fighter->footOffsetY));
    ASSERT_NE(number(label), nullptr);
    EXPECT_EQ(number(label)->getString(), "2");
    run(kFrame);  // the actions' first step starts them
    run(0.1f);
    EXPECT_NEAR(number(label)->getScale(), 1.5f, 1e-3) << "the pop";
    run(0.1f);
    EXPECT_NEAR(number(label)->getScale(), 1, 1e-3);
    // With the two steps of 0.1 s this makes 0.65 s and one starting frame, still short of the 0.7
    // s a count lives.
    run(0.45f);
    EXPECT_EQ(fighter->comboLabel, label) << "still shown";

    fighter->comboCount = 3;
    fighter->showComboLabel(false, true);
    EXPECT_NE(fighter->comboLabel, label);
    eng::Node* second = fighter->comboLabel;
    EXPECT_EQ(number(second)->getString(), "3");
    // Counts by the label's z-order of 120, so an old label left on the fighter would be found
    // even though comboLabel no longer points to it.
    int labels = 0;
    for (eng::Node* child : fighter->getChildren())
        labels += child->getLocalZOrder() == 120 ? 1 : 0;
    EXPECT_EQ(labels, 1) << "the old label is gone";
    run(0.71f);
    EXPECT_EQ(fighter->comboLabel, nullptr) << "gone 0.7 s after it showed";
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(FighterComboLabelTest, TheTutorialsHintStaysUntilItIsHidden) {
    // The first argument asks for the hint instead of the count. The second makes the label go by
    // itself, so with false it stays until hideComboLabel().
    fighter->showComboLabel(true, false);
    eng::Node* label = fighter->comboLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getChildren().size(), 4u);
    run(0.1f);
    std::vector<bool> shown;
    for (eng::Node* child : label->getChildren())
        shown.push_back(child->isVisible());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false})) << "background and first hint show";
    // Far longer than the 0.7 s a hit count lives, so a timer on this label would have removed it.
    run(2);
    EXPECT_EQ(fighter->comboLabel, label);
    fighter->hideComboLabel();
    EXPECT_EQ(fighter->comboLabel, nullptr);
    EXPECT_EQ(label->getParent(), nullptr);
    fighter->hideComboLabel();  // nothing to hide

    // The scene's use-combo hint goes by itself.
    fighter->showComboLabel(true, true);
    run(0.05f);
    EXPECT_EQ(fighter->comboLabel, nullptr);
}

TEST_F(FighterComboLabelTest, AComboIsARunningAttackWithAnOpEnd) {
    EXPECT_FALSE(fighter->isDoingCombo());
    start(fighter, "skill_combo");
    EXPECT_TRUE(fighter->isDoingCombo());
    start(fighter, "skill_plain");
    EXPECT_FALSE(fighter->isDoingCombo());
    start(fighter, "skill_combo");
    // The skill and its opEnd event stay as they were, so the answer has to turn on the running
    // flag alone.
    fighter->curSkillInfo->isRunning = false;
    EXPECT_FALSE(fighter->isDoingCombo());
}

TEST_F(FighterComboLabelTest, TheSkillHintNamesTheSkillAtTheSwipePoint) {
    OpInfoStruct op;
    op.dx = 120;
    op.dy = 80;
    SkillInfo* skill = fighter->getOneSkillInfoWithSkillId("skill_combo");
    fighter->addSkillHintWithOpInfo(op, skill);  // no parent: nothing
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    // The parent is set only now, so the single child found below comes from the second call.
    fighter->skillHintParent = parent.get();
    fighter->addSkillHintWithOpInfo(op, skill);
    ASSERT_EQ(parent->getChildren().size(), 1u);
    eng::Node* bubble = parent->getChildren().front();
    EXPECT_EQ(bubble->getPosition(), eng::Vec2(120, 80));
    EXPECT_EQ(bubble->getLocalZOrder(), 123);
    ASSERT_NE(bubble->getChildByTag(123), nullptr);
    EXPECT_FLOAT_EQ(bubble->getChildByTag(123)->getScale(), 0.3f);
    bool named = false;
    // The expected text is the name without the skill_ of the id.
    for (eng::Node* child : bubble->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) named = label->getString() == "combo";
    EXPECT_TRUE(named);
    // The test's local reference lets go of the parent at the end, while the fighter belongs to
    // the fixture, so the link is cut first.
    fighter->skillHintParent = nullptr;
}

}  // namespace
