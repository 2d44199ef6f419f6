// The fighter skeleton is parsed once: the next battle builds its fighters from the data
// the first one parsed, while the purges between the battles still drop the pictures and
// frames that nothing shows any more.
#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonData.h"
#include "fighter/CrowdBattle.h"

namespace {

TEST(SkeletonAcrossBattlesTest, TheNextBattleDoesNotParseTheFighterSkeletonAgain) {
    crowdbattle::CrowdBattle world;
    world.start();
    eng::SkeletonData::purgeCache();
    const std::size_t before = eng::SkeletonData::parseCount();
    GameScene* first = world.enterBattle();
    ASSERT_NE(first, nullptr);
    const std::size_t parsed = eng::SkeletonData::parseCount() - before;
    EXPECT_GE(parsed, 1u) << "the first battle parses the fighter skeleton";
    const std::size_t cached = eng::SkeletonData::cachedCount();

    eng::TextureCache* textures = eng::TextureCache::getInstance();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    const std::size_t texturesInBattle = textures->getTextureCount();
    const std::size_t framesInBattle = frames->getSpriteFrameCount();
    ASSERT_GT(texturesInBattle, 0u);
    world.leaveBattle();
    EXPECT_LT(textures->getTextureCount(), texturesInBattle) << "the battle's pictures are dropped";
    EXPECT_LE(frames->getSpriteFrameCount(), framesInBattle);
    EXPECT_EQ(eng::SkeletonData::cachedCount(), cached) << "the parsed skeletons stay";

    GameScene* second = world.enterBattle();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_NE(second->mainRolePlayer->getSkeletonPlayer(), nullptr);
    EXPECT_EQ(eng::SkeletonData::parseCount() - before, parsed) << "nothing was parsed again";
    world.close();
}

}  // namespace
