// The camera: the centre each mode picks, the bounded step of the stage layer toward it,
// the background tiles recycled at the row's ends and the scenery fade near fighters.
#include <gtest/gtest.h>

#include "StageTestSupport.h"
#include "engine/scene/Sprite.h"

namespace {

class CameraTest : public stagetest::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_NE(makeStage<StreetGameScene>("level_0001"), nullptr);
        layer = stage->getbaseLayer();
        ASSERT_NE(layer, nullptr);
    }
    // The stage-layer x that centres stage x `cx` on the screen.
    float layerXFor(float cx) const {
        return stage->getContentSize().width / 2 + layer->getContentSize().width / 2 - cx;
    }
    eng::Node* layer = nullptr;
};

TEST_F(CameraTest, EachModeCentresOnItsPoint) {
    VavareraraRodida* hero = addHero(1000, true);
    VavareraraRodida* aim = addFighter(3000, false, 2);
    stage->setAimPlayer(aim);
    struct Case {
        int mode;
        float aimX;  // -1: no aim
        bool heroFacesRight;
        float expected;
    } cases[] = {
        {CameraCenterHeroAndAim, 3000, true, 0.7f * 1000 + 0.3f * 3000},  // 2000 apart
        {CameraCenterHeroAndAim, 3001, true, 1000},                       // farther: the hero alone
        {CameraCenterHeroAndAim, -1, true, 1400},
        {CameraCenterHeroAndAim, -1, false, 600},
        {CameraCenterAhead, 3000, true, 1200},
        {CameraCenterAhead, 3000, false, 800},
        {CameraCenterMidway, 2000, true, 1500},
        {CameraCenterMidway, 3001, true, 1000},
        {CameraCenterMidway, -1, true, 1400},
        {9, 3000, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " aim " << c.aimX);
        stage->setCameraCenterType(static_cast<CameraCenterType>(c.mode));
        hero->fixDirection(c.heroFacesRight);
        aim->setPositionX(c.aimX);
        stage->setAimPlayer(c.aimX < 0 ? nullptr : aim);
        EXPECT_FLOAT_EQ(stage->cameraCentreX(), c.expected);
    }
    stage->setCameraCenterType(CameraCenterTarget);
    hero->fixDirection(true);
    hero->curTarget = nullptr;
    EXPECT_FLOAT_EQ(stage->cameraCentreX(), 1200) << "no target: as the ahead mode";
    hero->curTarget = aim;
    aim->setPositionX(2500);
    EXPECT_FLOAT_EQ(stage->cameraCentreX(), 2500);
    stage->setCameraCenterType(CameraCenterNode);
    stage->cameraFocusNode = aim;
    EXPECT_FLOAT_EQ(stage->cameraCentreX(), 2500);
}

TEST_F(CameraTest, TheLayerMovesAtTheBoundedSpeedAndNeverByLessThanOnePoint) {
    VavareraraRodida* hero = addHero(0, true);
    VavareraraRodida* aim = addFighter(0, false, 2);
    stage->setAimPlayer(aim);
    ASSERT_FLOAT_EQ(stage->cameraZoom, 1.3f);
    struct Case {
        int mode;
        float dx;
        float step;
    } cases[] = {
        {CameraCenterHeroAndAim, 650, 13},  // 10 × 1.3
        {CameraCenterHeroAndAim, 700, 39},  // tripled from 700 on
        {CameraCenterHeroAndAim, -700, -39},
        {CameraCenterMidway, 650, 78},  // six times in the fast modes, whatever the distance
        {CameraCenterMidway, 5000, 78},
        {CameraCenterHeroAndAim, 10, 10},   // within one step: lands exactly
        {CameraCenterHeroAndAim, 0.5f, 0},  // less than a point: stays put
        {CameraCenterHeroAndAim, -0.9f, 0},
        {CameraCenterFixed, 650, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " dx " << c.dx);
        stage->setCameraCenterType(static_cast<CameraCenterType>(c.mode));
        layer->setPosition(1024, 0);
        // Hero and aim together, so every mode but the fixed one centres on them.
        const float cx = layerXFor(0) - 1024 - c.dx;
        hero->setPositionX(cx);
        aim->setPositionX(cx);
        stage->fixedMovedScene(true);
        EXPECT_NEAR(layer->getPositionX() - 1024, c.step, 1e-3);
        EXPECT_FLOAT_EQ(layer->getPositionY(), 0);
    }
}

TEST_F(CameraTest, NoHeroOrAPauseKeepsTheCameraStill) {
    layer->setPosition(500, 0);
    stage->fixedMovedScene(true);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 500) << "no hero";
    addHero(3000, true);
    stage->isPaused = true;
    stage->fixedMovedScene(true);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 500) << "paused";
    stage->isPaused = false;
    stage->fixedMovedScene(true);
    EXPECT_NE(layer->getPositionX(), 500);
}

TEST_F(CameraTest, OneBackgroundTileMovesToTheEndTheCameraNears) {
    ASSERT_EQ(stage->backgroundTiles.size(), 6u);
    const float w = stage->getContentSize().width;
    auto xs = [this] {
        std::vector<float> at;
        for (eng::Node* tile : stage->backgroundTiles)
            at.push_back(tile->getPositionX());
        return at;
    };
    const std::vector<float> start = xs();
    eng::Node* last = stage->backgroundTiles.back();
    // Near the left end: the last tile goes in front of the first.
    stage->fixedBackgroundPlace(w / 2 + start.front());
    EXPECT_EQ(stage->backgroundTiles.front(), last);
    EXPECT_FLOAT_EQ(last->getPositionX(), start.front() - last->getContentSize().width);
    // Far from both ends: nothing moves.
    const std::vector<float> afterLeft = xs();
    stage->fixedBackgroundPlace(w / 2 + afterLeft.front() + 2 * w);
    EXPECT_EQ(xs(), afterLeft);
    // Near the right end: the first tile goes behind the last.
    eng::Node* first = stage->backgroundTiles.front();
    stage->fixedBackgroundPlace(w / 2 + afterLeft.back() + w);
    EXPECT_EQ(stage->backgroundTiles.back(), first);
    EXPECT_FLOAT_EQ(first->getPositionX(), afterLeft.back() + first->getContentSize().width);
    EXPECT_EQ(stage->backgroundTiles.size(), 6u);
}

TEST_F(CameraTest, SceneryFadesByItsNameAndTheNearestFighter) {
    VavareraraRodida* hero = addHero(0, true);
    auto scenery = [this](const std::string& name) {
        eng::Sprite* node = eng::Sprite::create();
        node->setName(name);
        node->setPosition(0, GM::RolesPosY);
        layer->addChild(node, 129);
        stage->overItems.pushBack(node);
        return node;
    };
    eng::Sprite* tree = scenery("hgtree");
    eng::Sprite* pillar = scenery("thpillar");
    eng::Sprite* sign = scenery("signboard");
    struct Case {
        float heroX;
        float heroY;
        int tree, pillar, sign;
    } cases[] = {
        {651, GM::RolesPosY, 255, 255, 255},     {650, GM::RolesPosY, 255, 255, 255},  // k = 0: still opaque
        {637.5f, GM::RolesPosY, 191, 255, 255},  {625, GM::RolesPosY, 127, 255, 255},
        {0, GM::RolesPosY, 127, 127, 255},       {340, GM::RolesPosY, 127, 204, 255},
        {0, GM::RolesPosY + 401, 255, 255, 255},  // too far above: no nearest fighter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero at " << c.heroX << ", " << c.heroY);
        hero->setPosition(c.heroX, c.heroY);
        stage->checkPlayerWithOverItems();
        EXPECT_EQ(tree->getOpacity(), c.tree);
        EXPECT_EQ(pillar->getOpacity(), c.pillar);
        EXPECT_EQ(sign->getOpacity(), c.sign);
    }
}

}  // namespace
