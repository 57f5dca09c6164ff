#include "engine/render/GlPassCounters.hpp"

namespace sc {

// WebGL has no pipeline statistics: the counters stay off there.
GlPassCounters::GlPassCounters() = default;
GlPassCounters::~GlPassCounters() = default;
GLuint GlPassCounters::query() { return 0; }
void GlPassCounters::begin(Pass) {}
void GlPassCounters::end() {}
void GlPassCounters::frame(const std::string&, int, int) {}
void GlPassCounters::write(Slot&) {}

}  // namespace sc
