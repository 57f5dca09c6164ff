#pragma once
// Short texts the engine tells the player in their own terms (why a button waits, what a link
// did). The host says who listens: in a window the notice band at the top, for a driver a
// {"notice"} line; nobody when it has not.

#include <functional>
#include <string>

namespace sc {

/// Who hears the notices; empty when nobody does.
inline std::function<void(const std::string&)>& noticeListener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}
/// Tells the player `text`, if anybody listens.
inline void tellPlayer(const std::string& text) {
  if (const auto& l = noticeListener()) l(text);
}

}  // namespace sc
