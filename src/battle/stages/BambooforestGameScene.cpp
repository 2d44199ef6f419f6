/*
 * Dresses the street stage as a forest that grows with the view. Loading adds the leaf layer and
 * plants pages -1 to 1; a later focus change moves the leaves and plants what is missing around
 * the new page. Stalks join the stage's item lists, foreground pictures join overItems, and a
 * reported item passes its x on to the leaves.
 */
#include "battle/stages/BambooforestGameScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "battle/GameItem.h"
#include "battle/LeafLayer.h"
#include "battle/stages/PagedScenery.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"

namespace {

// All three are depths on the stage layer: the leaves fall in front of the stalks (116 over 105)
// and behind the foreground bamboo (129).
constexpr int kLeafDepth = 116;
constexpr int kStalkDepth = 105;
constexpr int kForegroundDepth = 129;
constexpr float kStalkBase = 140;

// Stalk offsets from the page's left edge, by the page's row.
const std::vector<float> kStalks[3] = {{671, 1642}, {460, 566}, {758, 890, 1400}};

// Foreground bamboo by row: where its anchor stands and how far the anchor lies from the
// picture's left edge.
struct Foreground {
    float dx;
    float px;
};
const std::vector<Foreground> kForeground[3] = {
    {{1128, 428}, {1410, 160}}, {{22, 302}, {252, 164}, {1790, 550}}, {{0, 80}, {415, 280}, {1673, 470}}};

}  // namespace

INKFIST_STAGE_FACTORIES(BambooforestGameScene)

BambooforestGameScene::BambooforestGameScene() {
    itemUseChance = 20;
}

void BambooforestGameScene::loadLevelData() {
    StreetGameScene::loadLevelData();
    LeafLayer* leaves = LeafLayer::create({"bamboo/yezi1.png", "bamboo/yezi2.png", "bamboo/yezi3.png"});
    if (!leaves || !baseLayer) return;
    leaves->setIgnoreAnchorPointForPosition(false);
    leaves->setAnchorPoint(eng::Vec2(0.5f, 0));
    leaves->setPosition(getContentSize().width * 0.5f, 0);
    baseLayer->addChild(leaves, kLeafDepth);
    setLeafSceneLayer(leaves);
}

void BambooforestGameScene::loadGameItems() {
    StreetGameScene::loadGameItems();
    loadDynamicBamboos();
}

void BambooforestGameScene::loadDynamicBamboos() {
    for (int page : {-1, 0, 1})
        loadDynamicBamboosAtPage(page);
}

void BambooforestGameScene::currentFocusPageChanged(int page) {
    if (LeafSceneLayer) LeafSceneLayer->fixedLauncherCenter(page);
    // Neighbours are planted before the view reaches them. Going from page 0 to page 1 asks for 0,
    // 1 and 2, of which the first two already stand.
    for (int p : {page - 1, page, page + 1})
        loadDynamicBamboosAtPage(p);
}

void BambooforestGameScene::loadDynamicBamboosAtPage(int page) {
    if (std::find(bambooPages.begin(), bambooPages.end(), page) != bambooPages.end()) return;
    bambooPages.push_back(page);
    if (!baseLayer) return;
    // Pages repeat the tables in threes: page 4 uses row 1, and page -1 uses row 2, with x0 one
    // stage width left of zero.
    const int k = stagescenery::rowOf(page);
    const float x0 = getContentSize().width * static_cast<float>(page);

    for (float dx : kStalks[k]) {
        char id[32];
        // The number is padded to four digits to match the record ids, so 2 gives
        // "item_bamboo_0002".
        std::snprintf(id, sizeof id, "item_bamboo_%04d", static_cast<int>(eng::random() % 3) + 1);
        const Json::Value record = GM::GameManager::sharedManager()->getGameItemConstInfo(id);
        if (!record.isObject())
            eng::log("BambooforestGameScene: item record \"%s\" is missing, its stalk is built from nothing",
                     id);
        GameItem* stalk = GameItem::createWithJsonData(record);
        if (!stalk) continue;
        stalk->setPosition(x0 + dx, kStalkBase);
        // The base line must match the y the stalk stands at, so both take kStalkBase.
        stalk->setBaseLine(kStalkBase);
        stalk->battleScene = this;
        stalk->group = static_cast<int>(eng::random() % 5);
        baseLayer->addChild(stalk, kStalkDepth);
        gameItems.pushBack(stalk);
        pillarItems.push_back(stalk);
        stalk->release();  // the stage and the item list hold it
    }

    for (std::size_t j = 0; j < kForeground[k].size(); ++j) {
        // Row and index name the picture: the third entry of row 1 loads "bamboo/bm_1_2.png".
        // Reordering kForeground would pair the offsets with other pictures.
        const std::string picture = "bamboo/bm_" + std::to_string(k) + "_" + std::to_string(j) + ".png";
        eng::Sprite* bamboo = eng::Sprite::create(picture);
        if (!bamboo) {
            eng::log("BambooforestGameScene: picture \"%s\" is missing, page %d goes without it",
                     picture.c_str(), page);
            continue;
        }
        const float width = bamboo->getContentSize().width;
        // Anchors are fractions, so the pixel offset is divided by the width; a picture without
        // width gets 0 instead of a division by zero. The first entry of row 0 puts the point 428
        // pixels into the picture at x0 + 1128, so its left edge lies at x0 + 700.
        bamboo->setAnchorPoint(eng::Vec2(width > 0 ? kForeground[k][j].px / width : 0, 0));
        bamboo->setPosition(x0 + kForeground[k][j].dx, 0);
        baseLayer->addChild(bamboo, kForegroundDepth);
        bamboo->setName("bam20");
        overItems.pushBack(bamboo);
    }
}

void BambooforestGameScene::GameItemReceivedAction(GameItem* item) {
    SoundManager::sharedManager()->playEventEffectWithFileName("leafDrop.wav");
    if (LeafSceneLayer && item) LeafSceneLayer->HitTheBambooAtPointX(item->getPositionX());
}
