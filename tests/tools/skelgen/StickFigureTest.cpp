// The generated fighter as a person sees it: drawn in its setup pose from the generated
// atlas page, every limb a stroke along its bone and the head a disc, in the fighter's
// colour, with nothing drawn beside the body line.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/draw/Renderer.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/EngineTest.h"
#include "tools/skelgen/FighterRig.h"
#include "tools/skelgen/FighterSkeleton.h"

namespace {

const std::string kFixture = std::string(INKFIST_SOURCE_DIR) + "/tests/tools/skelgen/skills.json";
const eng::Color3B kSkin(140, 58, 4);
const eng::Color4B kGround(200, 200, 200, 255);
const eng::Vec2 kAt(200, 150);

class StickFigureTest : public eng::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SkeletonData::purgeCache();
        eng::SkeletonData::setFileReader(nullptr);
        eng::PictureCache::getInstance()->clear();
    }
    void TearDown() override {
        eng::PictureCache::getInstance()->clear();
        eng::SkeletonData::purgeCache();
        EngineTest::TearDown();
    }
};

// Rows from the top of a 400 x 500 picture drawn 1:1.
eng::Color4B pixelAt(const eng::Canvas& picture, const eng::Vec2& scenePoint) {
    return picture.getPixel(static_cast<int>(scenePoint.x), 500 - static_cast<int>(scenePoint.y));
}

bool near(const eng::Color4B& a, const eng::Color3B& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(StickFigureTest, EveryLimbIsAStrokeAlongItsBoneInTheFightersColour) {
    std::ostringstream err;
    ASSERT_EQ(skelgen::runCommandLine({kFixture, sandbox().string()}, err), 0) << err.str();
    ASSERT_TRUE(std::filesystem::exists(sandbox() / skelgen::kAtlasPage));
    eng::SkeletonAnimation* figure = eng::SkeletonAnimation::createWithFile("totalAnimSL.json", "common_tex.atlas");
    ASSERT_NE(figure, nullptr);
    figure->setPosition(kAt);
    figure->setColor(kSkin);
    figure->updateWorldTransform();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(kGround, 400, 500), -1);
    scene->addChild(figure);
    std::string error;
    auto picture = eng::renderScene(scene, {eng::Size(400, 500), 400, 500}, error);
    ASSERT_TRUE(picture) << error;

    auto world = [&](const char* bone, float along) {
        return figure->findBone(bone)->localToWorld(eng::Vec2(along, 0)) + kAt;
    };
    struct Probe {
        const char* bone;
        float along;
    };
    // The middle of every limb's stroke, the body line at its middle and near the neck, the
    // middle of the head and of each hand (the left forearm passes behind the body line).
    const Probe inside[] = {
        {"Leftdatui", 27}, {"xiaotui", 27},     {"Rightdatui", 27}, {"xiaotui1", 27}, {"Leftshangbi", 22},
        {"Rightshangbi1", 22}, {"xiaobi1", 20},  {"body1", 80},    {"body1", 150},
        {"head", 19},      {"lefthand", 5},     {"righthand", 5},
    };
    for (const Probe& p : inside) {
        const eng::Color4B got = pixelAt(*picture, world(p.bone, p.along));
        EXPECT_TRUE(near(got, kSkin, 12)) << p.bone << " at " << p.along << ": " << int(got.r) << ","
                                          << int(got.g) << "," << int(got.b);
    }
    // Beside the body line, at the chest and the waist, and above the head: the ground.
    const eng::Vec2 hips = world(skelgen::kHipBone, 0);
    const eng::Vec2 beside[] = {hips + eng::Vec2(-50, 60), hips + eng::Vec2(50, 60), hips + eng::Vec2(-45, 20),
                                hips + eng::Vec2(45, 20), world("head", 19) + eng::Vec2(0, 40)};
    for (const eng::Vec2& at : beside) {
        const eng::Color4B got = pixelAt(*picture, at);
        EXPECT_TRUE(near(got, eng::Color3B(kGround.r, kGround.g, kGround.b), 2))
            << "at " << at.x << "," << at.y << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST_F(StickFigureTest, ThePageHoldsEveryRegionWhereTheAtlasPlacesIt) {
    std::ostringstream err;
    ASSERT_EQ(skelgen::runCommandLine({kFixture, sandbox().string()}, err), 0) << err.str();
    cairo_surface_t* page = eng::PictureCache::getInstance()->getPicture((sandbox() / skelgen::kAtlasPage).string());
    ASSERT_NE(page, nullptr);
    eng::SkeletonAnimation* figure = eng::SkeletonAnimation::createWithFile("totalAnimSL.json", "common_tex.atlas");
    ASSERT_NE(figure, nullptr);
    const eng::Atlas& atlas = figure->getSkeleton()->getData().getAtlas();
    ASSERT_EQ(atlas.pages.size(), 1u);
    EXPECT_EQ(atlas.pages[0].width, skelgen::kAtlasPageSide);
    EXPECT_EQ(atlas.pages[0].width, cairo_image_surface_get_width(page));
    EXPECT_EQ(atlas.pages[0].height, cairo_image_surface_get_height(page));
    // Each region: white in its middle, clear at its corners, inside the page.
    cairo_surface_flush(page);
    const unsigned char* data = cairo_image_surface_get_data(page);
    const int stride = cairo_image_surface_get_stride(page);
    auto alphaAt = [&](int x, int y) { return data[y * stride + x * 4 + 3]; };
    auto greenAt = [&](int x, int y) { return data[y * stride + x * 4 + 1]; };
    ASSERT_EQ(atlas.regions.size(), skelgen::rigRegions().size());
    for (const eng::AtlasRegion& r : atlas.regions) {
        SCOPED_TRACE(r.name);
        ASSERT_LE(r.x + r.width, skelgen::kAtlasPageSide);
        ASSERT_LE(r.y + r.height, skelgen::kAtlasPageSide);
        const int mx = r.x + r.width / 2, my = r.y + r.height / 2;
        EXPECT_EQ(alphaAt(mx, my), 255);
        EXPECT_EQ(greenAt(mx, my), 255) << "white, for the fighter's colour to tint";
        EXPECT_EQ(alphaAt(r.x, r.y), 0);
        EXPECT_EQ(alphaAt(r.x + r.width - 1, r.y + r.height - 1), 0);
    }
}

}  // namespace
