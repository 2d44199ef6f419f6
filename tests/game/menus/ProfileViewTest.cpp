// The profile: tabs and pages, the info page's style list, the statistics and play time,
// skins and colours, the weapon pages with their layout and pictures, the guided weapon
// step, and what closing does.
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "data/SkillBookInfo.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "menus/ProfileView.h"
#include "screens/GuideViewLayer.h"
#include "screens/MainScene.h"

namespace {

using eng::ui::ImageView;
using eng::ui::TextBMFont;
using eng::ui::Widget;

// Opens the profile over a running hub and checks its pages against the player's record, partly by
// taps and partly by calling the view's handlers with the cell they would receive. A test first
// fills the record with styles, skins, colours or weapons and then calls open(), since the pages
// are filled from it on opening. Weapon cells are looked up by item id after their type has been
// selected. The guided weapon step spans the hub and the view: forceGuideStep carries the request
// in, and choosing a weapon sets it back to 0.
class ProfileViewTest : public menutest::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        hub = MainScene::getCurrent();
        ASSERT_NE(hub, nullptr);
    }
    // Takes the steps of a create() function one by one so that a failing init() is reported. The
    // hub has to take the view before the frame runs, since autorelease() gives up the test's own
    // claim to it.
    ProfileView* open() {
        auto* view = new ProfileView();
        EXPECT_TRUE(view->init());
        view->autorelease();
        hub->addChild(view, MainScene::kPopupZOrder);
        runFrames(1);
        return view;
    }
    static std::string text(eng::Node* parent, const char* name) {
        auto* label = parent ? dynamic_cast<TextBMFont*>(parent->getChildByName(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // Finds a cell by its item id inside the named container of the weapon scroll. The tests
    // select the weapon type first, so that the container holds that type's cells. A container or
    // cell that is absent gives null, which callers check before they read from the cell.
    static eng::Node* weaponCell(ProfileView* view, const std::string& id) {
        eng::Node* container = view->getWeaponScroll()->getChildByName(ProfileView::kWeaponContainer);
        return container ? container->getChildByName(id) : nullptr;
    }
    // The overlay still waiting for its tap (a tapped one lingers for 0.2 s, empty).
    GuideViewLayer* overlay() {
        for (eng::Node* node : hub->getChildren())
            if (auto* guide = dynamic_cast<GuideViewLayer*>(node); guide && guide->getHolePicture())
                return guide;
        return nullptr;
    }

    MainScene* hub = nullptr;
};

// Weapons are opened first, so the steps that follow also prove that the tip band goes away again.
// In the same way the colour menu has to appear with the skins and vanish with the statistics that
// come after them.
TEST_F(ProfileViewTest, TabsShowOnePageAndTheTipBandOnlyWithWeapons) {
    ProfileView* view = open();
    struct Case {
        const char* button;
        eng::Node* page;
    } cases[] = {{"btnweapon", view->getWeaponView()},
                 {"btninfo", view->getInfoView()},
                 {"btnskin", view->getSkinView()},
                 {"btndata", view->getDataView()}};
    for (const Case& c : cases) {
        const int before = playCount("MenuBtn.wav");
        tapWidget(widget(view->getRootNode(), c.button));
        // The colour page belongs to no case in the table, so it is expected to stay hidden under
        // all four tabs; it can only be reached through the colour button.
        for (eng::Node* page : {view->getInfoView(), view->getSkinView(), view->getColorView(),
                                view->getWeaponView(), view->getDataView()})
            EXPECT_EQ(page->isVisible(), page == c.page) << c.button << " " << page->getName();
        EXPECT_EQ(view->getTipView()->isVisible(), c.page == view->getWeaponView()) << c.button;
        EXPECT_EQ(view->getColorMenu()->isVisible(), c.page == view->getSkinView()) << c.button;
        EXPECT_FALSE(view->getShareMenu()->isVisible());
        EXPECT_GE(playCount("MenuBtn.wav"), before + 1);
        // The chosen tab has white lettering and the others brown, so a tab that kept its
        // highlight after losing the choice would fail here.
        for (eng::ui::Button* button : view->getMenuButtons())
            EXPECT_EQ(button->getChildByName("txt")->getColor(),
                      button->getName() == c.button ? eng::Color3B::white() : eng::Color3B(115, 75, 54));
    }
    // The colour button toggles between colours and skins.
    tapWidget(widget(view->getRootNode(), "btnskin"));
    // The first tap swaps skins for colours, the second swaps them back. The colour menu stays
    // visible on both pages, or there would be no way to return.
    tapWidget(widget(view->getColorMenu(), "btnColor"));
    EXPECT_TRUE(view->getColorView()->isVisible());
    EXPECT_TRUE(view->getColorMenu()->isVisible());
    tapWidget(widget(view->getColorMenu(), "btnColor"));
    EXPECT_TRUE(view->getSkinView()->isVisible());
    EXPECT_FALSE(view->getColorView()->isVisible());
}

// Four learned styles, the starting one and three added, are the smallest number that spills into
// a second row. Equipping from this list is immediate: one tap moves the border, with no locked
// phase to wait for as on the styles screen.
TEST_F(ProfileViewTest, TheInfoPageListsLearnedStylesAndEquipsOneWithoutTouchingTheStage) {
    for (const char* id : {"whole_book_0002", "whole_book_0003", "whole_book_0004"})
        player()->addOneSkillBookWithConstId(id, true);
    ProfileView* view = open();
    auto* list = dynamic_cast<eng::ui::ScrollView*>(widget(view->getInfoView(), "kungfuList"));
    ASSERT_NE(list, nullptr);
    // Two rows of 250 need 500, but the inner height is never less than the visible height, so the
    // larger of the two is expected.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, std::max(500.0f, list->getContentSize().height));
    const float h = list->getInnerContainerSize().height;
    std::vector<eng::Node*> cards;
    // The list may hold children that are not cards; only a card has an "icon" child, so that is
    // what picks them out.
    for (eng::Node* node : list->getChildren())
        if (node->getChildByName("icon")) cards.push_back(node);
    ASSERT_EQ(cards.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Card 3 starts the second row: column 0 and row 1 give x = 0 and y = h - 250. The
        // horizontal line belongs to the first card of a row, and the vertical one is left out
        // after the third.
        EXPECT_EQ(cards[i]->getPosition(), eng::Vec2(218.0f * (i % 3), h - 250.0f * (i / 3)));
        EXPECT_EQ(cards[i]->getChildByName("lineH")->isVisible(), i % 3 == 0);
        EXPECT_EQ(cards[i]->getChildByName("lineV")->isVisible(), i % 3 < 2);
    }
    SkillBookInfo* first = player()->getOneSkillBookWithConstId("whole_book_0001");
    EXPECT_EQ(text(cards[0], "name"), GM::Local::localString(first->bookName) + "1");
    EXPECT_EQ(view->getUsedKungfuItem(), cards[0]->getChildByName("border"));
    EXPECT_EQ(text(view->getInfoView(), "levTxt"), std::to_string(player()->getLevel()));
    EXPECT_EQ(text(view->getInfoView(), "expTxt"), std::to_string(player()->getExpForDisplay()) + "/" +
                                                       std::to_string(player()->getLevelUpExpForDisplay()));

    // The sound plays for this tap too, although the style is already in use, so the count reaches
    // 2 with the next tap.
    tapWidget(dynamic_cast<Widget*>(cards[0]->getChildByName("icon")));
    EXPECT_EQ(playCount("BookSelect.wav"), 1);
    EXPECT_EQ(player()->usingSkillBookInfo, first) << "tapping the style in use changes nothing";
    tapWidget(dynamic_cast<Widget*>(cards[2]->getChildByName("icon")));
    EXPECT_EQ(player()->usingSkillBookInfo->constId, "whole_book_0003");
    EXPECT_TRUE(cards[2]->getChildByName("border")->isVisible());
    EXPECT_FALSE(cards[0]->getChildByName("border")->isVisible());
    EXPECT_EQ(playCount("BookSelect.wav"), 2);
}

// Anything under a minute, negative values included, reads as one minute, so the text never says
// zero minutes on its own. Full hours do keep a zero: 3600 s is 1 hour and 0 minutes. 90061 s is
// 86400 + 3600 + 60 + 1, so one day, one hour and one minute, with the last second dropped.
TEST_F(ProfileViewTest, StatisticsReadTheRecordAndPlayTimeReadsInDaysHoursAndMinutes) {
    struct TimeCase {
        int seconds;
        const char* format;
        int a, b, c;
    } times[] = {{0, "%d分钟", 1, 0, 0},
                 {-5, "%d分钟", 1, 0, 0},
                 {59, "%d分钟", 1, 0, 0},
                 {60, "%d分钟", 1, 0, 0},
                 {3599, "%d分钟", 59, 0, 0},
                 {3600, "%d小时%d分钟", 1, 0, 0},
                 {90061, "%d天%d小时%d分钟", 1, 1, 1}};
    for (const TimeCase& c : times) {
        char expected[128];
        // All three numbers are passed whatever the format; printf-style functions ignore
        // arguments beyond those the format uses, so the one-number formats work with the same
        // call.
        std::snprintf(expected, sizeof expected, GM::Local::localString(c.format).c_str(), c.a, c.b, c.c);
        EXPECT_EQ(ProfileView::timeString(c.seconds), expected) << c.seconds;
    }

    ProfileView* view = open();
    eng::Node* data = view->getDataView();
    EXPECT_EQ(text(data, "txt_5"), "0.00%") << "no battle yet";
    EXPECT_EQ(text(data, "txt_0"), "1") << "the initial ranking";
    EXPECT_EQ(text(data, "lab_5"), GM::Local::localString("胜率:"));
    // The statistics are compared on a second view, opened after the record has been filled, so
    // the first one is taken away before the values change.
    view->removeFromParent();

    Json::Value& record = player()->getRecordData();
    record["RD02"] = Json::UInt64(1);
    record["RD03"] = Json::UInt64(2);
    record["RD06"] = Json::UInt64(17);
    record["RD01"] = Json::UInt64(3600);
    player()->pkWinTimes = 3;
    player()->pkLossTimes = 4;
    player()->addOneSkillBookWithConstId("whole_book_0002", false);
    player()->addOneSkillBookWithConstId("whole_book_0003", true);
    view = open();
    data = view->getDataView();
    // The rate is the first count over the sum of both: 1 / (1 + 2) gives 33.33%. The pk counts, 3
    // and 4, must stay out of it, as they would give a different figure.
    EXPECT_EQ(text(data, "txt_5"), "33.33%");
    EXPECT_EQ(text(data, "txt_6"), "17");
    // Here the two pk counts are added up, 3 + 4.
    EXPECT_EQ(text(data, "txt_2"), "7");
    // The starting style and the two added here make three. They count whichever flag they were
    // added with, so this is not the number of cards on the info page's list.
    EXPECT_EQ(text(data, "txt_8"), "3/9");
    EXPECT_EQ(text(data, "txt_1"), ProfileView::timeString(3600));
    EXPECT_EQ(text(data, "txt_4"), "0") << "never written: 0";
}

// Skin 15 is owned as a whole package and skin 16 by its body alone. That sets up both situations:
// a row that can be worn with one tap, and a row whose parts have to be judged one by one.
TEST_F(ProfileViewTest, OwnedSkinPartsDressTheFighterAndOthersIgnoreTaps) {
    player()->addSkinPackage("15");
    player()->getSkinComponentsData()["16_body"] = 1;
    ProfileView* view = open();
    auto* list = dynamic_cast<eng::ui::ListView*>(widget(view->getSkinView(), "list"));
    ASSERT_NE(list, nullptr);
    auto row = [&](const std::string& id) -> eng::Node* {
        // List items carry the skin id as their name, so a row can be found without relying on its
        // place in the list.
        for (eng::Node* item : list->getItems())
            if (item->getName() == id) return item;
        return nullptr;
    };
    ASSERT_NE(row("15"), nullptr);
    ASSERT_NE(row("16"), nullptr);
    auto* whole16 = dynamic_cast<Widget*>(row("16")->getChildByName("bg"));
    EXPECT_FALSE(whole16->isTouchEnabled()) << "one part is missing";
    auto* leg16 = dynamic_cast<Widget*>(row("16")->getChildByName("leg"));
    if (leg16->getChildByName("icon")->getColor() == eng::Color3B::black()) {
        EXPECT_TRUE(leg16->getChildByName("bg")->isVisible());
        EXPECT_FALSE(leg16->isTouchEnabled());
    }

    // Choosing the whole row has to set body, leg and arm together and move the selection frame of
    // each part to this row.
    view->playerSkinWholeSelected(row("15")->getChildByName("bg"));
    SkinInfo& skin = player()->getSkinInfo();
    EXPECT_EQ(skin.bodyId, "15");
    EXPECT_EQ(skin.legId, "15");
    EXPECT_EQ(skin.armId, "15");
    EXPECT_EQ(view->getSelectedItem("leg"), row("15")->getChildByName("leg"));
    auto* body16 = row("16")->getChildByName("body");
    // Only the body changes to 16 here. The leg keeps 15, so a fighter can wear parts of different
    // skins at the same time.
    view->playerSkinSelected(body16);
    EXPECT_EQ(skin.bodyId, "16");
    EXPECT_EQ(skin.legId, "15");
    EXPECT_EQ(view->getSelectedItem("body"), body16);
    // The frame picture tells the state: skinborder2.png marks the chosen part and skinborder.png
    // the others. The body's old cell in row 15 has to be set back, while the leg in that same row
    // stays marked.
    EXPECT_EQ(dynamic_cast<ImageView*>(body16)->getRenderFile(), "ver20ui/profile/skinborder2.png");
    EXPECT_EQ(dynamic_cast<ImageView*>(row("15")->getChildByName("body"))->getRenderFile(),
              "ver20ui/profile/skinborder.png");
    EXPECT_EQ(dynamic_cast<ImageView*>(row("15")->getChildByName("leg"))->getRenderFile(),
              "ver20ui/profile/skinborder2.png")
        << "the other parts keep their frames";
}

// Five colours are the fewest that reach the second row. Cell 4 is back in the first column at x =
// 25, and one step of 159 lower at h - 10 - 159.
TEST_F(ProfileViewTest, ColourCellsFourToARowTintTheFighter) {
    const std::vector<GameItemInfo*> colours = player()->getOwnedItemInfoArrayOfCategoryAndType("color", "");
    if (colours.empty()) player()->addTestColor();
    // The owned colours are read once more because the first list was taken before the test
    // colours could be added.
    const std::vector<GameItemInfo*> owned = player()->getOwnedItemInfoArrayOfCategoryAndType("color", "");
    ASSERT_GE(owned.size(), 5u);
    ProfileView* view = open();
    auto* list = dynamic_cast<eng::ui::ScrollView*>(widget(view->getColorView(), "list"));
    const float h = list->getInnerContainerSize().height;
    const float xs[] = {25, 184, 343, 502, 25};
    for (int i = 0; i < 5; ++i) {
        eng::Node* cell = list->getChildByName(owned[i]->id);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getPosition(), eng::Vec2(xs[i], h - 10 - 159.0f * (i / 4))) << i;
    }
    GameItemInfo* colour = owned[4];
    view->colorSecected(list->getChildByName(colour->id));
    const SkinInfo& skin = player()->getSkinInfo();
    // A channel from 0 to 255 becomes a value from 0 to 1, as the factor is 1 / 255; 255 comes out
    // as about 1.0. The one colour feeds both the start and the second colour of the skin, so a
    // different channel is checked in each.
    EXPECT_FLOAT_EQ(skin.startColor.x, colour->colorValue.r * 0.003921569f);
    EXPECT_FLOAT_EQ(skin.secondColor.z, colour->colorValue.b * 0.003921569f);
    EXPECT_EQ(view->getSelectedColorBorder(), list->getChildByName(colour->id)->getChildByName("border"));
    EXPECT_TRUE(view->getSelectedColorBorder()->isVisible());
}

// Each type has its own number of columns and its own step. For gloves, cell 4 has column 1 and
// row 1: x = 190 + 16 = 206 and y = h - (135 + 10). With a single column the step plays no part,
// so every cell stands at x = 16.
TEST_F(ProfileViewTest, WeaponPagesLayOutTheirCellsAndDrawThePicturesToScale) {
    player()->addTestWeapon();
    ProfileView* view = open();
    struct Case {
        const char* button;
        const char* type;
        int columns;
        float step;
    } cases[] = {{"btnGlove", "gloves", 3, 190},
                 {"btnDart", "throwingWeapon", 2, 280},
                 {"btnDao", "dao", 1, 0},
                 {"btnSpear", "spear", 1, 0}};
    for (const Case& c : cases) {
        // The selection comes before anything is read, since the cells and the inner height belong
        // to the page shown at the moment.
        view->selectWeaponType(widget(view->getWeaponView(), c.button));
        const std::vector<GameItemInfo*> weapons = player()->getTotalWeaponItemInfoArrayOfType(c.type);
        const float h = view->getWeaponScroll()->getInnerContainerSize().height;
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            eng::Node* cell = weaponCell(view, weapons[i]->id);
            ASSERT_NE(cell, nullptr) << weapons[i]->id;
            const int n = static_cast<int>(i);
            EXPECT_EQ(cell->getPosition(),
                      eng::Vec2(c.step * (n % c.columns) + 16, h - ((n / c.columns) * 135.0f + 10)))
                << weapons[i]->id;
            auto* icon = dynamic_cast<ImageView*>(cell->getChildByName("icon"));
            const float height = icon->getContentSize().height;
            float scale = 1;
            // Gloves are always drawn at 0.7. A spear is only shrunk when it is taller than 450,
            // so one of 520 gets 450 / 520, about 0.865, and a shorter one is never enlarged. The
            // other types keep their size.
            if (std::string(c.type) == "gloves") scale = 0.7f;
            if (std::string(c.type) == "spear" && height > 450) scale = 450 / height;
            EXPECT_FLOAT_EQ(icon->getScale(), scale) << weapons[i]->id;
            // Broadswords are mirrored in their cells; the other three types must not be.
            EXPECT_EQ(icon->isFlippedX(), std::string(c.type) == "dao");
        }
    }
    // The large picture: a spear of 520 is drawn at 500 / 520, a broadsword of 400 at 1.
    tapWidget(widget(view->getRootNode(), "btnweapon"));
    view->selectWeaponType(widget(view->getWeaponView(), "btnSpear"));
    view->clickWeapon(weaponCell(view, "item_spear_0005"));
    EXPECT_NEAR(view->getWeaponIcon()->getScale(), 500.0f / 520.0f, 1e-5);
    // A click on an owned weapon equips it as well as showing it large, so the record is checked
    // along with the picture.
    EXPECT_TRUE(player()->getOneOwnedGameItemInfoWithId("item_spear_0005")->isBeingUsed);
    view->selectWeaponType(widget(view->getWeaponView(), "btnDao"));
    view->clickWeapon(weaponCell(view, "item_dao_0005"));
    EXPECT_FLOAT_EQ(view->getWeaponIcon()->getScale(), 1.0f);
    EXPECT_EQ(view->getSelectedWeaponItem(), weaponCell(view, "item_dao_0005"));
    EXPECT_TRUE(weaponCell(view, "item_dao_0005")->getChildByName("bg")->isVisible());
    EXPECT_FALSE(weaponCell(view, "item_dao_0005")->getChildByName("new")->isVisible());
    EXPECT_TRUE(view->getTipView()->isVisible());
    char tip[256];
    // The tip puts a translated style name into a translated sentence, so both pieces go through
    // the language table before they are joined.
    std::snprintf(tip, sizeof tip, GM::Local::localString("只能在%s中使用").c_str(),
                  GM::Local::localString("刀术").c_str());
    EXPECT_EQ(view->getTipLab()->getString(), tip);
}

// The whole sword page is walked and owned swords are passed over, so the test holds whichever
// swords the player starts with. An unowned one has its own background, a half-transparent icon
// and no touch, which keeps it from being equipped.
TEST_F(ProfileViewTest, UnownedWeaponsAreGreyedAndCannotBeChosen) {
    ProfileView* view = open();
    view->selectWeaponType(widget(view->getWeaponView(), "btnSword"));
    const std::vector<GameItemInfo*> swords = player()->getTotalWeaponItemInfoArrayOfType("sword");
    for (GameItemInfo* sword : swords) {
        if (player()->hasOwendWeapon(sword->id)) continue;
        auto* cell = dynamic_cast<ImageView*>(weaponCell(view, sword->id));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getRenderFile(), "ver20ui/profile/daobg2.png");
        EXPECT_EQ(cell->getChildByName("icon")->getOpacity(), 150);
        EXPECT_FALSE(cell->isTouchEnabled());
    }
}

// The guide has two stops, the weapons tab and then a weapon of the style in use. forceGuideStep
// stays at 7 until a weapon has been chosen; only then does it return to 0 and "RD307" record that
// the step is done.
TEST_F(ProfileViewTest, TheWeaponGuidePointsAtTheTabThenAtTheFirstNewWeaponOfTheStyle) {
    // As the hub leaves it when it hands the weapon guide over: the step asked for, so the
    // hub's own guides stay away while the weapons arrive.
    player()->forceGuideStep = 7;
    player()->getRecordData()["RD306"] = true;
    player()->addOneSkillBookWithConstId("whole_book_0007", true);
    player()->useOneSkillBookWithConstId("whole_book_0007");
    for (const char* id : {"item_dao_0005", "item_dao_0006"})
        player()->addOneRealGameItemWithItemId(id);
    // Opening already picks the broadsword page and the weapon to point at, although the weapons
    // tab is still closed. The overlay itself comes later, so it has to be absent at first.
    ProfileView* view = open();
    EXPECT_EQ(view->getSelectedWeaponTypeBtn()->getName(), "btnDao") << "the page of the style in use";
    ASSERT_NE(view->getGuideWeaponItem(), nullptr);
    EXPECT_TRUE(view->getWeaponMenuItem()->getChildByName("bubble")->isVisible());
    EXPECT_EQ(overlay(), nullptr);
    runFrames(18);
    ASSERT_NE(overlay(), nullptr);
    // The tap on the tab opens the weapons and puts up the second overlay straight away; no frames
    // are run in between.
    tapWidget(dynamic_cast<Widget*>(view->getWeaponMenuItem()));
    EXPECT_TRUE(view->getWeaponView()->isVisible());
    ASSERT_NE(overlay(), nullptr) << "now at the new broadsword";
    eng::Node* target = view->getGuideWeaponItem();
    // The id is copied before the tap, so the look-up in the record afterwards does not depend on
    // the cell.
    const std::string id = target->getName();
    tapWidget(dynamic_cast<Widget*>(target));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(player()->getOneOwnedGameItemInfoWithId(id)->isBeingUsed);
    EXPECT_EQ(player()->forceGuideStep, 0);
    EXPECT_TRUE(player()->getRecordData()["RD307"].asBool());
}

// Closing has three effects that are checked in turn: a single "updataWeapon" notice is posted,
// the hub takes input again, and the record is saved.
TEST_F(ProfileViewTest, ClosingSavesAndAsksTheHubToLookForGuidedStepsAgain) {
    int posts = 0;
    eng::RefPtr<eng::Node> observer(eng::Node::create());
    eng::NotificationCenter::getInstance()->addObserver(observer.get(), "updataWeapon",
                                                        [&posts](eng::Ref*) { ++posts; });
    ProfileView* view = open();
    player()->addGold(77);
    // Closing takes the view out of the hub, which may have held the last claim to it. Without
    // this reference, reading its parent afterwards could touch a destroyed object.
    eng::RefPtr<ProfileView> keep(view);  // to look at it once closed
    tapWidget(widget(view->getRootNode(), "close"));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(view->getParent(), nullptr);
    keep.reset();
    // The callback holds a reference to the local posts, so it has to be taken off before this
    // function returns, or a later notice would write to a dead variable.
    eng::NotificationCenter::getInstance()->removeAllObservers(observer.get());
    runFrames(1);
    // The hub answers again.
    const std::size_t before = hub->getChildrenCount();
    // The settings button only serves as a probe: one more child in the hub proves that it reacts
    // to taps again.
    tapWidget(widget(hub->getRootNode(), "btn_setting"));
    runFrames(4);
    ASSERT_EQ(hub->getChildrenCount(), before + 1);
    hub->getChildren().back()->removeFromParent();  // the settings screen, before the relaunch
    runFrames(1);
    // The 77 gold were added while the profile was open, so finding them after a relaunch shows
    // that closing it saved the record.
    relaunch();
    loadSampleGame();
    EXPECT_EQ(player()->getGold(), 77);
}

}  // namespace

namespace {

// The page follows the style in use only while the guide is pending: whole_book_0009 opens the
// swords at step 7 but the gloves at step 0. For whole_book_0001 it depends on the throwing
// weapons, which open the darts once unlocked and fall back to the gloves otherwise. The gloves
// are thus the page used whenever no better one is found.
TEST_F(ProfileViewTest, ThePendingGuideOpensThePageOfTheStyleInUseOrElseTheFirst) {
    struct Case {
        const char* book;
        bool throwingUnlocked;
        int guideStep;
        const char* firstPage;
    } cases[] = {{"whole_book_0005", false, 7, "btnGlove"},
                 {"whole_book_0009", false, 7, "btnSword"},
                 {"whole_book_0001", true, 7, "btnDart"},
                 {"whole_book_0001", false, 7, "btnGlove"},
                 {"whole_book_0009", true, 0, "btnGlove"}};
    for (const Case& c : cases) {
        player()->addOneSkillBookWithConstId(c.book, true);
        player()->useOneSkillBookWithConstId(c.book);
        // The unlock is written in every case, true or false, because the player is shared by the
        // whole loop and the third case would otherwise colour the fourth. Styles added earlier
        // stay owned, so only the one in use matters.
        player()->setFeatureUnlockValue("maxThrowingWeaponNum", c.throwingUnlocked);
        player()->forceGuideStep = c.guideStep;
        ProfileView* view = open();
        ASSERT_NE(view->getSelectedWeaponTypeBtn(), nullptr);
        EXPECT_EQ(view->getSelectedWeaponTypeBtn()->getName(), c.firstPage) << c.book << " " << c.guideStep;
        EXPECT_FALSE(view->getTipView()->isVisible()) << "set, but hidden until the weapons tab opens";
        view->removeFromParent();
        runFrames(1);
    }
}

// One bubble sits on the broadsword button and one on the weapons tab. Both depend on whether any
// weapon is still new, so equipping the last new one has to clear the two together.
TEST_F(ProfileViewTest, EquippingTheLastNewWeaponHidesItsBubbles) {
    player()->addOneSkillBookWithConstId("whole_book_0007", true);
    player()->useOneSkillBookWithConstId("whole_book_0007");
    player()->addOneRealGameItemWithItemId("item_dao_0006");
    GameItemInfo* dao = player()->getOneOwnedGameItemInfoWithId("item_dao_0006");
    ASSERT_NE(dao, nullptr);
    dao->isNew = true;
    // Every other weapon loses its new mark before the view opens. A second new one would rightly
    // keep the tab's bubble visible and hide what is tested here.
    for (GameItemInfo* weapon : player()->getOwnedItemInfoArrayOfCategoryAndType("weapon", ""))
        if (weapon != dao) weapon->isNew = false;
    ProfileView* view = open();
    eng::Node* daoButton = widget(view->getWeaponView(), "btnDao");
    EXPECT_TRUE(daoButton->getChildByName("bubble")->isVisible());
    EXPECT_TRUE(view->getWeaponMenuItem()->getChildByName("bubble")->isVisible());
    view->selectWeaponType(daoButton);
    view->clickWeapon(weaponCell(view, "item_dao_0006"));
    // Equipping is what clears the mark; selecting the page in the line before has only put the
    // cell on show.
    EXPECT_FALSE(dao->isNew);
    EXPECT_FALSE(daoButton->getChildByName("bubble")->isVisible());
    EXPECT_FALSE(view->getWeaponMenuItem()->getChildByName("bubble")->isVisible());
    // Tapping the weapon in use again still ends the guide and changes nothing else.
    player()->forceGuideStep = 7;
    // The weapon is already in use, so there is nothing to equip, yet the request must still be
    // cleared, or the guide would stay pending after its target had been tapped.
    view->clickWeapon(weaponCell(view, "item_dao_0006"));
    EXPECT_EQ(player()->forceGuideStep, 0);
    EXPECT_TRUE(dao->isBeingUsed);
}

}  // namespace
