/*
 * Runs the game as a child process and talks to it over two pipes: commands go to its standard
 * input, JSON lines come back from its standard output, and standard error goes to a file. The
 * constructor spawns the process, and send() writes a batch and blocks until the batch's closing
 * marker is answered. get() and store() are built on send(), which also records what it reads in
 * the transcript that errors() filters. finish() closes the pipes, reaps the process and loads the
 * error file; the destructor calls it too.
 */
#include "app/autopilot/DriverSession.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace sc::test {

namespace {

// Sent after every batch: its answer tells that the batch has run.
constexpr const char* kMarker = "time.game";

}  // namespace

DriverSession::DriverSession(const std::string& dataDir, const std::vector<std::string>& args, Mode mode)
    : windowed_(mode == Mode::Windowed) {
  // A game that died must fail the test, not end it with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  errPath_ = dataDir + "/session-err.txt";
  std::vector<std::string> argv;
  if (windowed_) argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
  argv.insert(argv.end(), {SANTA_BINARY, "--data", dataDir, "--script", "-"});
  if (!windowed_) argv.insert(argv.begin() + 1, "--headless");
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // These pointers refer into argv's strings, so argv must not change from here until the spawn.
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  // The tests run with SDL's dummy video driver; a window needs the real one.
  std::vector<std::string> env;
  // The prefix compared is 16 characters long, the length of "SDL_VIDEODRIVER=" with its equals
  // sign.
  for (char** e = environ; *e; ++e)
    if (!windowed_ || std::string_view(*e).substr(0, 16) != "SDL_VIDEODRIVER=") env.emplace_back(*e);
  std::vector<char*> cenv;
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  int toGame[2], fromGame[2];
  if (::pipe(toGame) != 0) return;
  if (::pipe(fromGame) != 0) {
    ::close(toGame[0]);
    ::close(toGame[1]);
    return;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, toGame[0], 0);
  posix_spawn_file_actions_adddup2(&fa, fromGame[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // If the child kept this write end, its own standard input would never reach end of file.
  posix_spawn_file_actions_addclose(&fa, toGame[1]);
  posix_spawn_file_actions_addclose(&fa, fromGame[0]);
  int rc = posix_spawnp(&pid_, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(toGame[0]);
  ::close(fromGame[1]);
  if (rc != 0) {
    ::close(toGame[1]);
    ::close(fromGame[0]);
    // A negative pid keeps finish() from waiting for a process that never started.
    pid_ = -1;
    return;
  }
  in_ = ::fdopen(toGame[1], "w");
  out_ = ::fdopen(fromGame[0], "r");
  alive_ = in_ && out_;
}

DriverSession::~DriverSession() { finish(); }

std::vector<nlohmann::json> DriverSession::send(const std::string& commands) {
  std::vector<nlohmann::json> got;
  if (!alive_) return got;
  std::string batch = commands;
  if (!batch.empty() && batch.back() != '\n') batch += '\n';
  // Commands must not ask for the marker themselves: the first such answer ends the reading, and
  // later lines would fall to the next send().
  batch += std::string("get ") + kMarker + "\n";
  if (std::fputs(batch.c_str(), in_) < 0 || std::fflush(in_) != 0) {
    alive_ = false;
    return got;
  }
  char* line = nullptr;
  size_t cap = 0;
  while (true) {
    ssize_t n = ::getline(&line, &cap, out_);
    if (n < 0) {
      alive_ = false;
      break;
    }
    std::string text(line, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) continue;
    auto j = nlohmann::json::parse(text, nullptr, false);
    // A line that is not JSON is kept as an object, so it still shows in the transcript.
    if (j.is_discarded()) j = nlohmann::json{{"unparsed", text}};
    if (j.is_object() && j.contains("get") && j["get"] == kMarker) break;
    transcript_.push_back(j);
    got.push_back(j);
  }
  std::free(line);
  return got;
}

nlohmann::json DriverSession::get(const std::string& path) {
  for (auto& j : send("get " + path))
    if (j.is_object() && j.contains("get") && j["get"] == path) return j["value"];
  return nlohmann::json{{"missing", path}};
}

int DriverSession::store(const std::string& key) {
  for (auto& j : send("store " + key))
    if (j.is_object() && j.contains("store") && j["store"] == key && j["value"].is_number_integer())
      return j["value"];
  return -1;
}

std::vector<nlohmann::json> DriverSession::errors() const {
  std::vector<nlohmann::json> out;
  for (auto& j : transcript_)
    if (j.is_object() && j.contains("error")) out.push_back(j);
  return out;
}

// A second call finds pid_ at -1 and returns the stored status, which is -1 if nothing was
// started.
int DriverSession::finish() {
  if (pid_ < 0) return status_;
  // A windowed game goes on after its script until it is told to quit.
  if (windowed_ && in_ && alive_) {
    std::fputs("quit\n", in_);
    std::fflush(in_);
  }
  // End of input ends a headless script, so this comes before the read below, which lasts until
  // the game closes its output.
  if (in_) std::fclose(in_);
  in_ = nullptr;
  if (out_) {
    // Whatever the game still prints on its way out.
    char buf[4096];
    // Emptying the pipe keeps the game from blocking on a full one while waitpid waits; this text
    // does not join the transcript.
    while (std::fread(buf, 1, sizeof buf, out_) > 0) {
    }
    std::fclose(out_);
    out_ = nullptr;
  }
  int st = 0;
  ::waitpid(pid_, &st, 0);
  pid_ = -1;
  alive_ = false;
  // Death by a signal follows the shell's convention: SIGKILL, 9, gives 137.
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  std::ifstream err(errPath_);
  std::stringstream ss;
  ss << err.rdbuf();
  stderr_ = ss.str();
  return status_;
}

}  // namespace sc::test
