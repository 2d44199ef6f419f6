/*
 * Builds battle props from a kind or from a configuration record, and takes them out of the battle
 * again. An item id is resolved to its record, and initWithJsonData turns that into fields, a
 * skeleton with strikable bones or a plain picture, a shader and the sizes derived from theScale;
 * its steps depend on their order. The removal calls, direct, delayed or faded, end in
 * leaveAndRemove, which leaves the scene's list before the node tree. Items of category "bamboo"
 * are exempt from removal.
 */
#include "battle/GameItem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/BoneInfo.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {

bool readString(std::string& dest, const Json::Value& record, const char* key) {
    return GameManager::mySetStringValueWithJsonData(dest, record, key);
}
bool readFloat(float& dest, const Json::Value& record, const char* key) {
    return GameManager::mySetFloatValueWithJsonData(dest, record, key);
}
bool readBool(bool& dest, const Json::Value& record, const char* key) {
    return GameManager::mySetBoolValueWithJsonData(dest, record, key);
}

// A member read directly: absent, or of another type, gives none.
const Json::Value* memberOf(const Json::Value& record, const char* key) {
    // jsoncpp's find raises an error on a value that is neither an object nor null, so such
    // records are turned away first.
    if (!record.isObject()) return nullptr;
    return record.find(key, key + std::char_traits<char>::length(key));
}
bool directInt(int& dest, const Json::Value& record, const char* key) {
    const Json::Value* v = memberOf(record, key);
    // isInt also accepts a whole number stored as a real, such as 2.0, but not 2.5; on failure
    // dest keeps its old value.
    if (!v || !v->isInt()) return false;
    dest = v->asInt();
    return true;
}
std::string directString(const Json::Value& record, const char* key) {
    const Json::Value* v = memberOf(record, key);
    return v && v->isString() ? v->asString() : std::string();
}

}  // namespace

// bonesByName owns the BoneInfo objects. bonesByPart holds the same pointers, so deleting through
// it as well would free them twice.
GameItem::~GameItem() {
    for (auto& [name, bone] : bonesByName)
        delete bone;
}

bool GameItem::init() {
    return GameItemBase::init();
}

GameItem* GameItem::create(SceneObjectType kind) {
    auto* item = new GameItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->setItemType(kind);
    const std::string file = SceneObject::textureName(kind);
    // A kind without a picture file, or one whose sprite fails to load, still yields an item; it
    // just has no picture, and its size and hit range are not set here.
    eng::Sprite* sprite = file.empty() ? nullptr : eng::Sprite::create(file);
    if (sprite) {
        const eng::Size size = sprite->getContentSize();
        item->width = size.width;
        item->height = size.height;
        item->hitCheckRange = size.width / 2;
        item->setContentSize(size);
        sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        sprite->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        item->addChild(sprite);
        item->picture = sprite;
    }
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    item->setIgnoreAnchorPointForPosition(false);
    item->autorelease();
    return item;
}

GameItem* GameItem::createWithJsonData(const Json::Value& record) {
    auto* item = new GameItem();
    item->initWithJsonData(record);
    return item;
}

GameItem* GameItem::createWithItemId(const std::string& itemId) {
    const Json::Value& record = GameManager::sharedManager()->getGameItemConstInfo(itemId);
    if (!record.isObject() || record.empty()) {
        eng::log("GameItem: no item record \"%s\"", itemId.c_str());
        return nullptr;
    }
    return createWithJsonData(record);
}

bool GameItem::initWithJsonData(const Json::Value& record) {
    jsonData = record;
    int kind = getItemType();
    // The numeric kind is applied first; a category that typeForItemName knows then overrides it
    // further down. The final kind must stand before the picture is chosen, since it may supply
    // the file name.
    if (directInt(kind, record, "itemType")) setItemType(kind);
    readString(id, record, "id");
    readString(equipRequiredSkillBookConstId, record, "equipRequiredSkillBookConstId");
    readString(category, record, "category");
    readString(type, record, "type");
    readString(name, record, "name");
    readString(styleId, record, "skillBookId");
    readString(pickUpSkillSubType, record, "pickUpSkillSubType");
    if (SceneObject::typeForItemName(category) != -1) setItemType(SceneObject::typeForItemName(category));

    readString(equipTexFileName, record, "equipTexFileName");
    readFloat(maxHp, record, "maxHp");
    readFloat(curHp, record, "curHp");
    // Both health values are cut to 70 percent, so their proportion holds: a maxHp of 100 with a
    // curHp of 50 becomes 70 and 35.
    maxHp = static_cast<float>(static_cast<double>(maxHp) * 0.7);
    curHp = static_cast<float>(static_cast<double>(curHp) * 0.7);

    readFloat(bonusAtkFactor, record, "bonusAtkFactor");
    readFloat(basicAtkFactor, record, "basicAtkFactor");
    readFloat(maxAttachRot, record, "maxAttachRot");
    readFloat(minAttachRot, record, "minAttachRot");
    readFloat(lineSpeed, record, "lineSpeed");
    readFloat(angularSpeed, record, "angularSpeed");
    readFloat(theScale, record, "theScale");
    readFloat(damage, record, "damage");
    readBool(ignoreGravity, record, "ignoreGravity");
    readBool(ignoreHitCheck, record, "ignoreHitCheck");
    readString(bonusEffect, record, "bonusEffect");
    readBool(canAttachToOtherItem, record, "canAttachToOtherItem");
    readBool(canBeAttachedTo, record, "canBeAttachedTo");
    readString(hitSound, record, "hitSound");
    readString(hitEffectAnim, record, "hitEffectAnim");
    readString(anim_tex_file, record, "anim_tex_file");
    readString(anim_atlas_file, record, "anim_atlas_file");
    readString(anim_json_file, record, "anim_json_file");
    // Zero means that the record gives no size; the picture branch then falls back to the sprite's
    // own size.
    float wantedWidth = 0, wantedHeight = 0;
    readFloat(wantedWidth, record, "width");
    readFloat(wantedHeight, record, "height");
    width = wantedWidth;
    height = wantedHeight;

    if (!anim_json_file.empty()) {
        eng::SkeletonAnimation* skeleton = eng::SkeletonAnimation::createWithFile(
            "bamboo/" + anim_json_file, "bamboo/" + anim_atlas_file, 1);
        if (skeleton) {
            skeleton->setScale(1);
            skeleton->setDefaultMix(0.2f);
            addChild(skeleton, 118);
            // Must come before initBoneArray: the bones are looked up through getSpinePlayer, not
            // through the pointer passed in.
            setSpinePlayer(skeleton);
            // The standard bones are registered before the record's dictionary. A name already
            // registered is skipped later, so these keep GM::HitPartItem even if the dictionary
            // lists them under another part.
            initBoneArray(skeleton);
            if (const Json::Value* dict = memberOf(record, "skelDictJson"); dict && dict->isObject())
                initBoneWithJsonDict(*dict);
            if (isBamboo()) {
                // The "shake" animation is loaded but held still by the zero time scale until
                // something raises it.
                skeleton->setAnimation(0, "shake", false);
                skeleton->setTimeScale(0);
                width = 50;
            }
        } else {
            eng::log("GameItem: skeleton \"%s\" of item \"%s\" is missing", anim_json_file.c_str(),
                     id.c_str());
        }
    } else {
        // The kind's picture is used only when texFileName is absent. A texFileName that is empty
        // or not a string leaves the item without a picture.
        std::string file = memberOf(record, "texFileName") ? directString(record, "texFileName")
                                                           : SceneObject::textureName(getItemType());
        // A kind's own picture name already holds its folder.
        if (memberOf(record, "texFileName") && !file.empty()) {
            // With texFilePath "a/" and texFileName "b" the file becomes "items/a/b.png"; the path
            // has to bring its own trailing slash.
            if (file.find(".png") == std::string::npos) file += ".png";
            file = "items/" + directString(record, "texFilePath") + file;
        }
        if (!file.empty()) {
            if (eng::Sprite* sprite = eng::Sprite::create(file)) {
                const eng::Size own = sprite->getContentSize();
                // A record width of 80 with theScale 0.5 gives 40. The sprite is scaled by
                // theScale alone, so the record's size sets the item's extent and not the drawn
                // size.
                width = (wantedWidth != 0 ? wantedWidth : own.width) * theScale;
                height = (wantedHeight != 0 ? wantedHeight : own.height) * theScale;
                sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                sprite->setPosition(eng::Vec2(width / 2, height / 2));
                addChild(sprite, 118);
                picture = sprite;
                sprite->setScale(theScale);
            }
        }
        hitCheckRange = width / 2;
        setContentSize(eng::Size(width, height));
    }

    // Runs after the skeleton or picture exists, because the new shader state is attached to
    // whichever of them is there.
    setupShader(true, eng::Vec3(0, 0, 0));
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);

    // Weapons other than thrown ones are laid on their side: the picture turns by 90 degrees, and
    // a 30 by 100 item becomes 100 by 30. The anchor must be worked out before the swap, while
    // height is still the upright one; an own height of 100 at scale 1, with no height in the
    // record, gives 0.5, the picture's middle.
    if (isWeapon() && type != "throwingWeapon" && picture) {
        theScale *= 0.8f;
        picture->setScale(theScale);
        const float ownHeight = picture->getContentSize().height;
        const float a = ownHeight > 0 ? (height * 0.5f) / ownHeight : 0.5f;
        std::swap(width, height);
        setContentSize(eng::Size(width, height));
        picture->setRotation(90);
        picture->setAnchorPoint(eng::Vec2(0.5f, a));
        picture->setPosition(eng::Vec2(0, 0));
        setAnchorPoint(eng::Vec2(0, 0));
    }

    float range = 0;
    // theScale may have just been cut by 0.8 for a weapon, so a record value of 100 at scale 1
    // ends as 80 there. Without a record value the half width from the picture branch stands, and
    // the floor of 40 applies either way.
    if (readFloat(range, record, "hitCheckRange")) hitCheckRange = range * theScale;
    if (hitCheckRange < 40) hitCheckRange = 40;

    int facing = 0;
    // Comes after the setScale calls above, which would overwrite the mirrored x scale.
    if (directInt(facing, record, "theDirection") && facing != getdirection()) setdirection(facing);

    // -1 marks a bound the record does not give, so a record cannot use -1 as a real bound.
    usablePartStartX = usablePartEndX = usablePartStartY = usablePartEndY = -1;
    std::vector<std::string> tagList;
    GameManager::mySetStringArrayWithJsonData(tagList, record, "itemTagArray");
    for (const std::string& tag : tagList)
        tags[tag] = 1;
    readFloat(usablePartStartX, record, "usablePartStartX");
    readFloat(usablePartEndX, record, "usablePartEndX");
    readFloat(usablePartStartY, record, "usablePartStartY");
    readFloat(usablePartEndY, record, "usablePartEndY");
    readBool(canBeMoved, record, "canBeMoved");
    // Bounds are measured from the middle. A width of 100 without record values gives -40 to 40
    // and a usableLength of 80; a given bound is multiplied by theScale instead.
    usablePartStartX = usablePartStartX == -1 ? width * -0.4f : usablePartStartX * theScale;
    usablePartEndX = usablePartEndX == -1 ? width * 0.4f : usablePartEndX * theScale;
    usableLength = usablePartEndX - usablePartStartX;
    usablePartStartY = usablePartStartY == -1 ? height * -0.4f : usablePartStartY * theScale;
    usablePartEndY = usablePartEndY == -1 ? height * 0.4f : usablePartEndY * theScale;
    return true;
}

void GameItem::setSpinePlayer(eng::SkeletonAnimation* skeleton) {
    SpinePlayer = skeleton;
}

void GameItem::initBoneArray(eng::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    addBoneInfoWithBoneNameArray({"111", "112", "113", "bone", "bone1"}, GM::HitPartItem);
}

void GameItem::initBoneWithJsonDict(const Json::Value& dict) {
    if (!dict.isObject()) return;
    std::vector<std::string> names = dict.getMemberNames();
    // The sorted order decides who gets a shared bone: the first part name that lists it claims
    // it, and later ones skip it.
    std::sort(names.begin(), names.end());
    for (const std::string& partName : names) {
        const GM::HitPart part = GameManager::sharedManager()->getHitPartWithString(partName);
        std::vector<std::string> boneNames;
        GameManager::mySetStringArrayWithJsonData(boneNames, dict, partName);
        bonesByPart[part] = addBoneInfoWithBoneNameArray(boneNames, part);
    }
}

// Returns just the bones registered by this call. Names already known, or not found in the
// skeleton, are left out, so the result may be shorter than the list or empty.
std::vector<BoneInfo*> GameItem::addBoneInfoWithBoneNameArray(const std::vector<std::string>& names,
                                                              GM::HitPart part) {
    std::vector<BoneInfo*> added;
    eng::SkeletonAnimation* skeleton = getSpinePlayer();
    for (const std::string& boneName : names) {
        if (bonesByName.count(boneName)) continue;
        eng::Bone* bone = skeleton ? skeleton->findBone(boneName) : nullptr;
        if (!bone) continue;
        auto* info = new BoneInfo();
        info->bone = bone;
        info->part = part;
        info->parts[part] = 1;
        info->name = boneName;
        info->radius = 20;
        info->canBeStruck = true;
        info->canBeStruckDefault = true;
        info->ownerItem = this;
        bonesByName[boneName] = info;
        added.push_back(info);
    }
    return added;
}

// With newProgram a fresh state is built and attached; otherwise the colour goes into the state
// already in use. The skeleton takes precedence over the picture. If no state can be had, the look
// stays as it was.
void GameItem::setupShader(bool newProgram, eng::Vec3 colour) {
    eng::SkeletonAnimation* skeleton = getSpinePlayer();
    eng::GLProgramState* state = nullptr;
    if (newProgram) {
        if (eng::GLProgram* program =
                eng::GLProgram::createWithFilenames("shader/normal.vsh", "shader/gameItem.fsh"))
            state = eng::GLProgramState::create(program);
    } else if (skeleton) {
        state = skeleton->getGLProgramState();
    } else if (picture) {
        state = picture->getGLProgramState();
    }
    if (!state) return;
    state->setUniformVec3("sColor", colour);
    if (!newProgram) return;
    if (skeleton)
        skeleton->setGLProgramState(state);
    else if (picture)
        picture->setGLProgramState(state);
}

void GameItem::setdirection(int facing) {
    // Negating keeps the size of the scale, so 0.8 becomes -0.8. The comparison precedes the base
    // call, while getdirection still gives the old facing.
    if (facing != getdirection() && picture) picture->setScaleX(-picture->getScaleX());
    GameItemBase::setdirection(facing);
}

void GameItem::addShadow() {
    eng::Sprite* shadow = eng::Sprite::create("playerShadow.png");
    if (!shadow) return;
    shadow->setPosition(eng::Vec2(0, -10));
    // Stretches the shadow to the item's width and a height of 30: an item 90 wide over a 60 wide
    // picture gives an x scale of 1.5. It sits at 117, just under the picture or skeleton at 118.
    const eng::Size size = shadow->getContentSize();
    if (size.width > 0) shadow->setScaleX(width / size.width);
    if (size.height > 0) shadow->setScaleY(30 / size.height);
    addChild(shadow, 117);
}

void GameItem::playerEnterNearRange(float distance) {
    if (!picture) return;
    // Beyond 250 the picture is opaque. Closer in it fades: 237.5 gives x 0.25 and opacity 191,
    // and from 225 inwards the cap holds it at 127.
    const float x = (250 - distance) / 50;
    const int opacity = x < 0 ? 255 : static_cast<int>((1 - std::fmin(x, 0.5f)) * 255);
    picture->setOpacity(static_cast<std::uint8_t>(opacity));
}

eng::Vec2 GameItem::getPosInSceneBaseLayer() const {
    if (!battleScene) return {0, 0};
    const eng::Vec2 world = convertToWorldSpace(eng::Vec2(0, 0));
    eng::Node* base = battleScene->getbaseLayer();
    // World space is the common step between the item's parent chain and the base layer; without a
    // base layer the scene's own space is used.
    return base ? base->convertToNodeSpace(world) : battleScene->convertToNodeSpace(world);
}

eng::Vec2 GameItem::getPosInScene() const {
    if (!battleScene) return {0, 0};
    return battleScene->convertToNodeSpace(convertToWorldSpace(eng::Vec2(0, 0)));
}

void GameItem::setContentItems(const std::vector<GameItem*>& items) {
    // A kind that cannot hold contents ignores the call and keeps its present list.
    if (!SceneObject::isParentContentsType(getItemType())) return;
    contentItems.clear();
    for (GameItem* item : items)
        contentItems.pushBack(item);
}

void GameItem::unregisterFromBattle() {
    if (isBamboo()) return;
    if (leftBattle) return;
    // Set before the scene is told, so a nested or repeated call stops at the check above.
    leftBattle = true;
    // The scene's list may hold the last reference; the item is still running code.
    retain();
    autorelease();
    if (battleScene) battleScene->removeGameItem(this);
}

void GameItem::leaveAndRemove() {
    if (isBamboo()) return;
    // Goes first because its retain keeps the item alive while detach and removeFromParent run.
    unregisterFromBattle();
    detach();
    removeFromParent();
}

void GameItem::removeSelf() {
    leaveAndRemove();
}

void GameItem::removeSelfWithDelay(float seconds) {
    // The "bamboo" check is made when the delay ends, inside leaveAndRemove, not when the call is
    // made.
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds),
                                    eng::CallFunc::create([this] { leaveAndRemove(); })));
}

void GameItem::beginDisappear() {
    if (isBamboo()) return;
    // The two delays add up to the one second that the picture's wait and fade take below. Change
    // them together, or the item is removed in mid-fade or lingers unseen.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.7f), eng::DelayTime::create(0.3f),
                                    eng::CallFunc::create([this] { leaveAndRemove(); })));
    if (picture)
        picture->runAction(eng::Sequence::create(eng::DelayTime::create(0.7f), eng::FadeOut::create(0.3f)));
}
