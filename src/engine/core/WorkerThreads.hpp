#pragma once
// Whether the program may start threads of its own: a browser tab served
// without cross-origin isolation has no shared memory, so the work that a
// thread does ahead elsewhere is done when it is needed. Each platform's
// back end answers.

namespace sc {

/// Whether worker threads may be started on this platform.
bool workerThreads();

/// Puts the calling worker thread at the lowest priority: its work must not slow the frames.
void lowerThreadPriority();

}  // namespace sc
