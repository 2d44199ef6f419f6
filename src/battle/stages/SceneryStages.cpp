/*
 * Puts foreground scenery into five street stages page by page. When the focus page changes, a
 * stage asks its loader for the neighbouring pages as well, the loader picks its pieces by
 * rowOf(page), and stagescenery::buildPage gets them together with the scene's own sceneryPages
 * list. The drawbridge and palace constructors also set the global height of the fighters and of
 * the ground.
 */
#include "battle/stages/SceneryStages.h"

#include <string>

#include "battle/stages/PagedScenery.h"
#include "gm/GameTypes.h"

using stagescenery::Piece;
using stagescenery::rowOf;

INKFIST_STAGE_FACTORIES(TeahouseGameScene)
INKFIST_STAGE_FACTORIES(PeakGameScene)
INKFIST_STAGE_FACTORIES(DrawbridgeGameScene)
INKFIST_STAGE_FACTORIES(PalaceGameScene)
INKFIST_STAGE_FACTORIES(WarehouseGameScene)


namespace {

// Focus page 0 asks for pages -1, 0 and 1 in that order, so a loader has to cope with a negative
// page.
template <typename Load>
void aroundPage(int page, Load load) {
    load(page - 1);
    load(page);
    load(page + 1);
}

const eng::Vec2 kBottomCentre(0.5f, 0);

}  // namespace

// ---- teahouse ----

void TeahouseGameScene::currentFocusPageChanged(int page) {
    aroundPage(page, [this](int p) { loadPillarsAtPage(p); });
}

void TeahouseGameScene::loadPillarsAtPage(int page) {
    const int k = rowOf(page);
    stagescenery::buildPage(
        this, sceneryPages, page,
        {Piece{"teahouse/handrail_" + std::to_string(k) + ".png", eng::Vec2(0, 0), 0, false, 129, ""},
         Piece{"teahouse/pillar.png", kBottomCentre, 0, false, 130, "thpillar"}});
}

// ---- peak ----

void PeakGameScene::currentFocusPageChanged(int page) {
    aroundPage(page, [this](int p) { loadOverStone(p); });
}

void PeakGameScene::loadOverStone(int page) {
    // Indexed by rowOf(page), which therefore has to stay within 0 to 2. The empty middle row
    // gives its pages no stone.
    static const std::vector<Piece> rows[3] = {
        {Piece{"items/pkstone1.png", kBottomCentre, 530, false, 129, "pkstone"}},
        {},
        {Piece{"items/pkstone4.png", kBottomCentre, 440, false, 129, "pkstone"}}};
    stagescenery::buildPage(this, sceneryPages, page, rows[rowOf(page)]);
}

// ---- drawbridge ----

DrawbridgeGameScene::DrawbridgeGameScene() {
    // These are globals, not members, so code that places fighters by GM::RolesPosY reads the new
    // height from here on.
    GM::RolesPosY = 250;
    GM::defaultGroundY = 140;
}

void DrawbridgeGameScene::currentFocusPageChanged(int page) {
    aroundPage(page, [this](int p) { loadTree(p); });
}

void DrawbridgeGameScene::loadTree(int page) {
    const int k = rowOf(page);
    std::vector<Piece> pieces;
    // Row 0 has no tree, yet buildPage is still called with the empty list.
    if (k != 0)
        pieces.push_back(Piece{"drawbridge/tree" + std::to_string(k) + ".png", kBottomCentre, 420, false, 129,
                               "dbritree"});
    stagescenery::buildPage(this, sceneryPages, page, pieces);
}

// ---- palace ----

PalaceGameScene::PalaceGameScene() {
    GM::RolesPosY = 180;
    GM::defaultGroundY = 70;
}

void PalaceGameScene::currentFocusPageChanged(int page) {
    aroundPage(page, [this](int p) { loadOverTree(p); });
}

void PalaceGameScene::loadOverTree(int page) {
    std::vector<Piece> pieces;
    if (rowOf(page) == 0)
        pieces.push_back(Piece{"items/hgtree.png", eng::Vec2(0.6f, 0), 450, false, 129, "hgtree"});
    stagescenery::buildPage(this, sceneryPages, page, pieces);
}

// ---- warehouse ----

void WarehouseGameScene::currentFocusPageChanged(int page) {
    aroundPage(page, [this](int p) { loadOverShelf(p); });
}

void WarehouseGameScene::loadOverShelf(int page) {
    // One pair of x offsets for each row: row 1 sets its poles at 831 and 1912.
    static const float kPoleOffsets[3][2] = {{870, 1951}, {831, 1912}, {907, 1989}};
    const int k = rowOf(page);
    const std::string row = std::to_string(k);
    stagescenery::buildPage(
        this, sceneryPages, page,
        {Piece{"warehouse/shelf_" + row + ".png", eng::Vec2(0, 1), 0, true, 129, ""},
         Piece{"warehouse/pole" + row + "_0.png", kBottomCentre, kPoleOffsets[k][0], false, 129, "whpole"},
         Piece{"warehouse/pole" + row + "_1.png", kBottomCentre, kPoleOffsets[k][1], false, 129, "whpole"}});
}
