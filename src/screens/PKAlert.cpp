/*
 * Builds a popup from a layout, fills the layout's children by name and stands it over the hub
 * next to a given node. A caller goes through create and then show, which stores the accept
 * handler and attaches the alert to the hub. From there the button runs the handler with the
 * reward and removes the alert at once, while a touch outside the bounds removes it after a short
 * delay and leaves the handler uncalled.
 */
#include "screens/PKAlert.h"

#include <algorithm>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "screens/MainScene.h"
#include "ui/LayoutChild.h"

namespace {

using current::player;

}  // namespace

// The alert comes back autoreleased, so a caller shows it right away and the hub then holds it;
// when the set-up fails the result is null.
PKAlert* PKAlert::create(const std::string& kungfuId, std::int64_t stake) {
    auto* alert = new PKAlert();
    if (alert->initWithKungfu(kungfuId, stake)) {
        alert->autorelease();
        return alert;
    }
    delete alert;
    return nullptr;
}

bool PKAlert::initWithKungfu(const std::string& kungfuId, std::int64_t stake) {
    if (!BasicLayer::init()) return false;
    // The cast drops the fraction: a stake of 999 gives 399.6, so the reward is 399.
    reward_ = static_cast<std::int64_t>(0.4 * static_cast<double>(stake));
    eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (root) {
        addChild(root);
        setContentSize(root->getContentSize());
    }
    PlayerInfo* p = player();
    const SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(kungfuId) : nullptr;
    // An unknown style or an absent player does not stop the set-up; the alert is still built,
    // with an empty category and book name.
    if (!book) eng::log("the challenge alert knows no style %s", kungfuId.c_str());
    const std::string categoryId = book ? book->categoryId : std::string();
    const std::string bookName = book ? book->bookName : std::string();
    const eng::Size plate = kungfuId == "whole_book_0001" ? eng::Size(59, 145) : eng::Size(59, 105);
    const eng::Vector<eng::Node*> children = root ? root->getChildren() : eng::Vector<eng::Node*>();
    for (eng::Node* child : children) {
        const std::string& name = child->getName();
        if (name == "reward") {
            if (auto* text = dynamic_cast<eng::ui::TextBMFont*>(child))
                text->setString(std::to_string(reward_));
        } else if (name == "namebg") {
            child->setContentSize(plate);
        } else if (name == "okbtn") {
            okButton_ = dynamic_cast<eng::ui::Button*>(child);
            if (!okButton_) continue;
            okButton_->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                touchBtnAnimation(sender, type);
            });
            okButton_->addClickEventListener([this](eng::Ref* sender) { clickOKButtonEvent(sender); });
            // Judged once, while the alert is built: 500 coins enable the button, 499 coins or an
            // absent player leave it disabled.
            okButton_->setEnabled(p && p->getCoin() >= kChallengePrice);
            auto* caption =
                dynamic_cast<eng::ui::TextBMFont*>(layoutChild(okButton_, "txt", PKAlert::kLayoutFile));
            if (!caption) continue;
            caption->setString(GM::Local::localString("挑战"));
            // The price is placed after the caption has its text, because the caption's width
            // depends on it. With a caption at x 100, 80 wide and scaled by 0.5, the price goes to
            // 100 + 20 + 20 = 140.
            if (eng::Node* price = layoutChild(okButton_, "coin", PKAlert::kLayoutFile))
                price->setPositionX(caption->getPositionX() + 20.0f +
                                    caption->getContentSize().width * caption->getScaleX() / 2.0f);
        } else if (name == "icon") {
            if (auto* icon = dynamic_cast<eng::ui::ImageView*>(child))
                icon->loadTexture("ver20ui/ready/avatar_" + categoryId + ".png");
        } else if (name == "name") {
            if (auto* text = dynamic_cast<eng::ui::TextBMFont*>(child))
                text->setString(GM::GameManager::sharedManager()->getStringForBookName(bookName));
        }
    }

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The tag marks a closing already under way, so a second outside touch within the 0.1 s does
    // not queue another removal.
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        const eng::Vec2 at = convertTouchToNodeSpace(touch);
        const eng::Size size = getContentSize();
        // A touch on the alert, edges included, is claimed here and, being swallowed, does not
        // reach the map.
        if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) return true;
        // The touch goes on to the map beneath; the alert leaves a moment later.
        if (!getActionByTag(kClosingTag))
            runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::RemoveSelf::create()))
                ->setTag(kClosingTag);
        return false;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

void PKAlert::show(eng::Node* beside, AcceptHandler handler) {
    MainScene* hub = MainScene::getCurrent();
    if (!hub) {
        eng::log("the challenge alert has no hub to stand on");
        return;
    }
    acceptHandler_ = std::move(handler);
    eng::Vec2 at;
    // The node's centre goes through world space because the node and the hub measure positions in
    // different spaces. Without a node the point stays at (0, 0).
    if (beside) {
        const eng::Size size = beside->getContentSize();
        at = hub->convertToNodeSpace(
            beside->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Only the height is limited: a centre at y 200 puts the alert at 350 and one at 1300 puts it
    // at 1200, while x is taken as it is.
    setPosition(at.x, std::clamp(at.y, kLowestY, kHighestY));
    hub->addChild(this, MainScene::kPopupZOrder);
}

void PKAlert::clickOKButtonEvent(eng::Ref*) {
    // The handler may take the alert off the hub, so this reference keeps the object alive for the
    // removal below. The handler is also copied, so the one that runs does not depend on the
    // member.
    eng::RefPtr<PKAlert> keep(this);
    const AcceptHandler handler = acceptHandler_;
    if (handler) handler(reward_);
    removeFromParent();
}
