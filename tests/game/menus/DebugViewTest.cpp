// The developer panel: each button's grant and whether the save follows it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "MenuTestSupport.h"
#include "data/BattleLevelInfo.h"
#include "menus/DebugView.h"

namespace {

class DebugViewTest : public menutest::MenuTest {
  protected:
    DebugView* open() {
        DebugView* view = DebugView::create();
        EXPECT_NE(view, nullptr);
        scene->addChild(view);
        return view;
    }
    // Finds the button by its name, not its tag, so it still works after a test has changed the
    // tag.
    eng::ui::Widget* button(DebugView* view, int i) {
        // Sixteen bytes hold "Btn", any 32-bit int (up to 11 characters) and the closing zero.
        char name[16];
        std::snprintf(name, sizeof name, "Btn%d", i);
        return widget(view, name);
    }
    // Presses and tells whether the save was written.
    bool press(DebugView* view, int i) {
        const std::string save = writablePath() + PlayerInfo::kSaveFileName;
        // The old save has to go first, or a file from an earlier press would pass for one written
        // by this press.
        std::filesystem::remove(save);
        // Calls the handler directly instead of simulating a touch, so a press also works once
        // button 0 has hidden the panel.
        view->BtnCallbak(button(view, i), eng::ui::Widget::TouchEventType::ENDED);
        return std::filesystem::exists(save);
    }
};

TEST_F(DebugViewTest, EveryButtonIsTaggedAndOnlyTheEndOfATouchActs) {
    DebugView* view = open();
    for (int i = 0; i < DebugView::kButtonCount; ++i) {
        ASSERT_NE(button(view, i), nullptr) << i;
        EXPECT_EQ(button(view, i)->getTag(), i);
        EXPECT_FALSE(button(view, i)->isSwallowTouches());
    }
    const int coins = player()->getCoin();
    // The start of a touch must grant nothing; otherwise the full tap below would pay twice.
    view->BtnCallbak(button(view, 6), eng::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(player()->getCoin(), coins);
    tapWidget(button(view, 6));
    EXPECT_EQ(player()->getCoin(), coins + 5000);
}

TEST_F(DebugViewTest, CurrenciesLevelsAndUnlocksAreGrantedAndSaved) {
    DebugView* view = open();
    const int coins = player()->getCoin(), gold = player()->getGold();
    EXPECT_TRUE(press(view, 6));
    EXPECT_EQ(player()->getCoin(), coins + 5000);
    EXPECT_TRUE(press(view, 7));
    EXPECT_EQ(player()->getGold(), gold + 1000);
    EXPECT_TRUE(press(view, 9));
    EXPECT_EQ(player()->getLevel(), 50);
    EXPECT_TRUE(press(view, 10));
    EXPECT_EQ(player()->getLevel(), 51);
    EXPECT_TRUE(press(view, 10));
    EXPECT_EQ(player()->getLevel(), 1) << "above 50 starts again at 1";
    EXPECT_TRUE(press(view, 10));
    EXPECT_EQ(player()->getLevel(), 2);

    // Confirms that the map is still locked, so the check after the press proves that button 5
    // opened it.
    EXPECT_FALSE(player()->getBattleMapUnlockValue("mapLevel_0040"));
    EXPECT_TRUE(press(view, 5));
    EXPECT_TRUE(player()->getBattleMapUnlockValue("mapLevel_0040"));

    EXPECT_TRUE(press(view, 2));
    EXPECT_TRUE(player()->hasOwendWeapon("item_spear_0012"));
    EXPECT_TRUE(press(view, 1));
    EXPECT_TRUE(press(view, 3));
    EXPECT_TRUE(press(view, 4));
}

TEST_F(DebugViewTest, HidingAndOtherTagsSaveNothing) {
    DebugView* view = open();
    EXPECT_FALSE(press(view, 0));
    EXPECT_FALSE(view->isVisible());
    // The handler goes by the tag: Btn3 saves in the test above, but with tag 12 it does nothing.
    button(view, 3)->setTag(12);
    EXPECT_FALSE(press(view, 3)) << "an unknown tag does nothing";
    // A null sender must be tolerated; the test passes if the call returns.
    view->BtnCallbak(nullptr, eng::ui::Widget::TouchEventType::ENDED);
}

TEST_F(DebugViewTest, TheTutorialButtonEntersTheTutorialBattle) {
    DebugView* view = open();
    EXPECT_TRUE(press(view, 11));
    // Stops the test here on null, because the next line reads through the pointer.
    ASSERT_NE(player()->curBattleLevelInfo, nullptr);
    EXPECT_EQ(player()->curBattleLevelInfo->id, "mapLevel_tutorial_0001");
}

}  // namespace
