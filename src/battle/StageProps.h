// What the stages do to the props they put on the stage, in one place: the kind of a
// layout name, making bare and configured props, and the item settings a stage gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fighter/interim/GameItem.h"

class GameScene;

namespace eng {
class Node;
}

namespace stageprops {

// The scene-object kind of a layout name; -1 for a name that is not a kind.
int kindForName(const std::string& name);
bool isParentKind(int kind);
bool isChildKind(int kind);

// A bare prop of a kind, autoreleased.
GameItem* createBareProp(int kind);
// A prop built from a copy of an item record; the caller holds its construction reference.
GameItem* createConfiguredProp(const std::string& itemId);

void setItemType(GameItem* item, int kind);
void setBattleScene(GameItem* item, GameScene* scene);
void setBaseLine(GameItem* item, float y);
void setLevOrder(GameItem* item, int z);
void setGroup(GameItem* item, int group);
float propHeight(const GameItem* item);
// A layout's "scale" is a truth value: 1 keeps the prop, 0 makes it sizeless.
void applyScale(GameItem* item, float scale);
void mirrorPicture(GameItem* item, bool mirrored);
void checkSpecifyAniamtion(GameItem* item);
void addContainerItems(GameItem* item, int contentKind, eng::Node* parent);
void setContentItems(GameItem* parent, const std::vector<GameItem*>& contents);
void playerEnterNearRange(GameItem* item, float distance);

}  // namespace stageprops
