// The over scene between a battle and the hub: its picture, the 0.5 + 0.2 + 0.8 s way,
// the cache purge before the hub is built, and the styles screen passed on.
#include <gtest/gtest.h>

#include "StageTestSupport.h"
#include "battle/OverScene.h"
#include "engine/services/CachePurge.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/MainScene.h"

namespace {

class OverSceneTest : public stagetest::StageTest {
  protected:
    void TearDown() override {
        // The purger refers to local variables of a test body that has ended by now, so it is
        // removed before the base teardown could set off another purge.
        eng::unregisterCachePurger("overSceneTest");
        StageTest::TearDown();
    }
    eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
    // While a fade runs, the running scene is the transition and the over scene is found inside
    // its incoming scene; afterwards the running scene holds it directly. A null scene gives null.
    OverScene* overOf(eng::Scene* scene) {
        auto* fade = dynamic_cast<eng::TransitionScene*>(scene);
        eng::Scene* inner = fade ? fade->getInScene() : scene;
        if (!inner) return nullptr;
        for (eng::Node* child : inner->getChildren())
            if (auto* over = dynamic_cast<OverScene*>(child)) return over;
        return nullptr;
    }
    // A street battle running on its own scene.
    void runStreetBattle() {
        // The level info is set before the scene is built. A missing level_0001 makes at() throw
        // instead of starting a battle without a level.
        player()->curLevelInfo = player()->levelInfoMap.at("level_0001");
        eng::Scene* stageScene = player()->getSceneWithBattleLevelInfo(level);
        ASSERT_NE(stageScene, nullptr);
        eng::Director::getInstance()->replaceScene(stageScene);
        runFrames(2);
        battle = player()->curGameScene;
        ASSERT_NE(battle, nullptr);
    }
    // A plain pointer that keeps nothing alive: once the fade has removed the battle it must not
    // be used again.
    GameScene* battle = nullptr;
};

TEST_F(OverSceneTest, LeavingABattleCrossFadesThroughThePictureIntoANewHubInOneAndAHalfSeconds) {
    runStreetBattle();
    // It starts as true, so the later check passes only if a purge has really run and found no
    // hub.
    bool hubLivedAtPurge = true;
    int purges = 0;
    eng::registerCachePurger("overSceneTest", [&] {
        ++purges;
        hubLivedAtPurge = MainScene::getCurrent() != nullptr;
    });
    battle->exitToMainScene();
    EXPECT_TRUE(battle->m_bLeavingBattle);
    // The change of scene takes effect in the next frame, and the running scene is then the fade
    // itself.
    runFrames(1);
    OverScene* over = overOf(running());
    ASSERT_NE(over, nullptr);
    ASSERT_NE(dynamic_cast<eng::TransitionCrossFade*>(running()), nullptr) << "a cross-fade, not through black";
    EXPECT_FLOAT_EQ(dynamic_cast<eng::TransitionScene*>(running())->getDuration(), 0.5f);
    ASSERT_NE(over->overPicture, nullptr);
    EXPECT_NE(over->overPicture->getTextureName().find("public/over.jpg"), std::string::npos);
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    // Width and height are scaled apart, so the picture fills the window whatever its shape: a
    // picture 1000 wide in a window 1500 wide is scaled by 1.5. The corner anchor makes it cover
    // from the origin.
    EXPECT_FLOAT_EQ(over->overPicture->getScaleX(), window.width / over->overPicture->getContentSize().width);
    EXPECT_FLOAT_EQ(over->overPicture->getScaleY(),
                    window.height / over->overPicture->getContentSize().height);
    EXPECT_EQ(over->overPicture->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_FALSE(over->openKungfuPage);

    // 30 frames at 60 a second are the 0.5 s of the fade, on top of the one that started it.
    runFrames(30);  // the first fade is over: the battle has gone, saving as it went
    EXPECT_EQ(player()->curGameScene, nullptr);
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    EXPECT_EQ(purges, 1) << "the battle's own purge";
    runFrames(11);  // 0.2 s of the 0.2 s wait are not over yet at 0.18 s
    EXPECT_EQ(purges, 1);
    EXPECT_EQ(MainScene::getCurrent(), nullptr);
    // Together with the 11 frames before, 13 have passed, just over the 12 that 0.2 s take.
    runFrames(2);
    EXPECT_EQ(purges, 2) << "purged again before the hub";
    EXPECT_FALSE(hubLivedAtPurge);
    ASSERT_NE(dynamic_cast<eng::TransitionCrossFade*>(running()), nullptr) << "a cross-fade, not through black";
    EXPECT_FLOAT_EQ(dynamic_cast<eng::TransitionScene*>(running())->getDuration(), 0.8f);
    // The second fade lasts 48 frames. After 45 the transition is still the running scene; 5 more
    // carry it past the end, and the hub takes its place.
    runFrames(45);
    EXPECT_NE(running()->getName(), "MainScene") << "still fading in at 1.5 s";
    runFrames(5);
    EXPECT_EQ(running()->getName(), "MainScene");
    ASSERT_NE(MainScene::getCurrent(), nullptr);
}

TEST_F(OverSceneTest, TheStylesScreenIsPassedOnToTheHub) {
    eng::Director::getInstance()->replaceScene(OverScene::createScene(true));
    // No fade leads in here, so the 0.2 s wait and the 0.8 s fade need about 60 of these 100
    // frames.
    runFrames(100);
    ASSERT_EQ(running()->getName(), "MainScene");
    MainScene* hub = MainScene::getCurrent();
    ASSERT_NE(hub, nullptr);
    bool styles = false;
    // The styles screen is recognised by its layer alone: a child of the hub at the popup height.
    for (eng::Node* child : hub->getChildren())
        styles = styles || child->getLocalZOrder() == MainScene::kPopupZOrder;
    EXPECT_TRUE(styles);
}

TEST_F(OverSceneTest, AMissingPictureOrHubNeverStrandsOrCrashes) {
    // With an empty resource root and no search paths the picture cannot be found, which must
    // leave overPicture null and a line in the log.
    eng::FileUtils::getInstance()->setResourceRoot(resourceRoot());  // nothing here
    eng::FileUtils::getInstance()->setSearchPaths({});
    int hubs = 0;
    // The maker is a lambda without captures, so it reaches the counter through a static pointer.
    // The pointer leads to a local variable, so the maker must not be called once this test is
    // over.
    static int* made = nullptr;
    made = &hubs;
    OverScene::setHubSceneMaker([](bool) -> eng::Scene* {
        ++*made;
        eng::Scene* hub = eng::Scene::create();
        hub->setName("hub");
        return hub;
    });
    eng::Director::getInstance()->replaceScene(OverScene::createScene(false));
    runFrames(1);
    OverScene* over = overOf(running());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->overPicture, nullptr);
    EXPECT_TRUE(loggedLineContaining("public/over.jpg"));
    runFrames(100);
    // One hub for the whole wait and fade: the maker is not asked again in later frames.
    EXPECT_EQ(hubs, 1);
    EXPECT_EQ(running()->getName(), "hub");

    // With no maker there is nothing to go to, so the scene logs the fact and stays instead of
    // switching to a null scene.
    OverScene::setHubSceneMaker(nullptr);
    eng::Director::getInstance()->replaceScene(OverScene::createScene(false));
    runFrames(100);
    EXPECT_TRUE(loggedLineContaining("no hub maker"));
    EXPECT_NE(overOf(running()), nullptr) << "it stays on the over scene";
}

}  // namespace
