/*
 * Parses the input as build settings and, if it is accepted, reads one key.
 */
#include "FuzzTargets.hpp"

#include <string>

#include "engine/services/JsonConfig.hpp"

namespace sc::fuzz {

void configInput(std::string_view text) {
  std::string error;
  auto config = JsonConfig::parse(text, "fuzz", error);
  if (config) (void)config->text("adsGameId");
}

}  // namespace sc::fuzz
