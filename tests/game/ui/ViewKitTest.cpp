// The view kit: the design frame, the modal swallower, the press bounce, hiding under a
// level-up view, and the number count-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/GameTestSupport.h"
#include "ui/BasicLayer.h"
#include "ui/UIButtonAction.h"
#include "ui/UINumberTextAction.h"
#include "ui/WaterSprite.h"

namespace {

class TestView : public BasicLayer {
  public:
    // A view whose init fails is deleted and reported as null; a good one goes to the autorelease
    // pool, so callers do not delete it.
    static TestView* create() {
        auto* view = new TestView();
        if (view->init()) {
            view->autorelease();
            return view;
        }
        delete view;
        return nullptr;
    }
};

// Counts plays since the log was last cleared and skips the other operations recorded there. A
// test clears the log first to count from zero.
int playCount() {
    int n = 0;
    for (const auto& call : eng::AudioEngine::getCallLog())
        if (call.operation == "play2d") ++n;
    return n;
}

class ViewKitTest : public gametest::GameTest {
  protected:
    // The pictures come from the built sample resources, while the writable folder stays the
    // test's own. The running scene is what lets the actions and touches of these tests take
    // effect.
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }
    eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }
    // Press and release share one touch id and one point. Tests that need to hold a press dispatch
    // the two halves themselves, under other ids.
    void tap(eng::Vec2 at) {
        dispatcher()->dispatchTouchBegan(0, at);
        dispatcher()->dispatchTouchEnded(0, at);
    }
    eng::Scene* scene = nullptr;
};

// GameTest::SetUp reads these settings through the virtual call, so the ratio is in force before
// the scene is made.
class ViewKitTallScreenTest : public ViewKitTest {
  protected:
    desktop::DesktopSettings desktopSettings() const override {
        desktop::DesktopSettings settings;
        settings.screenRatio = 0.75f;  // 4:3
        return settings;
    }
};

TEST_F(ViewKitTest, TheFrameIsCentredForTheScreensScale) {
    TestView* view = TestView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize().width, 2048.0f);
    EXPECT_EQ(view->getContentSize().height, 1536.0f);
    // At a height of 1536 a 16:9 screen is 1536 × 16 / 9 = 2730.67 wide. That leaves 682.67 beside
    // the 2048 frame, half of it on each side.
    EXPECT_NEAR(view->getPositionX(), 341.33f, 0.01f) << "16:9, k = 0.75";
    EXPECT_EQ(view->getPositionY(), 0.0f);
    EXPECT_EQ(view->getScale(), 1.0f);
}

TEST_F(ViewKitTallScreenTest, AFourToThreeScreenNeedsNoOffset) {
    TestView* view = TestView::create();
    ASSERT_NE(view, nullptr);
    // Here 1536 × 4 / 3 is exactly 2048, so nothing is left to share out.
    EXPECT_FLOAT_EQ(view->getPositionX(), 0.0f);
}

TEST_F(ViewKitTest, AModalViewSwallowsTouchesButItsButtonsStillWork) {
    int hubTouches = 0;
    eng::EventListenerTouchOneByOne* hub = eng::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, as a live hub would; the counter shows whether the touch
    // got this far.
    hub->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++hubTouches;
        return true;
    };
    eng::Node* hubNode = eng::Node::create();
    scene->addChild(hubNode);
    dispatcher()->addEventListenerWithSceneGraphPriority(hub, hubNode);

    TestView* view = TestView::create();
    // Undoes the centring offset, so the button's position in the view is also the point to touch
    // on the screen.
    view->setPosition(0, 0);
    scene->addChild(view, 10);
    eng::ui::Button* button = eng::ui::Button::create("rate/okbtn.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(eng::Vec2(1000, 500));
    button->setTouchEnabled(true);
    int clicks = 0;
    button->addTouchEventListener([view](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        view->touchBtnAnimation(sender, type);
    });
    button->addClickEventListener([&](eng::Ref*) { ++clicks; });
    view->addChild(button);

    tap({100, 100});
    EXPECT_EQ(hubTouches, 1) << "not modal yet";
    view->ignoreTouch();
    // Both points lie away from the button, so the view itself has to swallow them.
    tap({100, 100});
    tap({2000, 1000});
    EXPECT_EQ(hubTouches, 1) << "the hub beneath no longer sees touches";

    eng::AudioEngine::clearCallLog();
    // The press stays down while the frames run, which separates the effects of touching down from
    // those of letting go.
    dispatcher()->dispatchTouchBegan(1, {1000, 500});
    EXPECT_EQ(playCount(), 1) << "the click sound on touch-down";
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    runFrames(1, 0.0f);  // an action's first step takes no time
    runFrames(2, 0.05f);
    // After 0.1 s the first leg of the bounce is over, at 0.6 of the target scale 1.
    EXPECT_NEAR(button->getScale(), 0.6f, 0.02f);
    dispatcher()->dispatchTouchEnded(1, {1000, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(playCount(), 1) << "nothing on release";

    // Pressed again mid-bounce: the bounce restarts from where it stands.
    dispatcher()->dispatchTouchBegan(2, {1000, 500});
    // One action, not two: the second press replaces the running bounce instead of adding to it.
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    // Thirty frames are about 0.5 s, more than the 0.4 s a whole bounce takes.
    runFrames(30);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    dispatcher()->dispatchTouchEnded(2, {1000, 500});

    view->removeFromParent();
    runFrames(1);
    tap({100, 100});
    EXPECT_EQ(hubTouches, 2) << "the swallower leaves with the view";
}

TEST_F(ViewKitTest, TheBounceStepsThroughItsScalesAndEndsOnItsTarget) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    // The node starts at 3 while the target is 2, so the test can tell scales taken from the
    // target from scales taken from the starting size.
    node->setScale(3);
    node->runAction(UIButtonAction::createBtnClick(2));
    runFrames(1, 0.0f);  // an action's first step takes no time
    // These are 0.6, 0.9 and 0.7 of the target 2. Each leg lasts 0.1 s, which is two frames of
    // 0.05 s, and the fourth leg ends on 2 itself.
    const float expected[] = {1.2f, 1.8f, 1.4f};
    for (float scale : expected) {
        runFrames(2, 0.05f);
        EXPECT_NEAR(node->getScale(), scale, 0.02f);
    }
    runFrames(2, 0.05f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "0.4 s in all";
}

TEST_F(ViewKitTest, ALevelUpViewHidesTheObservingViewsUntilItCloses) {
    TestView* observing = TestView::create();
    TestView* other = TestView::create();
    scene->addChild(observing);
    scene->addChild(other);
    // Only this view observes the level-up notices; the other one shows that a view which never
    // asked stays visible.
    observing->addLevelUPObserver();
    eng::NotificationCenter::getInstance()->postNotification("_showlevelup_");
    EXPECT_FALSE(observing->isVisible());
    EXPECT_TRUE(other->isVisible());
    eng::NotificationCenter::getInstance()->postNotification("_hidelevelup_");
    EXPECT_TRUE(observing->isVisible());

    const std::size_t before = eng::NotificationCenter::getInstance()->observerCount();
    observing->removeFromParent();
    runFrames(1);
    // Two observers go, one for the showing notice and one for the hiding notice.
    EXPECT_EQ(eng::NotificationCenter::getInstance()->observerCount(), before - 2)
        << "a view's observers leave with it";
    // Nothing is checked after this post: it must simply not reach the view that has gone.
    eng::NotificationCenter::getInstance()->postNotification("_showlevelup_");
}

// One count from a start to an end, with the signed step and the number of ticks it should take.
struct CountCase {
    int from, to, step, ticks;
};

TEST_F(ViewKitTest, TheCountUpLandsOnItsTargetInTheExpectedTicks) {
    // The steps fit the distance divided by 30 and rounded down, but at least 1: 59 gives 1 and 60
    // gives 2. From 100 down by 3, 33 ticks reach 1 and the 34th stops at 0 without passing it.
    // Equal ends still take one tick.
    const CountCase cases[] = {
        {5, 5, 1, 1}, {0, 29, 1, 29}, {0, 60, 2, 30}, {100, 0, -3, 34}, {0, 59, 1, 59}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(UINumberTextAction::stepFor(c.from, c.to), c.step);
        eng::ui::Text* label = eng::ui::Text::create("x", "Arial", 20);
        scene->addChild(label);
        UINumberTextAction::animationToNumber(label, c.from, c.to);
        EXPECT_EQ(label->getString(), std::to_string(c.from));
        runFrames(1, 0.0f);  // an action's first step takes no time
        // The limit of 200 in the loop turns a count that never ends into a failed comparison
        // instead of a hang.
        int ticks = 0;
        // One tick per 0.01 s: frames of exactly that length.
        while (label->getNumberOfRunningActions() > 0 && ticks < 200) {
            runFrames(1, 0.01f);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(label->getString(), std::to_string(c.to));
        label->removeFromParent();
    }
}

TEST_F(ViewKitTest, TheCountUpContinuesFromTextChangedMeanwhileAndRestartsCleanly) {
    eng::ui::TextBMFont* label = eng::ui::TextBMFont::create();
    scene->addChild(label);
    UINumberTextAction::animationToNumber(label, 0, 20);
    runFrames(1, 0.0f);
    runFrames(1, 0.01f);
    EXPECT_EQ(label->getString(), "1");
    // The next tick gives 16, not 2, so each tick counts on from the text the label shows.
    label->setString("15");
    runFrames(1, 0.01f);
    EXPECT_EQ(label->getString(), "16");
    UINumberTextAction::animationToNumber(label, 100, 90);
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u) << "the earlier count stopped";
    // From 100 to 90 takes ten ticks of -1; twenty frames also show that the count stays on its
    // target.
    runFrames(20, 0.01f);
    EXPECT_EQ(label->getString(), "90");

    eng::Node* plain = eng::Node::create();
    scene->addChild(plain);
    plain->runAction(UIButtonAction::createBtnClick(1));
    // A plain node has no text to count in, so the call stops the running bounce and starts
    // nothing.
    UINumberTextAction::animationToNumber(plain, 0, 10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u) << "only loses its actions";
    // A null label must be accepted quietly; returning is the whole check.
    UINumberTextAction::animationToNumber(nullptr, 0, 10);
}

TEST_F(ViewKitTest, AWaterSpriteNeedsItsPictureAndBindsTheNormalMap) {
    EXPECT_EQ(WaterSprite::create("no/such.png"), nullptr);
    writeResource("shader/water.fsh", "uniform sampler2D u_normalMap; void main(){}");
    // The shader was written to the temporary folder while the resource root is the sample folder,
    // so that folder must join the search path before the sprite is created.
    eng::FileUtils::getInstance()->addSearchPath(resourceRoot());
    WaterSprite* water = WaterSprite::create("rate/ratebg.png");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->getGLProgramState(), nullptr);
    EXPECT_NE(water->getGLProgram()->getFragmentSource().find("u_normalMap"), std::string::npos);
    // Looked up by key rather than loaded, so it is found only if creating the sprite put it in
    // the cache.
    eng::Texture2D* normal = eng::TextureCache::getInstance()->getTextureForKey(WaterSprite::kNormalMap);
    ASSERT_NE(normal, nullptr);
    // Repeat on both axes makes texture coordinates beyond 0 to 1 wrap round instead of stretching
    // the edge.
    EXPECT_EQ(normal->getTexParameters().wrapS, eng::Texture2D::Wrap::Repeat);
    EXPECT_EQ(normal->getTexParameters().wrapT, eng::Texture2D::Wrap::Repeat);
}

}  // namespace
