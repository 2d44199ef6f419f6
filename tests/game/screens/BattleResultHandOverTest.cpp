// The battle's hand-over to its result views: which reward item fills which slot of the
// victory view, and the defeat view reaching the stage.
#include <string>

#include "ScreenTestSupport.h"
#include "battle/BattleResultScreens.h"
#include "data/GameItemInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "screens/BattleLoseView.h"
#include "screens/BattleWinView.h"

namespace {

class BattleResultHandOverTest : public screentest::ScreenTest {
  protected:
    static eng::RefPtr<GameItemInfo> item(const std::string& id, const std::string& category) {
        eng::RefPtr<GameItemInfo> made(new GameItemInfo());
        made->release();  // the RefPtr holds the one reference
        made->id = id;
        made->category = category;
        return made;
    }
};

TEST_F(BattleResultHandOverTest, TheLastItemOfEachKindFillsItsSlotAndTheViewShowsAfterwards) {
    GameItemList rewards;
    rewards.push_back(item("item_gold_a", "money"));
    rewards.back()->moneyAmount = 3;
    rewards.push_back(item("item_gold_b", "money"));
    rewards.back()->moneyAmount = 1;
    rewards.push_back(item("item_skill_book_boxing", "skillbook"));
    rewards.push_back(nullptr);
    const int coinsBefore = player()->getCoin();
    BattleWinView::installBattleResultScreens();
    const std::function<void()> show = battleResultScreens().prepareWinView(sortWinRewards(40, 0, rewards));
    ASSERT_TRUE(show);
    EXPECT_EQ(scene->getChildByName("winView"), nullptr);  // not before the scene has saved
    show();
    auto* view = dynamic_cast<BattleWinView*>(scene->getChildByName("winView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(player()->getCoin(), coinsBefore + 40);
    EXPECT_NE(player()->getOneSkillBookWithConstId("whole_book_0004"), nullptr);
    // Book, the last money (one gold), coins.
    auto* strip = dynamic_cast<eng::ui::ScrollView*>(view->getRewardBG()->getChildByName("scroll"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getInnerContainer()->getChildrenCount(), 3u);
    EXPECT_EQ(view->pendingShowcases(), 1u);
}

TEST_F(BattleResultHandOverTest, TheDefeatViewReachesTheStage) {
    BattleWinView::installBattleResultScreens();
    battleResultScreens().showLoseView();
    bool found = false;
    for (eng::Node* child : scene->getChildren())
        found = found || dynamic_cast<BattleLoseView*>(child) != nullptr;
    EXPECT_TRUE(found);
}

TEST_F(BattleResultHandOverTest, ATrialsViewShowsTheLentStyleGrantsNothingAndLeadsHome) {
    const int coins = player()->getCoin();
    const std::int64_t exp = player()->curExp;
    const std::size_t books = player()->skillBookInfoMap.size();
    BattleWinView::installBattleResultScreens();
    battleResultScreens().showTrialWinView("whole_book_0004");
    auto* view = dynamic_cast<BattleWinView*>(scene->getChildByName("winView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTrialSkillBookId(), "whole_book_0004");
    EXPECT_EQ(player()->getCoin(), coins);
    EXPECT_EQ(player()->curExp, exp);
    EXPECT_EQ(player()->skillBookInfoMap.size(), books);
    if (eng::Node* ad = view->getAdBtn()) {
        EXPECT_FALSE(ad->isVisible()) << "no coins to double";
    }
    auto* strip = dynamic_cast<eng::ui::ScrollView*>(view->getRewardBG()->getChildByName("scroll"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getInnerContainer()->getChildrenCount(), 1u) << "the lent style's card";
    ASSERT_NE(view->getCloseBtn(), nullptr);
    eng::Scene* before = eng::Director::getInstance()->getRunningScene();
    view->btnClickAction(view->getCloseBtn());
    runFrames(1);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), before) << "back toward the hub";
}

}  // namespace
