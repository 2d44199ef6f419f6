// A prop or loose weapon of the battle: a picture or a skeleton with a small physics state
// (velocity, spin, ground line, flight distance), hit tests against fighters and other
// items, sticking into bones and items, kind-specific reactions and breaking into
// fragments. The battle scene registers the items that take part in the fight and runs
// their frame steps.
#pragma once

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "battle/SceneObject.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/render/GLProgramState.h"
#include "fighter/GameItemBase.h"
#include "fighter/HitInfoStruct.h"
#include "gm/GameTypes.h"

namespace eng {
class SkeletonAnimation;
class Sprite;
}  // namespace eng
class BoneInfo;
class GameScene;

class GameItem : public GameItemBase {
  public:
    // ---- creation ----
    // An item showing the kind's picture, released at the end of the frame unless kept;
    // none when the node cannot be initialised.
    static GameItem* create(SceneObjectType kind);
    // An item built from an item record; the construction reference stays with the caller.
    static GameItem* createWithJsonData(const Json::Value& record);
    // The item of the item configuration with that id (the construction reference stays
    // with the caller); none, with a log line, for an unknown id.
    static GameItem* createWithItemId(const std::string& itemId);
    bool initWithJsonData(const Json::Value& record);
    bool init() override;

    // ---- skeleton bones ----
    virtual eng::SkeletonAnimation* getSpinePlayer() const { return SpinePlayer.get(); }
    virtual void setSpinePlayer(eng::SkeletonAnimation* skeleton);
    void initBoneArray(eng::SkeletonAnimation* skeleton);
    void initBoneWithJsonDict(const Json::Value& dict);
    std::vector<BoneInfo*> addBoneInfoWithBoneNameArray(const std::vector<std::string>& names,
                                                        GM::HitPart part);

    // ---- look ----
    void setupShader(bool newProgram, eng::Vec3 colour);
    void setdirection(int facing) override;
    void addShadow() override;
    void playerEnterNearRange(float distance);

    // ---- positions ----
    eng::Vec2 getPosInSceneBaseLayer() const;
    eng::Vec2 getPosInScene() const;

    // ---- containers ----
    void setContentItems(const std::vector<GameItem*>& items);
    void setContentItem(GameItem*) {}

    // ---- removal ----
    void removeSelf() override;
    void removeSelfWithDelay(float seconds) override;
    void beginDisappear() override;
    void spineUpdate(float) {}
    // Leaves the battle scene's item list; the item stays alive until the frame ends.
    void unregisterFromBattle();
    bool hasLeftBattle() const { return leftBattle; }

    // ---- frame step, flight, hits, attachment ----
    void update(float dt) override;
    void forceSpeed(VavareraraRodida* by, eng::Vec2 v) override;
    void receiveSmash(int side) override;
    HitInfoStruct checkGetHitByGameItem(GameItem* flying);
    void checkHitWithGameItem(GameItem* other);
    void checkAndUpdatePossibleHitRoles();
    void getHeldInAnotherBone(BoneInfo* bone, eng::Vec2 anchor) override;
    void attachToAnotherBone(BoneInfo* bone, eng::Vec2 anchor) override;
    void attachToAnotherItem(GameItem* other, eng::Vec2 unused);
    void addDodgedThrowingWeaponNumIfNeeded();

    // ---- reactions, containers, sounds, flashing ----
    bool needSpecifyProcess(int side, eng::Vec2& v);
    void checkSpecifyAniamtion();
    void runAnim();
    static void playSoundEffect(SceneObjectType kind);
    void addContainerItems(SceneObjectType contentKind, eng::Node* parent);
    void dropContainerItem();
    void setHighLighted(bool on) override;
    void showFlashEffect(float period) override;

    // ---- battle-only state ----
    bool flashing = false;
    float flashStep = 0.2f;
    float flashLevel = 0;
    std::map<std::string, BoneInfo*> bonesByName;  // owned
    std::map<GM::HitPart, std::vector<BoneInfo*>> bonesByPart;
    eng::Sprite* picture = nullptr;  // a child
    GameScene* battleScene = nullptr;
    bool canAttachToOtherItem = false;
    bool canBeAttachedTo = false;
    float flownDistance = 0;
    float maxFlightDistance = 2000;
    std::string anim_tex_file;
    std::string anim_atlas_file;
    std::string anim_json_file;
    float heightAboveGround = 0;
    float groundFriction = 150;
    eng::Vector<GameItem*> contentItems;
    eng::Vector<eng::Node*> containerPieces;
    eng::Vector<eng::Node*> decorations;

  protected:
    GameItem() = default;
    ~GameItem() override;

  private:
    eng::RefPtr<eng::SkeletonAnimation> SpinePlayer;
    bool leftBattle = false;

    bool isBamboo() const { return category == "bamboo"; }
    bool isWeapon() const { return category == "weapon"; }
    // Unregisters and removes the item, unless it is a "bamboo" item.
    void leaveAndRemove();
    // The fragment burst of the item, added to its parent at the given z-order.
    bool breakIntoFragments(int z);
    void breakContentItems();
    void shakeSkeleton();
    void stickRotation();
    bool tutorialFinished() const;
    std::string heroId() const;
    void flightStep(float dt, eng::Vec2 start);
    void hitFightersStep(eng::Vec2 at, bool& hitFighter);
    void hitItemsStep();
    // The kinds' own reactions.
    void openBox();
    void dropPoleTop();
    void swayRope(int side);
    void fellBamboo(int side);
    void flyDartLevel();
    void swingGong();
};
