/*
 * Checks how breakable props are looked up by kind and how they burst into pieces. Kind numbers
 * lead to names, and names to pictures and per-fragment data, so tests that break something first
 * write the kind's pictures or config, then call the static helpers. Those helpers share the
 * texture cache and the loaded config, which is why the writes must come first. A burst is a node
 * whose children are fragment sprites and a particle puff, and each fragment's fall is timed by an
 * action.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/GameItemTestSupport.h"
#include "battle/SceneObject.h"
#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace battletest {
namespace {

class SceneObjectTest : public GameItemTest {
  protected:
    // Gives the kind `entries` identical fragment records; the count should match the number of
    // fragment pictures the test writes.
    void writeFragmentConfig(const std::string& kind, int entries) {
        Json::Value doc(Json::objectValue);
        // The reference points into doc, so the records appended below end up in the document
        // handed to setConfig.
        Json::Value& list = doc[kind] = Json::Value(Json::arrayValue);
        for (int i = 0; i < entries; ++i)
            list.append(parseJson(R"({"ang": [0, 90], "center": [0.5, 0.5]})"));
        setConfig(11, "gameobjectConfig.json", doc);
    }
};

TEST_F(SceneObjectTest, KindNamesAndClasses) {
    EXPECT_EQ(SceneObject::typeForItemName("whbamboo2"), 57);
    // Names match by exact case, and an unknown or empty name gives -1.
    EXPECT_EQ(SceneObject::typeForItemName("WHBAMBOO2"), -1);
    EXPECT_EQ(SceneObject::typeForItemName(""), -1);
    EXPECT_EQ(SceneObject::typeForItemName("dbrgplank4"), 108);
    EXPECT_TRUE(SceneObject::canExploded(0));
    // 41 is the last kind that breaks and 42 the first that does not; the burst test below uses
    // the same two numbers.
    EXPECT_TRUE(SceneObject::canExploded(41));
    EXPECT_FALSE(SceneObject::canExploded(42));
    EXPECT_FALSE(SceneObject::canExploded(-1));
    EXPECT_TRUE(SceneObject::isJarOrBowl(32));
    EXPECT_TRUE(SceneObject::isWoodTableChair(30));
    EXPECT_TRUE(SceneObject::isWoodBoxBarrel(38));
    EXPECT_TRUE(SceneObject::isWoodBole(36));
    EXPECT_TRUE(SceneObject::isParentContentsType(5));
    EXPECT_TRUE(SceneObject::isChildContentsType(13));
    EXPECT_TRUE(SceneObject::canInteration(-1));
    EXPECT_FALSE(SceneObject::canInteration(65));
}

TEST_F(SceneObjectTest, TexturesOfABreakableKindLoadItsFragmentsFirst) {
    EXPECT_EQ(SceneObject::textureName(-1), "");
    EXPECT_EQ(SceneObject::textureName(57), "items/whbamboo2.png");
    writeBreakableKind("smjar", 80, 100, 4);
    writeFragmentConfig("smjar", 4);
    // Asking for a breakable kind's picture also loads its fragments, so the cache must hold
    // pictures 1 to 4 afterwards.
    EXPECT_EQ(SceneObject::textureName(14), "items/smjar.png");
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(cache->getTextureForKey("items/smjar/" + std::to_string(n) + ".png"), nullptr) << n;
    EXPECT_EQ(SceneObject::getItemData(15).size(), 0u) << "a kind the document lacks";
}

TEST_F(SceneObjectTest, ABurstReplacesABreakableItemAndOthersOnlyDropTheirPieces) {
    writeBreakableKind("arnsword2", 60, 200, 3);
    writeResPicture("items/weapon.png", 40, 100);
    writeResPicture("items/jdbaozi.png", 10, 10);
    makeScene();
    GameItem* weapon = placeProp(R"({"category": "weapon"})", 500);
    // The type is 12 only while the pieces are added, then becomes 42, so the prop holds pieces
    // but cannot burst.
    weapon->setItemType(12);  // a steamer's pieces, on a kind that does not break
    weapon->addContainerItems(46, scene->getbaseLayer());
    weapon->setItemType(42);
    ASSERT_EQ(weapon->containerPieces.size(), 14u);
    for (eng::Node* piece : weapon->containerPieces) {
        EXPECT_LE(std::fabs(piece->getPositionX() - weapon->getPositionX()), 75);
        EXPECT_NEAR(piece->getPositionY() - weapon->getPositionY(), 57, 15);
    }
    // No burst node comes back for a kind above 41, yet the call still sets the held pieces
    // moving.
    EXPECT_EQ(SceneObject::createObject(weapon, 42), nullptr);
    EXPECT_EQ(SceneObject::createObject(weapon, 108), nullptr);
    EXPECT_GT(weapon->containerPieces.at(0)->getNumberOfRunningActions(), 0u) << "the pieces are thrown out";

    GameItem* sword = placeProp(R"({"category": "arnsword2"})", 800);
    eng::Node* burst = SceneObject::createObject(sword, 41);
    ASSERT_NE(burst, nullptr);
    // Only sprites are counted, because a burst can also hold a particle system.
    int fragments = 0;
    for (eng::Node* child : burst->getChildren())
        if (dynamic_cast<eng::Sprite*>(child)) ++fragments;
    EXPECT_EQ(fragments, 3);
    EXPECT_NEAR(burst->getPositionX(), sword->getPositionX(), 1e-3);
}

TEST_F(SceneObjectTest, FragmentsFallToTheGroundAndThePuffTakesTheKindsColour) {
    writeFragmentPuff();
    for (const char* kind : {"ver20bmbarrel", "pgwinejar", "pkgrass"})
        writeBreakableKind(kind, 80, 100, 2);
    eng::Node* resting = SceneObject::createFragments(3, eng::Vec2(500, 165), 0, 115);
    eng::ParticleSystem* puff = nullptr;
    for (eng::Node* child : resting->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) puff = p;
    ASSERT_NE(puff, nullptr);
    EXPECT_NEAR(puff->getStartColor().r, 73 / 255.0f, 1e-4);
    eng::Node* blue = SceneObject::createFragments(19, eng::Vec2(500, 165), 0, 115);
    for (eng::Node* child : blue->getChildren()) {
        auto* p = dynamic_cast<eng::ParticleSystem*>(child);
        if (p) {
            EXPECT_NEAR(p->getStartColor().b, 211 / 255.0f, 1e-4);
        }
    }

    for (int i = 0; i < 50; ++i) {
        // Durations are random, so 50 draws are checked against bounds: a 50-unit drop takes 0.01
        // + 0.5 + 50/300, about 0.68 s, up to about 0.98 s.
        eng::RefPtr<eng::ActionInterval> low(SceneObject::explodeAction(-50, 0));
        EXPECT_GE(low->getDuration(), 0.01f + 0.5f + 50 / 300.0f - 1e-4);
        EXPECT_LE(low->getDuration(), 0.01f + 0.8f + 50 / 300.0f + 1e-4);
        // A drop of 350 must last at least 1.61 s.
        eng::RefPtr<eng::ActionInterval> high(SceneObject::explodeAction(-350, 0));
        EXPECT_GE(high->getDuration(), 0.01f + 1.5f + 0.1f);
    }
}

}  // namespace
}  // namespace battletest
