/*
 * Runs the game's loading behind a progress display and then hands over to the hub. init builds
 * the pictures, the texts and a hidden start button, then schedules tick, which advances loadStep,
 * redraws the percentage and passes the step number to runStep. That number alone decides which
 * piece of data is loaded, so the order of the steps is the order of loading. One step past the
 * last, the button takes the bar's place, and its click leads to startGame.
 */
#include "app/LaunchScene.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "menus/KungfuView.h"
#include "menus/ProfileView.h"
#include "screens/MainScene.h"

namespace {

// A picture that cannot be loaded leaves an empty sprite in its place, so the screen
// keeps its shape and the loading goes on.
eng::Sprite* pictureOrEmpty(const std::string& file) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (sprite) return sprite;
    eng::log("launch screen: picture %s is missing", file.c_str());
    return eng::Sprite::create();
}

// Builds a screen's layout once so the engine's caches keep what it needs; the nodes are
// released at the end of the frame.
void warmLayout(const std::string& file) {
    if (!eng::ui::LayoutLoader::createNode(file))
        eng::log("launch screen: layout %s is missing", file.c_str());
}

}  // namespace

// Returns null only when the scene itself cannot be made; if the layer fails, the scene comes back
// without it.
eng::Scene* LaunchScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName("LaunchScene");
    if (LaunchScene* layer = LaunchScene::create()) scene->addChild(layer);
    return scene;
}

LaunchScene* LaunchScene::create() {
    auto* layer = new LaunchScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // init failed before autorelease was called, so no pool holds the layer and it has to be
    // deleted here.
    delete layer;
    return nullptr;
}

bool LaunchScene::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    eng::Sprite* background = pictureOrEmpty("loadRes/loading.jpg");
    background->setAnchorPoint(eng::Vec2(0.5f, 0));
    background->setPosition(eng::Vec2(w / 2, 0));
    addChild(background);

    eng::Sprite* logo = pictureOrEmpty("logo.png");
    logo->setAnchorPoint(eng::Vec2(0.5f, 1));
    logo->setPosition(eng::Vec2(w / 2, h - 30));
    addChild(logo);

    statusText = eng::ui::Text::create(GM::Local::localString("loadingTxt_0"), "Helvetica", 30);
    statusText->setTextColor(eng::Color4B(255, 255, 255, 255));
    statusText->setAnchorPoint(eng::Vec2(0.5f, 0));
    statusText->setPosition(eng::Vec2(w / 2, 20));
    addChild(statusText);

    barBackground = pictureOrEmpty("loadRes/loadingBarBG.png");
    barBackground->setAnchorPoint(eng::Vec2(0.5f, 0));
    // The screen is stacked from the bottom up, each item placed from the one below, so the text
    // must exist first. With a text 36 high the bar sits at 20 + 72 + 10 = 102.
    barBackground->setPosition(
        eng::Vec2(w / 2, statusText->getPositionY() + 2 * statusText->getContentSize().height + 10));
    addChild(barBackground);

    percentLabel = eng::Label::createWithSystemFont("0%", "Helvetica", 40);
    percentLabel->setAnchorPoint(eng::Vec2(0.5f, 0));
    percentLabel->setPosition(barBackground->getPosition() +
                              eng::Vec2(0, barBackground->getContentSize().height + 20));
    addChild(percentLabel);

    progressBar = eng::ProgressTimer::create(pictureOrEmpty("loadRes/loadingBar.png"));
    if (progressBar) {
        progressBar->setType(eng::ProgressTimer::Type::BAR);
        // The fill starts at the left edge and changes only in width, so the picture is revealed
        // from left to right.
        progressBar->setMidpoint(eng::Vec2(0, 0.5f));
        progressBar->setBarChangeRate(eng::Vec2(1, 0));
        progressBar->setPercentage(0);
        progressBar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const eng::Size bg = barBackground->getContentSize();
        progressBar->setPosition(eng::Vec2(bg.width / 2, bg.height / 2));
        // As a child of its background the bar disappears with it when loading ends.
        barBackground->addChild(progressBar);
    }

    startButton = eng::ui::Button::create("startbtn.png");
    startButton->setAnchorPoint(barBackground->getAnchorPoint());
    startButton->setPosition(barBackground->getPosition());
    startButton->setVisible(false);
    // The press sound comes on touch-down, while the game starts on the completed click.
    startButton->addTouchEventListener([](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::BEGAN) SoundManager::sharedManager()->play(0);
    });
    startButton->addClickEventListener([this](eng::Ref*) { startGame(); });
    addChild(startButton);

    loadStep = 0;
    schedule([this](float) { tick(); }, kTickInterval, kTickKey);
    return true;
}

void LaunchScene::tick() {
    ++loadStep;
    // Step 60 gives 60 / 250 * 100 = 24, so the label reads 24% and the text key is loadingTxt_2.
    // The clamp holds the extra step 251 at 100 percent, key loadingTxt_10.
    const float percent =
        std::clamp(static_cast<float>(loadStep) / static_cast<float>(kLastLoadStep) * 100.0f, 0.0f, 100.0f);
    if (progressBar) progressBar->setPercentage(percent);
    percentLabel->setString(eng::formatString("%.0f%%", percent));
    statusText->setString(
        GM::Local::localString(eng::formatString("loadingTxt_%d", static_cast<int>(percent / 10))));
    runStep(loadStep);
}

// Does at most one branch of work per tick. Numbers without a branch, such as 221 to 224, load
// nothing and only move the bar.
void LaunchScene::runStep(int step) {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    PlayerInfo* player = manager->m_pPlayerInfo;
    if (step >= 1 && step <= 19) {
        manager->loadConstData(step - 1);
    } else if (step == 20) {
        manager->initPlayerInfo(nullptr);
        manager->loadGameRecord();
        // Read again from the manager, because the local player was fetched before initPlayerInfo
        // ran.
        if (manager->m_pPlayerInfo) manager->m_pPlayerInfo->initSkillBookConstData();
    } else if (step >= 21 && step <= 150) {
        if (player) player->loadSkillBookConstDataStep(step);
    } else if (step >= 151 && step <= 180) {
        // Only even steps load: 152 passes (152 - 150) / 2 - 1 = 0 and 180 passes 14, so fifteen
        // indices are spread over thirty ticks.
        if (step % 2 == 0 && player) player->loadJsonDatasStep((step - 150) / 2 - 1);
    } else if (step >= 181 && step <= 220) {
        // Passes 1 to 40, counting from one, unlike the zero-based indices of the JSON steps
        // above.
        if (player) player->loadAniamtionCache(step - 180);
    } else if (step == 225) {
        warmLayout(MainScene::kLayoutFile);
    } else if (step == 230) {
        warmLayout(ProfileView::kLayoutFile);
    } else if (step == 235) {
        KungfuView::create();  // released at the end of the frame
    } else if (step == 240) {
        auto* profile = new ProfileView();
        profile->init();
        profile->autorelease();
    } else if (step == kLastLoadStep + 1) {
        // The bar was set to 100 percent one tick earlier, at step 250. Unscheduling the tick here
        // leaves loadStep at 251.
        startButton->setVisible(true);
        barBackground->setVisible(false);
        unschedule(kTickKey);
    }
}

void LaunchScene::startGame() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    // A second press before the cross-fade has taken the launch screen away would build a
    // second hub and a second transition over the first.
    if (manager->m_bGameEntered) return;
    // The flag also lets applicationDidEnterBackground save the player record, which it skips
    // while the launch screen is still loading.
    manager->m_bGameEntered = true;
    eng::Scene* hub = MainScene::createScene(false);
    if (!hub) return;
    eng::Director::getInstance()->replaceScene(eng::TransitionCrossFade::create(kHubFadeSeconds, hub));
}
