// The hub's PvP mode: the PvP opponent map in place of the level map, the back and message
// buttons in place of the menu, and the PvP health panel with its 1-second tick.
#include <json/json.h>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "screens/LoadingView.h"
#include "screens/MainScene.h"
#include "screens/PvPRecoverHPView.h"
#include "screens/PvpHealth.h"
#include "screens/RankLayer.h"
#include "ui/UIButtonAction.h"

namespace {

using current::player;

// True only for text that parses to a JSON object. The object test matters because JsonCpp does
// not allow key lookups on an array or a number, and the caller reads keys right away. Text that
// does not parse gives false.
bool parseObject(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors) && out.isObject();
}

}  // namespace

// With true, btn_back and btn_msg appear and a button such as btn_shop disappears; with false it
// is the other way round. Buttons no longer on the hub are skipped, though the list still retains
// them.
void MainScene::showRankMenu(bool on) {
    for (eng::ui::Button* button : buttons_) {
        if (!holds(button)) continue;
        const std::string& name = button->getName();
        const bool pvpButton = name == "btn_back" || name == "btn_msg";
        button->setVisible(pvpButton ? on : !on);
    }
    if (eng::Node* panel = getPvPHPNode()) panel->setVisible(on);
}

// The loading view goes up before the request, and both ways through the answer take it down: here
// when the hub is gone, otherwise at the end of receiveRankingList. The watch is held by value and
// tested before this is used.
void MainScene::enterRankMode() {
    LoadingView::show(nullptr);
    const AliveToken::Watch watch = alive_.watch();
    GM::Server::getRankingList([this, watch](int, const std::string& answer) {
        if (AliveToken::isGone(watch)) {
            LoadingView::dismiss();
            return;
        }
        receiveRankingList(answer);
    });
}

void MainScene::receiveRankingList(const std::string& answer) {
    Json::Value doc;
    if (parseObject(answer, doc) && jsonread::getInt(doc, "code") == 1) {
        if (eng::ui::ScrollView* area = getRankLayout()) {
            // A map from an earlier visit is removed first, so entering again does not stack a
            // second one.
            area->removeAllChildren();
            area->setVisible(true);
        }
        if (eng::ui::ScrollView* viewport = getScrollLayout()) viewport->setVisible(false);
        showRankMenu(true);
        if (PlayerInfo* p = player()) p->pvpRank = jsonread::getInt(doc, "rank");
        Json::Value data = jsonread::member(doc, "data");
        RankLayer* map = RankLayer::create(data);
        if (map) {
            map->setPosition(0, 0);
            if (eng::ui::ScrollView* area = getRankLayout()) area->addChild(map);
        }
        // Assigned even when creation failed, so an older map does not stay behind as the current
        // one.
        rankView_ = map;
        // Set only on success: after a refused or unreadable answer the flag keeps its earlier
        // value and the views are not switched.
        m_rankScene = true;
    } else {
        eng::log("the ranking answer is not a successful one; the hub stays on the level map");
    }
    LoadingView::dismiss();
}

// Only hides the PvP map; its nodes stay in the area until the next successful answer replaces
// them. Clearing the flag lets the next hub open on the level map.
void MainScene::leaveRankMode() {
    if (eng::ui::ScrollView* area = getRankLayout()) area->setVisible(false);
    if (eng::ui::ScrollView* viewport = getScrollLayout()) viewport->setVisible(true);
    showRankMenu(false);
    m_rankScene = false;
}

void MainScene::showPvPHealth(float percent) {
    if (eng::ui::LoadingBar* bar = getPvPHPBar()) bar->setPercent(percent);
    if (eng::ui::TextBMFont* text = getPvPHPTxt()) text->setString(pvp::percentText(percent));
}

void MainScene::setUpPvPHealthPanel() {
    PlayerInfo* p = player();
    // No player counts as full health, which keeps the time and the add button hidden.
    const float percent = p ? pvp::healthPercent(*p) : 100.0f;
    showPvPHealth(percent);
    if (eng::ui::TextBMFont* time = getPvPTimeTxt()) time->setVisible(percent < 100.0f);
    if (eng::ui::Widget* add = getPvPAddHPBtn()) {
        add->setVisible(percent < 100.0f);
        add->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::BEGAN) {
                SoundManager::sharedManager()->play(0);
                if (auto* node = dynamic_cast<eng::Node*>(sender))
                    node->runAction(UIButtonAction::createBtnClick(1));
            } else if (type == eng::ui::Widget::TouchEventType::ENDED) {
                addPopup(PvPRecoverHPView::create(true));
            }
        });
    }
    // For as long as the hub lives, whether the panel shows or not.
    eng::Node* ticking = getPvPHPTxt();
    if (!ticking) ticking = this;
    ticking->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { updatePvPHealthPanel(); }))));
}

// The player's PvP data is brought up to date first, as both the percentage and the remaining
// seconds are read from it. At 60 percent the add button and the time show; at 100 both are
// hidden. Without a player the panel keeps its last values.
void MainScene::updatePvPHealthPanel() {
    PlayerInfo* p = player();
    if (!p) return;
    p->updatePkStatusData();
    const float percent = pvp::healthPercent(*p);
    eng::ui::TextBMFont* time = getPvPTimeTxt();
    if (time) time->setString(pvp::minutesText(p->pkRecoverSeconds));
    showPvPHealth(percent);
    if (eng::ui::Widget* add = getPvPAddHPBtn()) add->setVisible(percent < 100.0f);
    if (time) time->setVisible(percent < 100.0f);
}
