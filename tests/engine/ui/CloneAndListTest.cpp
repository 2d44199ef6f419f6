/*
 * Builds widget trees in code and checks that cloning them, filling lists from a model and
 * scrolling give the expected trees and positions. The template made by the fixture is cloned
 * directly in one test and serves as the list's item model in another, so the list relies on the
 * same copying. Layout is computed by hand from item heights and margins, with y counted upwards
 * from the bottom. Only the scrolling test needs a running scene, because an animated scroll
 * advances with frames.
 */
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

using namespace eng::ui;

class CloneAndListTest : public UiTest {
  protected:
    // A "level" card: a panel with an image, a title text, a sprite and a button with
    // a text child, like the templates the screens clone.
    Layout* makeTemplate() {
        // The two pictures differ in size, so a content size also tells which one an element
        // shows.
        writePng("img.png", 120, 80);
        writePng("light.png", 30, 30);
        Layout* card = Layout::create();
        card->setName("level");
        card->setTag(7);
        card->setContentSize({200, 100});
        card->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        card->setBackGroundColor(Color3B::red());
        card->setClippingEnabled(true);
        ImageView* img = ImageView::create("img.png");
        img->setName("img");
        img->setPosition(60, 50);
        // The template is given flips, tags, hidden and disabled states on purpose: a copy that
        // merely built default widgets of the right types would fail the checks.
        img->setFlippedX(true);
        card->addChild(img);
        Text* title = Text::create("Level 1", "Arial", 24);
        title->setName("title");
        title->setTextColor({10, 20, 30, 255});
        // The title hangs below the image and not below the card, so a clone has to descend more
        // than one level and keep the z-order 3.
        img->addChild(title, 3);
        Sprite* light = Sprite::create("light.png");
        light->setName("light");
        light->setVisible(false);
        card->addChild(light);
        Button* button = Button::create("img.png");
        button->setName("btn");
        button->setTitleText("Go");
        button->setEnabled(false);
        Text* txt = Text::create("x", "Arial", 10);
        txt->setName("txt");
        button->addChild(txt);
        card->addChild(button);
        return card;
    }
};

TEST_F(CloneAndListTest, CloneKeepsNamesPropertiesAndChildrenAndIsIndependent) {
    Layout* model = makeTemplate();
    // The cast checks that cloning through the base type still yields a Layout.
    auto* copy = dynamic_cast<Layout*>(model->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, model);
    EXPECT_EQ(copy->getName(), "level");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getContentSize(), Size(200, 100));
    EXPECT_EQ(copy->getBackGroundColor(), Color3B::red());
    EXPECT_TRUE(copy->isClippingEnabled());

    auto* img = dynamic_cast<ImageView*>(copy->getChildByName("img"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getRenderFile(), "img.png");
    EXPECT_EQ(img->getContentSize(), Size(120, 80));
    EXPECT_EQ(img->getPosition(), Vec2(60, 50));
    EXPECT_TRUE(img->isFlippedX());
    auto* title = dynamic_cast<Text*>(img->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Level 1");
    EXPECT_EQ(title->getFontSize(), 24);
    EXPECT_EQ(title->getTextColor(), Color4B(10, 20, 30, 255));
    EXPECT_EQ(title->getLocalZOrder(), 3);
    auto* light = dynamic_cast<Sprite*>(copy->getChildByName("light"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getTextureName(), "light.png");
    EXPECT_FALSE(light->isVisible());
    auto* button = dynamic_cast<Button*>(copy->getChildByName("btn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_FALSE(button->isEnabled());
    // The disabled look has to follow the copied flag; copying the flag alone would leave the
    // button looking active.
    EXPECT_EQ(button->getLook(), Button::Look::DISABLED);
    EXPECT_NE(button->getChildByName("txt"), nullptr);

    // Changing the copy leaves the template alone, and the reverse.
    title->setString("Level 2");
    // Changes are made on both sides, because a shared child or renderer would show up in
    // whichever tree was not touched.
    img->loadTexture("light.png");
    copy->getChildByName("light")->setVisible(true);
    model->setName("changed");
    EXPECT_EQ(dynamic_cast<Text*>(seekWidgetByName(model, "title"))->getString(), "Level 1");
    EXPECT_EQ(dynamic_cast<ImageView*>(model->getChildByName("img"))->getRenderFile(), "img.png");
    EXPECT_FALSE(model->getChildByName("light")->isVisible());
    EXPECT_EQ(copy->getName(), "level");
    // The image widgets draw through inner nodes of their own; sharing one would let loadTexture
    // on the copy change the template.
    EXPECT_NE(img->getVirtualRenderer(),
              dynamic_cast<ImageView*>(model->getChildByName("img"))->getVirtualRenderer());
    expectNothingLeaked();
}

// The emitter is a scene node under a panel, so cloning the panel must also copy children that are
// particle systems, settings included.
TEST_F(CloneAndListTest, ClonedEmitterKeepsItsSettings) {
    Layout* panel = Layout::create();
    ParticleSystemQuad* par = ParticleSystemQuad::createWithTotalParticles(30);
    par->setName("par");
    par->setPosVar({12, 3});
    par->setAngle(45);
    panel->addChild(par);
    Widget* copy = panel->clone();
    auto* parCopy = dynamic_cast<ParticleSystem*>(copy->getChildByName("par"));
    ASSERT_NE(parCopy, nullptr);
    EXPECT_NE(parCopy, par);
    EXPECT_EQ(parCopy->getTotalParticles(), 30);
    EXPECT_EQ(parCopy->getPosVar(), Vec2(12, 3));
    EXPECT_EQ(parCopy->getAngle(), 45);
}

TEST_F(CloneAndListTest, ListViewMakesItemsFromItsModelInOrder) {
    Layout* model = makeTemplate();
    ListView* list = ListView::create();
    list->setContentSize({200, 250});
    list->setItemsMargin(10);
    list->setItemModel(model);

    for (int i = 0; i < 3; ++i) {
        // Each call appends a new item made from the model. The tag is set afterwards to tell the
        // items apart, since all of them start with the model's tag 7.
        list->pushBackDefaultItem();
        list->getItems().back()->setTag(i);
    }
    // Inserting at 1 pushes later items back: 0, 1, 2 becomes 0, 9, 1, 2. The custom text goes
    // last with the default tag -1.
    list->insertDefaultItem(1);
    list->getItem(1)->setTag(9);
    Text* custom = Text::create("custom", "Arial", 20);
    list->pushBackCustomItem(custom);

    ASSERT_EQ(list->getItems().size(), 5u);
    std::vector<int> tags;
    for (Widget* item : list->getItems())
        tags.push_back(item->getTag());
    EXPECT_EQ(tags, (std::vector<int>{0, 9, 1, 2, -1}));
    EXPECT_EQ(list->getIndex(custom), 4);
    // With five items the last valid index is 4; an index past it gives null.
    EXPECT_EQ(list->getItem(5), nullptr);
    EXPECT_EQ(list->getItem(0)->getName(), "level");
    EXPECT_NE(list->getItem(0)->getChildByName("img"), nullptr);

    // Laid out top to bottom with the margin between items.
    const float height = 4 * 100 + custom->getContentSize().height + 4 * 10;
    // Four cards of 100, the text and four gaps of 10 are taller than the 250 high view, so the
    // container grows to hold them.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, height));
    // Cards are placed by their lower left corner: the first at height - 100, the second a further
    // gap and card down, 100 + 10 + 100 = 210. The text is placed by its centre, so it sits half
    // its height above the bottom.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, height - 100));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, height - 210));
    EXPECT_FLOAT_EQ(custom->getPositionY(), custom->getContentSize().height / 2);

    // Removes the card tagged 9, and the one tagged 1 moves up into its place. The container
    // shrinks too, so its height has to be read again for the expected position.
    list->removeItem(1);
    EXPECT_EQ(list->getItem(1)->getTag(), 1);
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, list->getInnerContainerSize().height - 210));
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getChildrenCount(), 0u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 250)) << "never smaller than the view";
}

// Without a model the call must leave the list empty and log why, not add a blank item or fail on
// the null model.
TEST_F(CloneAndListTest, ListWithoutAModelAddsNothing) {
    ListView* list = ListView::create();
    list->pushBackDefaultItem();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(logged("no item model"));
}

TEST_F(CloneAndListTest, ScrollViewHeldAsAPlainNodeFindsItsContent) {
    ScrollView* view = ScrollView::create();
    Layout* item = Layout::create();
    item->setName("coinmodel");
    item->setTag(42);
    view->addChild(item);
    // A scroll view keeps added children in an inner container. Calls made through a Node pointer
    // must still reach them, so lookup, removal and counting have to be redirected by the scroll
    // view itself.
    Node* plain = view;
    EXPECT_EQ(plain->getChildByName("coinmodel"), item);
    EXPECT_EQ(plain->getChildByTag(42), item);
    plain->removeChildByName("coinmodel");
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

TEST_F(CloneAndListTest, ScrollViewJumpsAndScrollsToPercentages) {
    Scene* scene = runScene();
    ScrollView* view = ScrollView::create();
    view->setContentSize({400, 300});
    view->setDirection(ScrollView::Direction::BOTH);
    view->setInnerContainerSize({1400, 1300});
    // The container is 1000 larger than the view on both axes, so one percent is 10 units.
    // Vertical 0 is the top, y = -1000, and 100 the bottom, y = 0; horizontal runs from x = 0 to
    // -1000. So 50 and 25 give (-250, -500), while -20 and 180 are clamped to 0 and 100.
    struct Case {
        float vertical, horizontal;
        Vec2 position;
    } cases[] = {
        {0, 0, {0, -1000}}, {100, 100, {-1000, 0}}, {50, 25, {-250, -500}}, {-20, 180, {-1000, -1000}}};
    for (const Case& c : cases) {
        view->jumpToPercentVertical(c.vertical);
        view->jumpToPercentHorizontal(c.horizontal);
        EXPECT_EQ(view->getInnerContainerPosition(), c.position) << c.vertical << " " << c.horizontal;
    }

    // Jumps worked without a scene, but the timed scroll below needs the view in the running one
    // to receive frames.
    scene->addChild(view);
    std::vector<ScrollView::EventType> events;
    view->addEventListener([&](Ref*, ScrollView::EventType e) { events.push_back(e); });
    // The last case left x at -1000, which is the starting point of the scroll to 50 percent, x =
    // -500.
    view->jumpToPercentVertical(0);
    view->scrollToPercentHorizontal(50, 0.5f, true);
    EXPECT_EQ(view->getInnerContainerPosition().x, -1000) << "not moved before a frame runs";
    // 0.25 s is halfway through the 0.5 s scroll; the next 0.3 s bring the total to 0.55 s, past
    // its end.
    runSeconds(0.25f);
    EXPECT_TRUE(view->isAutoScrolling());
    runSeconds(0.3f);
    EXPECT_FALSE(view->isAutoScrolling());
    // Only x has moved; a horizontal scroll leaves the vertical position at -1000.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-500, -1000));
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 50);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), ScrollView::EventType::AUTOSCROLL_ENDED);
}

}  // namespace
}  // namespace eng::testing
