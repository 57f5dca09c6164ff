#pragma once
// Whether the program may start threads of its own: a browser tab served
// without cross-origin isolation has no shared memory, so the work that a
// thread does ahead elsewhere is done when it is needed.

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sc {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

/// Puts the calling worker thread at the lowest priority: its work must not slow the frames.
inline void lowerThreadPriority() {
#ifndef __EMSCRIPTEN__
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

}  // namespace sc
