/*
 * Each run writes its script into the caller's data folder, starts the game as a child process and
 * waits for it to end. Only then are the redirected output files read back, one JSON value per
 * line of standard output. The query methods scan those lines afterwards and skip values that are
 * not objects.
 */
#include "support/DriverRun.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace sc::test {

std::vector<nlohmann::json> DriverResult::with(const std::string& key) const {
  std::vector<nlohmann::json> out;
  for (auto& l : lines)
    if (l.is_object() && l.contains(key)) out.push_back(l);
  return out;
}

// The count n drops only on a line whose path matches, because && stops earlier: with n = 1 the
// first match lowers it to 0 and the second is returned.
nlohmann::json DriverResult::get(const std::string& path, size_t n) const {
  for (auto& l : lines)
    if (l.is_object() && l.contains("get") && l["get"] == path && n-- == 0) return l["value"];
  return "<missing get " + path + ">";
}

int DriverResult::eventCount(const std::string& name) const {
  int n = 0;
  for (auto& l : lines)
    if (l.is_object() && l.contains("event") && l["event"] == name) ++n;
  return n;
}

int DriverResult::logCount(const std::string& text) const {
  int n = 0;
  for (auto& l : lines)
    if (l.is_object() && l.contains("log") && l["log"] == text) ++n;
  return n;
}

DriverResult runDriver(const std::string& script, const DriverOptions& opts) {
  std::string scriptPath = opts.dataDir + "/script.txt";
  std::string outPath = opts.dataDir + "/out.jsonl";
  std::string errPath = opts.dataDir + "/err.txt";
  {
    std::ofstream f(scriptPath);
    f << script << "\n";
  }
  std::vector<std::string> args = {SANTA_BINARY, "--headless", "--data",
                                   opts.dataDir, "--script",   scriptPath};
  args.insert(args.end(), opts.args.begin(), opts.args.end());
  std::vector<char*> argv;
  // These pointers refer into the strings of args, so args must not change until the child is
  // started.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  DriverResult r;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
    r.stderrText = "cannot start " + std::string(argv[0]);
    return r;
  }
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives 128 plus its number, so signal 11 reads as 139.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream out(outPath);
  std::string line;
  while (std::getline(out, line)) {
    if (line.empty()) continue;
    // Parsing without exceptions keeps a malformed line as "unparsed" instead of ending the test.
    auto j = nlohmann::json::parse(line, nullptr, false);
    r.lines.push_back(j.is_discarded() ? nlohmann::json{{"unparsed", line}} : j);
  }
  std::ifstream err(errPath);
  std::stringstream ss;
  ss << err.rdbuf();
  r.stderrText = ss.str();
  return r;
}

}  // namespace sc::test
