// The melee weapon on the ground and in the hand: a dropped weapon lies on the fighter's
// ground line for anyone to pick up, a configured weapon can be dropped new, and the
// equipped weapon can be replaced by another item.
#include <algorithm>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "fighter/GameItemBase.h"
#include "fighter/GroundInfo.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {

constexpr float kDroppedWeaponSeconds = 9;
constexpr float kDroppedNewItemSeconds = 5;

}  // namespace

float VavareraraRodida::groundLineForItems() const {
    return curGroundInfo ? curGroundInfo->getGroundLine() : groundY;
}

void VavareraraRodida::dropOneWeaponOnGround(GameItemBase* item) {
    PlayerInfo* p = current::player();
    if (!item || !p || p->getFeatureUnlockValue("pickUpWeapon") < 1) return;
    item->setVisible(true);
    item->setTrigger(this);
    item->team = teamId;
    item->detach();
    item->setPosition(getPositionX(), groundLineForItems());
    item->addShadow();
    item->removeSelfWithDelay(kDroppedWeaponSeconds);
    item->curHp = std::max(1.0f, item->curHp * 0.7f);
    if (delegate) delegate->showUseItemHintAtPos(item, eng::Vec2(0, 20));
}

GameItemBase* VavareraraRodida::dropOneWeaponOnGround(const std::string& itemId) {
    if (!delegate) return nullptr;
    const Json::Value& record = GameManager::sharedManager()->getGameItemConstInfo(itemId);
    if (!record.isObject() || record.empty()) {
        eng::log("fighter: no item record \"%s\" to drop", itemId.c_str());
        return nullptr;
    }
    GameItemBase* item = delegate->addGameItemWithJsonData(record);
    if (!item) return nullptr;
    item->setTrigger(this);
    item->setdirection(getdirection());
    item->team = teamId;
    item->setPosition(getPositionX(), groundLineForItems());
    item->removeSelfWithDelay(kDroppedNewItemSeconds);
    const eng::Size size = item->getContentSize();
    delegate->showUseItemHintAtPos(item, eng::Vec2(0.5f * size.width, 1.1f * size.height));
    return item;
}

void VavareraraRodida::replaceEquippedMeleeWeaponWithItem(GameItemBase* item) {
    if (equippedWeapon && equippedWeapon != item) equippedWeapon->removeSelf();
    equippedWeapon = item;
    setColorAccordingToTeamId();
}
