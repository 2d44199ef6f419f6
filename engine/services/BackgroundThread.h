// Worker threads that use only the time the game loop leaves: on a phone's busy core a worker
// at the loop's priority takes half of each frame it shares the core with.
#pragma once

namespace eng {

// Puts the calling thread in the idle class (Linux SCHED_IDLE; where that is refused, nice
// 10): it runs only while the loop does not want the core, and never takes it from the loop
// mid-frame, whatever the scheduler's slices. So the loop never waits for a worker that may
// not get the core: where it needs a worker's job (a file read while its write is queued, a
// picture still to decode, a drain), it does the job itself, and waits only for the one
// already running. Call it first thing in a worker thread, with the thread's name (at most
// 15 characters).
void yieldToTheGameLoop(const char* name);

}  // namespace eng

namespace eng {

// A worker woken as a frame ends takes the core from the loop at once, for a whole slice of
// the scheduler, while the loop still has the end of its frame to do (its swap on a phone):
// the worker lets it go first.
void letTheLoopGoFirst();

}  // namespace eng
