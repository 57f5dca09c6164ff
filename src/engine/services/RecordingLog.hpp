#pragma once
// A log for tests: keeps every line in memory, in order.

#include <string>
#include <string_view>
#include <vector>

#include "platform/AppServices.hpp"

namespace sc {

class RecordingLog : public Log {
 public:
  void line(std::string_view text) override;
  void warning(std::string_view text) override;

  /// Whether some line or warning equals `text`.
  bool contains(std::string_view text) const;
  /// Forgets everything recorded.
  void clear();

  std::vector<std::string> lines;     // every text, warnings included, in order
  std::vector<std::string> warnings;  // the warnings alone
};

}  // namespace sc
