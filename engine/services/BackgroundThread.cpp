#include "engine/services/BackgroundThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace eng {

namespace {
constexpr int kWorkerNice = 10;
}

void yieldToTheGameLoop(const char* name) {
    // Named, so that a scheduler trace of a frame says which worker had the core.
    if (name) pthread_setname_np(pthread_self(), name);
#ifdef SCHED_IDLE
    const sched_param idle{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) == 0) return;
#endif
    // Linux gives each thread its own nice value, under its thread id.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
}

void letTheLoopGoFirst() {
    sched_yield();
}

}  // namespace eng
