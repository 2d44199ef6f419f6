/*
 * Builds a stage from its level entry, fills it with props page by page, and places computer
 * fighters on it. Loading the level stores the entry, the base layer and the background tiles;
 * loading the items depends on all three, so it must come second. From then on a repeating check
 * works out which page the view's centre is in and loads that page and its neighbours, each page
 * once. Props and fighters normally share the base layer, so their positions compare directly and
 * their depth numbers decide who is drawn in front. The pillar queries at the end only read
 * positions and choose among the pillars.
 */
#include "battle/StreetGameScene.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleContext.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "data/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/ui/LayoutLoader.h"
#include "fighter/GroundInfo.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/UI.h"

namespace {

using battlecontext::currentLevel;
using battlecontext::player;

constexpr int kContentDepth = 5;
// Lies between the depths 110 and 115 given to props, so fighters stand in front of ordinary props
// and behind those of class 1 and above.
constexpr int kFighterDepth = 112;
constexpr int kTileCount = 6;
constexpr int kPagesBehind = 3;  // pages streamed left of page 0 before the battle starts
const char* const kPageCheckKey = "__SceneMoved_-";

// The depth class of a layout prop as a z-order.
int depthOf(int zClass) {
    switch (zClass) {
        case -2:
            return 100;
        case 1:
            return 115;
        case 2:
            return 129;
        case 3:
            return 130;
        default:
            return 110;
    }
}

// Props a stage builds from the item configuration rather than from their bare kind.
std::string configuredItemId(int kind, bool hasContainer) {
    // An empty answer means the prop is built from its kind alone; the caller tests for exactly
    // that. The numbers are scene-object kinds, so they must follow any change in that numbering.
    switch (kind) {
        case 69:  // ver20bmbench
        case 70:  // ver20bmtable
            return "item_desk_0001";
        case 75:  // pgblock
            return "item_desk_0002";
        case 6:  // jdtable2, unless it holds a container
            return hasContainer ? std::string() : "item_desk_0003";
        case 98:  // hgtable
            return "item_desk_0004";
        case 77:  // pgflagpole
            return "item_pillar_0001";
        default:
            return {};
    }
}

}  // namespace

StreetGameScene::StreetGameScene() {
    PlayerInfo* p = player();
    // Without a player record or current level the id stays as the base class left it, and the
    // level lookup then works with that value.
    if (p && p->curLevelInfo) sceneRecordId = p->curLevelInfo->constId;
    tutorialCPUPlayer = nullptr;
}

INKFIST_STAGE_FACTORIES(StreetGameScene)

bool StreetGameScene::initWithConfig(Json::Value& config) {
    if (!GameScene::initWithConfig(config)) return false;
    TargetSize = 1;
    // The check runs once a second, which is why it also loads the pages on both sides: a
    // neighbour is ready before the view arrives.
    schedule([this](float dt) { checkSceneCenterChanged(dt); }, 1.0f, kPageCheckKey);
    return true;
}

void StreetGameScene::loadLevelData() {
    // The entry is kept as a member because pages loaded much later still read their prop lists
    // from it.
    levelEntry_ = GM::GameManager::sharedManager()->getLevelInfo(sceneRecordId);
    if (!levelEntry_.isObject())
        eng::log("StreetGameScene: no level configuration for \"%s\", the stage stays bare",
                 sceneRecordId.c_str());
    const std::string folder = jsonread::getString(levelEntry_, "dir") + "/";
    const std::string layout = jsonread::getString(levelEntry_, "csb_file_name") + ".csb";
    const float w = getContentSize().width;

    eng::Node* content = eng::Node::create();
    content->setContentSize(getContentSize());
    content->setAnchorPoint(eng::Vec2(0.5f, 0.05f));
    // A device height of 1536 puts the content node at 76.
    content->setPosition(w * 0.5f, GM::UI::getDeviceHeight() / 1536 * 76);
    addChild(content, kContentDepth);
    setContentNode(content);

    eng::Node* stage = eng::ui::LayoutLoader::createNode(layout);
    if (!stage) {
        // The fight goes on on an empty stage of the scene's size.
        eng::log("StreetGameScene: stage layout \"%s\" did not load, the stage has no scenery",
                 layout.c_str());
        stage = eng::Node::create();
        stage->setContentSize(getContentSize());
    }
    // The anchor must count for the position here, otherwise the next two calls would place the
    // stage's corner, not its bottom middle, at half the width.
    stage->setIgnoreAnchorPointForPosition(false);
    stage->setAnchorPoint(eng::Vec2(0.5f, 0));
    // This x is also the rest position that focusPage measures from: while the stage stays at half
    // the width, the focus is page 0.
    stage->setPosition(w * 0.5f, 0);
    content->addChild(stage);
    // Has to happen before any page loads, since props are added to the base layer.
    setbaseLayer(stage);

    for (int i = 0; i < kTileCount; ++i) {
        // Appended rather than added: g++ 12 at -O3 warns wrongly about the sum.
        std::string name = "b";
        name += std::to_string(i);
        eng::Node* tile = stage->getChildByName(name);
        if (!tile) {
            eng::log("StreetGameScene: stage layout \"%s\" has no tile \"%s\"", layout.c_str(), name.c_str());
            continue;
        }
        // Three pictures repeat over the six tiles, so tile 4 shows bg_1.png. A tile that is not a
        // sprite keeps its look but still counts as a tile.
        if (auto* sprite = dynamic_cast<eng::Sprite*>(tile))
            sprite->setTexture(folder + "bg_" + std::to_string(i % 3) + ".png");
        backgroundTiles.pushBack(tile);
    }
}

void StreetGameScene::loadGameItems() {
    // One page is loaded per tile found: six tiles give pages -3 to 2, and each missing tile takes
    // one page off the right end.
    for (int i = 0; i < static_cast<int>(backgroundTiles.size()); ++i)
        loadItemsAtPage(i - kPagesBehind);
}

int StreetGameScene::focusPage() const {
    const float w = getContentSize().width;
    // A zero width would make the division below meaningless, so page 0 is reported until there is
    // a size and a stage.
    if (w <= 0 || !baseLayer) return 0;
    // f is how far the view's centre has moved from the middle of page 0, positive when the stage
    // has slid left. With a width of 1000 and the stage at -200, f is 700 and floor(1200 / 1000)
    // gives page 1; at 1100, f is -600 and the sign turns the same 1 into -1.
    const float f = w * 0.5f - baseLayer->getPositionX();
    const int page = static_cast<int>(std::floor((w * 0.5f + std::fabs(f)) / w));
    return f < 0 ? -page : page;
}

void StreetGameScene::checkSceneCenterChanged(float) {
    const int page = focusPage();
    loadItemsAtPage(page - 1);
    loadItemsAtPage(page);
    loadItemsAtPage(page + 1);
    currentFocusPageChanged(page);
}

void StreetGameScene::loadItemsAtPage(int page) {
    if (std::find(loadedItemPages.begin(), loadedItemPages.end(), page) != loadedItemPages.end()) return;
    // Noted before anything is built, so a page without props is also settled and is not read
    // again on every check.
    loadedItemPages.push_back(page);
    if (!baseLayer) return;
    const Json::Value& subScenes = jsonread::member(levelEntry_, "sub_scenes");
    // The three sub-scenes repeat endlessly in both directions: page 4 uses number 1 and page -1
    // uses number 2. A missing one becomes a null value and ends in the return below.
    const Json::Value& subScene =
        subScenes.isArray() && subScenes.size() > static_cast<Json::ArrayIndex>(subSceneOf(page))
            ? subScenes[static_cast<Json::ArrayIndex>(subSceneOf(page))]
            : Json::Value::nullSingleton();
    const Json::Value& items = jsonread::member(subScene, "items");
    if (!items.isArray()) return;
    const float offsetX = pageLeft(page);

    // These three gather the contents of a container prop. Children following a parent wait in the
    // list until a prop that is neither parent nor child, or a static one, closes the group; the
    // parent then receives them in one call. A parent, two children and an ordinary jar hand over
    // both children at the jar. The state is local, so a group cannot span two pages.
    GameItem* openParent = nullptr;
    std::vector<GameItem*> collected;
    bool closing = false;
    for (const Json::Value& entry : items) {
        if (!entry.isObject()) {
            eng::log("StreetGameScene: page %d of \"%s\" lists a prop that is not an object", page,
                     sceneRecordId.c_str());
            continue;
        }
        const std::string name = jsonread::getString(entry, "name");
        const SceneObjectType kind = SceneObject::typeForItemName(name);
        const bool hasContainer = entry.isMember("container");
        const std::string itemId = configuredItemId(kind, hasContainer);
        const bool configured = !itemId.empty();
        GameItem* prop = nullptr;
        if (configured) {
            // A copy, so adding the item type below does not alter the shared configuration.
            Json::Value record = GM::GameManager::sharedManager()->getGameItemConstInfo(itemId);
            if (!record.isObject())
                eng::log("StreetGameScene: item record \"%s\" is missing, its prop is built from nothing",
                         itemId.c_str());
            // A record that names no picture of its own shows the layout's kind (a bench and
            // a table share one record): the kind must be known while the item is built.
            if (record.isObject() && !record.isMember("texFileName") && !record.isMember("itemType"))
                record["itemType"] = kind;
            prop = GameItem::createWithJsonData(record);
            if (prop) {
                prop->setItemType(kind);
                // Set here as well because a static prop skips the later assignment.
                prop->battleScene = this;
            }
        } else {
            prop = GameItem::create(kind);
        }
        if (!prop) continue;
        // The stage and the item list hold the prop; a configured one's construction
        // reference goes once they do.
        eng::RefPtr<GameItem> kept(prop);
        // The reference held by kept lasts until the end of this pass, so the prop survives this
        // release even before the stage has taken it.
        if (configured) prop->release();

        // Placed by its full height: a prop that "scale" hides stands where it would show.
        const float y = jsonread::getFloat(entry, "y");
        // The entry's y is the prop's foot, while the position is its middle: a height of 80 with
        // y 20 puts it at 60 and leaves the base line at 20.
        prop->setPosition(offsetX + jsonread::getFloat(entry, "x"), prop->height * 0.5f + y);
        prop->setBaseLine(y);
        if (entry.isMember("flip") && jsonread::getBool(entry, "flip") && prop->picture)
            prop->picture->setFlippedX(true);
        if (entry.isMember("scale")) {
            const float s = jsonread::getBool(entry, "scale") ? 1.0f : 0.0f;
            prop->setScale(s);
            prop->width *= s;
            prop->height *= s;
        }
        if (entry.isMember("rotate")) prop->setRotation(jsonread::getFloat(entry, "rotate"));
        const int z = depthOf(jsonread::getInt(entry, "z"));
        baseLayer->addChild(prop, z);
        prop->checkSpecifyAniamtion();
        if (hasContainer)
            prop->addContainerItems(SceneObject::typeForItemName(jsonread::getString(entry, "container")),
                                    baseLayer);

        bool registered = false;
        if (jsonread::getBool(entry, "static")) {
            closing = true;
        } else {
            prop->setLevOrder(z);
            prop->battleScene = this;
            if (SceneObject::isParentContentsType(kind)) {
                openParent = prop;
                // An earlier prop may have left this true; without the reset the first child would
                // close the group at once and the parent would receive only that one.
                closing = false;
                registered = true;
            } else if (SceneObject::isChildContentsType(kind)) {
                // Not marked as registered: a child built from its kind alone is reached through
                // its parent and stays out of the item list.
                collected.push_back(prop);
            } else {
                closing = true;
                registered = true;
            }
        }
        if (openParent && !collected.empty() && closing) {
            openParent->setContentItems(collected);
            openParent = nullptr;
            collected.clear();
        }
        // Static props and children built from their bare kind remain scenery on the base layer;
        // configured props join the list even when static.
        if (configured || registered) gameItems.pushBack(prop);
    }
}

void StreetGameScene::makeCPUPlayer(BattleRoleInfo* info) {
    VavareraraRodida* fighter = VavareraraRodida::createCPU(this, info, "");
    if (!fighter) {
        // Given no role, the factory took the next one of the queue itself, uncounted.
        if (info)
            dropEnemyThatCouldNotBeMade(info);
        else
            eng::log("StreetGameScene::makeCPUPlayer: no fighter could be made for the next queued role");
        return;
    }
    const float heroX = mainRolePlayer ? mainRolePlayer->getPositionX() : 0;
    eng::Vec2 p(0, 0);
    PlayerInfo* record = player();
    GM::GameManager* manager = GM::GameManager::sharedManager();
    if (record && !record->battleTutorialIsFinished()) {
        tutorialCPUPlayer = fighter;
        // Dividing by the zoom keeps the distance at 0.8 of the screen as seen: a width of 1000 at
        // zoom 2 gives 400 stage units.
        p = eng::Vec2(heroX + winSize.width * 0.8f / cameraZoom, GM::RolesPosY);
    } else if (manager->m_bTestMode) {
        // Shared by all scenes and kept between battles, so test fighters keep alternating sides,
        // the first one on the right.
        static bool toTheLeft = false;
        p = eng::Vec2(heroX + (toTheLeft ? -150.0f : 150.0f), GM::RolesPosY);
        toTheLeft = !toTheLeft;
    } else {
        // The new fighter is not in the array yet, so n counts those already present; with two of
        // them a random spawn lands 200 outside the view's edge, which spreads arrivals out.
        const float n = static_cast<float>(PlayersArray.size());
        const auto [left, right] = getCameraWidth();
        BattleLevelInfo* level = currentLevel();
        const std::string where = level ? level->spawnEnemyPos : std::string();
        if (where == "random") {
            // The remainder is below 2 to the power 31, so u runs from 0 up to but not including
            // 1, and each side gets half of the range.
            const double u = static_cast<double>(eng::random() % 2147483648u) / 2147483648.0;
            p = eng::Vec2(u < 0.5 ? right + 100 * n : left - 100 * n, GM::RolesPosY);
        } else if (where == "right") {
            // Lands 100 to 199 units past the right edge, out of view.
            p = eng::Vec2(right + 100 + static_cast<float>(eng::random() % 100), GM::RolesPosY);
        } else {
            eng::log(
                "StreetGameScene::makeCPUPlayer: spawn position \"%s\" is not known, the fighter stands at 0",
                where.c_str());
        }
    }
    fighter->setPosition(p);
    fighter->setDelegate(this);
    eng::Node* parent = baseLayer ? baseLayer : this;
    parent->addChild(fighter, kFighterDepth);
    // Reads the position set above, so the fighter has to be placed first.
    fighter->fixDirection(fighter->getPositionX() < heroX);
    fighter->showEnterBattleAnim();
    PlayersArray.pushBack(fighter);
}

void StreetGameScene::checkAndSpawnRole(float dt) {
    GameScene::checkAndSpawnRole(dt);
}

GameItem* StreetGameScene::getNearestPillar() {
    if (!mainRolePlayer) return nullptr;
    GameItem* nearest = nullptr;
    // Also the search limit: a pillar 99999 or more away is not chosen. At equal distance the
    // earlier pillar in the list stays.
    float best = 99999;
    for (GameItem* pillar : pillarItems) {
        const float d = std::fabs(pillar->getPositionX() - mainRolePlayer->getPositionX());
        if (d < best) {
            best = d;
            nearest = pillar;
        }
    }
    return nearest;
}

UsableItemInfo StreetGameScene::getUsableItemInfoForSkill(VavareraraRodida* fighter, SkillInfo* skill) {
    UsableItemInfo answer;
    if (!fighter || !skill) return answer;
    const int r = static_cast<int>(eng::random() % 100);
    // The roll is 0 to 99, and one above the chance ends the query with nothing found; a chance of
    // 99 or more passes every roll.
    if (itemUseChance < static_cast<float>(r)) return answer;
    if (pillarItems.empty()) return answer;
    const float px = fighter->getPositionX();
    const bool backFlip = skill->skillId == "skill_0013" || skill->replacedSkillId == "skill_0013";
    const float groundY =
        fighter->curGroundInfo ? fighter->curGroundInfo->getGroundLine() : GM::defaultGroundY;
    for (GameItem* pillar : pillarItems) {
        // An ordinary skill aims 25 past the pillar as seen from the fighter, a back flip 20 short
        // of it. The offset is written for a pillar on the right and changes sign for one on the
        // left or at the same x.
        float offset = backFlip ? -20.0f : 25.0f;
        if (pillar->getPositionX() <= px) offset = -offset;
        const float target = pillar->getPositionX() + offset;
        const float d = target - px;
        const DirectionType facing = fighter->getdirection();
        if ((facing == DirectionTypeLeft && d < 0) || (facing == DirectionTypeRight && d > 0)) continue;
        // Being at least the skill's range away means the standing point computed next never lies
        // behind the fighter.
        if (!(std::fabs(d) < 700 && std::fabs(d) >= skill->range)) continue;
        // Stops exactly one range short of the target. From x 100 with a pillar at 400, an
        // ordinary skill of range 200 has its target at 425, so the fighter is to stand at 225.
        answer.standPos = eng::Vec2(d > 0 ? target - skill->range : target + skill->range, groundY);
        answer.found = true;
        answer.item = pillar;
        // The first suitable pillar in list order wins, even if a later one is nearer.
        return answer;
    }
    return answer;
}
