/*
 * Builds the pause overlay and passes the player's choice back to the battle. installForBattles()
 * registers a maker with GameScene, which supplies the handler when it wants a pause view. init()
 * then binds the buttons, fits the cover picture into its frame and starts the title. A click runs
 * the handler with the button's name and detaches the view, so the meaning of each button lies
 * with the handler.
 */
#include "screens/BattlePauseView.h"

#include <algorithm>

#include "battle/GameScene.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/ResultTitle.h"
#include "ui/LayoutChild.h"

// The handler is set after init() because the buttons look at handler_ when clicked, not when
// bound. A view that fails to initialise has not been autoreleased, so its creation reference is
// released here and the caller gets null.
BattlePauseView* BattlePauseView::createWithHandler(Handler handler) {
    auto* view = new BattlePauseView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    view->setHandler(std::move(handler));
    return view;
}

// Sets a static hook of GameScene, so one call serves the battles that follow. The maker can
// return null when the view cannot be built.
void BattlePauseView::installForBattles() {
    GameScene::pauseViewMaker = [](Handler handler) -> eng::Node* { return createWithHandler(std::move(handler)); };
}

// A missing layout still gives a usable layer with its veil; just a failing base layer makes this
// fail. Children of "bg" that are buttons share one click path whatever their names, and among the
// others "edge" receives the cover picture.
bool BattlePauseView::init() {
    if (!BasicLayer::init()) return false;
    addFrameVeil(150);
    contentNode_ = addCentredLayout(kLayoutFile);
    if (contentNode_) {
        contentNode_->setScale(kLayoutScale);
        if (eng::Node* bg = layoutChild(contentNode_, "bg", BattlePauseView::kLayoutFile)) {
            for (eng::Node* child : bg->getChildren()) {
                auto* button = dynamic_cast<eng::ui::Button*>(child);
                if (!button) {
                    if (child->getName() == "edge") loadCoverImage(child);
                    continue;
                }
                button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    touchBtnAnimation(sender, type);
                });
                button->addClickEventListener([this](eng::Ref* sender) { btnClickedAction(sender); });
                const std::string& name = button->getName();
                // The name chooses only the localisation key. A button with another name keeps its
                // laid-out text but still reports its name to the handler.
                const char* key = name == "new"      ? "重新开始"
                                  : name == "exit"   ? "退出游戏"
                                  : name == "resume" ? "继续游戏"
                                                     : nullptr;
                if (key)
                    if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(
                            layoutChild(button, "txt", BattlePauseView::kLayoutFile)))
                        txt->setString(GM::Local::localString(key));
            }
        }
        loadTitle(layoutChild(contentNode_, "title", BattlePauseView::kLayoutFile));
    }
    ignoreTouch();
    return true;
}

void BattlePauseView::loadCoverImage(eng::Node* node) {
    auto* edge = dynamic_cast<eng::ui::ImageView*>(node);
    PlayerInfo* player = current::player();
    if (!edge || !player) return;
    const std::string path = player->getSelectedLevelRecordFilePath(false, true, true);
    // The frame is the size the layout gives "edge"; loading a picture here sizes the
    // widget to the picture, so the frame is taken first.
    const eng::Size frame = edge->getContentSize();
    // A missing picture leaves the frame as laid out rather than sizing it to nothing.
    if (path.empty() || !edge->loadTexture(path, eng::ui::Widget::TextureResType::LOCAL)) return;
    // The renderer's size is that of the loaded picture. It divides the frame below, so an empty
    // size ends the method first.
    const eng::Size natural = edge->getVirtualRendererSize();
    if (natural.width <= 0 || natural.height <= 0) return;
    // The smaller ratio keeps the whole picture inside the frame without distortion, and the 1
    // stops small pictures from being enlarged. A frame of 400 by 300 with a picture of 800 by 400
    // gives min(0.5, 0.75, 1) = 0.5, drawn at 400 by 200. The content size is set to the natural
    // size because the scale is relative to it.
    edge->setScale(std::min({frame.width / natural.width, frame.height / natural.height, 1.0f}));
    edge->setContentSize(natural);
}

// The word may be a sprite or an image widget, so both casts are tried. Its picture is set before
// its height is read, as the new picture can change the height.
void BattlePauseView::loadTitle(eng::Node* title) {
    if (!title) return;
    eng::Node* word = layoutChild(title, "pause", BattlePauseView::kLayoutFile);
    eng::FiniteTimeAction* entrance = nullptr;
    if (word) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(word)) sprite->setTexture(kTitlePicture);
        if (auto* image = dynamic_cast<eng::ui::ImageView*>(word)) image->loadTexture(kTitlePicture);
        word->setLocalZOrder(1);
        // The laid-out place is saved before the word is moved, since it is where the entrance
        // ends. A word 80 high over a title 120 high starts at y = 160 and drops back in 0.5 s
        // with a slight overshoot.
        const eng::Vec2 place = word->getPosition();
        word->setPosition(place.x, word->getContentSize().height * 0.5f + title->getContentSize().height);
        entrance = eng::EaseBackOut::create(eng::MoveTo::create(0.5f, place));
    }
    resulttitle::play(title, word, entrance, 200.0f,
                      [](const std::string& name) { return name != "cloud3"; });
}

// Without a handler the click is ignored and the view stays. The extra reference keeps the view
// and its button alive while the handler runs, even if the handler detaches the view itself.
void BattlePauseView::btnClickedAction(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button || !handler_) return;
    eng::RefPtr<BattlePauseView> keep(this);
    // A copy, so a handler that replaces itself through setHandler still runs to its end.
    Handler handler = handler_;
    handler(button->getName());
    removeFromParent();
}
