#include "engine/core/WorkerThreads.hpp"

namespace sc {

// No shared memory in a tab that is not cross-origin isolated: no threads.
bool workerThreads() { return false; }

// Nothing runs beside the page's own thread, so there is no priority to lower.
void lowerThreadPriority() {}

}  // namespace sc
