/*
 * Builds the settings panel and ties its controls to stored settings and to the player record.
 * init() walks the layout's children and sets each one up by its name, so a renamed node in the
 * layout is silently left without its function. The three switches share one path: setUpSwitch()
 * shows the stored value, and a tap runs switcherChanged(), which flips the value, passes it on to
 * the sound manager or the player record and redraws. The menu entries all go through
 * clickFeedBack().
 */
#include "menus/SettingView.h"

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "ui/LayoutChild.h"

namespace {

constexpr const char* kMusicKey = "__GameBackgroundMusic__";
constexpr const char* kEffectKey = "__GameSoundEffect__";
constexpr const char* kKeyboardKey = "__GameKeyboardUI__";

using current::player;

// A switch that was never stored reads as on.
bool storedOn(const char* key) {
    return eng::UserDefault::getInstance()->getBoolForKey(key, true);
}

// Does nothing when the parent or its "txt" label is absent, so callers need not check.
void setCaption(eng::Node* parent, const std::string& text) {
    if (!parent) return;
    if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(layoutChild(parent, "txt", SettingView::kLayoutFile)))
        txt->setString(text);
}

// A flag of the save's record; a value of another type reads as unset.
bool recordFlag(PlayerInfo* p, const char* key) {
    // Looking up a key the record lacks adds it with a null value, which then reads as unset.
    const Json::Value& value = p->getRecordData()[key];
    // The type is tested first because asBool() fails on a string, an array or an object. A stored
    // 1 reads as true, the text "true" as false.
    return (value.isBool() || value.isIntegral()) && value.asBool();
}

}  // namespace

bool SettingView::isMusicOn() {
    return storedOn(kMusicKey);
}
bool SettingView::isSoundEffectOn() {
    return storedOn(kEffectKey);
}
// This is the setting of the keyboard switch, also copied to the player's showSkillPanelForClick.
bool SettingView::isTapGridOn() {
    return storedOn(kKeyboardKey);
}

bool SettingView::init() {
    if (!BasicLayer::init()) return false;
    const eng::Size size = getContentSize();
    if (eng::LayerColor* veil =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), size.width, size.height)) {
        veil->setScale(kFrameHeight / GM::UI::getDeviceHeight());
        addChild(veil);
    }
    eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (root) addChild(root, 0);
    ignoreTouch();
    setContentNode(root);
    // Without the layout there is nothing to set up, but init() still reports success and the view
    // keeps its veil.
    if (!root) return true;

    const eng::Vector<eng::Node*> children = root->getChildren();
    for (eng::Node* child : children) {
        const std::string& name = child->getName();
        if (name == "title") {
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) sprite->setTexture("title/setingPage.png");
        } else if (name == "bgmItem") {
            setUpSwitch(child, kMusicKey, "声音");
        } else if (name == "effectItem") {
            setUpSwitch(child, kEffectKey, "音效");
        } else if (name == "keyboardItem") {
            setUpSwitch(child, kKeyboardKey, "键盘");
            // Brings the player record in line with the stored switch each time the panel is
            // built, not just when it is flipped.
            if (PlayerInfo* p = player()) p->showSkillPanelForClick = storedOn(kKeyboardKey);
        } else if (name == "desTxt2") {
            if (auto* label = dynamic_cast<eng::ui::TextBMFont*>(child))
                label->setString(GM::Local::localString("注:清除记录将删除所有的视频"));
        } else if (name == "desTxt3") {
            if (auto* label = dynamic_cast<eng::ui::TextBMFont*>(child)) {
                setStorageLab(label);
                label->setString(GM::Local::localString("格斗记录占用空间:") +
                                 GM::GameManager::sharedManager()->getStorageLength());
            }
        } else if (name == "menu1" || name == "menu2" || name == "menu3") {
            auto* widget = dynamic_cast<eng::ui::Widget*>(child);
            if (!widget) continue;
            widget->setTouchEnabled(true);
            widget->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                touchBtnAnimation(sender, type);
            });
            widget->addClickEventListener([this](eng::Ref* sender) { clickFeedBack(sender); });
            const char* caption = name == "menu1" ? "评论产品" : name == "menu2" ? "高级教学" : "联系我们";
            setCaption(widget, GM::Local::localString(caption));
            if (name == "menu2") {
                if (eng::Node* bubble = layoutChild(widget, "bubble", SettingView::kLayoutFile)) {
                    PlayerInfo* p = player();
                    // The advanced lesson is hinted at once the basic one is finished and until
                    // the entry has been opened: clickFeedBack() sets RD304, so the next panel
                    // shows no bubble.
                    const bool hint = p && p->hasFinishedBasicBattleTutorial && !recordFlag(p, "RD304");
                    bubble->setVisible(hint);
                    // One blink takes 0.6 seconds and repeats for as long as the bubble exists.
                    if (hint)
                        bubble->runAction(eng::RepeatForever::create(
                            eng::Sequence::create(eng::FadeIn::create(0.3f), eng::FadeOut::create(0.3f))));
                }
            }
        } else if (name == "btnclose") {
            if (auto* button = dynamic_cast<eng::ui::Button*>(child)) {
                button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    touchBtnAnimation(sender, type);
                });
                button->addClickEventListener([this](eng::Ref*) {
                    GM::Share::cancelLogin();
                    // Last in the handler, since removing the view may destroy it.
                    removeFromParent();
                });
            }
        } else if (name == "fbTxt" || name == "btnfb" || name == "fbicon" || name == "btn1" ||
                   name == "btn2" || name == "btn3") {
            // Hidden, not removed, so these nodes stay in the layout's tree.
            child->setVisible(false);
        }
    }
    return true;
}

// A panel that is no widget still shows its state and caption but takes no taps. The first state
// is set without animation, so the dot does not slide when the panel opens.
void SettingView::setUpSwitch(eng::Node* panel, const char* key, const char* caption) {
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(panel)) {
        widget->setTouchEnabled(true);
        widget->addClickEventListener([this](eng::Ref* sender) { switcherChanged(sender); });
    }
    updateSwitcher(panel, storedOn(key), false);
    setCaption(panel, GM::Local::localString(caption));
}

void SettingView::updateSwitcher(eng::Node* panel, bool on, bool animated) {
    if (!panel) return;
    if (auto* bar = dynamic_cast<eng::Sprite*>(layoutChild(panel, "bar", SettingView::kLayoutFile)))
        bar->setTexture(on ? "ver20ui/seting/bar1.png" : "ver20ui/seting/bar2.png");
    auto* dot = dynamic_cast<eng::Sprite*>(layoutChild(panel, "dot", SettingView::kLayoutFile));
    if (!dot) return;
    dot->setTexture(on ? "ver20ui/seting/dot1.png" : "ver20ui/seting/dot2.png");
    const eng::Vec2 target(on ? kDotOnX : kDotOffX, kDotY);
    // A move still running from a quick earlier tap would otherwise go on pulling the dot towards
    // the old side.
    dot->stopAllActions();
    if (animated)
        dot->runAction(eng::MoveTo::create(0.2f, target));
    else
        dot->setPosition(target);
}

void SettingView::switcherChanged(eng::Ref* sender) {
    auto* panel = dynamic_cast<eng::ui::Widget*>(sender);
    if (!panel) return;
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const std::string& name = panel->getName();
    // Any name other than the first two counts as the keyboard switch, so a fourth switch needs
    // its own case here.
    const char* key = name == "bgmItem" ? kMusicKey : name == "effectItem" ? kEffectKey : kKeyboardKey;
    // The new value is the opposite of the stored one, whatever the dot shows at that moment.
    const bool value = !storedOn(key);
    settings->setBoolForKey(key, value);
    // This compares pointers, not text. It works because key was picked from these same constants
    // above.
    if (key == kMusicKey) SoundManager::sharedManager()->setBGMEnable(value);
    if (key == kEffectKey) SoundManager::sharedManager()->setEffectEnable(value);
    // Read back from the store, so the switch and the player record show what is really held
    // there.
    const bool shown = storedOn(key);
    updateSwitcher(panel, shown, true);
    if (key == kKeyboardKey) {
        if (PlayerInfo* p = player()) p->showSkillPanelForClick = shown;
    }
    settings->flush();
    // Comes after setEffectEnable(), so the sound is requested under the new setting.
    SoundManager::sharedManager()->play(10);
}

void SettingView::clickFeedBack(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    if (name == "menu1") {
        // Called before the rating page is opened, so the ad module knows of the leave before it
        // happens.
        GM::Admob::setLeaveForShare();
        GM::Share::gotoAppRate();
    } else if (name == "menu2") {
        PlayerInfo* p = player();
        if (!p) return;
        // Marks the lesson as seen, which ends the blinking hint for later panels. It is set
        // before the battle is entered.
        p->getRecordData()["RD304"] = true;
        // With no style in use the lesson is started with an empty book id.
        const std::string bookId = p->usingSkillBookInfo ? p->usingSkillBookInfo->constId : std::string();
        p->enterBattleAndShowTutorialWithSkillBookId(bookId, "tutorialPack5");
    } else if (name == "menu3") {
        GM::GameManager::sharedManager()->contactUS();
    }
}
