/*
 * Builds the level-up view, animates it, pays the bonus and closes it again. create() runs init(),
 * which loads the layout, fills the value rows and the video panel, and queues the title
 * animation; show() then puts the view on the running scene and grants the coins at the end of the
 * pop-in. The badge and the value list start hidden and are revealed by the title icon's action,
 * so the two halves meet through levNode_ and attributeNode_. The close button and a 50-second
 * timer both end in btnClickAction(). Layout children are looked up by name and cast, and a
 * missing one is skipped.
 */
#include "screens/LevelUpView.h"

#include <json/json.h>

#include <cstdio>
#include <sstream>

#include "audio/SoundManager.h"
#include "data/BattleRoleInfo.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/VideoPlayer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"

namespace {

// Rounds to the decimals of the format, so 119.6 with "%.0f" gives "120". snprintf cuts a longer
// text at 63 characters instead of running past the buffer.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Does nothing when the parent, the child or the expected label type is missing, so callers need
// no checks of their own.
void setBMText(eng::Node* parent, const char* name, const std::string& text) {
    if (!parent) return;
    if (auto* label = dynamic_cast<eng::ui::TextBMFont*>(parent->getChildByName(name)))
        label->setString(text);
}

}  // namespace

// Posted from the constructor, so listeners receive a view that is not initialised yet: level_ is
// still 1 and the node pointers are null.
LevelUpView::LevelUpView() {
    eng::NotificationCenter::getInstance()->postNotification("_showlevelup_", this);
}

LevelUpView* LevelUpView::create(int level) {
    auto* view = new LevelUpView();
    if (view->init(level)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool LevelUpView::init(int level) {
    if (!BasicLayer::init()) return false;
    // Must be set before loadItems(), because loadVideoDemo() reads level_ rather than taking the
    // level as a parameter.
    level_ = level;
    addFrameVeil(200);
    contentNode_ = addCentredLayout(kLayoutFile);
    if (contentNode_) {
        levNode_ = contentNode_->getChildByName("lev");
        if (levNode_) {
            if (auto* txt = dynamic_cast<eng::ui::TextAtlas*>(levNode_->getChildByName("txt")))
                txt->setString(std::to_string(level));
            // Transparent until the icon's action in showTitleAnimation() fades it in.
            levNode_->setOpacity(0);
        }
        loadItems(level);
        showTitleAnimation();
        if (auto* ok = dynamic_cast<eng::ui::Button*>(contentNode_->getChildByName("okBtn"))) {
            ok->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                touchBtnAnimation(sender, type);
            });
            ok->addClickEventListener([this](eng::Ref* sender) { btnClickAction(sender); });
            setBMText(ok, "txt", GM::Local::localString("关闭"));
        }
    }
    ignoreTouch();
    // The timer belongs to the view itself and goes through the same method as the button, so
    // closed_ covers both ways out.
    runAction(eng::Sequence::create(eng::DelayTime::create(kAutoCloseSeconds),
                                    eng::CallFunc::create([this] { btnClickAction(this); })));
    return true;
}

void LevelUpView::loadItems(int level) {
    eng::Node* bg = contentNode_ ? contentNode_->getChildByName("bg") : nullptr;
    if (!bg) return;
    eng::Node* panel = bg->getChildByName("videobg");
    // The video panel is settled first because the place of the list depends on it: beside the
    // panel when there is one, or centred on the background when there is none.
    const bool video = panel && loadVideoDemo(panel);
    auto* list = dynamic_cast<eng::ui::ListView*>(bg->getChildByName("list1"));
    if (!list) return;
    attributeNode_ = list;
    // Hidden until the title icon's action shows it, 0.65 seconds into the animation.
    list->setVisible(false);
    list->setScrollBarEnabled(false);
    if (!video) list->setPositionX(bg->getContentSize().width * 0.5f);
    auto* model = dynamic_cast<eng::ui::Widget*>(list->getChildByName("mode"));
    if (!model) return;
    list->setItemModel(model);

    // A fighter is built for this level only to read its values. RefPtr holds it until the rows
    // are filled; without a fighter, stamina and attack read as 0.
    eng::RefPtr<VavareraraRodida> fighter = VavareraraRodida::createPlayerForData("role_main_0001", level);
    const float stamina =
        fighter && fighter->theRoleInfo ? fighter->theRoleInfo->getMaxStaminaForLevel(level) : 0.0f;
    const float attack = fighter ? fighter->attackFactor : 0.0f;
    // Recovery is a fifth of the stamina: 120 gives "120" and "24.00". Attack and defence are
    // shown as whole percentages with the fraction dropped, so an attack factor of 1.259 reads
    // "125", and the fixed defence factor reads "30". The labels are keys for localString().
    const struct {
        const char* label;
        std::string value;
    } rows[] = {
        {"体力:", formatted("%.0f", stamina)},
        {"体力恢复速度:", formatted("%.2f", stamina / 5.0f)},
        {"攻击:", std::to_string(static_cast<int>(attack * 100.0f))},
        {"防御:", std::to_string(static_cast<int>(kDefenceFactor * 100.0f))},
    };
    const bool english = GM::Local::isEnglishVersion();
    bool first = true;
    for (const auto& row : rows) {
        eng::ui::Widget* item = model;
        // The model already sits in the list and serves as the first row; only the other three
        // rows are added, which gives four in all.
        if (!first) {
            list->pushBackDefaultItem();
            item = list->getItems().empty() ? nullptr : list->getItems().back();
        }
        first = false;
        if (!item) continue;
        if (auto* lab = dynamic_cast<eng::ui::TextBMFont*>(item->getChildByName("lab"))) {
            lab->setString(GM::Local::localString(row.label));
            if (english) lab->setScale(1.2f);
        }
        setBMText(item, "txt", row.value);
    }
}

// The result says whether the panel stays visible, not whether a video plays. Without a feature
// name or a video name the panel is hidden and the answer is false. Once the name is shown, a
// missing edge node or player still gives true, so the list keeps its place beside the panel.
bool LevelUpView::loadVideoDemo(eng::Node* panel) {
    const std::string feature = newFeatureName(level_);
    const std::string video = unlockFeature(level_);
    if (feature.empty() || video.empty()) {
        panel->setVisible(false);
        return false;
    }
    setBMText(panel, "txt", GM::Local::localString(feature));
    eng::Node* edge = panel->getChildByName("videoEdge");
    if (!edge) return true;
    const eng::Size size = edge->getContentSize();
    eng::VideoPlayer* player = eng::VideoPlayer::create();
    if (!player) return true;
    player->setPosition(size.width * 0.5f, size.height * 0.5f);
    player->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    player->setContentSize(size);
    player->setKeepAspectRatioEnabled(true);
    player->setFullScreenEnabled(true);
    // Level 7 plays "res/levelup/7.m4v".
    player->setFileName("res/levelup/" + video + ".m4v");
    player->play();
    edge->addChild(player);
    return true;
}

// Looks the level up in a JSON object keyed by the number as text, such as "7". A missing file,
// broken JSON, a root that is not an object or an absent level all give an empty name, which makes
// loadVideoDemo() hide the panel.
std::string LevelUpView::newFeatureName(int level) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kFeatureTable);
    if (path.empty()) return "";
    const std::string text = files->getStringFromFile(path);
    Json::Value table;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // The object test has to come before the lookup by key, since jsoncpp does not allow that
    // lookup on an array or a plain value.
    if (!Json::parseFromStream(builder, in, &table, &errors) || !table.isObject()) return "";
    const Json::Value& entry = table[std::to_string(level)];
    if (entry.isNull()) return "";
    // A value of another type than text reads as no feature rather than throwing.
    return entry.isConvertibleTo(Json::stringValue) ? entry.asString() : "";
}

// The multiples of 5 from 5 to 40 have no video: level 10 gives an empty name, while 7 gives "7"
// and 45 gives "45".
std::string LevelUpView::unlockFeature(int level) {
    if (level >= 5 && level <= 40 && level % 5 == 0) return "";
    return std::to_string(level);
}

void LevelUpView::showTitleAnimation() {
    eng::Node* title = contentNode_ ? contentNode_->getChildByName("title") : nullptr;
    if (!title) return;
    auto* fan = dynamic_cast<eng::Sprite*>(title->getChildByName("fan"));
    auto* icon = dynamic_cast<eng::Sprite*>(title->getChildByName("icon"));
    auto* line1 = dynamic_cast<eng::Sprite*>(title->getChildByName("line1"));
    auto* line2 = dynamic_cast<eng::Sprite*>(title->getChildByName("line2"));
    auto* ribbon = dynamic_cast<eng::Sprite*>(title->getChildByName("ribbon"));
    // The fan sprite stays hidden for good; it only lends its texture, position and rotation to
    // the progress timer below.
    if (fan) fan->setVisible(false);
    if (icon) {
        icon->setTexture("title/levelup.png");
        icon->setLocalZOrder(2);
        icon->setVisible(false);
    }
    for (eng::Sprite* line : {line1, line2}) {
        if (!line) continue;
        line->setLocalZOrder(3);
        line->setVisible(false);
    }
    if (ribbon) {
        ribbon->setVisible(false);
        // The layout position is saved as the goal before the ribbon is moved 200 to the left. It
        // waits unseen for 0.65 seconds and then slides home in 0.5.
        const eng::Vec2 place = ribbon->getPosition();
        ribbon->setPositionX(place.x - 200.0f);
        ribbon->runAction(eng::Sequence::create(eng::DelayTime::create(0.65f), eng::Show::create(),
                                                eng::MoveTo::create(0.5f, place)));
    }
    if (icon) {
        const eng::Vec2 place = icon->getPosition();
        // Starts one icon height below its place and rises into it. The same action reveals the
        // value list and the level badge, so both depend on the icon being in the layout.
        icon->setPositionY(place.y - icon->getContentSize().height);
        icon->runAction(eng::Sequence::create(eng::DelayTime::create(0.65f), eng::CallFunc::create([this] {
                                                  if (attributeNode_) attributeNode_->setVisible(true);
                                                  if (levNode_)
                                                      levNode_->runAction(eng::FadeIn::create(0.2f));
                                              }),
                                              eng::Show::create(),
                                              eng::EaseIn::create(eng::MoveTo::create(0.3f, place), 3.0f)));
    }
    if (fan) {
        // The radial timer sweeps the fan open to 50 percent, half a circle, after a wait of 0.45
        // seconds.
        eng::ProgressTimer* timer =
            eng::ProgressTimer::create(eng::Sprite::createWithTexture(fan->getTexture()));
        if (timer) {
            timer->setType(eng::ProgressTimer::Type::RADIAL);
            timer->setPosition(fan->getPosition());
            timer->setRotation(fan->getRotation());
            timer->setPercentage(0);
            title->addChild(timer);
            const float u = static_cast<float>(eng::random() / 4294967296.0);
            // The slide time shortens as u grows: 2 seconds at u = 0, about 1.67 at 0.5 and about
            // 1.43 near 1.
            const float slide = 100.0f / (50.0f + 20.0f * u);
            timer->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.45f),
                eng::EaseOut::create(eng::ProgressTo::create(0.5f, 50.0f), 3.0f),
                eng::CallFunc::create([line1, line2, slide] {
                    // The lines start 100 to the left and 100 to the right of their places and
                    // close in once the fan is open, about 0.95 seconds after the start. Either
                    // may be null, hence the test in the loop.
                    const std::pair<eng::Sprite*, float> lines[] = {{line1, -100.0f}, {line2, 100.0f}};
                    for (const auto& [line, offset] : lines) {
                        if (!line) continue;
                        const eng::Vec2 place = line->getPosition();
                        line->setVisible(true);
                        line->setPositionX(place.x + offset);
                        line->runAction(eng::MoveTo::create(slide, place));
                    }
                })));
        }
    }
}

void LevelUpView::show() {
    SoundManager::sharedManager()->play(22);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        grantBonus();
        return;
    }
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    setPosition(window.width * 0.5f, window.height * 0.5f);
    scene->addChild(this, kZOrder);
    if (!contentNode_) {
        // Without a layout nothing can pop in, but the bonus still arrives after the same 0.4
        // seconds.
        runAction(eng::Sequence::create(eng::DelayTime::create(kPopInSeconds),
                                        eng::CallFunc::create([this] { grantBonus(); })));
        return;
    }
    contentNode_->setScale(0);
    // The final scale follows the device height: 1280 gives 1.0, so the content grows to 1.1,
    // shrinks to 0.7 and settles at 1.0. The bonus is the last link of the sequence.
    const float r = GM::UI::getDeviceHeight() / 1536.0f * 1.2f;
    contentNode_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f * r),
                                                  eng::ScaleTo::create(0.1f, 0.7f * r),
                                                  eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, r)),
                                                  eng::CallFunc::create([this] { grantBonus(); })));
}

void LevelUpView::grantBonus() {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (!player) return;
    player->addCoin(kBonusCoins);
    // Saved right after the coins are added, so the bonus does not wait for a later save.
    player->saveJsonData();
}

void LevelUpView::btnClickAction(eng::Ref*) {
    // The button and the automatic close may both come in one frame; close once.
    if (closed_) return;
    // Set before the notification, so a listener that calls back in here finds the view closed.
    // The removal comes last because it may free the view; no member may be used after it.
    closed_ = true;
    eng::NotificationCenter::getInstance()->postNotification("_hidelevelup_", this);
    removeFromParentAndCleanup(true);
}
