// A fighter as a picture shows it: its skeleton's pictures in its skin's start colour, as the
// mixing shader tints them on the phone.
#include <gtest/gtest.h>

#include <string>

#include "FighterTestSupport.h"
#include "engine/draw/Renderer.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// Renders a fighter into an offscreen picture and counts pixels to prove that the skin's start
// colour reached the skeleton. The fixture writes a skeleton whose hat is visible and an all-white
// texture page. The test then runs one fighter per colour through setSkin(), a scene and
// renderScene(), and pixelsOf() judges the result.
class FighterColoursTest : public fightertest::FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        // Pictures are cached across tests, so one left under the same name could stand in for the
        // file written below.
        eng::PictureCache::getInstance()->clear();
        Json::Value document = fightertest::skeletonDocument();
        document["slots"][0]["attachment"] = "hat";  // shown in the setup pose
        writeDefaultSkeleton(document);
        writeShaders();
        writePicture("1.png");
        writePicture("10.png");
        writePicture("items/weapon/weaponStaff.png", 32, 8);
        // White times a tint is the tint itself, so the drawn pixels can be compared directly with
        // the skin's colour, and white left over means an untinted part.
        auto page = eng::Canvas::create(64, 64);
        page->fill(eng::Color4B(255, 255, 255, 255));
        const auto png = page->encodePng();
        writeResource("fighter.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override {
        eng::PictureCache::getInstance()->clear();
        FighterTest::TearDown();
    }
};

// Pixels of the picture within 3 of the colour on every channel.
int pixelsOf(const eng::Canvas& picture, const eng::Color4B& colour) {
    int count = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x) {
            const eng::Color4B p = picture.getPixel(x, y);
            // Each match adds 1. The channels widen to int before the subtraction, so a difference
            // below zero does not wrap. Alpha is not compared.
            count += std::abs(p.r - colour.r) <= 3 && std::abs(p.g - colour.g) <= 3 && std::abs(p.b - colour.b) <= 3;
        }
    return count;
}

TEST_F(FighterColoursTest, TheSkeletonIsDrawnInTheSkinsStartColour) {
    struct Case {
        const char* name;
        SkinColor start;
        eng::Color4B drawn;
    };
    const Case cases[] = {
        {"an enemy's brown", {140.0f / 255, 58.0f / 255, 4.0f / 255}, eng::Color4B(140, 58, 4, 255)},
        {"a fellow's blue", {79.0f / 255, 79.0f / 255, 220.0f / 255}, eng::Color4B(79, 79, 220, 255)},
        {"black", {0, 0, 0}, eng::Color4B(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<VavareraraRodida> fighter(VavareraraRodida::create());
        ASSERT_TRUE(fighter);
        SkinInfo skin;
        skin.startColor = c.start;
        fighter->setSkin(skin, true);
        eng::SkeletonAnimation* skeleton = fighter->getSkeletonPlayer();
        ASSERT_NE(skeleton, nullptr);
        // No frame has been stepped, so the bones are brought up to date by hand before drawing.
        skeleton->updateWorldTransform();
        eng::Scene* scene = eng::Scene::create();
        // The grey lies behind the fighter and is more than 3 away from each case's colour and
        // from white, so the backdrop is never counted.
        scene->addChild(eng::LayerColor::create(eng::Color4B(120, 120, 120, 255), 200, 200), -1);
        fighter->setPosition(100, 40);
        scene->addChild(fighter.get());
        std::string error;
        auto picture = eng::renderScene(scene, {eng::Size(200, 200), 200, 200}, error);
        // Comes before the ASSERT, which may leave the test, so the fighter is out of the scene
        // either way.
        fighter->removeFromParent();
        ASSERT_TRUE(picture) << error;
        EXPECT_GE(pixelsOf(*picture, c.drawn), 20) << "the hat in the skin's colour";
        EXPECT_EQ(pixelsOf(*picture, eng::Color4B(255, 255, 255, 255)), 0) << "nothing left white";
    }
}

}  // namespace
