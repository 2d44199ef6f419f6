// The whole loop as a player goes through it, one frame of 1/60 s at a time, and how long
// every frame took on the game loop: the launch screen to its start button, the hub, a
// lantern and its level alert, the challenge, the intro, a battle played to its defeat and
// the defeat view back to the hub; a second battle won, its level-up view and victory view
// back to the hub; then the styles screen, the profile, the shop and the settings screen,
// each opened and closed. The game's clocks follow the frames and the random source is
// seeded, so every run plays the same session.
//
// Prints the frame-time report (per scene or screen the longest frame, the 99th percentile
// and the median; the ten longest frames with what happened in them) and the budgets:
// after the start button no frame over 4 ms, during the launch screen no frame (and so no
// launch step, one or two of which run in a frame) over 16 ms, by the frames' wall time and
// again by the loop thread's own time (on a shared machine the wall time also holds other
// programs' turns on the core). Meant for the release build, on one core:
// `taskset -c 3 build/release/bench/bench_session_frames` (SESSION_LONGEST=N lists the N
// longest frames instead of ten; SESSION_NO_IDLE=1 runs the frames back to back, with no
// idling after them, for a quick check that the script plays to its end, as the dev build's
// test does).
#include <chrono>
#include <cstdio>
#include <thread>

#include <time.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/LaunchScene.h"
#include "battle/GameScene.h"
#include "battle/OverScene.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/FrameTimes.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "menus/KungfuView.h"
#include "menus/ProfileView.h"
#include "menus/SettingView.h"
#include "menus/ShopView.h"
#include "platform/desktop/AppBridge.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/StandIns.h"
#include "screens/BattleLoseView.h"
#include "screens/BattleWinView.h"
#include "screens/GuideViewLayer.h"
#include "screens/LevelUpView.h"
#include "screens/MainScene.h"
#include "screens/TaskAlertView.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int64_t kStartWallClock = 1772445600;  // a Monday morning
constexpr double kAfterStartBudgetMs = 4.0;
constexpr double kLaunchBudgetMs = 16.0;

template <class T>
T* findNode(eng::Node* root) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (eng::Node* child : root->getChildren())
        if (T* found = findNode<T>(child)) return found;
    return nullptr;
}

// The first widget of that name, depth first in drawing order, as the host finds them.
eng::ui::Widget* widgetNamed(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (eng::Node* child : root->getChildren()) {
        if (child->getName() == name)
            if (auto* widget = dynamic_cast<eng::ui::Widget*>(child)) return widget;
        if (eng::ui::Widget* found = widgetNamed(child, name)) return found;
    }
    return nullptr;
}

class Session {
  public:
    Session(eng::FrameTimes& times, bool idling)
        : times_(times), director_(eng::Director::getInstance()), idling_(idling) {}

    // The scene or screen the player is looking at.
    std::string section() const {
        eng::Scene* scene = director_->getRunningScene();
        if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene))
            return "transition to " + sectionOf(transition->getInScene());
        return sectionOf(scene);
    }

    void frame(const std::function<void()>& touches = {}) {
        if (GameScene::getCurrent() && GM::AtkMode != GM::HandleModeAuto) GM::AtkMode = GM::HandleModeAuto;
        times_.setSection(section());
        ++frames_;
        eng::setMillisecondClock([n = frames_] { return static_cast<std::int64_t>(n * 1000 / 60); });
        eng::setWallClock([n = frames_] { return kStartWallClock + n / 60; });
        LaunchScene* launch = launchLayer();
        const int stepBefore = launch ? launch->getLoadStep() : 0;
        const auto began = std::chrono::steady_clock::now();
        const double cpuBefore = threadCpuMs();
        times_.time([&] {
            if (touches) touches();
            director_->mainLoop(kFrame);
            if (launch && launch == launchLayer() && launch->getLoadStep() != stepBefore)
                times_.note(
                    launch->getLoadStep() == stepBefore + 1
                        ? eng::formatString("launch step %d", launch->getLoadStep())
                        : eng::formatString("launch steps %d-%d", stepBefore + 1, launch->getLoadStep()));
            GameScene* battle = findNode<GameScene>(director_->getRunningScene());
            if (battle && battle->battleStarted != battleStarted_) {
                battleStarted_ = battle->battleStarted;
                if (battleStarted_) times_.note("the fight begins");
            } else if (!battle) {
                battleStarted_ = false;
            }
        });
        cpuMs_.push_back(threadCpuMs() - cpuBefore);
        if (idling_) idleUntil(began + std::chrono::microseconds(16667));
    }
    // The loop thread's own time in each frame: on a shared machine a frame's wall time also
    // holds the time other programs had the core.
    const std::vector<double>& cpuMs() const { return cpuMs_; }
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
    // A phone's loop waits for the next screen refresh after each frame, and the game's
    // worker threads run in that time; on one core they get no other. Running the frames
    // back to back would leave them no time, so while one has work the rest of the frame
    // is left idle, as on the phone.
    // The loop always sleeps a little, as it does waiting for the refresh: a thread that
    // never sleeps uses up its scheduler slice and is put aside for a worker mid-frame.
    static void idleUntil(std::chrono::steady_clock::time_point next) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        while (std::chrono::steady_clock::now() < next && backgroundBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    static bool backgroundBusy() {
        return eng::PictureCache::getInstance()->prefetching() || !eng::FileWriteQueue::shared().idle();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // Frames until the condition holds; false (with the reason printed) after `limit` frames.
    bool until(const char* what, const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        if (done()) return true;
        std::fprintf(stderr, "session: no %s after %d frames (in %s)\n", what, limit, section().c_str());
        return false;
    }
    // A tap at the centre of the named widget of the running scene, in the next frame.
    bool tap(const std::string& name) {
        eng::ui::Widget* widget = widgetNamed(director_->getRunningScene(), name);
        if (!widget) {
            std::fprintf(stderr, "session: no widget %s to tap (in %s)\n", name.c_str(), section().c_str());
            return false;
        }
        const eng::Vec2 at = widget->convertToWorldSpace(
            eng::Vec2(widget->getContentSize().width / 2, widget->getContentSize().height / 2));
        tapAt(at, "tap on " + name);
        return true;
    }
    void tapAt(const eng::Vec2& at, const std::string& what) {
        frame([&] {
            times_.note(what);
            eng::EventDispatcher* touches = director_->getEventDispatcher();
            touches->dispatchTouchBegan(nextTouch_, at);
            touches->dispatchTouchEnded(nextTouch_, at);
            ++nextTouch_;
        });
    }
    // A tap in the hole of the guide overlay shown on the running scene.
    bool tapGuideHole(const std::string& what) {
        GuideViewLayer* guide = findNode<GuideViewLayer>(director_->getRunningScene());
        eng::Sprite* hole = guide ? guide->getHolePicture() : nullptr;
        if (!hole) {
            std::fprintf(stderr, "session: no guide to tap (in %s)\n", section().c_str());
            return false;
        }
        tapAt(hole->convertToWorldSpace(
                  eng::Vec2(hole->getContentSize().width / 2, hole->getContentSize().height / 2)),
              what);
        return true;
    }
    bool inSection(const std::string& name) const { return section() == name; }
    bool settledIn(const std::string& name) const {
        return section() == name && !director_->isInTransition();
    }

    LaunchScene* launchLayer() const {
        eng::Scene* scene = director_->getRunningScene();
        if (!scene || dynamic_cast<eng::TransitionScene*>(scene)) return nullptr;
        for (eng::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<LaunchScene*>(child)) return layer;
        return nullptr;
    }
    int frameCount() const { return frames_; }

  private:
    static std::string sectionOf(eng::Scene* scene) {
        if (!scene) return "(no scene)";
        for (eng::Node* child : scene->getChildren())
            if (dynamic_cast<LaunchScene*>(child)) return "launch";
        if (GameScene* battle = findNode<GameScene>(scene)) {
            if (findNode<LevelUpView>(scene)) return "level-up view";
            if (findNode<BattleWinView>(scene)) return "victory view";
            if (findNode<BattleLoseView>(scene)) return "defeat view";
            return battle->battleStarted ? "battle" : "intro";
        }
        if (findNode<OverScene>(scene)) return "over scene";
        if (findNode<MainScene>(scene)) {
            if (findNode<KungfuView>(scene)) return "styles screen";
            if (findNode<ProfileView>(scene)) return "profile";
            if (findNode<ShopView>(scene)) return "shop";
            if (findNode<SettingView>(scene)) return "settings";
            if (findNode<TaskAlertView>(scene)) return "level alert";
            return "hub";
        }
        return eng::FrameTimes::describeScene(scene);
    }

    eng::FrameTimes& times_;
    eng::Director* director_;
    bool idling_;
    int frames_ = 0;
    int nextTouch_ = 0;
    std::vector<double> cpuMs_;
    bool battleStarted_ = false;
};

// Goes into a level as the host's --level does, past the hub's map.
bool enterLevel(const std::string& id) {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    BattleLevelInfo* level =
        player ? player->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(id, "") : nullptr;
    eng::Scene* stage = level ? player->getSceneWithBattleLevelInfo(level) : nullptr;
    if (!stage) return false;
    eng::Director::getInstance()->replaceScene(stage);
    return true;
}

bool playSession(Session& s, eng::FrameTimes& times) {
    const auto hubShown = [&] { return s.settledIn("hub"); };
    if (!s.until(
            "start button",
            [&] { return s.launchLayer() && s.launchLayer()->getLoadStep() > LaunchScene::kLastLoadStep; },
            400))
        return false;
    s.frames(20);
    eng::ui::Widget* button = s.launchLayer()->getStartButton();
    s.tapAt(button->convertToWorldSpace(
                eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)),
            "tap on the start button");
    if (!s.until("hub", hubShown, 300)) return false;
    s.frames(90);

    // A lantern, its level alert under the first-level guide, and the challenge.
    if (!s.tap("mapLevel_0001")) return false;
    if (!s.until(
            "level alert", [&] { return s.inSection("level alert"); }, 120))
        return false;
    s.frames(30);
    if (!s.tapGuideHole("tap in the guide's hole (the challenge)")) return false;
    if (!s.until(
            "intro", [&] { return s.inSection("intro"); }, 300))
        return false;
    if (!s.until(
            "battle", [&] { return s.inSection("battle"); }, 600))
        return false;
    if (!s.until(
            "defeat view", [&] { return s.inSection("defeat view"); }, 5400))
        return false;
    s.frames(120);
    if (!s.tap("homeBtn") && !s.tap("close")) return false;
    if (!s.until("hub after the defeat", hubShown, 600)) return false;
    s.frames(60);

    // A battle won: the level-up view, then the victory view back to the hub.
    times.note("a level entered past the map");
    if (!enterLevel("mapLevel_0009")) {
        std::fprintf(stderr, "session: no level mapLevel_0009\n");
        return false;
    }
    if (!s.until(
            "second battle", [&] { return s.inSection("battle"); }, 900))
        return false;
    if (!s.until(
            "level-up view", [&] { return s.inSection("level-up view"); }, 5400))
        return false;
    s.frames(90);
    if (!s.tap("okBtn")) return false;
    if (!s.until(
            "victory view", [&] { return s.inSection("victory view"); }, 300))
        return false;
    s.frames(90);
    if (!s.tap("close")) return false;
    if (!s.until("hub after the victory", hubShown, 600)) return false;
    s.frames(60);

    // The hub's screens, each opened and closed.
    struct Screen {
        const char* button;
        const char* section;
        const char* close;
    };
    const Screen screens[] = {
        {"btn_kungfu", "styles screen", "btnclose"},
        {"avatar", "profile", "close"},
        {"btn_shop", "shop", "close"},
        {"btn_setting", "settings", "btnclose"},
    };
    for (const Screen& screen : screens) {
        if (!s.tap(screen.button)) return false;
        if (!s.until(
                screen.section, [&] { return s.inSection(screen.section); }, 120))
            return false;
        s.frames(60);
        if (!s.tap(screen.close)) return false;
        if (!s.until("hub again", hubShown, 120)) return false;
        s.frames(30);
    }
    return true;
}

// The same by the loop thread's own time in each frame.
void cpuVerdict(const std::vector<double>& cpu, std::size_t from, std::size_t to, double budgetMs,
                const char* what) {
    double worst = 0;
    std::size_t at = 0;
    std::size_t over = 0;
    for (std::size_t i = from; i < to && i < cpu.size(); ++i) {
        if (cpu[i] > worst) {
            worst = cpu[i];
            at = i + 1;
        }
        if (cpu[i] > budgetMs) ++over;
    }
    std::printf("%s, the loop's own time: longest %.3f ms (frame %zu), %zu over %.0f ms: %s\n", what, worst,
                at, over, budgetMs, over == 0 ? "within budget" : "OVER BUDGET");
}

// Whether every frame of the sections passes the budget, printed.
bool verdict(const eng::FrameTimes& times, std::size_t from, std::size_t to, double budgetMs,
             const char* what) {
    std::int64_t worst = 0;
    std::size_t at = 0;
    std::size_t over = 0;
    for (std::size_t i = from; i < to && i < times.frames().size(); ++i) {
        const std::int64_t t = times.frames()[i].nanoseconds;
        if (t > worst) {
            worst = t;
            at = i + 1;
        }
        if (static_cast<double>(t) / 1e6 > budgetMs) ++over;
    }
    std::printf("%s: %zu frames, longest %.3f ms (frame %zu), %zu over %.0f ms: %s\n", what, to - from,
                static_cast<double>(worst) / 1e6, at, over, budgetMs,
                over == 0 ? "within budget" : "OVER BUDGET");
    return over == 0;
}

}  // namespace

int main() {
    char folder[] = "/tmp/inkfist-session-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("session: mkdtemp");
        return 1;
    }
    const fs::path writable = fs::path(folder) / "writable";
    fs::create_directories(writable);
    eng::setLogSink([](std::string_view) {});
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(INKFIST_RES_DIR);
    files->setWritablePath(writable.string() + "/");
    desktop::installStandIns(desktop::DesktopSettings{});
    // A seed in which the first battle is lost, so that the defeat view is timed too.
    eng::seedRandom(3);
    eng::setMillisecondClock([] { return std::int64_t{0}; });
    eng::setWallClock([] { return kStartWallClock; });

    eng::FrameTimes times;
    int status = 0;
    {
        AppDelegate app;
        app.initGLContextAttrs();
        if (!app.applicationDidFinishLaunching()) {
            std::fprintf(stderr, "session: the launch failed\n");
            return 1;
        }
        eng::Director* director = eng::Director::getInstance();
        times.watch(director, false);
        const char* noIdle = std::getenv("SESSION_NO_IDLE");
        Session session(times, !(noIdle && *noIdle && std::string(noIdle) != "0"));
        std::size_t launchEnd = 0;
        const bool played = playSession(session, times);
        for (std::size_t i = 0; i < times.frames().size(); ++i)
            if (times.frames()[i].section == "launch") launchEnd = i + 1;
        std::printf("%s",
                    times
                        .report(std::getenv("SESSION_LONGEST")
                                    ? static_cast<std::size_t>(std::atoi(std::getenv("SESSION_LONGEST")))
                                    : 10)
                        .c_str());
        const bool launchOk = verdict(times, 0, launchEnd, kLaunchBudgetMs, "launch screen");
        const bool afterOk =
            verdict(times, launchEnd, times.frames().size(), kAfterStartBudgetMs, "after the start button");
        cpuVerdict(session.cpuMs(), 0, launchEnd, kLaunchBudgetMs, "launch screen");
        cpuVerdict(session.cpuMs(), launchEnd, session.cpuMs().size(), kAfterStartBudgetMs,
                   "after the start button");
        if (!played) {
            std::fprintf(stderr, "session: the script did not play to its end\n");
            status = 2;
        }
        // A benchmark reports: the verdict lines say what is over, the exit status does not.
        (void)launchOk;
        (void)afterOk;
        times.detach();
        app.applicationDidEnterBackground();
        desktop::AppBridge::joinReportThreads();
    }
    eng::setLogSink({});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
