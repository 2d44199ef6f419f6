// The pre-battle dispatcher and the intros: which screen each battle mode gets, where it
// goes, the banner's one completion at 1.51 s and the VS intro's at 3.5 s.
#include <algorithm>
#include <optional>
#include <string>

#include "ScreenTestSupport.h"
#include "battle/PreBattleIntro.h"
#include "data/BattleLevelInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "screens/FollowerVSLayer.h"
#include "screens/MainScene.h"
#include "screens/ReadyVSLayer.h"
#include "screens/RoundLayer.h"
#include "screens/VSLayer.h"

namespace {

// Sets the battle mode on the player's current level, then shows the pre-battle step and looks at
// what was added to the parent. RoundLayer::show picks its screen by that mode, so useLevel has to
// run before it. The completion callbacks add to runs, which tells a step that finishes at once
// from one that waits, and shows that a timed one finishes a single time. Time passes only through
// runFrames, so the timed tests count frames at 60 to the second.
class RoundLayerTest : public screentest::ScreenTest {
  protected:
    BattleLevelInfo* useLevel(const char* mode) {
        // The mode is overwritten on the level just made current, so one configured level can
        // stand for every battle mode. Null is handed back if the level did not load.
        BattleLevelInfo* level =
            player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "");
        if (level) level->battleMode = mode;
        return level;
    }
    eng::Sprite* background() {
        eng::Sprite* sprite = eng::Sprite::create("public/over.jpg");
        // If the stage picture cannot be loaded, another texture takes its place; these tests need
        // some texture, not a certain one.
        return sprite
                   ? sprite
                   : eng::Sprite::createWithTexture(eng::TextureCache::getInstance()->addImage("coin.png"));
    }
    MainScene* openHub() {
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        return MainScene::getCurrent();
    }
    // gtest builds a new fixture object for each test, so the count starts at 0 every time.
    int runs = 0;
};

TEST_F(RoundLayerTest, AGroupFightWithOneStyleShowsNoPickAndGivesTheFellowsTheEquippedStyle) {
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    BattleLevelInfo* level = useLevel("groupFight");
    ASSERT_NE(level, nullptr);
    // With two styles the same mode would open a pick instead, so this precondition decides which
    // branch is tested.
    ASSERT_LT(player()->getSkillBookLearnedArray().size(), 2u) << "a new player knows one style";
    ASSERT_NE(player()->usingSkillBookInfo, nullptr);
    // Counted before the call, to show that the hub is neither cleared nor given a screen when
    // there is nothing to pick.
    const std::size_t children = hub->getChildrenCount();
    RoundLayer::show(hub, nullptr, [this] { ++runs; });
    EXPECT_EQ(runs, 1) << "before show returns";
    EXPECT_EQ(hub->getChildrenCount(), children);
    // The list holds exactly one id, that of the equipped style.
    EXPECT_EQ(level->selfFellowsSkillBookIdArray,
              std::vector<std::string>{player()->usingSkillBookInfo->constId});
}

TEST_F(RoundLayerTest, ADuelAndAGroupFightWithTwoStylesClearTheHubForTheirPick) {
    player()->addOneSkillBookWithConstId("whole_book_0004", true);
    ASSERT_GE(player()->getSkillBookLearnedArray().size(), 2u);
    for (const char* mode : {"duel", "groupFight"}) {
        SCOPED_TRACE(mode);
        // A fresh hub for each pass, since show removes the children of the one it is given.
        MainScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        useLevel(mode);
        RoundLayer::show(hub, nullptr, [this] { ++runs; });
        ASSERT_EQ(hub->getChildrenCount(), 1u);
        eng::Node* pick = hub->getChildren().at(0);
        // Comparing two truth values checks both directions: the duel pass must have a
        // ReadyVSLayer and no FollowerVSLayer, and the group pass the reverse.
        EXPECT_EQ(dynamic_cast<ReadyVSLayer*>(pick) != nullptr, std::string(mode) == "duel");
        EXPECT_EQ(dynamic_cast<FollowerVSLayer*>(pick) != nullptr, std::string(mode) == "groupFight");
        EXPECT_EQ(pick->getLocalZOrder(), RoundLayer::kZOrder);
        runFrames(3);
        EXPECT_EQ(runs, 0) << "the pick waits for the player";
    }
}

TEST_F(RoundLayerTest, OrdinaryLevelsGetTheBannerOrTheIntroAboutHalfTheTime) {
    useLevel("normal");
    int banners = 0;
    int intros = 0;
    for (int i = 0; i < 200; ++i) {
        eng::Node* parent = eng::Node::create();
        parent->setContentSize(eng::Size(2048, 1536));
        // One child is there beforehand, so a count of 2 after show proves that it was kept,
        // unlike on the hub, which is cleared for a pick.
        parent->addChild(eng::Node::create());
        RoundLayer::show(parent, background(), nullptr);
        ASSERT_EQ(parent->getChildrenCount(), 2u) << "the battle scene keeps its children";
        eng::Node* screen = parent->getChildren().at(1);
        // The middle of the 2048 x 1536 parent.
        EXPECT_EQ(screen->getPosition(), eng::Vec2(1024, 768));
        EXPECT_EQ(screen->getLocalZOrder(), RoundLayer::kZOrder);
        if (dynamic_cast<RoundLayer*>(screen)) ++banners;
        if (dynamic_cast<VSLayer*>(screen)) ++intros;
    }
    EXPECT_EQ(banners + intros, 200);
    // An even choice gives about 100 of each in 200 tries with a standard deviation near 7, so a
    // limit of 70 lies about four deviations out and chance will hardly ever fail it.
    EXPECT_GT(banners, 70);
    EXPECT_GT(intros, 70);
}

TEST_F(RoundLayerTest, BattlesAskForTheInstalledIntroAndStartAtOnceWithoutOne) {
    useLevel("normal");
    eng::Node* parent = eng::Node::create();
    parent->setContentSize(eng::Size(2048, 1536));
    ASSERT_TRUE(PreBattleIntro::isInstalled());
    PreBattleIntro::show(parent, background(), [this] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(parent->getChildrenCount(), 1u) << "the banner or the VS intro";

    // With no intro installed, show has to run the completion itself before it returns and add
    // nothing, so the child count stays at the 1 left by the first call.
    PreBattleIntro::install(nullptr);
    PreBattleIntro::show(parent, background(), [this] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // The installed intro outlives this test, so it is put back for the tests that run later in
    // the same process.
    RoundLayer::installAsBattleIntro();
}

TEST_F(RoundLayerTest, TheBannerCompletesOnceAt151SecondsAndLeaves) {
    useLevel("normal");
    RoundLayer* banner = RoundLayer::create(background()->getTexture());
    ASSERT_NE(banner, nullptr);
    banner->setCompleteBlock([this] { ++runs; });
    scene->addChild(banner, RoundLayer::kZOrder);
    ASSERT_NE(banner->getSprite("p1"), nullptr);
    EXPECT_FLOAT_EQ(banner->getSprite("p1")->getScale(), 0.9f) << "D = 1152";
    EXPECT_FLOAT_EQ(banner->getSprite("p2")->getScale(), 0.9f);
    // The banner leaves its parent during the test. This reference keeps the pointer valid for the
    // checks after that and is given back at the end.
    banner->retain();
    runFrames(88);  // 1.47 s
    EXPECT_EQ(runs, 0);
    // Each stage starts on the frame after the last one ends: a frame or so per stage.
    runFrames(11);  // 1.65 s
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(banner->getSprite("p1")->getPosition(), eng::Vec2(1605, 974));
    runFrames(2);
    EXPECT_EQ(banner->getParent(), nullptr);
    // One more second, to show that the completion does not run again after the banner has gone.
    runFrames(60);
    EXPECT_EQ(runs, 1);
    banner->release();
}

}  // namespace

namespace {

// Adds the VS intro's helpers to the round fixture and counts completions in the same runs field.
class VSLayerTest : public RoundLayerTest {
  protected:
    VSLayer* startIntro(eng::Texture2D* texture) {
        VSLayer* intro = VSLayer::create(texture);
        if (!intro) return nullptr;
        intro->setCompleteBlock([this] { ++runs; });
        scene->addChild(intro, RoundLayer::kZOrder);
        return intro;
    }
    // Looks only at direct children and returns the first whose texture has this name, or null.
    static eng::Sprite* spriteOf(eng::Node* parent, const std::string& picture) {
        for (eng::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && sprite->getTextureName() == picture) return sprite;
        }
        return nullptr;
    }
};

TEST_F(VSLayerTest, TheIntroCompletesOnceAt35SecondsAndLeaves) {
    useLevel("normal");
    VSLayer* intro = startIntro(background()->getTexture());
    ASSERT_NE(intro, nullptr);
    intro->retain();
    runFrames(205);  // 3.42 s
    EXPECT_EQ(runs, 0);
    // The intro is still in the scene just before its end, so its later absence comes from
    // finishing.
    EXPECT_EQ(intro->getParent(), scene);
    runFrames(12);  // 3.62 s: each stage starts on the frame after the last one ends
    EXPECT_EQ(runs, 1);
    runFrames(2);
    EXPECT_EQ(intro->getParent(), nullptr);
    runFrames(60);
    EXPECT_EQ(runs, 1);
    intro->release();
}

TEST_F(VSLayerTest, TheFlashFadesToExactlyZeroAndStops) {
    useLevel("normal");
    VSLayer* intro = startIntro(background()->getTexture());
    ASSERT_NE(intro, nullptr);
    // Starts at full opacity, so if no flash is ever seen the final check fails instead of passing
    // by accident.
    float lowest = 1.0f;
    // 180 frames are 3 s, which ends before the intro completes and leaves the scene.
    for (int frame = 0; frame < 180; ++frame) {
        runFrames(1);
        eng::Sprite* flash = intro->getFadeSprite();
        // Frames in which the flash sprite or its shader state is missing have no opacity to read.
        if (!flash || !flash->getGLProgramState()) continue;
        const std::optional<float> opacity = flash->getGLProgramState()->getUniformFloat("opacity");
        ASSERT_TRUE(opacity.has_value());
        lowest = std::min(lowest, *opacity);
    }
    // Exact equality catches both errors: a fade that stops early leaves a value above 0, and one
    // that overshoots leaves a value below it.
    EXPECT_EQ(lowest, 0.0f) << "never below 0";
    EXPECT_EQ(intro->getFadeOpacity(), 0.0f);
}

TEST_F(VSLayerTest, TheAvatarsScaleWithTheScreenAndTheBossLineFollowsIt) {
    useLevel("normal");
    for (float ratio : {0.5625f, 0.75f}) {
        SCOPED_TRACE(ratio);
        // The ratio has to change before the intro is created, so that it is laid out for the new
        // height.
        useScreenRatio(ratio);
        VSLayer* intro = startIntro(background()->getTexture());
        ASSERT_NE(intro, nullptr);
        runFrames(90);  // 1.5 s: the avatars have arrived
        eng::Sprite* hero = spriteOf(intro, "ver20ui/ready/mainrole.png");
        eng::Sprite* boss = spriteOf(intro, intro->getBossAvatarPath());
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(boss, nullptr);
        const bool wide = ratio < 0.6f;  // D = 1152, k = 0.75
        // 2048 * 0.5625 = 1152, and 1152 / 1536 = 0.75, so the scale is 1.3 * 0.75 = 0.975. At
        // ratio 0.75 the height is the full 1536 and the scale stays 1.3.
        EXPECT_FLOAT_EQ(hero->getScale(), wide ? 0.975f : 1.3f);
        EXPECT_FLOAT_EQ(boss->getScale(), wide ? 0.975f : 1.3f);
        EXPECT_EQ(hero->getPosition(), eng::Vec2(520, 770));
        // The boss moves down by half the lost height: (1536 - 1152) / 2 = 192, and 1420 - 192 =
        // 1228. The hero's place does not depend on the ratio.
        EXPECT_EQ(boss->getPosition(), eng::Vec2(1600, wide ? 1228.0f : 1420.0f));
        intro->removeFromParent();
    }
}

TEST_F(VSLayerTest, TheNextIntroShowsThisStageOnTheRightWhateverBannersCameBetween) {
    useLevel("normal");
    eng::Texture2D* first = eng::TextureCache::getInstance()->addImage("arena/bg_0.png");
    eng::Texture2D* second = eng::TextureCache::getInstance()->addImage("arena/bg_1.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    VSLayer* one = startIntro(first);
    ASSERT_NE(one, nullptr);
    // 240 frames are 4 s, so the first intro has run to its end.
    runFrames(240);
    // The banner shows the second stage. If banners were remembered too, the next intro would find
    // second as its previous background instead of first.
    RoundLayer* banner = RoundLayer::create(second);
    ASSERT_NE(banner, nullptr);
    scene->addChild(banner);
    runFrames(100);
    VSLayer* two = startIntro(second);
    ASSERT_NE(two, nullptr);
    runFrames(50);
    ASSERT_NE(two->getPreviousBackground(), nullptr);
    EXPECT_EQ(two->getPreviousBackground()->getTexture(), first);
    // The remembered background has already moved on to this intro's stage, ready for the one
    // after it.
    EXPECT_EQ(VSLayer::getLastVSBackground(), second);
}

}  // namespace
