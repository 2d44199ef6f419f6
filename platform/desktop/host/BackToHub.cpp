/*
 * Watches the frames after a battle result and taps through the follow-up views until the hub
 * scene is the running one. The first frame with a result starts a counter, and every 60th count
 * allows at most one tap.
 */
#include "BackToHub.h"

#include <cstdio>

#include "WidgetPath.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "screens/MainScene.h"

namespace host {

namespace {

// The level-up view's, the victory view's and the defeat view's way on, in the order they stack.
constexpr const char* kWaysOn[] = {"okBtn", "close", "homeBtn"};
constexpr int kFramesPerLook = 60;

}  // namespace

void BackToHub::afterFrame(int frame, bool battleHasResult, eng::Director* director) {
    if (reached_) return;
    if (sinceResult_ < 0) {
        if (!battleHasResult) return;
        sinceResult_ = 0;
    }
    eng::Scene* running = director->getRunningScene();
    MainScene* hub = MainScene::getCurrent();
    if (hub && running && hub->getScene() == running) {
        reached_ = true;
        std::printf("frame %d: back on the hub\n", frame);
        return;
    }
    // The count advances even while no scene runs. It already reads 1 on the result's own frame,
    // so a result seen at frame 100 gets its first look at frame 159.
    if (++sinceResult_ % kFramesPerLook != 0 || !running) return;
    for (const char* name : kWaysOn) {
        eng::ui::Widget* way = pressableWidgetNamed(running, name);
        if (!way) continue;
        const eng::Vec2 at = widgetCentre(way);
        std::printf("frame %d: back to the hub: tap on %s at (%.1f, %.1f)\n", frame, name, at.x, at.y);
        // Both halves of a tap share one id.
        director->getEventDispatcher()->dispatchTouchBegan(nextTouchId_, at);
        director->getEventDispatcher()->dispatchTouchEnded(nextTouchId_, at);
        ++nextTouchId_;
        return;
    }
}

}  // namespace host
