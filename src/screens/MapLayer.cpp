/*
 * Builds the level map that the hub places in its scroll view, and answers taps on its lanterns
 * and chests. init loads the layout, clones its "level" node once per level record at fixed
 * places, then adds the star chests. A tap on an unlocked lantern passes through selectLevelstage
 * and enterBattleLevel to an alert whose callback starts the level. A chest either shows its
 * contents in place or is opened on an overlay attached to the hub, and closing that overlay has
 * the guide checked again. Progress, unlocking and chest status come from the current player's
 * record, without which neither lanterns nor chests are built.
 */
#include "screens/MapLayer.h"

#include <algorithm>
#include <cstdio>

#include "audio/SoundManager.h"
#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/GameItemInfo.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/UI.h"
#include "screens/MainScene.h"
#include "screens/TaskAlertView.h"
#include "ui/LayoutChild.h"
#include "ui/UIButtonAction.h"

namespace {

// Row d belongs to the level whose id ends in d + 1, so the order of the rows matters. They follow
// the path and not x: the seventh stands at 1232, left of the sixth at 1353. A row missing at the
// end would still compile and put its level at 0, 0.
constexpr float kLevelPlaces[MapLayer::kMaxLevels][2] = {
    {343, 690},   {604, 685},   {780, 475},   {912, 275},   {1143, 256},  {1353, 490},  {1232, 800},
    {920, 880},   {1427, 1008}, {1727, 838},  {1727, 538},  {1980, 920},  {1924, 256},  {2214, 359},
    {2338, 642},  {2559, 813},  {2580, 530},  {2822, 809},  {3122, 888},  {3300, 695},  {3206, 432},
    {3145, 153},  {3468, 120},  {3715, 219},  {3798, 483},  {3800, 819},  {3886, 1074}, {4189, 1168},
    {3600, 1160}, {4357, 924},  {4358, 635},  {4440, 293},  {4629, 112},  {5012, 164},  {5047, 575},
    {4853, 393},  {4926, 927},  {5045, 1176}, {5341, 1001}, {5502, 672},  {5503, 337},  {5789, 246},
    {6080, 410},  {5887, 638},  {6055, 1000}, {6395, 1000}, {6524, 664},  {6524, 333},  {6791, 162},
    {7173, 256},  {7142, 651},  {6830, 820},  {7102, 995},  {7310, 1134}, {7645, 1037}, {7647, 687},
    {7477, 343},  {7729, 125},
};
// Indexed by a chest's position in the player's chestInfoArray.
constexpr float kChestSpots[MapLayer::kChestPlaces][2] = {
    {1033, 550}, {2025, 530}, {3052, 632}, {4106, 375}, {4680, 910}, {6250, 380}, {7416, 785},
};

using current::player;

// "sword" becomes "sword.png", while a name with a dot anywhere in it is left as it is.
std::string pictureName(const std::string& icon) {
    return icon.find('.') == std::string::npos ? icon + ".png" : icon;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// One turn by the given angle takes ten seconds; the sign sets the direction. The rotation is
// relative, so a repeat goes on from where the last one ended.
eng::ActionInterval* turnForever(float degrees) {
    return eng::RepeatForever::create(eng::RotateBy::create(10.0f, degrees));
}

}  // namespace

// An index outside the table gives a default vector instead of reading past its end.
eng::Vec2 MapLayer::levelPosition(int index) {
    if (index < 0 || index >= kMaxLevels) return {};
    return {kLevelPlaces[index][0], kLevelPlaces[index][1]};
}

eng::Vec2 MapLayer::chestPosition(int index) {
    if (index < 0 || index >= kChestPlaces) return {};
    return {kChestSpots[index][0], kChestSpots[index][1]};
}

MapLayer* MapLayer::create() {
    auto* map = new MapLayer();
    if (map->init()) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

// A missing layout does not fail the map: without the "level" model there are no lanterns, but the
// chests need no layout and still appear.
bool MapLayer::init() {
    if (!eng::Layer::init()) return false;
    rootNode_ = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (rootNode_) {
        addChild(rootNode_);
        setContentSize(rootNode_->getContentSize());
    }
    loadLevels();
    loadTreasureBox();
    return true;
}

void MapLayer::loadLevels() {
    PlayerInfo* p = player();
    auto* model = rootNode_
                      ? dynamic_cast<eng::ui::Layout*>(layoutChild(rootNode_, "level", MapLayer::kLayoutFile))
                      : nullptr;
    // The cast gives null both for a missing "level" node and for one that is no Layout, so the
    // loop below can rely on the model.
    if (!p || !model) return;
    for (int d = 0; d < kMaxLevels; ++d) {
        char id[32];
        // d = 0 gives "mapLevel_0001". The id is also the lantern's name, which selectLevelstage
        // later passes on as the level to open.
        std::snprintf(id, sizeof id, "mapLevel_%04d", d + 1);
        BattleLevelInfo* level = p->getOneBattleLevelInfo(id);
        // The first id without a record ends the map, so the ids have to run without gaps for
        // later levels to show.
        if (!level) break;
        eng::ui::Widget* lantern = model->clone();
        if (!lantern) break;
        addChild(lantern, 2);
        lantern->setVisible(true);
        lantern->setTag(d);
        lantern->setName(id);
        lantern->setPosition(levelPosition(d));
        if (d == 0) firstItem_ = lantern;
        auto* img = dynamic_cast<eng::ui::ImageView*>(layoutChild(lantern, "img", MapLayer::kLayoutFile));
        auto* icon = dynamic_cast<eng::ui::ImageView*>(layoutChild(lantern, "icon", MapLayer::kLayoutFile));
        std::string path = "ver20ui/mode/";
        GameItemInfo* reward = level->fixedRewardHintItem.get();
        // Lets the touch through to the scroll view as well, so that a drag beginning on a lantern
        // can still move the map.
        lantern->setSwallowTouches(false);
        // Only unlocked lanterns get touch handling; the locked ones change their picture and may
        // show a reward hint.
        if (p->getBattleMapUnlockValue(id)) {
            lantern->setTouchEnabled(true);
            lantern->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                auto* node = dynamic_cast<eng::Node*>(sender);
                if (!node) return;
                // The lantern's own place in world space, not the finger's. It changes when the
                // map scrolls, which is how a tap is told from a drag.
                const eng::Vec2 origin = node->convertToWorldSpace(eng::Vec2(0, 0));
                switch (type) {
                    case eng::ui::Widget::TouchEventType::BEGAN:
                        touchStart_ = origin;
                        movedDistance_ = 0;
                        break;
                    case eng::ui::Widget::TouchEventType::MOVED:
                        // Adds the distance from the start at each move event, so it is a running
                        // sum and not the final offset: offsets of 2, 4 and 6 add up to 12. A map
                        // dragged away and back therefore still counts as moved.
                        movedDistance_ += origin.distance(touchStart_);
                        break;
                    // A finger that wandered off the lantern ends as a cancel: what counts
                    // is whether the map moved under it, not where the finger went.
                    case eng::ui::Widget::TouchEventType::ENDED:
                    case eng::ui::Widget::TouchEventType::CANCELED:
                        if (movedDistance_ < kTapDistance) selectLevelstage(node);
                        break;
                }
            });
            path += level->icon;
            // One star per variant won at least once: the base id, the one with "_2" and the one
            // with "_3". Wins in the first two only give 2. A variant without a record counts as
            // not won, and a trial level gets no star row at all.
            int stars = 0;
            for (const char* suffix : {"", "_2", "_3"}) {
                BattleLevelInfo* variant = p->getOneBattleLevelInfo(std::string(id) + suffix);
                if (variant && variant->winTimes > 0) ++stars;
            }
            if (!level->isTrial) updateDifficultyLevel(lantern, stars);
        } else {
            if (icon) icon->loadTexture("mainscene/lantern_1.png");
            path += "m0";
            // A fixed reward is shown whether the level is locked or not. The other hint goes only
            // to the first locked level that has one and no fixed reward: if levels 5 and 6 both
            // qualify, level 5 shows it and the flag stops level 6.
            if (!reward) {
                if (!rewardHintShown_ && level->rewardHintItem) {
                    rewardHintShown_ = true;
                    reward = level->rewardHintItem.get();
                }
            }
        }
        if (reward) {
            // Null means no picture for this item, and the lantern is then shown without one.
            // Otherwise it stands 50 above the lantern's top edge.
            if (eng::Sprite* rewardIcon = createReward(reward)) {
                const eng::Size size = lantern->getContentSize();
                rewardIcon->setPosition(size.width * 0.5f, size.height + 50.0f);
                lantern->addChild(rewardIcon, 666);
            }
        }
        if (img) {
            // The texture has to be loaded before the size is taken, since the renderer's size
            // follows from it. The z-order of 3 puts the level picture over the lantern icon at 2.
            img->loadTexture(path + ".png");
            img->setContentSize(img->getVirtualRendererSize());
            img->setLocalZOrder(3);
        }
        if (icon) icon->setLocalZOrder(2);
        // Overwritten on each pass, so it ends as the x of the last lantern built; the hub sizes
        // the scroll area from it.
        lastPositionX_ = lantern->getPositionX();
    }
}

// Adds three star sprites in any case and fills the first ones: with stars = 2 those at x = 65 and
// 100 are lit and the one at 135 is empty.
void MapLayer::updateDifficultyLevel(eng::Node* lantern, int stars) {
    if (!lantern) return;
    const float xs[] = {65, 100, 135};
    for (int k = 1; k <= 3; ++k) {
        eng::Sprite* star = eng::Sprite::create(stars >= k ? "mainscene/star1.png" : "mainscene/star0.png");
        if (!star) continue;
        star->setPosition(xs[k - 1], 0);
        lantern->addChild(star);
    }
}

// Chooses picture, glow, angle and scale from the item's category. An unknown category, a group
// icon containing "skin/head" or a picture that cannot be loaded gives null, which loadLevels
// takes as nothing to show.
eng::Sprite* MapLayer::createReward(GameItemInfo* item) {
    if (!item) return nullptr;
    const std::string icon = pictureName(item->iconFileName);
    std::string picture;
    const char* glow = "glowitem/weaponlight.png";
    float rotation = 0;
    bool mirrored = false;
    float scale = 1;
    if (item->category == "skin") {
        picture = "glowitem/" + icon;
    } else if (item->category == "skillbook") {
        picture = "glowitem/avatar_" + icon;
        glow = "glowitem/kunglight.png";
    } else if (item->category == "weapon") {
        picture = "glowitem/" + icon;
        // Weapons lean by 60 degrees unless their type says otherwise: gloves stay upright,
        // throwing weapons turn by 90, and a spear or staff keeps the 60 but shrinks to 0.7.
        rotation = 60;
        if (item->type == "gloves") rotation = 0;
        if (item->type == "throwingWeapon") rotation = 90;
        if (item->type == "dao") mirrored = true;
        if (item->type == "spear" || item->type == "staff") scale = 0.7f;
    } else if (item->category == "itemGroup") {
        if (contains(icon, "skin/head")) return nullptr;
        const std::size_t avatar = icon.find("/avatar");
        if (icon.find('/') != std::string::npos && avatar != std::string::npos) {
            // The cut starts at the slash, which then serves as the separator: "a/avatar_1.png"
            // becomes "glowitem/avatar_1.png".
            picture = "glowitem" + icon.substr(avatar);
            glow = "glowitem/kunglight.png";
        } else if (icon.find('/') != std::string::npos) {
            // Keeps the part from the last slash on, so "a/b/dao1.png" becomes
            // "glowitem/dao1.png". In this branch angle, mirroring and scale are chosen by words
            // in the picture's name, with "dart" in the role of the throwing weapon.
            picture = "glowitem" + icon.substr(icon.rfind('/'));
            if (contains(icon, "dart")) {
                rotation = 90;
            } else if (contains(icon, "gloves")) {
                rotation = 0;
            } else {
                rotation = 60;
                if (contains(icon, "dao"))
                    mirrored = true;
                else if (contains(icon, "spear") || contains(icon, "staff"))
                    scale = 0.7f;
            }
        } else {
            picture = "glowitem/" + icon;
        }
    } else {
        return nullptr;
    }
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setRotation(rotation);
    if (mirrored) sprite->setFlippedX(true);
    sprite->setScale(scale);
    if (eng::Sprite* light = eng::Sprite::create(glow)) {
        // Undoes the parent's scale, which a child inherits: under a weapon at 0.7 the light gets
        // about 1.43 and so keeps its normal size. The z-order of -1 puts it behind the weapon.
        light->setScale(1.0f / scale);
        const eng::Size size = sprite->getContentSize();
        light->setPosition(size.width * 0.5f, size.height * 0.5f);
        sprite->addChild(light, -1);
        light->runAction(turnForever(360));
    }
    return sprite;
}

// The chest status steers everything here: 2 is left out, 1 glows and can be opened, 0 only
// previews its contents.
void MapLayer::loadTreasureBox() {
    PlayerInfo* p = player();
    if (!p) return;
    const int stars = p->curTotalStarNum;
    // The player may have more chests than the map has places; those beyond the table are not
    // shown.
    const int count = std::min<int>(static_cast<int>(p->chestInfoArray.size()), kChestPlaces);
    for (int i = 0; i < count; ++i) {
        GameItemInfo* chest = p->chestInfoArray[i];
        if (!chest || chest->itemStatus == 2) continue;
        // The place follows the chest's index, not the number shown so far, so skipping one chest
        // does not move the others.
        const eng::Vec2 place = chestPosition(i);
        eng::Sprite* glow = nullptr;
        if (chest->itemStatus == 1) {
            glow = eng::Sprite::create("glowitem/weaponlight.png");
            if (glow) {
                glow->setPosition(place);
                addChild(glow, 5);
                glow->runAction(turnForever(-360));
            }
        }
        eng::ui::Button* box =
            eng::ui::Button::create("mainscene/box.png", "mainscene/box.png", "mainscene/box.png");
        if (!box) continue;
        box->setPosition(place);
        addChild(box, 5);

        eng::Node* label = eng::Node::create();
        eng::Sprite* star = eng::Sprite::create("mainscene/star1.png");
        const float starWidth = star ? star->getContentSize().width : 0.0f;
        if (star) {
            star->setAnchorPoint(eng::Vec2(0, 0.5f));
            star->setPosition(0, 15);
            label->addChild(star);
        }
        char text[32];
        // The player's star total over what this chest requires, for instance "12/15".
        std::snprintf(text, sizeof text, "%d/%d", stars, chest->requiredStarNum);
        float textWidth = 0;
        if (eng::ui::TextBMFont* digits = eng::ui::TextBMFont::create(text, "font/digitFont.fnt")) {
            digits->setScale(0.5f);
            digits->setAnchorPoint(eng::Vec2(0, 0.5f));
            digits->setPosition(eng::Vec2(starWidth + 10.0f, 15.0f));
            digits->setColor(eng::Color3B(88, 55, 0));
            // The content size does not include the label's own scale, so it is halved here to
            // match setScale(0.5).
            textWidth = digits->getContentSize().width * 0.5f;
            label->addChild(digits);
        }
        // Star, a gap of 10 and the text: a star 40 wide and a text 60 wide after scaling give
        // 110. With the anchor in the middle, the label is centred 80 below the chest.
        label->setContentSize(eng::Size(starWidth + textWidth + 10.0f, 30.0f));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(place.x, place.y - 80.0f);
        addChild(label, 5);

        box->addTouchEventListener(
            [this, chest, glow, label](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                auto* button = dynamic_cast<eng::ui::Button*>(sender);
                if (!button) return;
                if (type == eng::ui::Widget::TouchEventType::BEGAN) {
                    button->runAction(UIButtonAction::createBtnClick(1));
                    SoundManager::sharedManager()->play(0);
                    return;
                }
                if (type != eng::ui::Widget::TouchEventType::ENDED) return;
                // The status is read at the moment of the touch, not when the map was built.
                if (chest->itemStatus == 1) {
                    SoundManager::sharedManager()->play(6);
                    openBox(chest);
                    if (glow) glow->removeFromParent();
                    label->removeFromParent();
                    button->removeFromParent();
                } else if (chest->itemStatus == 0) {
                    button->setEnabled(false);
                    SoundManager::sharedManager()->play(std::string("BoxReward.wav"));
                    // Looked up again at the touch, and tested for null before each use, rather
                    // than captured when the listener was made.
                    PlayerInfo* owner = player();
                    const int n = static_cast<int>(chest->includedItemIdArray.size());
                    // Centres the row above the chest. Three items stand at -70, 0 and 70; with
                    // four, i - n / 2 gives -140 to 70, and the extra 35 turns that into -105,
                    // -35, 35 and 105.
                    const float o = n % 2 == 0 ? 35.0f : 0.0f;
                    const eng::Vec2 at = button->getPosition();
                    for (int i = 0; i < n; ++i) {
                        GameItemInfo* item =
                            owner ? owner->getOneGameItemInfoFromTotalMap(chest->includedItemIdArray[i])
                                  : nullptr;
                        if (!item) continue;
                        eng::Sprite* preview = previewTreasureBox(item, false);
                        if (!preview) continue;
                        preview->setPosition(at);
                        preview->setVisible(false);
                        addChild(preview, 6);
                        const eng::Vec2 target =
                            at + eng::Vec2(o + static_cast<float>(i - n / 2) * 70.0f, 100.0f);
                        // The previews appear 0.1 seconds apart but vanish together: i * 0.1 + 0.1
                        // + (n - i) * 0.1 + 6 is the same for any i, for instance 6.4 seconds with
                        // three items. The button accepts touches again just before they go.
                        preview->runAction(eng::Sequence::create(
                            eng::DelayTime::create(i * 0.1f), eng::Show::create(),
                            eng::MoveTo::create(0.1f, target), eng::DelayTime::create((n - i) * 0.1f + 6.0f),
                            eng::CallFunc::create([button] { button->setEnabled(true); }),
                            eng::RemoveSelf::create()));
                    }
                }
            });
    }
}

// Returns a framed picture of the item, for the row above a chest and, with the big frame, for the
// opened one. If the item is null or its picture cannot be made, the caller still gets the bare
// frame.
eng::Sprite* MapLayer::previewTreasureBox(GameItemInfo* item, bool big) {
    eng::Sprite* frame = eng::Sprite::create(big ? "ver20ui/task/border.png" : "ver20ui/task/border2.png");
    if (!frame) frame = eng::Sprite::create();
    if (!frame || !item) return frame;
    const std::string icon = pictureName(item->iconFileName);
    using Res = eng::ui::Widget::TextureResType;
    eng::ui::ImageView* picture = nullptr;
    float rotation = 0;
    if (item->category == "weapon") {
        picture = eng::ui::ImageView::create("weapon/" + icon);
        if (item->type != "gloves") rotation = -45;
    } else if (item->category == "skin") {
        picture = eng::ui::ImageView::create(icon, Res::PLIST);
    } else if (item->category == "skillbook") {
        picture = eng::ui::ImageView::create("ver20ui/ready/avatar_" + icon);
    } else if (item->category == "itemGroup") {
        // A group icon with a slash is loaded as a file of its own; one without is looked up as a
        // frame in a loaded sprite sheet.
        picture =
            eng::ui::ImageView::create(icon, icon.find('/') != std::string::npos ? Res::LOCAL : Res::PLIST);
    } else {
        // Items of other categories are shown as money: gold for the type "gold", coins for
        // anything else.
        picture = eng::ui::ImageView::create(item->type == "gold" ? "ver20ui/task/gold.png"
                                                                  : "ver20ui/task/coin.png");
    }
    if (!picture) return frame;
    const eng::Size frameSize = frame->getContentSize();
    const eng::Size size = picture->getVirtualRendererSize();
    picture->setContentSize(size);
    // The smaller ratio fits the whole picture and keeps its proportions: 200 by 50 in a frame of
    // 100 by 100 is scaled by min(0.5, 2) = 0.5. The test guards against dividing by an empty
    // picture's size.
    if (size.width > 0 && size.height > 0)
        picture->setScale(std::min(frameSize.width / size.width, frameSize.height / size.height));
    picture->setRotation(rotation);
    picture->setPosition(eng::Vec2(frameSize.width * 0.5f, frameSize.height * 0.5f));
    frame->addChild(picture);
    return frame;
}

// Pays out the chest and shows what was granted. The overlay hangs on the hub and not on this map,
// so it does not scroll along and lies at the popups' z-order. The checks come before the payout,
// so nothing is granted without a hub to show it on or for a chest with status 2.
void MapLayer::openBox(GameItemInfo* chest) {
    MainScene* hub = MainScene::getCurrent();
    PlayerInfo* p = player();
    if (!hub || !p || !chest || chest->itemStatus == 2) return;
    const float deviceHeight = GM::UI::getDeviceHeight();
    const float k = deviceHeight / 1536.0f;
    eng::Node* overlay = eng::Node::create();
    overlay->setContentSize(eng::Size(2048, 1536));
    overlay->setAnchorPoint(eng::Vec2(0, 0));
    // Shifts the overlay sideways to make up for the hub being scaled from its left edge. For k =
    // 0.5 the offset is 1024, which the hub's scale turns into 512; the scaled content is then
    // 1024 wide, so its middle falls at 1024, half of 2048.
    overlay->setPosition(k > 0 ? (1.0f - k) * 2048.0f * 0.5f / k : 0.0f, 0);
    overlay->setName("openbox");
    hub->addChild(overlay, MainScene::kPopupZOrder);
    if (eng::LayerColor* veil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), 2048, 1536)) {
        // Cancels the hub's scale, so that the veil covers its full 2048 by 1536 even where the
        // hub is drawn smaller.
        veil->setScale(deviceHeight > 0 ? 1536.0f / deviceHeight : 1.0f);
        overlay->addChild(veil);
    }
    const eng::Vec2 centre(1024, 768);
    if (eng::Sprite* light = eng::Sprite::create("ver20ui/battlewin/itembglight.png")) {
        light->setPosition(centre);
        overlay->addChild(light);
        light->runAction(turnForever(360));
    }
    // What is displayed comes from this result and not from the chest's own list, so the screen
    // shows what the player was given.
    const auto granted = p->earnChestReward(chest);
    const int n = static_cast<int>(granted.size());
    for (int i = 0; i < n; ++i) {
        eng::Sprite* preview = previewTreasureBox(granted[i].get(), true);
        if (!preview) continue;
        // With three items and a frame 200 wide the offsets from the centre are -280, 0 and 280.
        preview->setPosition(
            centre + eng::Vec2((preview->getContentSize().width + 80.0f) * static_cast<float>(i - n / 2), 0));
        overlay->addChild(preview);
    }
    // Closing runs once, by the first touch or by the timer, whichever comes first.
    auto close = [overlay](bool fromTouch) {
        // The overlay's name doubles as the flag: it is cleared on the first pass, and a later
        // call finds another name and returns.
        if (overlay->getName() != "openbox") return;
        overlay->setName("");
        // Asks for the current hub again, since the one that opened the box may have been replaced
        // or dropped by now.
        if (MainScene* current = MainScene::getCurrent()) current->checkForceGuige();
        if (!fromTouch) {
            overlay->removeFromParent();
            return;
        }
        // Inside its own touch listener the node goes at the next step, not under it.
        overlay->stopAllActions();
        overlay->setVisible(false);
        overlay->runAction(eng::RemoveSelf::create());
    };
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // Together with the true returned from onTouchBegan this keeps the closing touch from reaching
    // the map and buttons underneath.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [close](eng::Touch*, eng::Event*) {
        close(true);
        return true;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               overlay);
    // Closes the overlay after two seconds if nobody touches it. A touch stops this sequence
    // before it can fire.
    overlay->runAction(eng::Sequence::create(eng::DelayTime::create(2.0f),
                                             eng::CallFunc::create([close] { close(false); })));
}

// Flashes the lantern twice, 0.4 seconds apart. One glow lasts 1.2 seconds, so the two overlap and
// the last is gone after 1.6.
void MapLayer::showlanternLight(eng::Node* lantern) {
    if (!lantern) return;
    auto* light = dynamic_cast<eng::ui::ImageView*>(layoutChild(lantern, "light", MapLayer::kLayoutFile));
    if (!light) return;
    auto flash = [lantern, light] {
        eng::Sprite* glow = eng::Sprite::createWithTexture(light->getVirtualRenderer()->getTexture());
        if (!glow) return;
        // A global order above 0 draws the glow after nodes left at the default of 0, wherever
        // they stand in the tree.
        glow->setGlobalZOrder(0.01f);
        glow->setPosition(light->getPosition());
        lantern->addChild(glow);
        glow->setScale(0.9f);
        glow->setOpacity(0);
        glow->runAction(eng::Sequence::create(
            eng::FadeIn::create(0.2f),
            eng::Spawn::create(eng::ScaleTo::create(1.0f, 1.4f), eng::FadeOut::create(1.0f)),
            eng::RemoveSelf::create()));
    };
    // Run on the lantern itself, so the steps that use it stop when it is taken off the map and
    // cleaned up.
    lantern->runAction(eng::Sequence::create(eng::CallFunc::create(flash), eng::DelayTime::create(0.4f),
                                             eng::CallFunc::create(flash)));
}

void MapLayer::selectLevelstage(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node) return;
    // Has to be set before enterBattleLevel, which hands this field, and not its own lantern
    // argument, to the alert.
    selectedLevel_ = node;
    SoundManager::sharedManager()->play(27);
    showlanternLight(node);
    enterBattleLevel(node->getName(), node);
}

// Checks the unlock again by id, so the rule also holds for a call that did not come through a
// lantern's touch listener. Without a player or for a locked level nothing happens; an unlocked
// level without a record is logged.
void MapLayer::enterBattleLevel(const std::string& levelId, eng::Node* lantern) {
    PlayerInfo* p = player();
    if (!p || !p->getBattleMapUnlockValue(levelId)) return;
    BattleLevelInfo* level = p->getOneBattleLevelInfo(levelId);
    if (!level) {
        eng::log("the map's level %s has no battle level record; nothing opens", levelId.c_str());
        return;
    }
    TaskAlertView* alert = TaskAlertView::create(level);
    if (!alert) return;
    alert->setItem(selectedLevel_);
    MapLayer* map = this;
    // The callback keeps plain pointers, so map, lantern and alert have to exist when it runs. It
    // is set before show, so the alert is complete once it is visible.
    alert->setCallback(
        [map, lantern, alert](const std::string& id) { TaskAlertView::startLevel(id, map, lantern, alert); });
    alert->show(lantern);
}
