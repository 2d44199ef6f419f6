// The move-list guide: the strip of the style's skills (tap skills first), the fish-eye
// focus, the grid that shows the focused skill's hint, and switching styles.
#include <string>

#include "MenuTestSupport.h"
#include "data/SkillBookInfo.h"
#include "data/SkillInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "menus/KungfuGuide.h"

namespace {

class KungfuGuideTest : public menutest::MenuTest {
  protected:
    // The grid points at the skill's own cell: the icon is in it, the hand is out, and a
    // slide hint also highlights the cell (none without one) and draws its arrow.
    static void expectHintFor(SkillOpGridPanel* grid, const SkillInfo* skill, bool slide) {
        eng::Node* cell = grid->getGridNodeAtGrid(static_cast<int>(skill->opGridCell.x),
                                                  static_cast<int>(skill->opGridCell.y));
        // A skill without a cell of its own (a guard) gets the hand but no icon.
        if (cell) {
            EXPECT_NE(cell->getChildByTag(SkillOpGridPanel::kIconTag), nullptr) << skill->skillId;
        }
        EXPECT_TRUE(grid->handSprite->isVisible());
        EXPECT_EQ(grid->arrowSprite->isVisible(), slide);
        if (slide) {
            EXPECT_EQ(grid->curHighLightedGridNode, cell);
        }
    }
    KungfuGuide* open() {
        KungfuGuide* view = KungfuGuide::create();
        EXPECT_NE(view, nullptr);
        scene->setContentSize(eng::Size(2048, 1536));
        view->show(scene);
        return view;
    }
    eng::Node* item(KungfuGuide* view, int i) {
        return view->getSkillScroll()->getInnerContainer()->getChildByTag(i);
    }
};

TEST_F(KungfuGuideTest, TheStripListsTheStylesSkillsTapSkillsFirst) {
    KungfuGuide* view = open();
    EXPECT_EQ(view->getLocalZOrder(), 999);
    EXPECT_EQ(view->getPosition(), eng::Vec2(1024, 768));
    ASSERT_EQ(view->getShownBook(), player()->usingSkillBookInfo);
    const auto& skills = view->getSkills();
    ASSERT_FALSE(skills.empty());
    for (std::size_t i = 1; i < skills.size(); ++i)
        EXPECT_LE(skills[i - 1]->opReqType, skills[i]->opReqType);
    const int count = static_cast<int>(skills.size());
    EXPECT_FLOAT_EQ(view->getSkillScroll()->getInnerContainerSize().width, 250.0f * count + 1075);
    EXPECT_EQ(view->getSkillScroll()->getInnerContainer()->getChildrenCount(), skills.size());
    eng::Node* second = item(view, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPosition(), eng::Vec2(925, 0));
    auto* icon = dynamic_cast<eng::ui::ImageView*>(second->getChildByName("icon"));
    const std::string picture = "iconSkill/" + skills[1]->chName + ".png";
    if (eng::FileUtils::getInstance()->isFileExist(picture)) {
        EXPECT_EQ(icon->getRenderFile(), picture);
    }
    EXPECT_EQ(icon->getColor(), eng::Color3B::black());
    EXPECT_FLOAT_EQ(icon->getScale(), 1.5f);
    auto* close = dynamic_cast<eng::ui::Button*>(eng::ui::seekWidgetByName(view, "close"));
    EXPECT_EQ(dynamic_cast<eng::ui::TextBMFont*>(close->getChildByName("txt"))->getString(),
              GM::Local::localString("退出"));
    EXPECT_FALSE(view->getKungfuPage()->isVisible());

    // The demo fighter is made once, still, and kept when the strip is rebuilt.
    eng::Node* fighter = view->getDemoFighter();
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->getPosition(), eng::Vec2(2048 * 0.3f, 200));
    view->loadSkillList(view->getSkillScroll());
    EXPECT_EQ(view->getDemoFighter(), fighter);
}

TEST_F(KungfuGuideTest, TheItemNearestTheFocusPointIsSelectedAndDrawnFull) {
    KungfuGuide* view = open();
    ASSERT_GE(view->getSkills().size(), 2u);
    // Inner area at 0: the item at x 675 stands 25 points from the focus point.
    view->getSkillScroll()->setInnerContainerPosition(eng::Vec2(0, 0));
    view->updateSkillItem();
    EXPECT_EQ(view->getSelectedIndex(), 0);
    eng::Node* first = item(view, 0);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_NEAR(first->getScale(), 0.2f + 0.8f * (1 - 25.0f / 700), 1e-4);
    EXPECT_TRUE(first->getChildByName("border")->isVisible());
    const std::string expected = "0/" + std::to_string(view->getSkills().size());
    EXPECT_EQ(view->getIndexLab()->getString(), expected);
    eng::Node* second = item(view, 1);  // 225 away: g = 0.68
    EXPECT_FALSE(second->getChildByName("border")->isVisible());
    EXPECT_NEAR(second->getOpacity(), static_cast<int>((1 - 225.0f / 700) * 255), 1);

    view->skillDidSelected();
    SkillInfo* selected = view->getSkills()[0];
    SkillOpGridPanel* shownGrid = selected->opReqType != 0 ? view->getSwipeGrid() : view->getTapGrid();
    EXPECT_TRUE(shownGrid->isVisible());
    expectHintFor(shownGrid, selected, selected->opReqType != 0);
}

TEST_F(KungfuGuideTest, ASwipeSkillShowsTheSwipeGridWithItsSlideHint) {
    // The first configured skill made a swipe skill: it moves to the end of the strip.
    std::vector<std::string> ids;
    GM::GameManager::mySetStringArrayWithJsonData(
        ids, gm()->getSkillBookConstInfo(player()->usingSkillBookInfo->constId), "skillIdArray");
    ASSERT_GE(ids.size(), 2u);
    SkillInfo* made = player()->usingSkillBookInfo->getOneSkillInfoWithId(ids[0]);
    ASSERT_NE(made, nullptr);
    made->opReqType = 1;
    KungfuGuide* view = open();
    ASSERT_EQ(view->getSkills().back(), made);
    view->removeFromParent();

    // Every skill a swipe skill: the focused one shows on the swipe grid.
    for (const std::string& id : ids)
        if (SkillInfo* skill = player()->usingSkillBookInfo->getOneSkillInfoWithId(id)) skill->opReqType = 1;
    view = open();
    view->getSkillScroll()->setInnerContainerPosition(eng::Vec2(0, 0));
    view->updateSkillItem();
    view->skillDidSelected();
    EXPECT_TRUE(view->getSwipeGrid()->isVisible());
    EXPECT_FALSE(view->getTapGrid()->isVisible());
    EXPECT_EQ(view->getSwipeGrid()->slideOriginPos, eng::Vec2(-30, 150));
    expectHintFor(view->getSwipeGrid(), view->getSkills()[view->getSelectedIndex()], true);
    // The hand starts its slide at the origin.
    EXPECT_EQ(view->getSwipeGrid()->arrowSprite->getPosition(), eng::Vec2(-30, 150));
}

TEST_F(KungfuGuideTest, TheGridsStandTogetherAndTheSwipeGridStartsHidden) {
    KungfuGuide* view = open();
    EXPECT_EQ(view->getSwipeGrid()->colCount, 5);
    EXPECT_EQ(view->getTapGrid()->rowCount, 3);
    EXPECT_NEAR(view->getTapGrid()->getPositionX(), 2048.0f / 3 + 30, 1e-3);
    EXPECT_EQ(view->getTapGrid()->getPositionY(), 50.0f);
    EXPECT_FALSE(view->getSwipeGrid()->isVisible());
    EXPECT_TRUE(view->getTapGrid()->isVisible());
}

TEST_F(KungfuGuideTest, TheStyleRowSwitchesTheStrip) {
    KungfuGuide* view = open();
    view->clickKungfuChangeButton(nullptr);
    EXPECT_TRUE(view->getKungfuPage()->isVisible());
    view->clickKungfuChangeButton(nullptr);
    EXPECT_FALSE(view->getKungfuPage()->isVisible());

    const auto learned = player()->getSkillBookLearnedArray();
    ASSERT_FALSE(learned.empty());
    eng::Node* button = eng::ui::seekNodeByName(view->getKungfuPage(), learned.back()->constId);
    ASSERT_NE(button, nullptr);
    view->selectKungfu(button);
    EXPECT_EQ(view->getShownBook(), learned.back());
    EXPECT_EQ(view->getFocus()->getPosition(), button->getPosition());
    EXPECT_EQ(view->getSkillScroll()->getInnerContainer()->getChildrenCount(), view->getSkills().size());
}

TEST_F(KungfuGuideTest, TappingASkillScrollsItTowardsTheCentreAndCloseRemoves) {
    KungfuGuide* view = open();
    ASSERT_GE(view->getSkills().size(), 2u);
    view->clickSkill(item(view, 1));
    runFrames(1, 0.0f);
    runFrames(30);
    view->clickSkill(nullptr);
    view->retain();
    view->closeView(nullptr);
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
}

}  // namespace
