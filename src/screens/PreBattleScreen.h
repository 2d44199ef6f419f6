// What the pre-battle screens (round banner, VS intro, duel pick, group-fight pick) share:
// the end that runs the completion once and leaves, and the boss avatar they show.
#pragma once

#include <functional>
#include <string>

class BasicLayer;

namespace eng {
class Node;
class Ref;
namespace ui {
class Button;
class TextBMFont;
}  // namespace ui
}  // namespace eng

namespace prebattle {

using Completion = std::function<void()>;

// Runs the completion (when set) once, then takes the screen off its parent. The
// completion may replace the scene: the screen stays alive until it returns, and leaves by
// its own action, not from under the step that runs now.
void finish(eng::Node* screen, Completion& completion);

// "ver20ui/ready/avatar_<roleAvatar>_boss.png" of the current level's boss; the default
// avatar when the level has no boss.
std::string bossAvatarPicture();

// The picks' 30 s countdown.
constexpr int kPickSeconds = 30;
// The "%02d:%02d" minutes and seconds of a pick's countdown.
std::string countdownText(int seconds);
// One step of a pick's countdown: lowers the seconds left, plays the countdown sound with
// the steps that show 00:05 to 00:00, and answers true on the step that runs out (the
// seconds left are then 0).
bool countdownStep(int& secondsLeft);

// Set-ups that the picks' layouts share: the full-screen background, and the close button
// kept at the screen's right edge.
void coverScreen(eng::Node* background);
void keepAtRightEdge(eng::Node* closeButton);
// A pick's close: a new hub slides in from the left; the battle does not start.
void closeToHub();

// A pick's countdown label: shows the seconds left and calls the tick once a second.
void startCountdown(eng::ui::TextBMFont* label, int secondsLeft, std::function<void()> tick);
// A pick's start button: disabled until a choice is made, pressed with the layer's button
// animation, titled "开始".
void setUpStartButton(BasicLayer* pick, eng::ui::Button* start, std::function<void(eng::Ref*)> onStart);
// A pick's close button: at the right edge, pressed with the layer's animation, back to the hub.
void setUpCloseButton(BasicLayer* pick, eng::ui::Button* close);

}  // namespace prebattle
