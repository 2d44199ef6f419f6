// The stage scenes' own additions: scenery per page, ground lines, the bamboo forest's
// stalks and foreground bamboo, and the falling leaves and petals.
#include <gtest/gtest.h>

#include <algorithm>

#include "StageTestSupport.h"
#include "battle/LeafLayer.h"
#include "battle/stages/BambooforestGameScene.h"
#include "battle/stages/PeachGardenGameScene.h"
#include "battle/stages/PlainStages.h"
#include "battle/stages/RecordVideoScene.h"
#include "battle/stages/SceneryStages.h"
#include "data/SkillInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "fighter/GroundInfo.h"

namespace {

// The helpers read `stage`, which makeStage replaces, so they describe the stage made last. A
// pointer to an earlier stage should not be used after the next makeStage, since the fixture's
// hold on it has ended.
class StageScenesTest : public stagetest::StageTest {
  protected:
    // The stage layer's sprites of a picture, left to right.
    std::vector<eng::Sprite*> sprites(const std::string& picture) {
        // Looks only at direct children of the base layer and matches any part of the texture
        // name, so "bamboo/bm_2_" collects every picture with that prefix.
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : stage->getbaseLayer()->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                if (sprite->getTextureName().find(picture) != std::string::npos) found.push_back(sprite);
        // Sorting by x lets tests index the result without depending on the order in which
        // children were added.
        std::sort(found.begin(), found.end(),
                  [](eng::Sprite* a, eng::Sprite* b) { return a->getPositionX() < b->getPositionX(); });
        return found;
    }
    float w() const { return stage->getContentSize().width; }
    // Tells whether the stage lists the node in overItems, the scenery it fades.
    bool fades(eng::Node* node) {
        return std::find(stage->overItems.begin(), stage->overItems.end(), node) != stage->overItems.end();
    }
};

TEST_F(StageScenesTest, SceneryIsBuiltOncePerPageByThePagesRow) {
    TeahouseGameScene* teahouse = makeStage<TeahouseGameScene>("level_0004");
    ASSERT_NE(teahouse, nullptr);
    EXPECT_TRUE(sprites("teahouse/pillar.png").empty()) << "scenery waits for the first page check";
    // Pages outside the row of pictures wrap around: page -1 shows handrail_2 and page 3 shows
    // handrail_0, each placed at its page number times the stage width.
    teahouse->loadPillarsAtPage(-1);
    teahouse->loadPillarsAtPage(3);
    // The repeated call must add nothing; otherwise the handrail_0 and pillar counts below would
    // grow.
    teahouse->loadPillarsAtPage(3);
    ASSERT_EQ(sprites("teahouse/handrail_2.png").size(), 1u);
    EXPECT_FLOAT_EQ(sprites("teahouse/handrail_2.png")[0]->getPositionX(), -w());
    ASSERT_EQ(sprites("teahouse/handrail_0.png").size(), 1u);
    EXPECT_FLOAT_EQ(sprites("teahouse/handrail_0.png")[0]->getPositionX(), 3 * w());
    const std::vector<eng::Sprite*> pillars = sprites("teahouse/pillar.png");
    ASSERT_EQ(pillars.size(), 2u) << "page 3 once";
    EXPECT_EQ(pillars[0]->getName(), "thpillar");
    EXPECT_EQ(pillars[0]->getLocalZOrder(), 130);
    EXPECT_TRUE(fades(pillars[0]));
    EXPECT_FALSE(fades(sprites("teahouse/handrail_0.png")[0]));
    // A focus change asks for the page and its two neighbours. Around page 0 that is -1, 0 and 1;
    // -1 is already built, so only 0 and 1 are appended to the list.
    teahouse->currentFocusPageChanged(0);
    EXPECT_EQ(teahouse->sceneryPages, (std::vector<int>{-1, 3, 0, 1}));

    WarehouseGameScene* warehouse = makeStage<WarehouseGameScene>("level_0002");
    warehouse->loadOverShelf(1);
    ASSERT_EQ(sprites("warehouse/shelf_1.png").size(), 1u);
    eng::Sprite* shelf = sprites("warehouse/shelf_1.png")[0];
    // With the anchor at the top left, this position hangs the shelf from the top edge at the left
    // end of page 1.
    EXPECT_EQ(shelf->getPosition(), eng::Vec2(w(), warehouse->getContentSize().height));
    EXPECT_EQ(shelf->getAnchorPoint(), eng::Vec2(0, 1));
    ASSERT_EQ(sprites("warehouse/pole1_0.png").size(), 1u);
    // Poles sit at fixed offsets from the left end of their page, here 831 and 1912.
    EXPECT_FLOAT_EQ(sprites("warehouse/pole1_0.png")[0]->getPositionX(), w() + 831);
    EXPECT_FLOAT_EQ(sprites("warehouse/pole1_1.png")[0]->getPositionX(), w() + 1912);
    EXPECT_EQ(sprites("warehouse/pole1_1.png")[0]->getName(), "whpole");

    PeakGameScene* peak = makeStage<PeakGameScene>("level_0005");
    peak->loadOverStone(1);
    peak->loadOverStone(2);
    // A page without a stone is still recorded as built, so it is not looked at again.
    EXPECT_EQ(peak->sceneryPages, (std::vector<int>{1, 2}));
    ASSERT_EQ(sprites("items/pkstone4.png").size(), 1u) << "page 1 has none, page 2 its stone";
    EXPECT_FLOAT_EQ(sprites("items/pkstone4.png")[0]->getPositionX(), 2 * w() + 440);

    PalaceGameScene* palace = makeStage<PalaceGameScene>("level_0007");
    palace->currentFocusPageChanged(1);  // pages 0, 1, 2: one tree, on page 0
    ASSERT_EQ(sprites("items/hgtree.png").size(), 1u);
    // Page 0 starts at x = 0, so the tree's offset of 450 is also its position.
    EXPECT_FLOAT_EQ(sprites("items/hgtree.png")[0]->getPositionX(), 450);
    EXPECT_EQ(sprites("items/hgtree.png")[0]->getAnchorPoint(), eng::Vec2(0.6f, 0));

    DrawbridgeGameScene* drawbridge = makeStage<DrawbridgeGameScene>("level_0010");
    drawbridge->currentFocusPageChanged(1);
    EXPECT_EQ(sprites("drawbridge/tree1.png").size(), 1u);
    EXPECT_EQ(sprites("drawbridge/tree2.png").size(), 1u);
    EXPECT_FLOAT_EQ(sprites("drawbridge/tree1.png")[0]->getPositionX(), w() + 420);
}

// RolesPosY and defaultGroundY are globals that outlive a stage. Several stages are made in a row
// so that a value left over from the previous one would fail the next check. In each pair the
// fighters' line lies 110 above the ground line, for example 250 and 140.
TEST_F(StageScenesTest, GroundLinesHoldForTheirStageAndAreSetBackByTheNext) {
    makeStage<DrawbridgeGameScene>("level_0010");
    EXPECT_FLOAT_EQ(GM::RolesPosY, 250);
    EXPECT_FLOAT_EQ(GM::defaultGroundY, 140);
    // The stage's own floor record has to agree with the global ground line.
    EXPECT_FLOAT_EQ(stage->getGroundInfo("floor1")->getGroundLine(), 140);
    makeStage<PalaceGameScene>("level_0007");
    EXPECT_FLOAT_EQ(GM::RolesPosY, 180);
    EXPECT_FLOAT_EQ(GM::defaultGroundY, 70);
    makeStage<ArenaGameScene>("level_0008");
    EXPECT_FLOAT_EQ(GM::RolesPosY, 225);
    EXPECT_FLOAT_EQ(GM::defaultGroundY, 115);
    CommonGameScene* common = makeStage<CommonGameScene>("level_0003");
    EXPECT_EQ(common->TargetSize, 1);
}

TEST_F(StageScenesTest, BambooIsPlantedPerPageAndAStruckStalkDropsLeaves) {
    // The stalk records must exist before the stage is made, because creating the forest already
    // plants pages -1, 0 and 1.
    for (int i = 1; i <= 3; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "item_bamboo_%04d", i);
        gm()->getGameItemConstInfo(id) =
            parseJson(std::string(R"({"category": "bamboo", "id": ")") + id + "\"}");
    }
    BambooforestGameScene* forest = makeStage<BambooforestGameScene>("level_0003");
    ASSERT_NE(forest, nullptr);
    EXPECT_FLOAT_EQ(forest->itemUseChance, 20);
    EXPECT_EQ(forest->bambooPages, (std::vector<int>{-1, 0, 1}));
    std::vector<float> stalks;
    for (GameItem* pillar : forest->pillarItems) {
        stalks.push_back(pillar->getPositionX());
        EXPECT_FLOAT_EQ(pillar->getPositionY(), 140);
        EXPECT_EQ(pillar->getLocalZOrder(), 105);
        EXPECT_EQ(pillar->category, "bamboo");
        // The group is only checked as a range, 0 to 4, while the positions below are fixed.
        EXPECT_GE(pillar->group, 0);
        EXPECT_LT(pillar->group, 5);
        EXPECT_NE(std::find(forest->gameItems.begin(), forest->gameItems.end(), pillar),
                  forest->gameItems.end());
    }
    // Stalks are listed in planting order: three on page -1, two on page 0 and two on page 1,
    // seven in all. The vectors are compared exactly, without the tolerance of EXPECT_FLOAT_EQ.
    EXPECT_EQ(stalks,
              (std::vector<float>{-w() + 758, -w() + 890, -w() + 1400, 671, 1642, w() + 460, w() + 566}));
    // Page -1 takes the bm_2_ pictures and page 0 the bm_0_ ones, the same wrap-around as in the
    // teahouse.
    const std::vector<eng::Sprite*> front = sprites("bamboo/bm_2_");
    ASSERT_EQ(front.size(), 3u);
    EXPECT_FLOAT_EQ(front[0]->getPositionX(), -w());
    EXPECT_FLOAT_EQ(front[1]->getPositionX(), -w() + 415);
    EXPECT_FLOAT_EQ(front[2]->getPositionX(), -w() + 1673);
    const std::vector<eng::Sprite*> pageZero = sprites("bamboo/bm_0_");
    ASSERT_EQ(pageZero.size(), 2u);
    // Anchors are fractions of the picture's size, so multiplying by the width gives the pivot in
    // picture units, 428 for the first.
    EXPECT_FLOAT_EQ(pageZero[0]->getAnchorPoint().x * pageZero[0]->getContentSize().width, 428);
    EXPECT_FLOAT_EQ(pageZero[1]->getAnchorPoint().x * pageZero[1]->getContentSize().width, 160);
    EXPECT_EQ(pageZero[0]->getName(), "bam20");
    EXPECT_EQ(pageZero[0]->getLocalZOrder(), 129);
    EXPECT_TRUE(fades(pageZero[0]));
    forest->loadDynamicBamboosAtPage(0);
    EXPECT_EQ(forest->pillarItems.size(), 7u) << "a planted page plants nothing";

    LeafLayer* leaves = forest->getLeafSceneLayer();
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(leaves->getParent(), forest->getbaseLayer());
    EXPECT_EQ(leaves->getLocalZOrder(), 116);
    EXPECT_EQ(leaves->leafBatches.size(), 3u);
    // The layer may already hold leaves, so the strike is measured as a difference from this
    // count.
    const std::size_t before = leaves->leafCount();
    // Clearing the log keeps sounds from making the stage out of the count below.
    eng::AudioEngine::clearCallLog();
    // Index 3 is the first stalk of page 0, after the three of page -1. One strike drops 20 leaves
    // and plays the sound once.
    forest->GameItemReceivedAction(forest->pillarItems[3]);
    EXPECT_EQ(leaves->leafCount(), before + 20);
    int drops = 0;
    for (const auto& call : eng::AudioEngine::getCallLog())
        drops += call.file.find("leafDrop.wav") != std::string::npos;
    EXPECT_EQ(drops, 1);

    // The pillar answer's chance: 21 draws in 100 pass with 20.
    VavareraraRodida* fighter = addHero(3000, true);
    SkillInfo skill;
    skill.range = 50;
    int answered = 0;
    for (int i = 0; i < 400; ++i)
        answered += forest->getUsableItemInfoForSkill(fighter, &skill).found;
    // At 21 in 100, 400 draws give about 84 answers with a standard deviation near 8, so these
    // limits leave more than five deviations on either side and chance failures are very unlikely.
    EXPECT_GT(answered, 40);
    EXPECT_LT(answered, 130);
}

TEST_F(StageScenesTest, LeavesKeepTheirPopulationAroundTheFocusPage) {
    PeachGardenGameScene* garden = makeStage<PeachGardenGameScene>("level_0006");
    ASSERT_NE(garden, nullptr);
    LeafLayer* petals = garden->petalLayer;
    ASSERT_NE(petals, nullptr);
    EXPECT_EQ(petals->leafBatches.size(), 2u);
    EXPECT_EQ(petals->leafCount(), 100u);
    EXPECT_EQ(petals->getAnchorPoint(), eng::Vec2(0.5f, 0));
    garden->currentFocusPageChanged(0);
    EXPECT_EQ(petals->leafCount(), 100u) << "the same page adds nothing";

    const eng::Size window = eng::Director::getInstance()->getWinSize();
    // Each batch holds its own leaves, so they are gathered from all batches before being
    // inspected.
    auto allLeaves = [petals] {
        std::vector<eng::Node*> leaves;
        for (eng::SpriteBatchNode* batch : petals->leafBatches)
            for (eng::Node* leaf : batch->getChildren())
                leaves.push_back(leaf);
        return leaves;
    };
    garden->currentFocusPageChanged(1);
    EXPECT_EQ(petals->getPageNumber(), 1);
    // Moving to page 1 launches 50 more and keeps the earlier 100. A leaf's tag is the page it was
    // launched for, which is how the loop below picks out the new ones.
    EXPECT_EQ(petals->leafCount(), 150u);
    int pageOne = 0;
    for (eng::Node* leaf : allLeaves()) {
        if (leaf->getTag() != 1) continue;
        ++pageOne;
        // Page 1 launches across itself and both neighbours: from the start of page 0 to the end
        // of page 2, so x runs from 0 to three window widths. No frames have run since the launch,
        // so the leaves are still at their starting points, 80 above the window.
        EXPECT_GE(leaf->getPositionX(), 0);
        EXPECT_LE(leaf->getPositionX(), 3 * window.width);
        EXPECT_FLOAT_EQ(leaf->getPositionY(), window.height + 80);
        EXPECT_FLOAT_EQ(leaf->getScale(), 0.5f);
        // An anchor y of 3 puts the pivot well above the picture, so a rotation swings the leaf
        // instead of spinning it in place.
        EXPECT_EQ(leaf->getAnchorPoint(), eng::Vec2(0.5f, 3.0f));
    }
    EXPECT_EQ(pageOne, 50);
    // A hit drops its leaves at exactly the given x, and this sets them apart from the spread-out
    // ones.
    petals->HitTheBambooAtPointX(3000);
    int burst = 0;
    for (eng::Node* leaf : allLeaves())
        burst += leaf->getPositionX() == 3000 && leaf->getPositionY() == window.height + 80;
    EXPECT_EQ(burst, 20);

    // A page-0 leaf that lands after the focus moved on is not replaced; a page-1 leaf is.
    LeafLayer* alone = LeafLayer::create({"peachgarden/petal1.png"});
    ASSERT_NE(alone, nullptr);
    scene->addChild(alone);  // the leaves' actions run on a running layer
    alone->fixedLauncherCenter(1);
    runFrames(1);
    // Finds a leaf of the page that still has an action running, or null if there is none. The
    // tests call resetLeafPos on it by hand to make it land now.
    auto landing = [alone](int page) -> eng::Sprite* {
        for (eng::Node* leaf : alone->leafBatches.at(0)->getChildren())
            if (leaf->getTag() == page && leaf->getNumberOfRunningActions() > 0)
                return dynamic_cast<eng::Sprite*>(leaf);
        return nullptr;
    };
    const std::size_t count = alone->leafCount();
    // 100 leaves from page 0 and 50 launched for page 1.
    ASSERT_EQ(count, 150u);
    alone->resetLeafPos(landing(0));
    // 130 frames at 1/60 s are about 2.17 s, just longer than the longest fade.
    runFrames(130);  // the landed leaf fades (at most 2 s) and goes; no other leaf lands yet
    EXPECT_EQ(alone->leafCount(), count - 1) << "no replacement for a page-0 leaf";
    alone->resetLeafPos(landing(1));
    runFrames(130);
    // The count stays at 149: the page-1 leaf went, but a new one took its place.
    EXPECT_EQ(alone->leafCount(), count - 1) << "a page-1 leaf is replaced one for one";

    LeafLayer* none = LeafLayer::create({});
    ASSERT_NE(none, nullptr) << "no pictures: an empty layer";
    EXPECT_EQ(none->leafCount(), 0u);
    // With no batch to put a leaf in, both a page change and a hit must leave the layer empty.
    none->fixedLauncherCenter(4);
    none->HitTheBambooAtPointX(10);
    EXPECT_EQ(none->leafCount(), 0u);
}

}  // namespace

namespace {

TEST_F(StageScenesTest, TheRecordingStageShowsOneShowcaseFighterOnTheVideoBackdrop) {
    // Both flags start opposite to what the stage should set, so the checks below show that making
    // it changed them.
    gm()->m_bRoleAIPaused = false;
    player()->isDebugMode = true;
    RecordVideoScene* recording = makeStage<RecordVideoScene>("level_0001");
    ASSERT_NE(recording, nullptr);
    EXPECT_FLOAT_EQ(GM::RolesPosY, 800);
    EXPECT_FLOAT_EQ(GM::defaultGroundY, 690);
    EXPECT_TRUE(gm()->m_bRoleAIPaused);
    EXPECT_FALSE(player()->isDebugMode);
    EXPECT_TRUE(recording->battleStarted);
    EXPECT_TRUE(recording->gameItems.empty()) << "no props before the first page check";
    for (eng::Node* tile : recording->backgroundTiles) {
        EXPECT_FALSE(tile->isVisible()) << "the tiles are not full-frame pictures";
        EXPECT_NE(dynamic_cast<eng::Sprite*>(tile)->getTextureName().find("videoBG.png"), std::string::npos);
    }
    ASSERT_EQ(recording->getPlayersArray().size(), 1u);
    VavareraraRodida* showcase = recording->getPlayersArray().at(0);
    EXPECT_EQ(recording->getAimPlayer(), showcase);
    EXPECT_EQ(showcase->teamId, 2);
    // Half of the 2048-wide design frame, standing on the RolesPosY line of 800.
    EXPECT_EQ(showcase->getPosition(), eng::Vec2(1024, 800));
    EXPECT_FLOAT_EQ(showcase->curHP, 999);
    EXPECT_EQ(showcase->getDelegate(), recording);
}

}  // namespace
