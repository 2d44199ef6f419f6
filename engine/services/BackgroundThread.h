// Worker threads that mostly use time the game loop leaves: on a phone's busy core a worker
// at the loop's priority takes half of each frame it shares the core with.
#pragma once

namespace eng {

// Lowers the calling thread's priority (nice 10: about a tenth of a core shared with the
// loop), not to the idle class: the loop sometimes waits for a worker (a file read while
// its write is queued, a picture being decoded), and a worker that never gets the core
// would hold the loop up. Call it first thing in a worker thread, with the thread's name
// (at most 15 characters).
void yieldToTheGameLoop(const char* name);

}  // namespace eng

namespace eng {

// A worker woken as a frame ends takes the core from the loop at once, for a whole slice of
// the scheduler, while the loop still has the end of its frame to do (its swap on a phone):
// the worker lets it go first.
void letTheLoopGoFirst();

}  // namespace eng
