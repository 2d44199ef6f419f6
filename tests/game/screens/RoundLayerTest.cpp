// The pre-battle dispatcher and the round banner: which screen each battle mode gets,
// where it goes, and the banner's one completion at 1.51 s.
#include <string>

#include "ScreenTestSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "screens/FollowerVSLayer.h"
#include "screens/MainScene.h"
#include "screens/ReadyVSLayer.h"
#include "screens/RoundLayer.h"
#include "screens/VSLayer.h"

namespace {

class RoundLayerTest : public screentest::ScreenTest {
  protected:
    BattleLevelInfo* useLevel(const char* mode) {
        BattleLevelInfo* level =
            player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_0001", "");
        if (level) level->battleMode = mode;
        return level;
    }
    eng::Sprite* background() {
        eng::Sprite* sprite = eng::Sprite::create("public/over.jpg");
        return sprite
                   ? sprite
                   : eng::Sprite::createWithTexture(eng::TextureCache::getInstance()->addImage("coin.png"));
    }
    MainScene* openHub() {
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        return MainScene::getCurrent();
    }
    int runs = 0;
};

TEST_F(RoundLayerTest, AGroupFightWithOneStyleShowsNoPickAndGivesTheFellowsTheEquippedStyle) {
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    BattleLevelInfo* level = useLevel("groupFight");
    ASSERT_NE(level, nullptr);
    ASSERT_LT(player()->getSkillBookLearnedArray().size(), 2u) << "a new player knows one style";
    ASSERT_NE(player()->usingSkillBookInfo, nullptr);
    const std::size_t children = hub->getChildrenCount();
    RoundLayer::show(hub, nullptr, [this] { ++runs; });
    EXPECT_EQ(runs, 1) << "before show returns";
    EXPECT_EQ(hub->getChildrenCount(), children);
    EXPECT_EQ(level->selfFellowsSkillBookIdArray,
              std::vector<std::string>{player()->usingSkillBookInfo->constId});
}

TEST_F(RoundLayerTest, ADuelAndAGroupFightWithTwoStylesClearTheHubForTheirPick) {
    player()->addOneSkillBookWithConstId("whole_book_0004", true);
    ASSERT_GE(player()->getSkillBookLearnedArray().size(), 2u);
    for (const char* mode : {"duel", "groupFight"}) {
        SCOPED_TRACE(mode);
        MainScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        useLevel(mode);
        RoundLayer::show(hub, nullptr, [this] { ++runs; });
        ASSERT_EQ(hub->getChildrenCount(), 1u);
        eng::Node* pick = hub->getChildren().at(0);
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
        parent->addChild(eng::Node::create());
        RoundLayer::show(parent, background(), nullptr);
        ASSERT_EQ(parent->getChildrenCount(), 2u) << "the battle scene keeps its children";
        eng::Node* screen = parent->getChildren().at(1);
        EXPECT_EQ(screen->getPosition(), eng::Vec2(1024, 768));
        EXPECT_EQ(screen->getLocalZOrder(), RoundLayer::kZOrder);
        if (dynamic_cast<RoundLayer*>(screen)) ++banners;
        if (dynamic_cast<VSLayer*>(screen)) ++intros;
    }
    EXPECT_EQ(banners + intros, 200);
    EXPECT_GT(banners, 70);
    EXPECT_GT(intros, 70);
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
    banner->retain();
    runFrames(88);  // 1.47 s
    EXPECT_EQ(runs, 0);
    // Each stage starts on the frame after the last one ends: a frame or so per stage.
    runFrames(11);  // 1.65 s
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(banner->getSprite("p1")->getPosition(), eng::Vec2(1605, 974));
    runFrames(2);
    EXPECT_EQ(banner->getParent(), nullptr);
    runFrames(60);
    EXPECT_EQ(runs, 1);
    banner->release();
}

}  // namespace
