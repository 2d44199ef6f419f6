// The global z-order: nodes are drawn by it first and by the tree's order among equals; a
// node that leaves its place takes only its own content along, and stays inside the clips
// of the layouts and clipping nodes it lies in.
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"

namespace eng::testing {
namespace {

const Color4B kRed(220, 30, 30, 255);
const Color4B kGreen(30, 200, 60, 255);
const Color4B kBlue(30, 60, 220, 255);

class GlobalZOrderTest : public UiTest {
  protected:
    static LayerColor* square(const Color4B& colour, float x, float y, float side = 20) {
        LayerColor* layer = LayerColor::create(colour, side, side);
        layer->setPosition(x, y);
        return layer;
    }

    // The colour at design point (x, y) of a 40x40 scene drawn one pixel a point.
    static Color4B colourAt(Scene* scene, int x, int y) {
        std::string error;
        auto picture = renderScene(scene, {Size(40, 40), 40, 40}, error);
        EXPECT_TRUE(picture) << error;
        return picture ? picture->getPixel(x, 39 - y) : Color4B();
    }
};

TEST_F(GlobalZOrderTest, OverlappingSiblingsAreDrawnByGlobalZThenByTreeOrder) {
    struct Case {
        float first, second;  // the global z of the square added first and of the one added next
        Color4B seen;         // where they overlap
    };
    for (const Case& c : {Case{0, 0, kGreen}, Case{1, 0, kRed}, Case{0, -1, kRed}, Case{2, 2, kGreen},
                          Case{-0.5f, -1, kRed}, Case{0.01f, 0, kRed}}) {
        Scene* scene = Scene::create();
        LayerColor* first = square(kRed, 0, 0);
        first->setGlobalZOrder(c.first);
        LayerColor* second = square(kGreen, 10, 10);
        second->setGlobalZOrder(c.second);
        scene->addChild(first);
        scene->addChild(second);
        EXPECT_EQ(colourAt(scene, 15, 15), c.seen) << "global z " << c.first << " then " << c.second;
        EXPECT_EQ(colourAt(scene, 5, 5), kRed) << "the rest of each square is drawn either way";
        EXPECT_EQ(colourAt(scene, 25, 25), kGreen);
    }
}

TEST_F(GlobalZOrderTest, ARaisedNodeOutrunsLaterBranchesButNotItsOwnChildrensPlace) {
    Scene* scene = Scene::create();
    // Deep in an early branch, raised: above the later branch's square.
    LayerColor* branch = square(kBlue, 0, 0, 40);
    LayerColor* raised = square(kRed, 0, 0);
    raised->setGlobalZOrder(1);
    // Its child keeps global z 0, so it is drawn in the tree's place, under the raised
    // parent and under the later branch.
    LayerColor* child = square(kGreen, 10, 10);
    raised->addChild(child);
    branch->addChild(raised);
    scene->addChild(branch);
    scene->addChild(square(kGreen, 5, 5, 10));

    EXPECT_EQ(colourAt(scene, 7, 7), kRed) << "the raised square over the later branch";
    EXPECT_EQ(colourAt(scene, 12, 12), kRed) << "its child is drawn before it, in the tree's place";
    EXPECT_EQ(colourAt(scene, 25, 25), kGreen) << "its child, where nothing covers it";
    EXPECT_EQ(colourAt(scene, 35, 35), kBlue);

    // A node sunk below zero goes under everything of global z 0, its own parent too.
    raised->setGlobalZOrder(-1);
    EXPECT_EQ(colourAt(scene, 3, 3), kBlue) << "under its parent's blue";
}

TEST_F(GlobalZOrderTest, ARaisedNodeStaysInsideTheClipsItLiesIn) {
    Scene* scene = Scene::create();
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(20, 20));
    panel->setClippingEnabled(true);
    LayerColor* wide = square(kRed, 0, 0, 40);
    wide->setGlobalZOrder(1);
    panel->addChild(wide);
    scene->addChild(panel);

    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(20, 20), Vec2(40, 40), Color4F(1, 1, 1, 1));
    ClippingNode* clipping = ClippingNode::create(stencil);
    LayerColor* inside = square(kGreen, 0, 0, 40);
    inside->setGlobalZOrder(2);
    clipping->addChild(inside);
    scene->addChild(clipping);

    EXPECT_EQ(colourAt(scene, 5, 5), kRed) << "inside the panel";
    EXPECT_EQ(colourAt(scene, 30, 5), Color4B(0, 0, 0, 255)) << "outside both: nothing";
    EXPECT_EQ(colourAt(scene, 30, 30), kGreen) << "inside the stencil";
    EXPECT_EQ(colourAt(scene, 5, 30), Color4B(0, 0, 0, 255));
}

}  // namespace
}  // namespace eng::testing
