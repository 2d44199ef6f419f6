// What the pre-battle screens (round banner, VS intro, duel pick, group-fight pick) share:
// the end that runs the completion once and leaves, and the boss avatar they show.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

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

}  // namespace prebattle
