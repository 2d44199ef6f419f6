/*
 * Numbers the named props by their place in one table, turns those numbers into items with a
 * picture, and adjusts items already made. A layout name goes through kindForName to a number, and
 * createBareProp uses that number to find the name and picture again, so the order of the table is
 * the numbering itself. Configured props bypass the table and are built from an item record. The
 * two makers differ in ownership: the bare prop is handed back autoreleased, the configured one is
 * not.
 */
#include "battle/StageProps.h"

#include <algorithm>
#include <array>

#include "engine/scene/Sprite.h"
#include "gm/GameManager.h"

namespace stageprops {

namespace {

// The prop kinds by number, as the stage layouts and item records name them.
constexpr std::array<const char*, 109> kKindNames = {
    "ver20bmbarrel", "ver20bmjar",    "ver20bmchair",    "pgwinejar",    "pgbowl",       "jdtable1",
    "jdtable2",      "jdjar",         "jdbottle1",       "jdbottle2",    "jdbottle3",    "jdvat",
    "jdsteamer1",    "jdsteamer2",    "smjar",           "smskull",      "smbole1",      "smbole2",
    "smbole3",       "pkgrass",       "pkbole",          "pkweapon1",    "pkweapon2",    "pkbrick1",
    "pkbrick2",      "hgdummy",       "hgtile",          "thstool1",     "thstool2",     "thbowl",
    "thtable",       "thteapot",      "whjar",           "whbox1",       "whbox2",       "whmow",
    "dbrgbranch",    "arnlantern",    "arnarrow",        "arnhelmet",    "arnsword1",    "arnsword2",
    "weapon",        "ver20bmbox",    "ver20bmboxempty", "pgpeach",      "jdbaozi",      "jdradish",
    "jdpeach",       "jdlongan",      "smpole1",         "hgball",       "whpeach",      "whsandbag",
    "whrope",        "whtable",       "whbamboo1",       "whbamboo2",    "whbamboo3",    "dbrgstone1",
    "dbrgstone2",    "dbrgstone3",    "arndart",         "arngong",      "arnspear",     "ver20bmshoot1",
    "ver20bmshoot2", "ver20bmshoot3", "ver20bmshoot4",   "ver20bmbench", "ver20bmtable", "pggrass1",
    "pggrass2",      "pggrass3",      "pgchessboard",    "pgblock",      "pgstone",      "pgflagpole",
    "pgflag",        "jdshade1",      "jdshade2",        "jdshade3",     "jdshade4",     "jdshade5",
    "jdshade6",      "jdshade7",      "jdshade8",        "smfirewood",   "pkgrass1",     "pkgrass2",
    "pkgrass3",      "pkgrass4",      "pkgrass5",        "pkgrass6",     "pkgrass7",     "pkstone2",
    "pkstone3",      "pkstone5",      "hgtable",         "arnholder",    "arnflag1",     "arnflag2",
    "arnflag3",      "arnflag4",      "arnbar",          "dbrgplank1",   "dbrgplank2",   "dbrgplank3",
    "dbrgplank4"};

// Both constants are positions in the table above: 5 is "jdtable1", while 12 and 13 are the two
// steamers. Inserting a name before them shifts the numbers, so they must be changed together with
// the table.
constexpr int kParentKind = 5;
constexpr int kSteamerKinds[] = {12, 13};

}  // namespace

int kindForName(const std::string& name) {
    // The match is exact, including case, and the index found is the kind: "jdjar" gives 7.
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<int>(i);
    return -1;
}

bool isParentKind(int kind) {
    return kind == kParentKind;
}

bool isChildKind(int kind) {
    return std::find(std::begin(kSteamerKinds), std::end(kSteamerKinds), kind) != std::end(kSteamerKinds);
}

GameItem* createBareProp(int kind) {
    Json::Value none;
    GameItem* item = GameItem::createWithJsonData(none);
    // A kind outside the table, such as the -1 of an unknown name, still yields an item, but one
    // without name or picture. The test also keeps the index inside the array.
    if (kind >= 0 && kind < static_cast<int>(kKindNames.size())) {
        item->name = kKindNames[static_cast<std::size_t>(kind)];
        // When the picture cannot be made, the item keeps its name and has no child, and its size
        // is not set here.
        if (eng::Sprite* picture = eng::Sprite::create(std::string("items/") + item->name + ".png")) {
            item->setContentSize(picture->getContentSize());
            // The item has just taken the picture's size, so half of that size is the middle of
            // the item: a 200 by 100 picture goes to (100, 50).
            picture->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
            item->addChild(picture);
        }
    }
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // From here the caller must add the item to a parent or retain it if it is to outlive the
    // autorelease pool.
    item->autorelease();
    return item;
}

GameItem* createConfiguredProp(const std::string& itemId) {
    Json::Value record = GM::GameManager::sharedManager()->getGameItemConstInfo(itemId);
    return GameItem::createWithJsonData(record);
}

void setItemType(GameItem* item, int kind) {
    // The kind is kept in the node's tag, so any other use of the tag would overwrite it.
    item->setTag(kind);
}

void setBattleScene(GameItem*, GameScene*) {}

void setBaseLine(GameItem*, float) {}

void setLevOrder(GameItem*, int) {}

void setGroup(GameItem* item, int group) {
    item->collisionGroup = group;
}

float propHeight(const GameItem* item) {
    // The content size does not include the scale, hence the product: 300 high at a scale of 0.5
    // gives 150.
    return item->getContentSize().height * item->getScaleY();
}

void applyScale(GameItem* item, float scale) {
    item->setScale(scale);
}

void mirrorPicture(GameItem* item, bool mirrored) {
    // The flip goes to the children, the picture among them, and leaves the item's own flip state
    // alone.
    for (eng::Node* child : item->getChildren())
        child->setFlippedX(mirrored);
}

void checkSpecifyAniamtion(GameItem*) {}

void addContainerItems(GameItem*, int, eng::Node*) {}

void setContentItems(GameItem*, const std::vector<GameItem*>&) {}

void playerEnterNearRange(GameItem* item, float distance) {
    // The item fades as the distance falls from 250 to 225: 237.5 gives x = 0.25 and opacity 191,
    // and at 225 or nearer x is held at 0.5, giving 127. Beyond 250 x is negative and would push
    // the result past 255, which the byte cannot hold, so full opacity is returned directly.
    const float x = (250 - distance) / 50;
    item->setOpacity(x < 0 ? 255 : static_cast<std::uint8_t>((1 - std::min(x, 0.5f)) * 255));
}

}  // namespace stageprops
