/*
 * Builds the panel from its layout and turns button presses into changes of the current player's
 * record. Setup gives each button its number as a tag, and the shared touch callback switches on
 * that tag, so the layout's button names and the switch cases must stay in step. Changes that
 * leave the switch by break are saved together at the end.
 */
#include "menus/DebugView.h"

#include <cstdio>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Color.h"
#include "engine/ui/LayoutLoader.h"
#include "gm/GameManager.h"
#include "ui/LayoutChild.h"

DebugView* DebugView::create() {
    auto* view = new DebugView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool DebugView::init() {
    if (!eng::Layer::init()) return false;
    if (eng::LayerColor* veil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 100))) addChild(veil);
    eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile);
    // A missing layout still counts as success: the layer then holds just the veil.
    if (!root) return true;
    addChild(root);
    for (int i = 0; i < kButtonCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Btn%d", i);
        auto* button = dynamic_cast<eng::ui::Widget*>(layoutChild(root, name, DebugView::kLayoutFile));
        if (!button) continue;
        // The tag is what BtnCallbak dispatches on: "Btn6" gets tag 6 and grants coins.
        button->setTag(i);
        button->setTouchEnabled(true);
        button->setSwallowTouches(false);
        button->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { BtnCallbak(sender, type); });
    }
    return true;
}

void DebugView::BtnCallbak(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    // The listener hears every phase of a touch; acting on the release alone grants once per
    // press.
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<eng::Node*>(sender);
    PlayerInfo* player = current::player();
    if (!node) return;
    const int tag = node->getTag();
    // Handled before the player check, so the panel can be hidden even when there is no current
    // player.
    if (tag == 0) {
        setVisible(false);
        return;
    }
    if (!player) return;
    switch (tag) {
        case 1:
            player->addTestBook();
            break;
        case 2:
            player->addTestWeapon();
            break;
        case 3:
            player->addTestSkin();
            break;
        case 4:
            player->addTestColor();
            break;
        case 5:
            player->unlockAllBattleMaps = true;
            break;
        case 6:
            player->addCoin(5000);
            break;
        case 7:
            player->addGold(1000);
            break;
        case 8:
            player->generateRobotInfoFiles();
            // Returns instead of breaking, so this button does not save the record.
            return;
        case 9:
            player->setLevel(50);
            break;
        case 10: {
            const int level = player->getLevel();
            // Steps up one level per press and wraps after 51: 50 becomes 51, then 51 becomes 1.
            player->setLevel(level > 50 ? 1 : level + 1);
            break;
        }
        case 11:
            player->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack5");
            break;
        default:
            return;
    }
    player->saveJsonData();
}
