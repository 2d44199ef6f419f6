/*
 * Shows either a level's card, with difficulty buttons, stars and a reward, or a small message
 * bubble, and takes the player from the card into the level. The card's state is levelId_ plus
 * difficulty_: selectLevel sets the difficulty, and the two joined by suffixFor name the level
 * whose lock, reward and start are meant. beginTask hands that id to the callback, and startLevel
 * checks entry, loads the level and changes the scene. A view is created first and then placed by
 * show, which needs a current main scene. Both kinds close on a touch outside them.
 */
#include "screens/TaskAlertView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/GameItemInfo.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/GuideViewLayer.h"
#include "screens/MainScene.h"
#include "screens/MapLayer.h"
#include "screens/RoundLayer.h"
#include "ui/LayoutChild.h"

namespace {

using current::player;

// A missing key reads as null and counts as unset. The type is tested first because asBool fails
// on values such as strings.
bool recordFlag(const char* key) {
    PlayerInfo* p = player();
    if (!p) return false;
    const Json::Value& value = p->getRecordData()[key];
    return (value.isBool() || value.isIntegral()) && value.asBool();
}

void setRecordFlag(const char* key) {
    if (PlayerInfo* p = player()) p->getRecordData()[key] = true;
}

// A level that cannot be found counts as not won, so its stars stay unlit.
bool wonLevel(const std::string& id) {
    PlayerInfo* p = player();
    BattleLevelInfo* level = p ? p->getOneBattleLevelInfo(id) : nullptr;
    return level && level->winTimes >= 1;
}

bool unlocked(const std::string& id) {
    PlayerInfo* p = player();
    return p && p->getBattleMapUnlockValue(id);
}

// The values are 0, 2 and 3, never 1: the first difficulty is the level's bare id. Any other name
// also gives 0.
int difficultyOfButton(const std::string& name) {
    return name == "btn2" ? 2 : name == "btn3" ? 3 : 0;
}

// For mapLevel_0006, difficulty 0 keeps the id as it is and 2 makes mapLevel_0006_2. The same
// suffixes name the coin and gold pictures.
std::string suffixFor(int difficulty) {
    if (difficulty <= 0) return "";
    std::string suffix = "_";
    return suffix += std::to_string(difficulty);
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

void setTitle(eng::Node* child, BattleLevelInfo* level) {
    auto* title = dynamic_cast<eng::ui::TextBMFont*>(child);
    if (!title) return;
    if (GM::Local::isEnglishVersion()) title->setFntFile("ver20ui/task/en.fnt");
    title->setString(GM::Local::localString(level->name));
}

}  // namespace

// loadRewardItem looks up skin icons by frame name, so their sheet has to be loaded before the
// first selection, which already happens in init.
TaskAlertView::TaskAlertView() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("skin/skinPackage.plist");
}

// A null level or a failed init gives null, and the view is deleted by hand since it was not yet
// autoreleased.
TaskAlertView* TaskAlertView::create(BattleLevelInfo* level) {
    auto* view = new TaskAlertView();
    if (level && view->init(level)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

TaskAlertView* TaskAlertView::create(const std::string& message) {
    auto* view = new TaskAlertView();
    view->init(message);
    view->autorelease();
    return view;
}

// Walks the layout's children once and wires each by its name. A trial keeps only the background,
// title and start button, and hides the rest. The first selection comes after the walk, because it
// needs the buttons, okBtn_ and the reward panel in place.
bool TaskAlertView::init(BattleLevelInfo* level) {
    if (!BasicLayer::init()) return false;
    levelId_ = level->id;
    rootNode_ = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (rootNode_) {
        addChild(rootNode_);
        setContentSize(rootNode_->getContentSize());
        const eng::Vector<eng::Node*> children = rootNode_->getChildren();
        for (eng::Node* child : children) {
            const std::string& name = child->getName();
            auto bindChallenge = [this](eng::Node* node, bool trial) {
                auto* ok = dynamic_cast<eng::ui::Button*>(node);
                if (!ok) return;
                if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(
                        layoutChild(ok, "txt", TaskAlertView::kLayoutFile)))
                    txt->setString(GM::Local::localString("挑战"));
                // A trial has no difficulty to choose, so its button is not kept in okBtn_ and
                // selectLevel cannot disable it.
                if (trial)
                    ok->setPositionY(ok->getPositionY() + 50.0f);
                else
                    okBtn_ = ok;
                ok->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    touchBtnAnimation(sender, type);
                });
                ok->addClickEventListener([this](eng::Ref* sender) { beginTask(sender); });
            };
            if (level->isTrial) {
                if (name == "bg") {
                    if (eng::Sprite* mark = eng::Sprite::create("title/test.png")) {
                        const eng::Size size = child->getContentSize();
                        mark->setPosition(size.width * 0.5f, size.height * 0.5f - 20.0f);
                        child->addChild(mark);
                    }
                } else if (name == "title") {
                    setTitle(child, level);
                } else if (name == "okbtn") {
                    bindChallenge(child, true);
                } else {
                    child->setVisible(false);
                }
                continue;
            }
            if (name == "btn1" || name == "btn2" || name == "btn3") {
                auto* button = dynamic_cast<eng::ui::Widget*>(child);
                if (!button) continue;
                const int d = difficultyOfButton(name);
                // btn1 to btn3 go to places 0 to 2, which stand for difficulties 0, 2 and 3.
                buttons_[name[3] - '1'] = button;
                // The maximum makes the hardest unlocked difficulty win whatever the order of the
                // children: with the plain level and _2 unlocked but not _3, the result is 2.
                if (unlocked(levelId_ + suffixFor(d))) difficulty_ = std::max(difficulty_, d);
                button->setTouchEnabled(true);
                button->addClickEventListener([this](eng::Ref* sender) { selectLevel(sender); });
            } else if (name == "desLab") {
                if (auto* label = dynamic_cast<eng::ui::TextBMFont*>(child))
                    label->setString(GM::Local::localString("可能获得"));
            } else if (name == "star_1" || name == "star_2" || name == "star_3") {
                const int d = name == "star_1" ? 0 : name == "star_2" ? 2 : 3;
                const bool won = wonLevel(levelId_ + suffixFor(d));
                for (eng::Node* star : child->getChildren())
                    if (auto* image = dynamic_cast<eng::ui::ImageView*>(star))
                        image->loadTexture(won ? "ver20ui/task/star.png" : "ver20ui/task/star2.png");
            } else if (name == "title") {
                setTitle(child, level);
            } else if (name == "okbtn") {
                bindChallenge(child, false);
            }
        }
    }
    // The flag is set as soon as the guide starts, so it plays once for the two levels together,
    // even if the card is closed halfway.
    if ((levelId_ == "mapLevel_0006" || levelId_ == "mapLevel_0007") && !recordFlag("RD308")) {
        loadSwitchStarGuide();
        setRecordFlag("RD308");
    }
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A touch that is accepted is swallowed and does not reach what lies below; one outside
    // returns false and passes on.
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        return touchBeganOnAlert(touch->getLocation());
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    // Turns the difficulty back into a place in buttons_: 2 gives 1, 3 gives 2, anything else 0.
    eng::ui::Widget* start = buttons_[difficulty_ == 2 ? 1 : difficulty_ == 3 ? 2 : 0];
    // Goes the same way as a tap, so the highlight, the start button's state and the reward agree
    // from the start.
    if (start && !level->isTrial) selectLevel(start);
    setScale(GM::UI::isPhone() ? kPhoneScale : 1.3f);
    return true;
}

// The touch is converted to the card's own space, so the card's scale and anchor need no
// arithmetic here. The edges count as inside.
bool TaskAlertView::touchBeganOnAlert(const eng::Vec2& world) {
    const eng::Vec2 local = convertToNodeSpace(world);
    const eng::Size size = getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return true;
    if (item_) {
        const eng::Vec2 origin = item_->convertToWorldSpace(eng::Vec2(0, 0));
        const eng::Size itemSize = item_->getContentSize();
        if (world.x >= origin.x && world.y >= origin.y && world.x <= origin.x + itemSize.width &&
            world.y <= origin.y + itemSize.height)
            return true;
    }
    // Removal waits 0.1 s, during which more touches can arrive; the flag keeps them from queuing
    // a second removal.
    if (!closing_) {
        closing_ = true;
        runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::RemoveSelf::create()));
    }
    return false;
}

// Leaves rootNode_ unset, which is how show tells a bubble from a card. The size comes from the
// picture and is also the area that keeps the bubble open.
bool TaskAlertView::init(const std::string& message) {
    // A bubble keeps its own size and place: no design frame.
    if (!eng::Layer::init()) return false;
    eng::Sprite* bubble = eng::Sprite::create("ver20ui/task/pop.png");
    if (bubble) {
        bubble->setAnchorPoint(eng::Vec2(0, 0));
        bubble->setPosition(0, 0);
        addChild(bubble);
        setContentSize(bubble->getContentSize());
    }
    const eng::Size size = getContentSize();
    if (eng::ui::Text* text = eng::ui::Text::create(message, "Helvetica", 30)) {
        text->setTextColor(eng::Color4B(0, 0, 0, 255));
        text->setPosition(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
        addChild(text);
    }
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        const eng::Vec2 local = convertToNodeSpace(touch->getLocation());
        const eng::Size own = getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= own.width && local.y <= own.height) return true;
        if (!closing_) {
            closing_ = true;
            // Inside its own listener the bubble goes at the next step, not under it.
            setVisible(false);
            runAction(eng::RemoveSelf::create());
        }
        return false;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

// Places the view beside the middle of the anchor, converted from the anchor's space through world
// space to the main scene's. Without a main scene nothing is shown; without an anchor the point is
// (0, 0), which the clamp raises to y = 350.
void TaskAlertView::show(eng::Node* anchor) {
    MainScene* hub = MainScene::getCurrent();
    if (!hub) return;
    eng::Vec2 point;
    if (anchor) {
        const eng::Size size = anchor->getContentSize();
        point = hub->convertToNodeSpace(
            anchor->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    setIgnoreAnchorPointForPosition(false);
    // With the anchor at 0.8, four fifths of the width lie to the left of the point.
    setAnchorPoint(eng::Vec2(0.8f, 0.5f));
    // Keeps the middle of the view within this band: an anchor at y = 1300 gives 1200.
    point.y = std::clamp(point.y, 350.0f, 1200.0f);
    setPosition(point);
    hub->addChild(this, kZOrder);
    // Cards only. Both flags are stored before beginTask, whose handler may remove the alert.
    if (rootNode_ && !recordFlag("RD302")) {
        GuideViewLayer::show(this, "RD302", [this] {
            setRecordFlag("RD301");
            setRecordFlag("RD302");
            beginTask(this);
        });
    }
}

// Runs for a tap, for the first selection and for the guide. Choosing the current button again
// does nothing, so there is no sound or reload.
void TaskAlertView::selectLevel(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node || node == selectedBtn_) return;
    difficulty_ = difficultyOfButton(node->getName());
    if (auto* bg = dynamic_cast<eng::ui::Button*>(layoutChild(node, "bg", TaskAlertView::kLayoutFile)))
        bg->loadTextureNormal("ver20ui/task/starbg2.png");
    if (selectedBtn_) {
        if (auto* bg =
                dynamic_cast<eng::ui::Button*>(layoutChild(selectedBtn_, "bg", TaskAlertView::kLayoutFile)))
            bg->loadTextureNormal("ver20ui/task/starbg.png");
    }
    selectedBtn_ = node;
    SoundManager::sharedManager()->play(0);
    const std::string id = levelId_ + suffixFor(difficulty_);
    // A locked difficulty can still be selected to see its reward; only the start button is
    // disabled.
    if (okBtn_) okBtn_->setEnabled(unlocked(id));
    PlayerInfo* p = player();
    loadRewardItem(p ? p->getOneBattleLevelInfo(id) : nullptr);
}

// Shows the first normal win reward of the level, or coins when there is none. The category picks
// the picture's source, and the shape of the item picks how it lies in the panel.
void TaskAlertView::loadRewardItem(BattleLevelInfo* level) {
    eng::Node* panel = rootNode_ ? layoutChild(rootNode_, "panel", TaskAlertView::kLayoutFile) : nullptr;
    if (!panel) return;
    auto* icon = dynamic_cast<eng::ui::ImageView*>(layoutChild(panel, "icon", TaskAlertView::kLayoutFile));
    eng::Node* shadow = layoutChild(panel, "shadow", TaskAlertView::kLayoutFile);
    if (shadow) shadow->setVisible(false);
    if (!icon) return;
    const eng::Size panelSize = panel->getContentSize();
    // The same icon is reused for each selection, so the rotation, anchor, flip and scale left by
    // the last reward must be cleared first.
    icon->setRotation(0);
    icon->setScale(1);
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    icon->setPosition(eng::Vec2(panelSize.width * 0.5f, panelSize.height * 0.5f));
    icon->setFlippedX(false);
    using Res = eng::ui::Widget::TextureResType;
    auto loadAtSize = [icon](const std::string& file, Res type) {
        icon->loadTexture(file, type);
        icon->setContentSize(icon->getVirtualRendererSize());
    };
    // Fits the picture into 260 by 175 by the tighter side and never enlarges it: 520 by 200
    // compares 0.5 with 0.875 and takes 0.5, while 200 by 100 stays at 1. An empty picture is left
    // alone, which avoids dividing by zero.
    auto fit = [icon] {
        const eng::Size s = icon->getVirtualRendererSize();
        if (s.width <= 0 || s.height <= 0) return;
        icon->setScale(260.0f / s.width < 175.0f / s.height ? std::min(260.0f / s.width, 1.0f)
                                                            : std::min(175.0f / s.height, 1.0f));
    };
    // After the quarter turn the picture's height runs across the panel, so the limits swap: 100
    // by 520 compares 1.75 with 0.5 and is drawn 260 wide and 50 high.
    auto lying = [icon] {
        icon->setRotation(90);
        const eng::Size s = icon->getVirtualRendererSize();
        if (s.width <= 0 || s.height <= 0) return;
        icon->setScale(175.0f / s.width < 260.0f / s.height ? std::min(175.0f / s.width, 1.0f)
                                                            : std::min(260.0f / s.height, 1.0f));
    };
    // Hangs the item by its top right corner, 30 below the panel's top. The scale is fixed and
    // does not depend on the picture's size.
    auto slanted = [icon, panelSize] {
        icon->setAnchorPoint(eng::Vec2(1, 1));
        icon->setRotation(70);
        icon->setPosition(eng::Vec2(panelSize.width, panelSize.height - 30.0f));
        icon->setScale(0.7f);
    };
    GameItemInfo* item =
        level && !level->normalWinRewardItems.empty() ? level->normalWinRewardItems.front().get() : nullptr;
    if (!item) {
        // Difficulty 2 loads ver20ui/task/coin_2.png, and 0 loads the name without a suffix.
        loadAtSize("ver20ui/task/coin" + suffixFor(difficulty_) + ".png", Res::LOCAL);
        return;
    }
    const std::string& file = item->iconFileName;
    if (item->category == "skin") {
        loadAtSize(file, Res::PLIST);
        fit();
    } else if (item->category == "skillbook") {
        loadAtSize("ver20ui/ready/avatar_" + file, Res::LOCAL);
        fit();
    } else if (item->category == "itemGroup") {
        // A name without a slash is a sprite frame; one with a slash is a file path, and its
        // folder or file name tells how the item lies.
        if (file.find('/') == std::string::npos) {
            loadAtSize(file, Res::PLIST);
            fit();
        } else {
            loadAtSize(file, Res::LOCAL);
            if (contains(file, "/dao") || contains(file, "/sword") || contains(file, "/dart")) {
                lying();
                if (contains(file, "/dao")) icon->setFlippedX(true);
                if (shadow) shadow->setVisible(true);
            } else if (contains(file, "/spear") || contains(file, "/staff")) {
                slanted();
                if (shadow) shadow->setVisible(true);
            } else {
                fit();
            }
        }
    } else if (item->category == "weapon") {
        loadAtSize("weapon/" + file, Res::LOCAL);
        if (shadow) shadow->setVisible(true);
        // Here the type decides, not the path. A type in neither list stays centred, upright and
        // at full size.
        if (item->type == "throwingWeapon" || item->type == "sword" || item->type == "dao") {
            lying();
            if (item->type == "dao") icon->setFlippedX(true);
        } else if (item->type == "spear" || item->type == "staff") {
            slanted();
        }
    } else {
        loadAtSize("ver20ui/task/gold" + suffixFor(difficulty_) + ".png", Res::LOCAL);
    }
}

// Queues seven guide steps one second apart, which visit the places 0, 1, 2, 0, 1, 2, 0 and so end
// on the first difficulty; the hand goes a second later. A call while the hand is still there
// restarts the round from the first button.
void TaskAlertView::loadSwitchStarGuide() {
    if (!guideHand_) {
        guideHand_ = eng::Sprite::create("novice/hand.png");
        // An empty sprite keeps the steps running when the picture is missing.
        if (!guideHand_) guideHand_ = eng::Sprite::create();
        guideHand_->setAnchorPoint(eng::Vec2(0, 1));
        addChild(guideHand_, 666);
    }
    guideHand_->setTag(0);
    guideHand_->stopAllActions();
    eng::Vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < 7; ++i) {
        if (i > 0) steps.pushBack(eng::DelayTime::create(1.0f));
        steps.pushBack(eng::CallFunc::create([this] { guideStep(); }));
    }
    steps.pushBack(eng::DelayTime::create(1.0f));
    // The pointer is cleared before the removal, which may destroy the hand.
    steps.pushBack(eng::CallFunc::create([this] { guideHand_ = nullptr; }));
    steps.pushBack(eng::RemoveSelf::create());
    guideHand_->runAction(eng::Sequence::create(steps));
}

// The hand's tag holds the next place and cycles 0, 1, 2. It advances even if the button is
// missing, so the later steps are not held up.
void TaskAlertView::guideStep() {
    if (!guideHand_) return;
    const int tag = guideHand_->getTag();
    const int index = tag == 0 ? 0 : tag == 1 ? 1 : 2;
    guideHand_->setTag(tag == 0 ? 1 : tag == 1 ? 2 : 0);
    eng::ui::Widget* button = buttons_[index];
    if (!button) return;
    guideHand_->setPosition(button->getPositionX(),
                            button->getPositionY() + button->getContentSize().height * 0.5f);
    // This is a real selection: the guide changes difficulty_, the start button and the reward as
    // it goes.
    selectLevel(button);
}

void TaskAlertView::beginTask(eng::Ref*) {
    if (!callback_) return;
    // The handler may remove the alert; keep it until the call returns.
    retain();
    // The copy keeps the function alive if the handler replaces callback_ while it runs.
    const Callback callback = callback_;
    callback(levelId_ + suffixFor(difficulty_));
    release();
}

// Entry is checked before anything changes: a refusal shows its text in a bubble at the lantern
// and closes the alert. The level is made current before the scene is built, since the entry step
// reads it from the player. levelId is read after the alert is removed, so it must not refer to a
// string inside the alert.
void TaskAlertView::startLevel(const std::string& levelId, MapLayer* map, eng::Node* lantern,
                               TaskAlertView* alert) {
    PlayerInfo* p = player();
    if (!p) return;
    BattleLevelInfo* level = p->getOneBattleLevelInfo(levelId);
    if (!level) return;
    const std::string refusal = level->checkIfCanEnter();
    if (!refusal.empty()) {
        TaskAlertView* bubble = TaskAlertView::create(GM::Local::localString(refusal));
        bubble->show(lantern);
        if (alert) alert->removeFromParent();
        return;
    }
    if (alert) alert->removeFromParent();
    BattleLevelInfo* current = p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId, "");
    if (!current) return;
    SoundManager::sharedManager()->play(28);
    if (map && map->getDelegate()) map->getDelegate()->MapLayerEnterGamescene();
    // Captures nothing and looks the player up again, because a pick may call it long after
    // startLevel has returned.
    auto enter = [] {
        PlayerInfo* owner = player();
        if (!owner) return;
        eng::Scene* scene = owner->getSceneWithBattleLevelInfo(owner->curBattleLevelInfo);
        if (scene) eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(0.5f, scene));
    };
    // These two modes choose fighters first, over the main scene. If there is no main scene, or a
    // group fight has too few books for a choice, show calls enter at once.
    if (current->battleMode == "groupFight" || current->battleMode == "duel")
        RoundLayer::show(MainScene::getCurrent(), nullptr, enter);
    else
        enter();
}
