// Stand-in for the battle's prop and loose-weapon node until the battle scene brings its
// own: only what a fighter reads and writes of an item (the item record's id and kind,
// the picture drawn in a fighter's hand, the attack factors, and the throw state: speed,
// thrower, holding bone, collision group and what the item has struck).
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

#include "engine/scene/Node.h"

namespace eng {
class Bone;
}
class VavareraraRodida;

class GameItem : public eng::Node {
  public:
    GameItem() = default;

    // Filled from an item configuration record; owned by the caller, not autoreleased.
    static GameItem* createWithJsonData(Json::Value& itemRecord);
    void updateWithJsonData(const Json::Value& itemRecord);

    std::string id;
    std::string category;
    std::string type;
    std::string name;
    std::string equipTexFileName;  // ".png" is appended when it is drawn in a hand
    float bonusAtkFactor = 0;
    float basicAtkFactor = 0;
    Json::Value jsonData;
    float lineSpeed = 0;
    eng::Vec2 speed;
    float damage = 0;
    float radius = 0;
    int teamId = 0;
    int collisionGroup = 0;
    eng::Bone* holderBone = nullptr;  // the bone that holds the item; none when loose
    bool checkable = true;
    std::vector<VavareraraRodida*> struckRoles;  // not owned
    std::vector<GameItem*> struckItems;          // not owned
    std::string styleId;                         // the skill book a pick-up teaches
    std::string pickUpSkillSubType;              // what the taker plays on pick-up
    VavareraraRodida* trigger = nullptr;         // the thrower; not owned
    float curHp = 0;                             // a weapon's durability
    bool canBeMoved = false;
    bool ignoreHitCheck = false;
    GameItem* stuckTo = nullptr;  // not owned
    int direction = 1;            // a DirectionType
    float lifeTime = 0;           // seconds left before it goes; 0 for ever
    bool vanishOnLanding = false;
    // What fighters did to the item: the last kick's velocity and the smashes' directions.
    eng::Vec2 forcedSpeed;
    int forceCount = 0;
    std::vector<int> smashes;
    std::vector<std::string> tags;

    // Every required tag is one of the item's.
    bool checkIfIsValidForTagRequirement(const std::vector<std::string>& required) const {
        for (const std::string& tag : required) {
            bool found = false;
            for (const std::string& own : tags)
                found = found || own == tag;
            if (!found) return false;
        }
        return true;
    }

    int getdirection() const { return direction; }
    // A kick or throw; ignored while the item flies or was kicked.
    void forceSpeed(VavareraraRodida* by, eng::Vec2 velocity) {
        if (forceCount > 0 || speed.x != 0 || speed.y != 0) return;
        trigger = by;
        forcedSpeed = velocity;
        speed = velocity;
        ++forceCount;
    }
    void receiveSmash(int fromDirection) { smashes.push_back(fromDirection); }

    void setTrigger(VavareraraRodida* thrower) { trigger = thrower; }
    // Leaves the battle: off its parent.
    void removeSelf() { removeFromParent(); }

  protected:
    ~GameItem() override = default;
};
