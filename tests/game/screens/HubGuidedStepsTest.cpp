// The hub's guided steps and prompts: which one of the candidates shows for a record state,
// where each leads, the rate prompt forced only once, the chest box holding everything
// back but the avatar bubble, and a hub that still works when a guide has no target.
#include <string>

#include "ScreenTestSupport.h"
#include "battle/GameScene.h"
#include "data/SkillBookInfo.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "menus/ForceGuideStep.h"
#include "menus/KungfuSubpageView.h"
#include "menus/KungfuView.h"
#include "menus/ProfileView.h"
#include "menus/RateView.h"
#include "screens/GuideViewLayer.h"
#include "screens/HubGuidedSteps.h"
#include "screens/MainScene.h"
#include "screens/MapLayer.h"
#include "screens/TaskAlertView.h"

namespace {

class HubGuidedStepsTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Every case starts as a new player, before the hub's first step.
        player()->getRecordData().removeMember("RD301");
    }
    void TearDown() override {
        MainScene::m_rankScene = false;
        ScreenTest::TearDown();
    }
    MainScene* openHub() {
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        return MainScene::getCurrent();
    }
    void setFlags(std::initializer_list<const char*> flags) {
        for (const char* flag : flags)
            player()->getRecordData()[flag] = true;
    }
    // An owned broadsword still marked new, for the style in use or for another one.
    void grantNewBroadsword(bool forTheStyleInUse) {
        player()->addOneSkillBookWithConstId("whole_book_0007", true);
        if (forTheStyleInUse) player()->useOneSkillBookWithConstId("whole_book_0007");
        player()->addOneRealGameItemWithItemId("item_dao_0005");
    }
    template <class View>
    static View* childOf(eng::Node* parent) {
        if (!parent) return nullptr;
        for (eng::Node* child : parent->getChildren())
            if (auto* view = dynamic_cast<View*>(child)) return view;
        return nullptr;
    }
    static int overlayCount(eng::Node* parent) {
        int n = 0;
        for (eng::Node* child : parent->getChildren())
            if (auto* guide = dynamic_cast<GuideViewLayer*>(child); guide && guide->getHolePicture()) ++n;
        return n;
    }
    static GuideViewLayer* overlay(eng::Node* parent) {
        for (eng::Node* child : parent->getChildren())
            if (auto* guide = dynamic_cast<GuideViewLayer*>(child); guide && guide->getHolePicture())
                return guide;
        return nullptr;
    }
    // The overlay's hole lies over the target's centre.
    static void expectHoleOver(GuideViewLayer* guide, eng::Node* target) {
        ASSERT_NE(guide, nullptr);
        ASSERT_NE(target, nullptr);
        const eng::Size size = target->getContentSize();
        const eng::Vec2 centre = target->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        const eng::Vec2 hole = guide->convertToWorldSpace(guide->getHolePicture()->getPosition());
        EXPECT_NEAR(hole.x, centre.x, 0.5f);
        EXPECT_NEAR(hole.y, centre.y, 0.5f);
    }
    void tapHole(GuideViewLayer* guide) {
        ASSERT_NE(guide, nullptr);
        const eng::Vec2 at = guide->convertToWorldSpace(guide->getHolePicture()->getPosition());
        dispatcher()->dispatchTouchBegan(9, at);
        dispatcher()->dispatchTouchEnded(9, at);
    }
    void reloadPlayerFromSave() {
        relaunch();
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12})
            gm()->loadConstData(type);
        gm()->initPlayerInfo(nullptr);
        player()->loadConstJsonData();
        player()->loadPlayerCustomJsonData();
    }
};

TEST(HubGuidedStepsOrder, TheFirstDueCandidateIsTheOneShown) {
    HubGuideFacts past;  // every guide done, nothing owned or asked for
    past.firstLevelDone = past.learnDone = past.changeDone = past.weaponDone = true;
    past.learned = 1;
    past.maxKungfuCount = 1;
    past.hasAvatarPanel = past.hasStyleButton = true;
    struct Case {
        const char* what;
        HubGuideFacts facts;
        HubGuidedStep shown;
    };
    auto with = [&past](auto change) {
        HubGuideFacts f = past;
        change(f);
        return f;
    };
    auto dueEverything = [](HubGuideFacts& f) {
        f.firstLevelDone = f.learnDone = f.changeDone = f.weaponDone = false;
        f.newWeaponForStyle = true;
        f.unlearned = 1;
        f.maxKungfuCount = 2;
        f.seventhMapUnlocked = true;
    };
    const Case cases[] = {
        {"nothing due", past, HubGuidedStep::None},
        {"a new player, whatever else is due", with(dueEverything), HubGuidedStep::FirstLevel},
        {"the defeat's upgrade comes next",
         with([&](HubGuideFacts& f) { dueEverything(f), f.firstLevelDone = true, f.forceGuideStep = 1; }),
         HubGuidedStep::UpgradeStyle},
        {"then the weapon guide", with([&](HubGuideFacts& f) { dueEverything(f), f.firstLevelDone = true; }),
         HubGuidedStep::Weapon},
        {"a step handed over but not shown holds the weapon guide back",
         with([&](HubGuideFacts& f) { dueEverything(f), f.firstLevelDone = true, f.forceGuideStep = 2; }),
         HubGuidedStep::LearnStyle},
        {"a new weapon of another style: no weapon guide",
         with([](HubGuideFacts& f) { f.weaponDone = false; }), HubGuidedStep::None},
        {"learn: one style, one owned unlearned, room for two",
         with([](HubGuideFacts& f) { f.learnDone = false, f.unlearned = 1, f.maxKungfuCount = 2; }),
         HubGuidedStep::LearnStyle},
        {"learn needs room",
         with([](HubGuideFacts& f) { f.learnDone = false, f.unlearned = 1, f.maxKungfuCount = 1; }),
         HubGuidedStep::None},
        {"learn waits while a style is being learned", with([](HubGuideFacts& f) {
             f.learnDone = false, f.unlearned = 1, f.maxKungfuCount = 3, f.learning = 1;
         }),
         HubGuidedStep::None},
        {"change: two learned styles",
         with([](HubGuideFacts& f) { f.changeDone = false, f.learned = 2, f.maxKungfuCount = 2; }),
         HubGuidedStep::ChangeStyle},
        {"with two learned, the learn guide gives way to the change guide", with([](HubGuideFacts& f) {
             f.learnDone = f.changeDone = false, f.learned = 2, f.unlearned = 1, f.maxKungfuCount = 3;
         }),
         HubGuidedStep::ChangeStyle},
        {"no styles button: the style guides give way to the rate prompt", with([](HubGuideFacts& f) {
             f.changeDone = false, f.learned = 2, f.hasStyleButton = false, f.seventhMapUnlocked = true;
         }),
         HubGuidedStep::RatePrompt},
        {"no avatar panel: the weapon guide gives way", with([](HubGuideFacts& f) {
             f.weaponDone = false, f.newWeaponForStyle = true, f.hasAvatarPanel = false;
         }),
         HubGuidedStep::None},
        {"the rate prompt once the seventh map is open",
         with([](HubGuideFacts& f) { f.seventhMapUnlocked = true; }), HubGuidedStep::RatePrompt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hubguide::choose(c.facts), c.shown) << c.what;
}

TEST_F(HubGuidedStepsTest, ANewPlayerSeesOnlyTheFirstLevelGuideWhichOpensTheFirstLevelsAlert) {
    grantNewBroadsword(true);
    player()->setBattleMapUnlockValue(hubguide::kRateLevel, true);
    MainScene::m_rankScene = true;
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(overlayCount(hub), 1);
    expectHoleOver(overlay(hub), hub->getTaskMap()->getFirstItem());
    EXPECT_EQ(overlay(hub)->getHand()->getPosition() - overlay(hub)->getHolePicture()->getPosition(),
              eng::Vec2(30, -30));
    EXPECT_EQ(childOf<RateView>(hub), nullptr);
    EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);
    EXPECT_FALSE(MainScene::m_rankScene);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(hubguide::kRateShownKey, false));

    // The weapon granted on the hub asks again: still the one overlay.
    player()->addOneRealGameItemWithItemId("item_dao_0006");
    EXPECT_EQ(overlayCount(hub), 1);

    tapHole(overlay(hub));
    auto* alert = childOf<TaskAlertView>(hub);
    ASSERT_NE(alert, nullptr) << "the first level's alert opens as a tap on its lantern would";
    EXPECT_EQ(hub->getTaskMap()->getSelectedLevel(), hub->getTaskMap()->getFirstItem());
    EXPECT_EQ(overlayCount(hub), 1) << "only the alert's own guide";
    EXPECT_EQ(overlay(hub)->getHand()->getPosition() - overlay(hub)->getHolePicture()->getPosition(),
              eng::Vec2(0, -250));
    EXPECT_FALSE(hubguide::recordFlag(*player(), "RD301")) << "the hub sets no flag itself";
}

TEST_F(HubGuidedStepsTest, TheLevelAlertEndsTheFirstStepAndTheNextLaunchMovesOnToTheNextCandidate) {
    grantNewBroadsword(true);
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tapHole(overlay(hub));
    ASSERT_NE(childOf<TaskAlertView>(hub), nullptr);
    tapHole(overlay(hub));  // the alert's guide starts the level
    EXPECT_TRUE(hubguide::recordFlag(*player(), "RD301"));
    runFrames(40);
    ASSERT_TRUE(player()->saveJsonData());
    reloadPlayerFromSave();
    EXPECT_TRUE(hubguide::recordFlag(*player(), "RD301")) << "the flag is saved";
    hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(overlayCount(hub), 1);
    expectHoleOver(overlay(hub), hub->getIconNode());
    EXPECT_EQ(player()->forceGuideStep, ForceGuideWeapon);
}

}  // namespace
