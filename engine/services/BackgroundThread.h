// Worker threads that only use time the game loop leaves: on a phone's busy core a worker
// at the loop's priority takes its share out of the frames.
#pragma once

namespace eng {

// Makes the calling thread run only when nothing else wants its core (Linux SCHED_IDLE;
// where that is refused, the lowest nice value). Call it first thing in a worker thread.
void yieldToTheGameLoop();

}  // namespace eng
