/*
 * Builds the per-user data path from the first source that yields one: an absolute XDG_DATA_HOME,
 * then HOME, then the account's entry in the user database.
 */
#include "engine/store/DataFolder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace sc {

namespace {

constexpr const char* kAppFolder = "santa-cart";

// getenv gives null for an unset variable; returning an empty string makes unset and empty the
// same to the caller.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string defaultDataFolder() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  const std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + kAppFolder;

  std::string home = env("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) {
    throw std::runtime_error("cannot find the data folder: neither XDG_DATA_HOME nor HOME is set");
  }
  return home + "/.local/share/" + kAppFolder;
}

}  // namespace sc
