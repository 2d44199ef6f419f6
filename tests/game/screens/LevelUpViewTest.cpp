// The level-up view: the hero's values at the new level, which levels show a feature
// and its video, the pop-in bonus, and closing by the button or by itself.
#include <string>

#include "ScreenTestSupport.h"
#include "data/DataTestSupport.h"
#include "engine/scene/VideoPlayer.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "screens/LevelUpView.h"
#include "ui/BasicLayer.h"

namespace {

class LevelUpViewTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The feature table comes from the test's own folder, ahead of the built one.
        eng::FileUtils::getInstance()->addSearchPath(resourceRoot(), true);
    }
    // The path is fixed, so a second call in one test swaps the table for the next lookup.
    void writeFeatures(const std::string& json) { writeResource("res/levelup/config.json", json); }
    // The panel node exists for levels without a feature too; it is merely hidden, so callers can
    // ask for its visibility in both cases.
    static eng::Node* videoPanel(LevelUpView* view) {
        return view->getContentNode()->getChildByName("bg")->getChildByName("videobg");
    }
    // Looks for the player by type, as a direct child of the edge node. Null means that no player
    // was made, which the hidden cases expect.
    static eng::VideoPlayer* video(LevelUpView* view) {
        eng::Node* edge = videoPanel(view)->getChildByName("videoEdge");
        for (eng::Node* child : edge->getChildren())
            if (auto* player = dynamic_cast<eng::VideoPlayer*>(child)) return player;
        return nullptr;
    }
    static std::string rowText(LevelUpView* view, std::size_t row, const char* name) {
        auto* label =
            dynamic_cast<eng::ui::TextBMFont*>(view->getAttributeNode()->getItem(row)->getChildByName(name));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(LevelUpViewTest, RowsShowTheHeroAtTheNewLevel) {
    LevelUpView* view = LevelUpView::create(2);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getAttributeNode(), nullptr);
    // An ASSERT, because the lines below index rows up to 3.
    ASSERT_EQ(view->getAttributeNode()->getItems().size(), 4u);
    EXPECT_EQ(rowText(view, 0, "txt"), "122");
    EXPECT_EQ(rowText(view, 1, "txt"), "24.40");
    EXPECT_EQ(rowText(view, 3, "txt"), "30") << "every fighter's defence";
    // The expected caption goes through the same lookup, so the check does not depend on the
    // language in use.
    EXPECT_EQ(rowText(view, 0, "lab"), GM::Local::localString("体力:"));
    EXPECT_FALSE(view->getAttributeNode()->isVisible()) << "shown by the title animation";
    auto* badge = dynamic_cast<eng::ui::TextAtlas*>(view->getLevNode()->getChildByName("txt"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getString(), "2");
}

TEST_F(LevelUpViewTest, EnglishLabelsAreDrawnLarger) {
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese);
        desktop::DesktopSettings settings = desktopSettings();
        settings.isCN = chinese;
        // The settings go in before Local is reset, and both come before create, so that the
        // language of the previous pass does not carry over.
        installStandIns(settings);
        GM::Local::reset();
        LevelUpView* view = LevelUpView::create(2);
        ASSERT_NE(view, nullptr);
        for (std::size_t row = 0; row < 4; ++row) {
            eng::Node* lab = view->getAttributeNode()->getItem(row)->getChildByName("lab");
            ASSERT_NE(lab, nullptr);
            if (GM::Local::isEnglishVersion())
                EXPECT_FLOAT_EQ(lab->getScale(), 1.2f);
            else
                EXPECT_NE(lab->getScale(), 1.2f);
        }
        // Without this check, a language switch that did nothing would send both passes down the
        // same branch unnoticed.
        EXPECT_EQ(GM::Local::isEnglishVersion(), !chinese);
    }
}

TEST_F(LevelUpViewTest, AFeatureShowsWithItsVideoUnlessTheLevelIsAMultipleOfFive) {
    writeFeatures(R"({"3": "featureThree", "10": "featureTen", "45": "featureLate", "7": null})");
    // Level 10 gets a file as well, so its hidden panel cannot be blamed on a missing video.
    for (const char* file : {"res/levelup/3.m4v", "res/levelup/10.m4v", "res/levelup/45.m4v"})
        writeResource(file, "video");
    struct Case {
        int level;
        const char* file;  // none: the panel is hidden
    };
    // 45 is a multiple of five and still shows, so the rule does not reach that high. 10 is hidden
    // despite its entry, 4 has no entry, and the entry of 7 is null.
    const Case cases[] = {
        {3, "res/levelup/3.m4v"}, {45, "res/levelup/45.m4v"}, {10, nullptr}, {4, nullptr}, {7, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelUpView* view = LevelUpView::create(c.level);
        ASSERT_NE(view, nullptr);
        eng::Node* panel = videoPanel(view);
        const float bgHalf = view->getContentNode()->getChildByName("bg")->getContentSize().width * 0.5f;
        if (c.file) {
            EXPECT_TRUE(panel->isVisible());
            ASSERT_NE(video(view), nullptr);
            EXPECT_EQ(video(view)->getFileName(), c.file);
            EXPECT_TRUE(video(view)->isPlaying());
        } else {
            EXPECT_FALSE(panel->isVisible());
            EXPECT_EQ(video(view), nullptr);
            EXPECT_FLOAT_EQ(view->getAttributeNode()->getPositionX(), bgHalf)
                << "the list moves to the middle";
        }
    }
    // The two sides of a boundary: 40 gives an empty name, 41 gives its own number as text.
    EXPECT_EQ(LevelUpView::unlockFeature(40), "");
    EXPECT_EQ(LevelUpView::unlockFeature(41), "41");
}

TEST_F(LevelUpViewTest, ABrokenOrMissingFeatureTableShowsNoFeature) {
    // Only the test's own folder: the built table is out of reach.
    eng::FileUtils::getInstance()->setResourceRoot(resourceRoot());
    eng::FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(LevelUpView::newFeatureName(3), "");
    writeFeatures("{ not json");
    EXPECT_EQ(LevelUpView::newFeatureName(3), "");
    writeFeatures(R"({"3": {"nested": 1}})");
    EXPECT_EQ(LevelUpView::newFeatureName(3), "") << "a value of the wrong type";
    writeFeatures(R"(["3"])");
    EXPECT_EQ(LevelUpView::newFeatureName(3), "");
    // A good table at the end proves that the empty names above came from the contents, not from
    // an unreachable path.
    writeFeatures(R"({"3": "featureThree"})");
    EXPECT_EQ(LevelUpView::newFeatureName(3), "featureThree") << "read again at every call";
}

TEST_F(LevelUpViewTest, ThePopInGrantsTheBonusAndHidesTheViewsBeneath) {
    // Counting starts before create, since the show notification is posted there and not by
    // show().
    datatest::NotificationCount shows("_showlevelup_");
    datatest::NotificationCount hides("_hidelevelup_");
    const int coins = player()->getCoin();
    LevelUpView* view = LevelUpView::create(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shows.count, 1);
    view->show();
    EXPECT_EQ(view->getParent(), scene);
    EXPECT_EQ(view->getLocalZOrder(), LevelUpView::kZOrder);
    runFrames(20);  // 0.33 s
    EXPECT_EQ(player()->getCoin(), coins);
    // 26 frames are 0.43 s, so the bonus falls between 0.33 s and that.
    runFrames(6);
    EXPECT_EQ(player()->getCoin(), coins + 100);
    // 2048 * 0.5625 / 1536 is 0.75, and times 1.2 the final scale is 0.9.
    EXPECT_FLOAT_EQ(view->getContentNode()->getScale(), 2048.0f * 0.5625f / 1536.0f * 1.2f);
    // Closing takes the view off its parent, so the test holds its own reference to read it
    // afterwards.
    view->retain();
    runFrames(60 * 50);
    EXPECT_EQ(view->getParent(), nullptr) << "closes by itself at 50 s";
    EXPECT_EQ(hides.count, 1);
    EXPECT_EQ(player()->getCoin(), coins + 100);
    view->release();
}

TEST_F(LevelUpViewTest, CloseBeforeThePopInEndsGrantsNothing) {
    datatest::NotificationCount hides("_hidelevelup_");
    const int coins = player()->getCoin();
    LevelUpView* view = LevelUpView::create(3);
    ASSERT_NE(view, nullptr);
    view->show();
    runFrames(10);
    auto* ok = widget(view->getContentNode(), "okBtn");
    ASSERT_NE(ok, nullptr);
    runFrames(1);
    view->retain();
    tapWidget(ok);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(hides.count, 1);
    // One more second runs past the moment of the bonus: closing early must cancel the grant and
    // must not post a second hide.
    runFrames(60);
    EXPECT_EQ(player()->getCoin(), coins);
    EXPECT_EQ(hides.count, 1);
    view->release();
}

}  // namespace
