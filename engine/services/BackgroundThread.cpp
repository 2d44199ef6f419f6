#include "engine/services/BackgroundThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace eng {

namespace {
constexpr int kWorkerNice = 10;
}

void yieldToTheGameLoop() {
    // Linux gives each thread its own nice value, under its thread id.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
}

}  // namespace eng
