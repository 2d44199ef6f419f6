// The hub's PvP page: up to 17 opponents of the game server's ranking list at fixed spots
// on a map picture, each opening its challenge alert, and the message page of past PvP
// fights grouped by day, each message offering a return challenge.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "screens/AliveToken.h"
#include "ui/BasicLayer.h"

namespace eng::ui {
class Button;
class ImageView;
class ListView;
}  // namespace eng::ui

class RankLayer : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/rank/RankLayer.csb";
    static constexpr int kSlotCount = 17;
    static constexpr const char* kDefaultAvatar = "playerinfobar/avatar.png";

    // Who a challenge button challenges.
    struct Opponent {
        std::string playerId;
        std::string kungfuId;
        std::int64_t stake = 0;
    };

    static RankLayer* create(Json::Value& data);
    using BasicLayer::init;
    bool init(Json::Value& data);

    virtual eng::Node* getRootNode() const { return rootNode_; }
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }
    virtual eng::Node* getMsgPage() const { return msgPage_; }
    virtual void setMsgPage(eng::Node* node) { msgPage_ = node; }
    virtual eng::ui::Button* getItemModel() const { return itemModel_; }
    virtual void setItemModel(eng::ui::Button* button) { itemModel_ = button; }

    void loadRankPlayers(Json::Value& data);
    void clickRankPayer(eng::Ref* sender);
    void showMessageList();
    void loadMessageList();

    // The server's message answer (any code): a list with a message fills and shows the page.
    void receiveMessageList(const std::string& answer);
    // Loads a downloaded avatar picture into the image, while this map still exists.
    std::function<void(const std::string&)> avatarLoader(eng::ui::ImageView* image) const;

    // Where the slot of a place (from 0) stands.
    static eng::Vec2 slotPosition(int index);
    const std::map<std::string, Opponent>& getOpponents() const { return opponents_; }
    const Json::Value& getMessageList() const { return messageList_; }
    eng::ui::ListView* getList() const;

  protected:
    RankLayer() = default;

  private:
    static constexpr int kAttackTag = 141;

    void setAvatar(eng::ui::ImageView* image, const Json::Value& entry);
    void bindChallenge(eng::ui::Button* button);

    // Children of the layout.
    eng::Node* rootNode_ = nullptr;
    eng::Node* msgPage_ = nullptr;
    eng::ui::Button* itemModel_ = nullptr;
    std::map<std::string, Opponent> opponents_;
    Json::Value messageList_;
    AliveToken alive_;
};
