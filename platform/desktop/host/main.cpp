// The desktop entry: stands in for the phone's native entry. It lays out the folders,
// installs the stand-ins of the app's Java part, launches the game's application object
// and runs the frame loop headless at a fixed step, printing what happened.

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "BackToHub.h"
#include "BattleReport.h"
#include "FrameTimesReport.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "LevelEntry.h"
#include "ServerAnswers.h"
#include "ResourceCheck.h"
#include "RunOutcome.h"
#include "Snapshots.h"
#include "WidgetPath.h"
#include "app/AppDelegate.h"
#include "app/LaunchScene.h"
#include "battle/GameScene.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/Local.h"
#include "platform/desktop/AppBridge.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/JsonObjectFile.h"
#include "platform/desktop/StandIns.h"

namespace fs = std::filesystem;

namespace {

// Set from the signal handler and read by the frame loop and the holding loop, hence atomic.
std::atomic<bool> stopRequested{false};

// Only sets the flag, since very little may be done inside a signal handler. The loop finishes its
// frame and main goes on to the last save and the reports.
void requestStop(int) {
    stopRequested = true;
}

// The build puts the host in <build>/platform/desktop and the resources in <build>/res.
fs::path buildTree() {
    // For <build>/platform/desktop/<host> the three parent_path calls drop the file name,
    // "desktop" and "platform", leaving <build>. If the link can't be read, the current folder is
    // taken instead.
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path().parent_path().parent_path();
}

// Types without a case of their own get the skin document, so a new type in constDataFiles needs a
// case here or its line in the report would describe the skins.
Json::Value* documentOf(GM::GameManager* manager, int type) {
    switch (type) {
        case 0:
            return manager->getAllSkillConfig();
        case 1:
            return &manager->m_levelConfigDoc;
        case 2:
            return &manager->m_roleConfigDoc;
        case 3:
            return &manager->m_skillBookConfigDoc;
        case 4:
            return &manager->m_itemConfigDoc;
        case 5:
            return &manager->m_battleLevelConfigDoc;
        case 6:
            return &manager->m_levelUpConfigDoc;
        case 7:
            return &manager->m_gameFeatureConfigDoc;
        case 8:
            return &manager->m_expConfigDoc;
        case 11:
            return &manager->m_gameObjectConfigDoc;
        default:
            return &manager->m_skinConfigDoc;
    }
}

// What the launch screen's configuration steps left in the game manager.
void reportConfiguration() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    std::printf("configuration:\n");
    for (const GM::ConstDataFile& file : GM::GameManager::constDataFiles()) {
        Json::Value* document = documentOf(manager, file.type);
        if (document->isNull()) {
            std::printf("  %-28s missing or unreadable\n", file.fileName);
            continue;
        }
        // The bytes are those of the text made again from the parsed document, so they can differ
        // from the size of the file.
        std::printf("  %-28s %4u entries, %7zu bytes of JSON\n", file.fileName, document->size(),
                    manager->getStringWithJsonData(*document).size());
    }
}

// The launch layer of the running scene, or none.
LaunchScene* launchLayerOf(eng::Scene* scene) {
    if (!scene) return nullptr;
    // Looks at direct children only; a launch layer nested deeper would not be found.
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<LaunchScene*>(child)) return layer;
    return nullptr;
}

// Prints the launch screen's milestones as its steps pass them.
void reportLaunchProgress(LaunchScene* layer, int& reported, int frame) {
    if (!layer) return;
    const int step = layer->getLoadStep();
    if (step == reported) return;
    GM::GameManager* manager = GM::GameManager::sharedManager();
    PlayerInfo* player = manager->m_pPlayerInfo;
    // True once for each milestone, however far the step jumped: from 18 to 21 in one frame passes
    // both 19 and 20, and both are printed in order.
    auto passed = [&](int milestone) { return reported < milestone && step >= milestone; };
    if (passed(19)) {
        std::printf("frame %d: launch step %d: configuration loaded\n", frame, step);
        reportConfiguration();
    }
    if (passed(20)) std::printf("frame %d: launch step %d: player record created\n", frame, step);
    // The line reads from the player, so without one it is skipped, and not made up for later, as
    // reported moves on all the same.
    if (passed(150) && player)
        std::printf("frame %d: launch step %d: %zu skill books in the table\n", frame, step,
                    player->skillBookConstInfoMap.size());
    if (passed(180) && player)
        std::printf("frame %d: launch step %d: %s player, %d coins, %d gold, level %d, %zu items owned\n",
                    frame, step, player->isNewUser ? "new" : "returning", player->getCoin(),
                    player->getGold(), player->getLevel(), player->gameItemInfoMap.size());
    if (passed(240)) std::printf("frame %d: launch step %d: screens warmed up\n", frame, step);
    // One past the last load step is also the point from which the main loop allows a level to be
    // entered.
    if (passed(LaunchScene::kLastLoadStep + 1))
        std::printf("frame %d: launch step %d: start button shown at (%.1f, %.1f)\n", frame, step,
                    layer->getStartButton()->getPositionX(), layer->getStartButton()->getPositionY());
    // Set only after all the checks, because passed compares against the old value.
    reported = step;
}

// The scene's name, else its class.
std::string sceneName(eng::Scene* scene) {
    if (!scene) return "(none)";
    if (!scene->getName().empty()) return scene->getName();
    int status = 0;
    // typeid of the dereferenced pointer names the actual class of the scene. The demangled text
    // is allocated with malloc, so it is copied into a string and then freed; on failure the
    // pointer is null and the raw name is used.
    char* demangled = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*scene).name();
    std::free(demangled);
    return name;
}

std::string describeScene(eng::Scene* scene) {
    // A transition is a scene of its own while it runs, so the name alone would not tell where it
    // leads. A null scene fails the cast and comes out as "(none)".
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) {
        return eng::formatString("%s (%.2f s) to %s", sceneName(transition).c_str(),
                                 transition->getDuration(), sceneName(transition->getInScene()).c_str());
    }
    return sceneName(scene);
}

// Fingers from the command line: taps at points or on widgets, and swipes over frames.
class ScriptedInput {
  public:
    // Keeps a reference, so the options must outlive this object.
    explicit ScriptedInput(const host::HostOptions& options) : options_(options) {}

    // Touches due before frame `frame` (counted from 1) runs.
    void beforeFrame(int frame, eng::Director* director) {
        eng::EventDispatcher* touches = director->getEventDispatcher();
        for (const host::ScriptedTap& tap : options_.taps) {
            if (tap.frame != frame) continue;
            eng::Vec2 at(tap.x, tap.y);
            if (!tap.widgetPath.empty()) {
                // The path is looked up when the tap is due, in the scene running at that moment,
                // so a widget that appears later in the run can be named.
                eng::ui::Widget* widget = host::widgetAtPath(director->getRunningScene(), tap.widgetPath);
                if (!widget) {
                    std::printf("frame %d: no widget %s to tap\n", frame, tap.widgetPath.c_str());
                    continue;
                }
                at = host::widgetCentre(widget);
                std::printf("frame %d: tap on %s at (%.1f, %.1f)\n", frame, tap.widgetPath.c_str(), at.x,
                            at.y);
            } else {
                std::printf("frame %d: tap at (%.1f, %.1f)\n", frame, at.x, at.y);
            }
            // The finger goes down and up before the frame runs, so the game never sees a frame
            // with this finger held.
            touches->dispatchTouchBegan(nextId_, at);
            touches->dispatchTouchEnded(nextId_, at);
            ++nextId_;
        }
        for (const host::ScriptedSwipe& swipe : options_.swipes) {
            if (swipe.frame != frame) continue;
            // Game time runs at 60 frames a second: 1.5 seconds make 90 steps. At least one step
            // is kept, since the position below is divided by the count.
            const int steps = std::max(1, static_cast<int>(std::ceil(swipe.seconds * 60)));
            std::printf("frame %d: swipe from (%.1f, %.1f) to (%.1f, %.1f) in %d frames\n", frame, swipe.x1,
                        swipe.y1, swipe.x2, swipe.y2, steps);
            touches->dispatchTouchBegan(nextId_, {swipe.x1, swipe.y1});
            // Taps and swipes draw their ids from the same counter, so fingers that are down
            // together never share one.
            moving_.push_back({nextId_++, swipe, steps, 0});
        }
        for (auto it = moving_.begin(); it != moving_.end();) {
            // A swipe just added is also visited in this pass; it must stay at its start for that
            // frame.
            if (it->done++ == 0) {  // went down this frame
                ++it;
                continue;
            }
            // done was raised by the test above, so the first moving visit has done 2 and t
            // 1/steps. A swipe of 90 steps begun before frame 10 reaches its end before frame 100.
            const float t = std::min(1.0f, static_cast<float>(it->done - 1) / static_cast<float>(it->steps));
            const eng::Vec2 at(it->swipe.x1 + (it->swipe.x2 - it->swipe.x1) * t,
                               it->swipe.y1 + (it->swipe.y2 - it->swipe.y1) * t);
            touches->dispatchTouchMoved(it->id, at);
            if (t >= 1) {
                // The last move has already brought the finger to the end point, so it is lifted
                // exactly there.
                touches->dispatchTouchEnded(it->id, at);
                it = moving_.erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    // A swipe under way. done counts the visits by beforeFrame, including the one in which the
    // finger went down.
    struct Moving {
        int id;
        host::ScriptedSwipe swipe;
        int steps;
        int done;
    };
    const host::HostOptions& options_;
    std::vector<Moving> moving_;
    int nextId_ = 0;
};

// Nothing (with a message) when the settings file named by --settings cannot be read or is not settings:
// running on with the defaults would hide the mistake.
std::optional<desktop::DesktopSettings> settingsFor(const host::HostOptions& options,
                                                    const fs::path& writable) {
    desktop::DesktopSettings settings;
    // Looked for only when no file is named; a named file is never mixed with this one.
    const fs::path besideWritable = writable.parent_path() / "desktop-settings.json";
    // Takes the error of the existence check, which would otherwise throw; a file that can't be
    // checked counts as absent.
    std::error_code absent;
    if (!options.settingsFile.empty()) {
        std::printf("settings: %s\n", options.settingsFile.c_str());
        std::string reason;
        const std::optional<desktop::DesktopSettings> named = desktop::readSettingsFile(options.settingsFile, reason);
        if (!named) {
            std::fprintf(stderr, "inkfist_host: the settings file %s %s\n", options.settingsFile.c_str(),
                         reason.c_str());
            return std::nullopt;
        }
        settings = *named;
    } else if (fs::exists(besideWritable, absent)) {
        // The file found beside the writable directory: a damaged one gives the defaults.
        std::printf("settings: %s\n", besideWritable.c_str());
        settings = desktop::loadDesktopSettings(besideWritable.string());
    }
    // Options are laid over whatever the file gave. isCN can only be switched on this way: without
    // the option the file's value stays.
    if (options.screenRatio) settings.screenRatio = *options.screenRatio;
    if (options.isCN) settings.isCN = true;
    return settings;
}

}  // namespace

// Returns 2 when the command line or a file it names for settings or server answers is wrong, and
// 1 when the folders, the launch, the window or the entry of a level fails. exitStatusAfterRun
// adds the statuses for lost saves and snapshots.
int main(int argc, char** argv) {
    std::string error;
    const auto options = host::parseHostOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "inkfist_host: %s\n%s", error.c_str(), host::hostUsage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", host::hostUsage());
        return 0;
    }

    const fs::path tree = buildTree();
    const fs::path resources = options->resourceDir.empty() ? tree / "res" : fs::path(options->resourceDir);
    const fs::path writable =
        fs::absolute(options->writableDir.empty() ? tree / "host-writable" : fs::path(options->writableDir));
    std::error_code made;
    // The error is not read here, because the folder check below covers a failed creation as well
    // as a folder that was already there.
    fs::create_directories(writable, made);
    if (!fs::is_directory(resources) || !fs::is_directory(writable)) {
        std::fprintf(stderr, "inkfist_host: no resource folder at %s or no writable directory at %s\n",
                     resources.c_str(), writable.c_str());
        return 1;
    }

    eng::setLogSink([](std::string_view line) {
        // A string_view need not end in a null character, so the length is passed along.
        std::printf("log: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Both paths are set before the configuration is read and the application launched.
    files->setResourceRoot(fs::absolute(resources).string());
    files->setWritablePath(writable.string());
    std::printf("resources: %s\nwritable: %s\n", fs::absolute(resources).c_str(), writable.c_str());

    const std::optional<desktop::DesktopSettings> chosen = settingsFor(*options, writable);
    if (!chosen) return 2;
    // Refers into chosen, which lives until main returns.
    const desktop::DesktopSettings& settings = *chosen;
    desktop::installStandIns(settings);
    desktop::setNativeAppCallback([](const std::string& tag) { GM::appCallback(tag); });

    std::optional<host::ServerAnswers> server;
    if (!options->serverAnswers.empty()) {
        // The object is in its final place before install runs. Moving it afterwards would leave
        // the handlers with the address of the old one.
        server = host::ServerAnswers::load(options->serverAnswers, error);
        if (!server) {
            std::fprintf(stderr, "inkfist_host: %s\n", error.c_str());
            return 2;
        }
        server->install();
        std::printf("server answers: %s\n", options->serverAnswers.c_str());
    }

    // A folder that holds no game would launch into a hub without its layout, with nothing said.
    const host::Configuration configuration = host::readConfiguration();
    const std::vector<host::ResourceFault>& unreadable = configuration.unreadable;
    // As many faults as there are documents means that none could be read, which points to a wrong
    // folder rather than a damaged one.
    if (unreadable.size() == GM::GameManager::constDataFiles().size()) {
        std::fprintf(stderr,
                     "inkfist_host: the resource folder %s holds no game: none of its configuration documents "
                     "can be read: %s\n",
                     fs::absolute(resources).c_str(), host::listOf(unreadable).c_str());
        return 1;
    }
    // Splits the faults so that the message leads with the documents that rule out every battle
    // and names the rest after them.
    std::vector<host::ResourceFault> needed, others;
    for (const host::ResourceFault& document : unreadable)
        (document.neededByEveryBattle ? needed : others).push_back(document);
    if (!needed.empty()) {
        // The launch would go on to a hub whose every battle runs without end, or has none.
        std::fprintf(stderr,
                     "inkfist_host: the resource folder %s holds no game: no battle can be fought without "
                     "configuration documents that can't be read: %s\n",
                     fs::absolute(resources).c_str(), host::listOf(needed).c_str());
        if (!others.empty())
            std::fprintf(stderr, "inkfist_host: nor can these be read: %s\n", host::listOf(others).c_str());
        return 1;
    }
    // Documents that read, but whose fighters can't be drawn or can't fight: every battle
    // would run without end as well.
    const std::vector<host::ResourceFault> unfit = host::whatNoBattleCanBeFoughtWith(configuration);
    if (!unfit.empty()) {
        std::fprintf(stderr, "inkfist_host: the resource folder %s holds no game: no battle can be fought with %s\n",
                     fs::absolute(resources).c_str(), host::listOf(unfit).c_str());
        if (!others.empty())
            std::fprintf(stderr, "inkfist_host: nor can these be read: %s\n", host::listOf(others).c_str());
        return 1;
    }
    // Only documents that not every battle needs can be unreadable by now, so this is a warning
    // and the run goes on.
    if (!unreadable.empty()) {
        std::fprintf(stderr,
                     "inkfist_host: the resource folder %s has configuration documents that can't be read, "
                     "which the game replaces with empty ones: %s\n",
                     fs::absolute(resources).c_str(), host::listOf(unreadable).c_str());
    }

    // Seeded before the launch, so random numbers drawn while launching follow the seed too.
    if (options->seed) {
        eng::seedRandom(*options->seed);
        std::printf("random seed: %u\n", *options->seed);
    }

    // Lives until main returns, as it is told of the background after the loop.
    AppDelegate app;
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "inkfist_host: the launch failed\n");
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    const eng::Size design = director->getDesignResolutionSize();
    std::printf("design frame: %.2f x %.2f (screen ratio %.4f)\n", design.width, design.height,
                settings.screenRatio);
    std::printf("language: %s\n", GM::Local::isEnglishVersion() ? "English" : "Chinese");
    std::printf("launches so far: %d\n", eng::UserDefault::getInstance()->getIntegerForKey("_Launched_"));

    // Opened only after the launch, because it needs the design size that was read from the
    // director.
    std::unique_ptr<host::HostWindow> window;
    if (options->window) {
        window = host::HostWindow::open(design, error);
        if (!window) {
            std::fprintf(stderr, "inkfist_host: %s\n", error.c_str());
            return 1;
        }
    }
    // A window without a given frame count runs until it is closed or the run is stopped; a
    // headless run always has a limit.
    const int frames = window && !options->framesGiven ? std::numeric_limits<int>::max() : options->frames;

    // From here on an interrupt ends the loop in good order instead of killing the process, so the
    // last save is still tried.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Game time depends on the frame count and not on the clock: 600 frames are 10 seconds however
    // fast they run.
    const float step = 1.0f / 60.0f;
    eng::Scene* shown = nullptr;
    int frame = 0;
    ScriptedInput input(*options);
    host::BattleReport battle;
    host::LevelEntry entry;
    host::BackToHub backToHub;
    // With no level asked for, this counts as done from the start and the entry below is never
    // tried.
    bool levelEntered = options->levelId.empty();
    int exitCode = 0;
    int launchReported = 0;
    host::FrameTimesReport frameTimes(options->frameTimes, director);
    // frame counts the frames finished, while messages and requests count from 1 and use frame +
    // 1. A break skips the increment, so the frame it leaves is not counted.
    for (; frame < frames && !stopRequested && !director->isEndRequested(); ++frame) {
        if (window && !window->pumpEvents()) {
            std::printf("frame %d: the window was closed\n", frame + 1);
            break;
        }
        frameTimes.beginFrame();
        // Answers and touches are given before mainLoop, so this frame already works with them.
        // What the game asks for during the frame is answered before the next one.
        if (server) server->deliverPending();
        input.beforeFrame(frame + 1, director);
        // The hero's control mode: the player record sets its own at each start; --auto wins,
        // once a tutorial has had the gestures it waits for.
        PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
        // Checked before each frame, so a mode set by the game during the battle is replaced
        // again.
        if (options->autoFight && GameScene::getCurrent() && GM::AtkMode != GM::HandleModeAuto &&
            (!player || player->battleTutorialIsFinished()))
            GM::AtkMode = GM::HandleModeAuto;
        director->mainLoop(step);
        frameTimes.endFrame();
        // Asked for again after mainLoop, since the frame may have changed the running scene.
        LaunchScene* launch = launchLayerOf(director->getRunningScene());
        reportLaunchProgress(launch, launchReported, frame + 1);
        if (!levelEntered && launch && launch->getLoadStep() > LaunchScene::kLastLoadStep) {
            // Set before the attempt, so the level is entered at most once.
            levelEntered = true;
            const host::LevelEntry::Request request{options->levelId, options->learnedStyles,
                                                    options->extraCoins, server.has_value()};
            if (!entry.begin(request, frame + 1, error)) {
                std::fprintf(stderr, "inkfist_host: %s\n", error.c_str());
                exitCode = 1;
                break;
            }
        }
        entry.afterFrame(frame + 1);
        // Must come before backToHub, which is told whether the battle has its result as of this
        // frame.
        battle.afterFrame(frame + 1);
        if (options->backToHub) backToHub.afterFrame(frame + 1, battle.hasResult(), director);
        host::takeSnapshots(options->snapshots, frame + 1);
        if (window) window->present();
        // The old pointer is only compared, never followed, as its scene may be gone by now.
        if (director->getRunningScene() != shown) {
            shown = director->getRunningScene();
            std::printf("frame %d: scene %s\n", frame + 1, describeScene(shown).c_str());
        }
    }
    if (window && options->hold && !stopRequested && !director->isEndRequested()) {
        // The last frame stays on the screen, the game standing still, for whoever looks at it.
        std::printf("frame %d: holding the last frame\n", frame);
        // Holding can last as long as someone looks, and buffered output would stay unseen until
        // then.
        std::fflush(stdout);
        while (!stopRequested && window->pumpEvents())
            window->present();
    }
    // Must come before exitStatusAfterRun, which asks the player whether the newest progress was
    // written.
    app.applicationDidEnterBackground();
    // The threads are joined while everything they may use is still alive, before main returns.
    desktop::AppBridge::joinReportThreads();
    // When both ends were requested, the application's own is the one named.
    const char* why = director->isEndRequested() ? ", ended by the application"
                      : stopRequested            ? ", stopped on request"
                                                 : "";
    std::printf("ran %d frames (%.1f s of game time)%s\n", frame, frame * step, why);
    // Asked only if nothing failed before and no battle was seen, so an earlier error is not
    // covered by this one.
    if (exitCode == 0 && !battle.sawBattle()) {
        // Like a level that can't be entered: the run asked for a battle and none was fought.
        if (const std::optional<std::string> unfought = entry.whyThePvpLevelFoughtNoBattle()) {
            std::fprintf(stderr, "inkfist_host: the level failed: %s\n", unfought->c_str());
            exitCode = 1;
        }
    }
    // frame is now the number of frames finished: after 100 of them a snapshot asked for frame 120
    // counts as unwritten, and a status of 0 becomes 4 if the save is on disk.
    exitCode = host::exitStatusAfterRun(exitCode, options->snapshots, frame);
    eng::setLogSink({});
    // The handlers point at server, a local of main, so they are cleared before it is destroyed.
    // This does no harm when none were installed.
    host::ServerAnswers::uninstall();
    return exitCode;
}
