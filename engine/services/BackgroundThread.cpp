#include "engine/services/BackgroundThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace eng {

void yieldToTheGameLoop() {
#ifdef SCHED_IDLE
    sched_param idle{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) == 0) return;
#endif
    // Linux gives each thread its own nice value, under its thread id.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

}  // namespace eng
