// Throwing weapons and held items: taking a throwing weapon into the left hand, making a
// held item from an item id, throws of several items, and the flight of a fighter off the
// battle field.
#include <cstdlib>

#include "data/BattleLevelInfo.h"
#include "data/BattleRoleInfo.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "fighter/BoneInfo.h"
#include "fighter/GameItemBase.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/RoleTask.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {

constexpr int kThrownItemZ = 111;
constexpr int kCollisionGroups = 5;
const char* const kDefaultThrowingWeapon = "item_throwingWeapon_0001";

// A copy of the item record of the id, or none (with a log line) for an unknown id.
bool itemRecordOf(const std::string& itemId, Json::Value& record) {
    const Json::Value& found = GameManager::sharedManager()->getGameItemConstInfo(itemId);
    if (!found.isObject() || found.empty()) {
        eng::log("fighter: no item record \"%s\"", itemId.c_str());
        return false;
    }
    record = found;
    return true;
}

}  // namespace

GameItemBase* VavareraraRodida::equipOneWeapon(const std::string& itemId) {
    if (itemInHand) return nullptr;
    if (theRoleInfo) {
        theRoleInfo->setNewThrowWeaponCD(-1);
        --theRoleInfo->throwingWeaponNum;
    }
    GameItemBase* item =
        holdItemOnBoneWithConstId(itemId.empty() ? kDefaultThrowingWeapon : itemId, leftHandBoneInfo);
    if (!item) return nullptr;
    item->functionalType = ItemFunctionalTypeThrowingWeapon;
    itemInHand = item;
    return item;
}

GameItemBase* VavareraraRodida::holdItemOnBoneWithConstId(const std::string& itemId, BoneInfo* bone) {
    Json::Value record;
    if (!itemRecordOf(itemId, record)) return nullptr;
    record["hitEffectAnim"] = "bloodEffect";
    if (!delegate) return nullptr;
    GameItemBase* item = delegate->addGameItemWithJsonData(record);
    if (!item) return nullptr;
    item->getHeldInAnotherBone(bone, eng::Vec2(0.25f, 0.5f));
    item->setTrigger(this);
    item->setdirection(getdirection());
    item->team = teamId;
    return item;
}

void VavareraraRodida::throwItemInHandMultiTimes(int times) {
    const std::string itemId = itemInHand ? itemInHand->id : std::string();
    for (int i = 0; i < times; ++i) {
        GameItemBase* item = itemInHand;
        if (!item) {
            item = holdItemOnBoneWithConstId(itemId, leftHandBoneInfo);
            if (!item) return;
            item->functionalType = ItemFunctionalTypeThrowingWeapon;
        }
        item->setLocalZOrder(kThrownItemZ);
        item->hitFighters.clear();
        item->hitItems.clear();
        item->group = static_cast<int>(eng::random() % kCollisionGroups);
        item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        item->setPosition(item->getAttachedBonePosition());
        item->detach();
        item->setTrigger(this);
        itemInHand = nullptr;
        const float speed = std::abs(item->lineSpeed) + 400 * static_cast<float>(i);
        item->velocity = eng::Vec2(item->lineSpeed < 0 ? -speed : speed,
                                   static_cast<float>(2 * static_cast<int>(eng::random() % 100) - 100));
    }
}

GameItemBase* VavareraraRodida::throwItemWithConstId(const std::string& itemId, eng::Vec2 point) {
    Json::Value record;
    if (!itemRecordOf(itemId, record) || !delegate) return nullptr;
    record["theDirection"] = getdirection();
    record["hitEffectAnim"] = "bloodEffect";
    GameItemBase* item = delegate->addGameItemWithJsonData(record);
    if (!item) return nullptr;
    item->setPosition(point);
    item->velocity.x = item->lineSpeed;
    item->setTrigger(this);
    return item;
}

void VavareraraRodida::fleeFromBattle() {
    // Counted once: the kill count's own mark, so a fighter that fled and then dies is not
    // counted again.
    if (!isHero() && killNotCounted && teamId != TeamIdPlayer) {
        killNotCounted = false;
        PlayerInfo* p = current::player();
        BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
        if (level && level->enemiesOnFieldNum >= 1) {
            --level->enemiesOnFieldNum;
            if (delegate) delegate->hasKilledOneEnemy();
        }
    }
    const bool targetOnRight = curTarget && curTarget->getPositionX() > getPositionX();
    const float x = targetOnRight ? getPositionX() - 3000 : getPositionX() + 3000;
    RoleTask* run = addOneSimpleMoveTask(eng::Vec2(x, getPositionY()));
    if (!run) return;
    run->keepOnRemoveAll = true;
    // Out of sight, the runaway leaves the battle at the scene's next dismissal.
    run->doneCallback = [this]() { setNeedDismissRole(); };
}
