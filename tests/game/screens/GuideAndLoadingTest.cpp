// The guide overlay (where it goes, what its key chooses, which taps end it) and the
// loading view (which one is current, its ring of dots).
#include <cmath>
#include <string>

#include "ScreenTestSupport.h"
#include "battle/GameScene.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/GuideViewLayer.h"
#include "screens/LoadingView.h"
#include "screens/MainScene.h"

namespace {

class GuideAndLoadingTest : public screentest::ScreenTest {
  protected:
    MainScene* openHub() {
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        return MainScene::getCurrent();
    }
    static GuideViewLayer* overlayOn(eng::Node* parent) {
        for (eng::Node* child : parent->getChildren())
            if (auto* overlay = dynamic_cast<GuideViewLayer*>(child)) return overlay;
        return nullptr;
    }
    void touch(const eng::Vec2& at) {
        dispatcher()->dispatchTouchBegan(3, at);
        dispatcher()->dispatchTouchEnded(3, at);
    }
};

TEST_F(GuideAndLoadingTest, TheKeyChoosesTheHoleAndWhereTheHandSits) {
    struct Case {
        const char* key;
        const char* picture;
        eng::Vec2 offset;
    };
    const Case cases[] = {
        {"RD301", "novice/dot.png", {30, -30}},
        {"RD302", "novice/dot2.png", {0, -250}},
        {"learn", "novice/dot2.png", {0, -200}},
        {"lose", "novice/dot3.png", {0, 0}},
        {"weapongloves", "novice/dot4.png", {0, 0}},
        {"RD307", "novice/dot.png", {0, 0}},
        {"", "novice/dot.png", {0, 0}},
        {"rd301", "novice/dot.png", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GuideViewLayer::holePictureForKey(c.key), c.picture);
        GuideViewLayer* overlay = GuideViewLayer::create(eng::Vec2(400, 300), c.key);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getPosition(), eng::Vec2(0, 0)) << "no design-frame position";
        ASSERT_NE(overlay->getHand(), nullptr);
        EXPECT_EQ(overlay->getHand()->getPosition(), eng::Vec2(400, 300) + c.offset);
        EXPECT_EQ(overlay->getHand()->getAnchorPoint(), eng::Vec2(0, 1));
        ASSERT_NE(overlay->getHolePicture(), nullptr);
        EXPECT_EQ(overlay->getHolePicture()->getPosition(), eng::Vec2(400, 300));
        EXPECT_EQ(overlay->getHolePicture()->getLocalZOrder(), 3);
    }
}

TEST_F(GuideAndLoadingTest, OnlyATapInsideTheHoleRunsTheHandlerOnce) {
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    int runs = 0;
    const eng::Vec2 target(900, 500);
    GuideViewLayer::show(target, "RD301", [&runs] { ++runs; });
    GuideViewLayer* overlay = overlayOn(hub);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), GuideViewLayer::kZOrder);
    EXPECT_EQ(overlay->getHolePicture()->convertToWorldSpaceAR(eng::Vec2(0, 0)).x, target.x)
        << "the point is converted into the hub's space";

    // Far outside the hole: nothing beneath reacts, the overlay stays.
    auto* shop = widget(hub->getRootNode(), "btn_shop");
    tapWidget(shop);
    runFrames(10);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(dispatcher()->isEnabled()) << "the hub's button never saw the tap";
    EXPECT_EQ(overlayOn(hub), overlay);

    touch(target);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(overlay->getChildrenCount(), 0u);
    touch(target);
    EXPECT_EQ(runs, 1) << "a tap during the last 0.2 s does nothing";
    runFrames(15);
    EXPECT_EQ(overlayOn(hub), nullptr);
}

TEST_F(GuideAndLoadingTest, WithoutAHubTheGuideGoesOnTheBattleSceneOrNowhere) {
    MainScene::destroyMainscene();
    int runs = 0;
    GuideViewLayer::show(eng::Vec2(10, 10), "", [&runs] { ++runs; });
    EXPECT_EQ(overlayOn(scene), nullptr);

    // A battle scene counts as running from its first frame step.
    auto* battle = new GameScene();
    battle->autorelease();
    scene->addChild(battle);
    battle->levelBannerShowing = true;
    battle->update(0);
    ASSERT_EQ(GameScene::getCurrent(), battle);
    GuideViewLayer::show(eng::Vec2(700, 400), "", nullptr);
    GuideViewLayer* overlay = overlayOn(battle);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), GuideViewLayer::kZOrder);
    EXPECT_EQ(overlay->getHolePicture()->getPosition(), eng::Vec2(700, 400)) << "used unchanged";
    touch(eng::Vec2(700, 400));  // no handler: only the overlay goes
    runFrames(15);
    EXPECT_EQ(overlayOn(battle), nullptr);
    EXPECT_EQ(runs, 0);
}

TEST_F(GuideAndLoadingTest, AGuideWhoseHolePictureFailsStillLetsThePlayerOn) {
    MainScene::destroyMainscene();
    auto* battle = new GameScene();
    battle->autorelease();
    scene->addChild(battle);
    battle->levelBannerShowing = true;
    battle->update(0);
    // Nothing to load the pictures from.
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::FileUtils::getInstance()->setResourceRoot(resourceRoot());
    int runs = 0;
    GuideViewLayer::show(eng::Vec2(700, 400), "RD301", [&runs] { ++runs; });
    GuideViewLayer* overlay = overlayOn(battle);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getHolePicture(), nullptr);
    EXPECT_TRUE(loggedLineContaining("did not load"));
    touch(eng::Vec2(10, 10));  // anywhere: the guided step is taken, the overlay goes
    EXPECT_EQ(runs, 1);
    runFrames(15);
    EXPECT_EQ(overlayOn(battle), nullptr);
}

TEST_F(GuideAndLoadingTest, OnlyTheCurrentLoadingViewIsDismissed) {
    LoadingView::dismiss();  // none current: nothing happens
    LoadingView::show(scene);
    LoadingView* first = LoadingView::getShown();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getLocalZOrder(), 0);
    LoadingView::show(scene);
    LoadingView* second = LoadingView::getShown();
    EXPECT_NE(second, first);
    LoadingView::dismiss();
    EXPECT_EQ(LoadingView::getShown(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(first->getParent(), scene) << "the older one stays on the stage";

    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    LoadingView::show(nullptr);
    ASSERT_NE(LoadingView::getShown(), nullptr);
    EXPECT_EQ(LoadingView::getShown()->getParent(), hub);
    // The scene goes first: the current view goes with it and dismiss finds none.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    runFrames(2);
    EXPECT_EQ(LoadingView::getShown(), nullptr);
    LoadingView::dismiss();
}

TEST_F(GuideAndLoadingTest, TheRingRunsFromInvisibleToOpaqueAndTurns) {
    LoadingView* view = LoadingView::create();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getRing(), nullptr);
    ASSERT_EQ(view->getRing()->getChildrenCount(), 1u);
    eng::Node* batch = view->getRing()->getChildren().at(0);
    ASSERT_EQ(batch->getChildrenCount(), 16u);
    eng::Node* first = batch->getChildren().at(0);
    eng::Node* last = batch->getChildren().at(15);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(last->getOpacity(), 255);
    EXPECT_NEAR(first->getPositionX(), 300.0f, 1e-3f);
    EXPECT_NEAR(last->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(last->getPositionY(), -100.0f, 1e-3f) << "straight below the centre";
    scene->addChild(view);
    runFrames(150);  // 2.5 s: a quarter turn
    EXPECT_NEAR(std::fmod(view->getRing()->getRotation(), 360.0f), 90.0f, 1.0f);
}

}  // namespace
