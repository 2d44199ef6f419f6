// The hub's guided steps and prompts: which one of the candidates shows for a record state,
// where each leads, the rate prompt forced only once, the chest box holding everything
// back but the avatar bubble, and a hub that still works when a guide has no target.
#include <string>

#include "ScreenTestSupport.h"
#include "battle/GameScene.h"
#include "data/SkillBookInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "menus/ForceGuideStep.h"
#include "menus/KungfuSubpageView.h"
#include "menus/KungfuView.h"
#include "menus/ProfileView.h"
#include "menus/RateView.h"
#include "screens/BattleLoseView.h"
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
        loadSampleGame();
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

TEST_F(HubGuidedStepsTest, TheWeaponGuideLeadsToTheProfileWhichEndsItForGood) {
    setFlags({"RD301", "RD305", "RD306"});
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(overlayCount(hub), 0);
    grantNewBroadsword(true);  // granted on the hub: the record posts "updataWeapon"
    EXPECT_TRUE(hub->getIconNode()->getChildByName("bubble")->isVisible());
    ASSERT_EQ(overlayCount(hub), 1);
    expectHoleOver(overlay(hub), hub->getIconNode());
    EXPECT_EQ(player()->forceGuideStep, ForceGuideWeapon);

    tapHole(overlay(hub));
    auto* profile = childOf<ProfileView>(hub);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getLocalZOrder(), MainScene::kPopupZOrder);
    runFrames(19);  // the profile's own guide: the weapons tab, then the new broadsword
    ASSERT_NE(overlay(hub), nullptr);
    tapHole(overlay(hub));
    ASSERT_NE(overlay(hub), nullptr);
    tapHole(overlay(hub));
    EXPECT_TRUE(hubguide::recordFlag(*player(), "RD307"));
    EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);
    runFrames(13);                                       // the tapped overlay leaves
    tapWidget(widget(profile->getRootNode(), "close"));  // closing saves and asks the hub again
    EXPECT_EQ(childOf<ProfileView>(hub), nullptr);
    EXPECT_EQ(overlayCount(hub), 0);

    reloadPlayerFromSave();
    player()->addOneRealGameItemWithItemId("item_dao_0006");
    hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->getIconNode()->getChildByName("bubble")->isVisible()) << "still a new weapon";
    EXPECT_EQ(overlayCount(hub), 0) << "but the weapon guide is done";
}

TEST_F(HubGuidedStepsTest, AWeaponOfAnotherStyleLightsTheBubbleButShowsNoGuide) {
    setFlags({"RD301", "RD305", "RD306"});
    grantNewBroadsword(false);
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->getIconNode()->getChildByName("bubble")->isVisible());
    EXPECT_EQ(overlayCount(hub), 0);
    EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);
}

TEST_F(HubGuidedStepsTest, TheStyleGuidesLeadToTheStylesScreenWhichTakesTheStepOver) {
    struct Case {
        const char* what;
        bool secondLearned;
        int step;
        const char* flag;
    };
    const Case cases[] = {{"learn", false, ForceGuideLearnKungfu, "RD305"},
                          {"change", true, ForceGuideChangeKungfu, "RD306"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player()->getRecordData().clear();
        setFlags({"RD301", "RD307"});
        player()->addOneSkillBookWithConstId("whole_book_0002", c.secondLearned);
        player()->addBonusUsableSkillBookNum(1);
        MainScene::m_rankScene = true;
        MainScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        eng::ui::Button* styles = hub->getButton(hubguide::kStyleButton);
        ASSERT_EQ(overlayCount(hub), 1);
        expectHoleOver(overlay(hub), styles);
        EXPECT_EQ(player()->forceGuideStep, c.step);
        EXPECT_FALSE(MainScene::m_rankScene);

        tapHole(overlay(hub));
        if (eng::Node* bubble = styles->getChildByName("bubble")) {
            EXPECT_FALSE(bubble->isVisible());
        }
        auto* screen = childOf<KungfuView>(hub);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getLocalZOrder(), MainScene::kPopupZOrder);
        EXPECT_EQ(player()->forceGuideStep, ForceGuideNone) << "the styles screen has taken the step";
        runFrames(19);
        ASSERT_NE(overlay(hub), nullptr) << "its own guide on the card";
        tapHole(overlay(hub));
        EXPECT_TRUE(hubguide::recordFlag(*player(), c.flag));
        screen->removeFromParent();  // closing saves the record
        runFrames(1);

        reloadPlayerFromSave();
        hub = openHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(overlayCount(hub), 0) << "the step is done for good";
        EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);
    }
}

TEST_F(HubGuidedStepsTest, TheForcedRatePromptComesOnceThenOnlyOnItsOwnLaunches) {
    setFlags({"RD301", "RD305", "RD306", "RD307"});
    player()->setBattleMapUnlockValue(hubguide::kRateLevel, false);
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(childOf<RateView>(hub), nullptr) << "not before the seventh map is open";

    player()->setBattleMapUnlockValue(hubguide::kRateLevel, true);
    hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* prompt = childOf<RateView>(hub);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), RateView::kZOrder);
    EXPECT_EQ(overlayCount(hub), 0);
    relaunch();  // the stored flag was flushed
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(hubguide::kRateShownKey, false));
    reloadPlayerFromSave();
    player()->setBattleMapUnlockValue(hubguide::kRateLevel, true);
    setFlags({"RD301", "RD305", "RD306", "RD307"});

    hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(childOf<RateView>(hub), nullptr) << "forced once only";
    eng::UserDefault::getInstance()->setIntegerForKey("_Launched_", 19);
    hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(childOf<RateView>(hub), nullptr) << "the unforced prompt on a launch ending in 9";
}

TEST_F(HubGuidedStepsTest, WhileTheChestBoxIsOpenOnlyTheBubbleChanges) {
    setFlags({"RD301", "RD305", "RD306"});
    player()->setBattleMapUnlockValue(hubguide::kRateLevel, true);
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    if (RateView* prompt = childOf<RateView>(hub)) prompt->removeFromParent();
    eng::Node* box = eng::Node::create();
    box->setName(hubguide::kOpenBoxName);
    hub->addChild(box, MainScene::kPopupZOrder);
    grantNewBroadsword(true);  // won from the chest
    EXPECT_TRUE(hub->getIconNode()->getChildByName("bubble")->isVisible());
    EXPECT_EQ(overlayCount(hub), 0);
    EXPECT_EQ(childOf<RateView>(hub), nullptr);
    EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);

    box->removeFromParent();
    hub->checkForceGuige();
    EXPECT_EQ(overlayCount(hub), 1);
    expectHoleOver(overlay(hub), hub->getIconNode());
}

TEST_F(HubGuidedStepsTest, AGuideWithoutItsTargetLogsShowsNothingAndTheHubGoesOn) {
    // No first lantern: nothing shows, not even a later candidate.
    player()->setBattleMapUnlockValue(hubguide::kRateLevel, true);
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(overlayCount(hub), 1);
    overlay(hub)->removeFromParent();
    hub->getTaskMap()->removeFromParent();
    hub->checkForceGuige();
    EXPECT_EQ(overlayCount(hub), 0);
    EXPECT_EQ(childOf<RateView>(hub), nullptr);
    EXPECT_TRUE(loggedLineContaining("no first lantern"));

    // No styles button: the style guide is skipped, the step untouched, the rate prompt next.
    setFlags({"RD301", "RD307"});
    player()->addOneSkillBookWithConstId("whole_book_0002", true);
    hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(overlayCount(hub), 1);
    overlay(hub)->removeFromParent();
    player()->forceGuideStep = ForceGuideNone;
    hub->getButton(hubguide::kStyleButton)->removeFromParent();
    hub->checkForceGuige();
    EXPECT_EQ(overlayCount(hub), 0);
    EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);
    EXPECT_TRUE(loggedLineContaining("no button \"btn_kungfu\""));
    EXPECT_NE(childOf<RateView>(hub), nullptr);

    // No avatar panel: the weapon guide is skipped and the hub's buttons still answer.
    setFlags({"RD306"});
    player()->getRecordData()["RD307"] = false;
    hub = openHub();
    ASSERT_NE(hub, nullptr);
    if (RateView* prompt = childOf<RateView>(hub)) prompt->removeFromParent();
    hub->getIconNode()->removeFromParent();
    grantNewBroadsword(true);
    EXPECT_EQ(overlayCount(hub), 0);
    EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);
    EXPECT_TRUE(loggedLineContaining("no avatar panel"));
    tapWidget(hub->getButton("btn_shop"));
    runFrames(4);
    EXPECT_GT(hub->getChildrenCount(), 1u);
}

TEST_F(HubGuidedStepsTest, TheDefeatsUpgradeGuideOpensTheStylesScreenOnTheNewHubAtItsUpgradeStep) {
    setFlags({"RD301", "RD302", "RD305", "RD306", "RD307", "RD308"});
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    MapLayer* map = hub->getTaskMap();
    TaskAlertView::startLevel("mapLevel_0001", map, map->getChildByName("mapLevel_0001"), nullptr);
    for (int frame = 0; frame < 400 && !GameScene::getCurrent(); ++frame)
        runFrames(1);  // the slide-in and the intro
    GameScene* battle = GameScene::getCurrent();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(MainScene::getCurrent(), nullptr) << "no hub lives during a battle";
    SkillBookInfo* book = player()->usingSkillBookInfo;
    ASSERT_NE(book, nullptr);
    player()->addCoin(book->getUpgradeCost(-1));

    BattleLoseView* defeat = BattleLoseView::create();
    ASSERT_NE(defeat, nullptr);
    defeat->show();
    runFrames(30);  // the pop-in
    EXPECT_EQ(player()->forceGuideStep, ForceGuideUpgradeKungfu);
    GuideViewLayer* guide = overlay(battle);
    ASSERT_NE(guide, nullptr);
    expectHoleOver(guide, defeat->getUpgradeBtn());
    tapHole(guide);
    runFrames(150);  // the over scene's fades

    hub = MainScene::getCurrent();
    ASSERT_NE(hub, nullptr);
    KungfuView* styles = childOf<KungfuView>(hub);
    ASSERT_NE(styles, nullptr) << "the new hub opens the styles screen";
    int screens = 0;
    for (eng::Node* child : hub->getChildren())
        screens += dynamic_cast<KungfuView*>(child) != nullptr;
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(player()->forceGuideStep, ForceGuideNone);
    EXPECT_TRUE(hubguide::recordFlag(*player(), "RD303"));
    runFrames(19);
    ASSERT_NE(overlay(hub), nullptr) << "the upgrade guide on the card of the style in use";
    expectHoleOver(overlay(hub), styles->getCard(book->constId));
    tapHole(overlay(hub));
    EXPECT_NE(childOf<KungfuSubpageView>(styles), nullptr) << "the upgrade popup";
}

TEST_F(HubGuidedStepsTest, AHandedOverUpgradeAndTheStylesPageAskedForOpenOneStylesScreen) {
    setFlags({"RD301"});
    player()->forceGuideStep = ForceGuideUpgradeKungfu;
    eng::Director::getInstance()->replaceScene(MainScene::createScene(true));
    runFrames(1);
    MainScene* hub = MainScene::getCurrent();
    ASSERT_NE(hub, nullptr);
    int screens = 0;
    for (eng::Node* child : hub->getChildren())
        screens += dynamic_cast<KungfuView*>(child) != nullptr;
    EXPECT_EQ(screens, 1);
}

TEST_F(HubGuidedStepsTest, AHubWithoutItsLayoutLogsTheDueGuideAndStillAnswers) {
    eng::FileUtils::getInstance()->setResourceRoot(resourceRoot());  // no layouts, no pictures
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(overlayCount(hub), 0);
    EXPECT_TRUE(loggedLineContaining("no first lantern"));
    hub->checkForceGuige();  // "updataWeapon" again
    EXPECT_EQ(overlayCount(hub), 0);
    EXPECT_EQ(MainScene::getCurrent(), hub);
}

TEST_F(HubGuidedStepsTest, AnOlderHubStillAroundLeavesTheGuidingToTheLivingOne) {
    setFlags({"RD301", "RD305", "RD306"});
    eng::RefPtr<MainScene> older(openHub());
    ASSERT_NE(older, nullptr);
    MainScene* living = openHub();
    ASSERT_NE(living, older.get());
    grantNewBroadsword(true);
    EXPECT_EQ(overlayCount(older.get()), 0);
    EXPECT_EQ(overlayCount(living), 1);
    older->checkForceGuige();
    EXPECT_EQ(overlayCount(living), 1);
}

}  // namespace
