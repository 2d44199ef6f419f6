/*
 * Builds the PvP map from the ranking data and, on request, the message page from a server answer.
 * Both paths store an opponent in opponents_ under its player id and give its button the same id
 * as name, so one click handler can look up whom a button challenges. The alert that a click opens
 * gets the stored stake, and its callback sends the fight request. Downloads and the message
 * request finish later, so their callbacks check alive_ before touching the map. A message list
 * that has arrived is kept, and further requests to show it only toggle the page.
 */
#include "screens/RankLayer.h"

#include <algorithm>
#include <limits>

#include "data/CurrentRecord.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/LoadingView.h"
#include "screens/LocalText.h"
#include "screens/PKAlert.h"
#include "screens/PvpEntries.h"
#include "ui/LayoutChild.h"

namespace {

constexpr float kSlots[RankLayer::kSlotCount][2] = {
    {395, 960},  {752, 1170}, {810, 980},  {1023, 1015}, {1360, 1103}, {610, 785},
    {923, 716},  {1257, 831}, {1560, 951}, {231, 580},   {635, 520},   {1195, 562},
    {1549, 628}, {400, 138},  {819, 288},  {1196, 153},  {1470, 373},
};

using current::player;

// The factor for horizontal positions and the background's width: a device height of 1152 gives
// 1536 / 1152 = 1.333, and a height of 0 or less leaves everything unscaled.
float inverseFrameScale() {
    const float deviceHeight = GM::UI::getDeviceHeight();
    return deviceHeight > 0 ? 1536.0f / deviceHeight : 1.0f;
}

// Text that does not parse gives a null value, which callers can reject with isArray().
Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return Json::Value();
    return value;
}

}  // namespace

// With a factor of 1.333, slot 0 stands at about (526.7, 960). An index outside 0 to 16 gives the
// default position.
eng::Vec2 RankLayer::slotPosition(int index) {
    if (index < 0 || index >= kSlotCount) return {};
    return {kSlots[index][0] * inverseFrameScale(), kSlots[index][1]};
}

RankLayer* RankLayer::create(Json::Value& data) {
    auto* map = new RankLayer();
    if (map->init(data)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

// Fails only when the base layer does. Without the layout the map is empty yet still created, and
// the loading methods return early on a null rootNode_ or msgPage_.
bool RankLayer::init(Json::Value& data) {
    if (!BasicLayer::init()) return false;
    rootNode_ = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (!rootNode_) return true;
    addChild(rootNode_);
    setContentSize(rootNode_->getContentSize());
    const float inverse = inverseFrameScale();
    eng::Node* background = layoutChild(rootNode_, "bg", RankLayer::kLayoutFile);
    // The picture is stretched by the same factor as the slots, so the opponents stay over their
    // spots on it.
    if (background) background->setScaleX(inverse);
    msgPage_ = layoutChild(rootNode_, "page", RankLayer::kLayoutFile);
    if (msgPage_) {
        msgPage_->setPositionX(msgPage_->getPositionX() * inverse);
        msgPage_->setVisible(false);
    }
    loadRankPlayers(data);
    if (!background) return true;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // The touch goes on to other listeners, so closing the page does not use up the tap.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, background](eng::Touch* touch, eng::Event*) {
        const eng::Vec2 at = background->convertTouchToNodeSpace(touch);
        const eng::Size size = background->getContentSize();
        if (at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height) return false;
        if (msgPage_ && msgPage_->isVisible()) msgPage_->setVisible(false);
        return true;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               background);
    return true;
}

// The click handler reads the button's name when it runs, not here, so the name may be set before
// or after binding.
void RankLayer::bindChallenge(eng::ui::Button* button) {
    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { touchBtnAnimation(sender, type); });
    button->addClickEventListener([this](eng::Ref* sender) { clickRankPayer(sender); });
}

void RankLayer::loadRankPlayers(Json::Value& data) {
    if (!rootNode_) return;
    // The template is looked up once and hidden, which is why each clone below is made visible
    // again.
    if (!itemModel_) {
        itemModel_ = dynamic_cast<eng::ui::Button*>(layoutChild(rootNode_, "item", RankLayer::kLayoutFile));
        if (itemModel_) itemModel_->setVisible(false);
    }
    if (!data.isArray()) {
        eng::log("the ranking list is not a list; the PvP map shows no opponent");
        return;
    }
    PlayerInfo* p = player();
    const std::string self = p ? p->getUUID() : std::string();
    const int count = std::min<int>(static_cast<int>(data.size()), kSlotCount);
    for (int i = 0; i < count; ++i) {
        const Json::Value& entry = data[static_cast<Json::ArrayIndex>(i)];
        const std::string id = jsonread::getString(entry, "uuid");
        // The player's own entry leaves its slot empty, since later entries keep their own index:
        // with the player at index 2, the entry at index 3 still stands at slot 3.
        if (id == self) continue;
        // The stake is fixed here, so a robot's random deduction is drawn once and each click
        // passes the same amount to the alert until the entry is replaced. A repeated id
        // overwrites the earlier entry.
        opponents_[id] = Opponent{id, jsonread::getString(entry, "kungfu_id"), pvp::rankingStake(entry)};
        auto* button = itemModel_ ? dynamic_cast<eng::ui::Button*>(itemModel_->clone()) : nullptr;
        if (!button) continue;
        button->setVisible(true);
        rootNode_->addChild(button, 2);
        bindChallenge(button);
        button->setName(id);
        button->setPosition(slotPosition(i));
        setAvatar(dynamic_cast<eng::ui::ImageView*>(layoutChild(button, "icon", RankLayer::kLayoutFile)),
                  entry);
        if (auto* level =
                dynamic_cast<eng::ui::TextBMFont*>(layoutChild(button, "lev", RankLayer::kLayoutFile)))
            level->setString("lv." + std::to_string(pvp::levelOf(entry)));
        if (auto* name = dynamic_cast<eng::ui::Text*>(layoutChild(button, "name", RankLayer::kLayoutFile)))
            name->setString(pvp::displayName(entry));
    }
}

// The image is held by plain pointer, so the callback may use it only after the watch shows that
// the map still exists.
std::function<void(const std::string&)> RankLayer::avatarLoader(eng::ui::ImageView* image) const {
    const AliveToken::Watch watch = alive_.watch();
    return [watch, image](const std::string& file) {
        // The map went meanwhile, and its pictures with it.
        if (AliveToken::isGone(watch) || !image || file.empty()) return;
        image->loadTexture(file);
    };
}

void RankLayer::setAvatar(eng::ui::ImageView* image, const Json::Value& entry) {
    if (!image) return;
    const std::string address = pvp::avatarAddress(entry);
    if (address.empty()) {
        image->loadTexture(kDefaultAvatar);
        return;
    }
    // The shader is set before the download starts. If the program or the renderer is lacking, the
    // picture is still requested, only without the shader.
    if (eng::GLProgram* program =
            eng::GLProgram::createWithFilenames("shader/normal.vsh", "shader/roundCorner.fsh")) {
        if (eng::Scale9Sprite* renderer = image->getVirtualRenderer())
            renderer->setGLProgramState(eng::GLProgramState::create(program));
    }
    GM::Server::downloadImage(address, avatarLoader(image));
}

void RankLayer::clickRankPayer(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    auto found = opponents_.find(button->getName());
    if (found == opponents_.end()) {
        eng::log("no PvP opponent %s to challenge", button->getName().c_str());
        return;
    }
    const Opponent opponent = found->second;
    PKAlert* alert = PKAlert::create(opponent.kungfuId, opponent.stake);
    if (!alert) return;
    // The callback keeps only the player id, by value, so it needs neither this map nor its
    // opponents_ when the alert calls it.
    alert->show(button, [id = opponent.playerId](std::int64_t reward) {
        PlayerInfo* p = player();
        if (!p) return;
        // The reward is kept as a 32-bit number; a larger stake is capped, never wrapped.
        p->pkCoinReward = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(reward, 0, std::numeric_limits<std::int32_t>::max()));
        p->sendStartPkRequest(id);
    });
}

// Asks the server only while no message is stored. An answer without messages stores nothing, so
// the next call asks again.
void RankLayer::showMessageList() {
    if (messageList_.isArray() && !messageList_.empty()) {
        if (msgPage_) msgPage_->setVisible(!msgPage_->isVisible());
        return;
    }
    // Stays up until the answer comes, so both branches of the callback have to dismiss it, even
    // when the map is gone.
    LoadingView::show(nullptr);
    const AliveToken::Watch watch = alive_.watch();
    GM::Server::getPKMessageList([this, watch](int, const std::string& answer) {
        if (AliveToken::isGone(watch)) {
            LoadingView::dismiss();
            return;
        }
        receiveMessageList(answer);
    });
}

void RankLayer::receiveMessageList(const std::string& answer) {
    Json::Value list = parse(answer);
    // A failed parse gives null, which isArray() rejects, so messageList_ keeps its previous value
    // on a bad answer.
    if (list.isArray() && !list.empty()) {
        messageList_ = std::move(list);
        loadMessageList();
        if (msgPage_) msgPage_->setVisible(true);
    } else {
        eng::log("the PvP message answer holds no message");
    }
    LoadingView::dismiss();
}

eng::ui::ListView* RankLayer::getList() const {
    return msgPage_ ? dynamic_cast<eng::ui::ListView*>(layoutChild(msgPage_, "list", RankLayer::kLayoutFile))
                    : nullptr;
}

// Fills the list from messageList_. The layout's own header and row serve the first message, and
// later messages get copies pushed after them, with a new header only where the day changes.
void RankLayer::loadMessageList() {
    if (!msgPage_) return;
    // Above the opponents' buttons, which are added at 2.
    msgPage_->setLocalZOrder(10);
    eng::ui::ListView* list = getList();
    if (!list) return;
    list->setScrollBarEnabled(false);
    auto* titleModel = dynamic_cast<eng::ui::Widget*>(layoutChild(list, "title", RankLayer::kLayoutFile));
    auto* rowModel = dynamic_cast<eng::ui::Widget*>(layoutChild(list, "model", RankLayer::kLayoutFile));
    if (!titleModel || !rowModel) {
        eng::log("the PvP message page lacks its header or row template");
        return;
    }
    // Each row's challenge button is named after its sender, so copies of the first row are
    // found by tag, not by the name "atk".
    if (eng::Node* attack = layoutChild(rowModel, "atk", RankLayer::kLayoutFile)) attack->setTag(kAttackTag);
    GM::GameManager* manager = GM::GameManager::sharedManager();
    const std::int64_t now = manager->getCurrentTime();
    int previousDays = 0;
    for (Json::ArrayIndex i = 0; i < messageList_.size(); ++i) {
        const Json::Value& message = messageList_[i];
        const std::int64_t date = pvp::readInteger(message, "date");
        // A date later than now counts as today instead of giving a negative number of days.
        const int days = pvp::daysBetween(std::min(date, now), now);
        eng::ui::Widget* header = nullptr;
        eng::ui::Widget* row = nullptr;
        if (i == 0) {
            header = titleModel;
            row = rowModel;
        } else {
            // Only the message before is compared: day counts 0, 0, 1, 3 give headers at the
            // first, third and fourth message. Messages of one day have to be adjacent to share a
            // header.
            if (days != previousDays) {
                header = titleModel->clone();
                list->pushBackCustomItem(header);
            }
            row = rowModel->clone();
            list->pushBackCustomItem(row);
        }
        previousDays = days;
        if (auto* day = header ? dynamic_cast<eng::ui::TextBMFont*>(
                                     layoutChild(header, "txt", RankLayer::kLayoutFile))
                               : nullptr) {
            if (days == 0)
                day->setString(GM::Local::localString("今天"));
            else if (days == 1)
                day->setString(GM::Local::localString("昨天"));
            else
                day->setString(localtext::withNumber("%d天前", days));
        }
        if (!row) continue;
        if (eng::Node* head = layoutChild(row, "head", RankLayer::kLayoutFile))
            setAvatar(dynamic_cast<eng::ui::ImageView*>(layoutChild(head, "icon", RankLayer::kLayoutFile)),
                      message);
        if (auto* name = dynamic_cast<eng::ui::Text*>(layoutChild(row, "name", RankLayer::kLayoutFile))) {
            // The name is cut before the result text is added, so the cut never shortens the
            // result.
            std::string text = pvp::shortName(pvp::displayName(message));
            if (pvp::readInteger(message, "win") == 1)
                text += localtext::withNumber("PKMessage_1", pvp::readInteger(message, "coin"));
            else
                text += GM::Local::localString("PKMessage_0");
            name->setString(text);
        }
        if (auto* attack = dynamic_cast<eng::ui::Button*>(row->getChildByTag(kAttackTag))) {
            const std::string id = jsonread::getString(message, "uid");
            // This is the same map that the ranking fills, so a sender who is also an opponent
            // there has the entry replaced, and both buttons then lead to the message's style and
            // stake.
            opponents_[id] = Opponent{id, jsonread::getString(message, "kungfu"), pvp::messageStake(message)};
            attack->setName(id);
            attack->setContentSize(attack->getVirtualRendererSize());
            bindChallenge(attack);
        }
        if (auto* age =
                dynamic_cast<eng::ui::TextBMFont*>(layoutChild(row, "time", RankLayer::kLayoutFile))) {
            age->setScale(0.35f);
            age->setString(manager->localStringForTime(date));
        }
    }
}
