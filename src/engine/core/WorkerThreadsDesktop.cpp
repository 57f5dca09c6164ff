/*
 * Allows worker threads, and drops the calling one to nice 19, the lowest priority.
 */
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/core/WorkerThreads.hpp"

namespace sc {

bool workerThreads() { return true; }

void lowerThreadPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19); }

}  // namespace sc
