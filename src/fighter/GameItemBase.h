// What a fighter sees of a prop or loose weapon: the item record (read from the item
// configuration or a stage layout), its throw and hit state, and the operations a fighter
// performs on it (kick, smash, hold in a hand, stick into a bone, drop, remove). The battle
// scene's GameItem implements the operations; a plain GameItemBase is a data-only item, such
// as the body a fighter flings into others.
#pragma once

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class BoneInfo;
class SkillInfo;
class VavareraraRodida;

enum ItemFunctionalType {
    ItemFunctionalTypeNone = 1,
    ItemFunctionalTypeThrowingWeapon = 2,
};

class GameItemBase : public eng::Node {
  public:
    GameItemBase();

    // ---- what fighters do to an item ----
    // A kick or a throw; ignored while the item is already kicked or flying.
    virtual void forceSpeed(VavareraraRodida* by, eng::Vec2 velocity);
    // A fighter runs into the item from the given side (+1 or -1).
    virtual void receiveSmash(int side);
    // Held in a hand bone: the item follows the bone every frame.
    virtual void getHeldInAnotherBone(BoneInfo* bone, eng::Vec2 anchor);
    // Stuck into a bone: it follows the bone, keeping its offset.
    virtual void attachToAnotherBone(BoneInfo* bone, eng::Vec2 anchor);
    // Lets go of the bone or item it follows.
    void detach();
    virtual void removeSelf();
    virtual void removeSelfWithDelay(float seconds);
    virtual void beginDisappear();
    virtual void addShadow() {}
    virtual void setHighLighted(bool) {}
    virtual void showFlashEffect(float) {}

    // ---- facing, tags and use ----
    virtual int getdirection() const { return direction; }
    // Mirrors the item when the facing changes: spin, line speed, stick range, velocity.
    virtual void setdirection(int facing);
    bool hasTag(const std::string& tag) const { return tags.count(tag) > 0; }
    // True when the list is not empty and the item carries every tag of it.
    bool checkIfIsValidForTagRequirement(const std::vector<std::string>& required) const;
    bool checkIfIsValidForSkillUseRange(const SkillInfo* skill) const;
    bool checkIfPosIsWithinItem(eng::Vec2 p) const;
    // The signed walk a fighter at x needs to use the item for the skill: negative left,
    // positive right, 0 where it stands.
    float needMoveDistToUse(float fighterX, const SkillInfo* skill) const;

    // ---- accessors ----
    virtual int getItemType() const { return ItemType; }
    virtual void setItemType(int kind) { ItemType = kind; }
    virtual bool getneedCheck() const { return needCheck; }
    virtual void setneedCheck(bool on) { needCheck = on; }
    virtual int getLevOrder() const { return LevOrder; }
    virtual void setLevOrder(int order) { LevOrder = order; }
    // The fighter that kicked or threw the item; kept alive while the item keeps it.
    virtual VavareraraRodida* getTrigger() const;
    virtual void setTrigger(VavareraraRodida* fighter);
    virtual bool getFlying() const { return Flying; }
    virtual void setFlying(bool on) { Flying = on; }
    virtual float getBaseLine() const { return BaseLine; }
    virtual void setBaseLine(float y) { BaseLine = y; }
    BoneInfo* getAttachedBone() const { return attachedBone; }
    GameItemBase* getAttachedItem() const { return attachedItem.get(); }
    // The world position of the bone the item follows; its own position without one.
    eng::Vec2 getAttachedBonePosition() const;

    // The number the next item's automatic id takes.
    static int nextAutoIdNumber();

    // ---- the record ----
    std::string category;
    std::string type;
    std::string name;
    std::string id;
    std::string autoId;
    std::string equipTexFileName;
    std::string equipRequiredSkillBookConstId;
    std::string styleId;             // "skillBookId": the style a pick-up teaches
    std::string pickUpSkillSubType;  // what the taker plays on pick-up
    Json::Value jsonData;            // the record the item was made from
    float maxHp = 100;
    float curHp = 100;
    float bonusAtkFactor = 0;
    float basicAtkFactor = 0;
    ItemFunctionalType functionalType = ItemFunctionalTypeNone;
    float lifeTime = 0;
    bool removeOnLanding = false;
    float theScale = 1;
    float width = 0;
    float height = 0;
    float hitCheckRange = 0;
    eng::Vec2 velocity;
    float angularSpeed = 0;
    float lineSpeed = 0;
    float damage = 1;
    bool ignoreGravity = false;
    bool ignoreHitCheck = false;
    std::string bonusEffect;
    std::string hitSound;
    std::string hitEffectAnim;
    int team = 0;
    int group = 0;
    float maxAttachRot = -10;
    float minAttachRot = -90;
    float attachRotationOffset = 0;
    int attachMode = 1;
    eng::Vec2 attachOffset;
    float attachBoneRotation = 0;
    float attachItemRotation = 0;
    std::map<std::string, int> hitFighters;
    std::map<std::string, int> hitItems;
    std::map<std::string, int> tags;
    float usablePartStartX = -1;
    float usablePartEndX = -1;
    float usableLength = 0;
    float usablePartStartY = -1;
    float usablePartEndY = -1;
    bool canBeMoved = true;

  protected:
    ~GameItemBase() override;

    int direction = 1;
    int ItemType = -1;
    bool needCheck = true;
    int LevOrder = 0;
    bool Flying = false;
    float BaseLine = 0;
    eng::RefPtr<VavareraraRodida> Trigger;
    // The bone the item is held by or stuck in, and the node that owns that bone (kept
    // alive while the item follows it).
    BoneInfo* attachedBone = nullptr;
    eng::RefPtr<eng::Node> attachedBoneOwner;
    eng::RefPtr<GameItemBase> attachedItem;

    void setAttachedBone(BoneInfo* bone);
    void setAttachedItem(GameItemBase* item) { attachedItem = item; }

  private:
    static int autoIdCounter;
};
