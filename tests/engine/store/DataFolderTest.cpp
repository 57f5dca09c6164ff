/*
 * Checks how defaultDataFolder chooses its folder from XDG_DATA_HOME, then HOME, then the
 * account's home folder. Each case sets both variables through EnvVar, which puts the old values
 * back at the end of the scope. The environment belongs to the whole process, so no other thread
 * should use it meanwhile.
 */
#include "engine/store/DataFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sc {
namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change, since setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolderTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  // An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME.
  const Case cases[] = {
      {"/xdg/data", "/home/elf", "/xdg/data/santa-cart"},
      {std::nullopt, "/home/elf", "/home/elf/.local/share/santa-cart"},
      {"", "/home/elf", "/home/elf/.local/share/santa-cart"},
      {"relative/data", "/home/elf", "/home/elf/.local/share/santa-cart"},  // relative values are invalid
  };
  for (const auto& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(defaultDataFolder(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("<unset>");
  }
}

TEST(DataFolderTest, WithoutHomeUsesTheAccountsHomeFolder) {
  EnvVar xdg("XDG_DATA_HOME", std::nullopt);
  EnvVar home("HOME", std::nullopt);
  const std::string folder = defaultDataFolder();
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.find("/.local/share/santa-cart"), std::string::npos) << folder;
}

}  // namespace
}  // namespace sc
