#include "app/AppDelegate.h"

#include <string>
#include <vector>

#include "app/LaunchScene.h"
#include "app/SceneHooks.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "engine/services/UserDefault.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "menus/RateView.h"

namespace {
// The files the game writes whole into its writable folder: the data files, the settings
// store and the screen pictures.
const std::vector<std::string> kFilesWrittenWhole = {"*.json", "*.png", eng::UserDefault::kFileName};
}  // namespace

AppDelegate::~AppDelegate() {
    // The end of the game: nothing queued may be lost, and no worker outlives the app.
    eng::FileWriteQueue::shared().setMode(eng::FileWriteQueue::Mode::Immediate);
}

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs{};
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    eng::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A kill in the middle of a write leaves its temporary file beside the whole old one.
    eng::FileUtils::getInstance()->removeStaleTemporaryFiles(kFilesWrittenWhole);
    // Saves are enciphered, written and flushed off the game loop.
    eng::FileWriteQueue::shared().setMode(eng::FileWriteQueue::Mode::Background);
    GM::GameManager::sharedManager();
    // The battle reaches the screens above it only through these hooks.
    installSceneHooks();

    setUpFrameAndResourcePaths();
    RateView::countLaunch();
    eng::Director::getInstance()->runWithScene(LaunchScene::createScene());
    return true;
}

void AppDelegate::setUpFrameAndResourcePaths() {
    eng::Director* director = eng::Director::getInstance();
    const float designHeight = GM::UI::getDeviceHeight();
    // Headless, the window is the frame the host gave; without one it is the design frame.
    if (director->getFrameSize().width <= 0.0f) director->setFrameSize(eng::Size(2048.0f, designHeight));
    director->setDesignResolutionSize(2048.0f, designHeight, eng::ResolutionPolicy::SHOW_ALL);
    director->setAnimationInterval(1.0 / 60.0);

    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->addSearchPath("res");
    files->addSearchPath("res/ver20GameScene");
    // The first text lookup: it chooses the language, whose table names this folder.
    files->addSearchPath(GM::Local::localString("enRes"));
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    GM::GameManager* manager = GM::GameManager::sharedManager();
    if (manager->m_bGameEntered && manager->m_pPlayerInfo) {
        manager->m_pPlayerInfo->saveJsonData();
        GM::Server::synchronizePlayerinfo(nullptr);
    }
    // The system may end a backgrounded app without a word: every queued write goes now.
    eng::FileWriteQueue::shared().drain();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
}
