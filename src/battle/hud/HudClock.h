// The battle clock's arithmetic, apart from the widgets that show it.
#pragma once

#include <string>

namespace hudclock {

// The whole seconds the clock shows: what is left of a limit (never below 0), else the
// whole seconds fought.
int shownSeconds(float battleTime, float timeLimit);
// "mm:ss".
std::string clockText(int seconds);

}  // namespace hudclock
