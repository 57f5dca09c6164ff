#pragma once
// The device's real local clock.

#include "platform/AppServices.hpp"

namespace sc {

class SystemClock : public LocalClock {
 public:
  /// Local calendar time of this moment, in the process's time zone.
  LocalTime now() const override;
};

}  // namespace sc
