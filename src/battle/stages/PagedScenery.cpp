/*
 * Places a page's pieces relative to the page's left edge, at most once for each list of built
 * pages. The caller owns that list, and a page enters it before its pieces are made. In a scene
 * 2048 wide, page 2 starts at x 4096.
 */
#include "battle/stages/PagedScenery.h"

#include <algorithm>

#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace stagescenery {

void buildPage(GameScene* scene, std::vector<int>& builtPages, int page, const std::vector<Piece>& pieces) {
    if (std::find(builtPages.begin(), builtPages.end(), page) != builtPages.end()) return;
    builtPages.push_back(page);
    eng::Node* stage = scene->getbaseLayer();
    if (!stage) return;
    const float x0 = scene->getContentSize().width * static_cast<float>(page);
    for (const Piece& piece : pieces) {
        eng::Sprite* sprite = eng::Sprite::create(piece.picture);
        if (!sprite) {
            eng::log("stage scenery: picture \"%s\" is missing, page %d goes without it",
                     piece.picture.c_str(), page);
            continue;
        }
        sprite->setAnchorPoint(piece.anchor);
        // The anchor decides which point meets the edge: with an anchor y of 1, a hanging piece
        // touches the scene's top with its own top.
        sprite->setPosition(x0 + piece.dx, piece.hangsFromTop ? scene->getContentSize().height : 0);
        stage->addChild(sprite, piece.z);
        if (!piece.fadeName.empty()) {
            sprite->setName(piece.fadeName);
            scene->overItems.pushBack(sprite);
        }
    }
}

}  // namespace stagescenery
