#pragma once
// The game in a window on a private Xvfb display, driven line by line through
// its script on standard input, as the windowed tests need: they read where a
// button is before they click it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/XvfbDisplay.hpp"

extern char** environ;

namespace sc::test {

class WindowedGame {
 public:
  /// Seconds to wait for an answer before calling the game hung: generous, since a sanitizer
  /// build drawing on a busy machine's software renderer can take a minute for a few seconds of play.
  static constexpr double kPatience = 180;

  /// Starts the game on `display` with data folder `data` and extra `args`.
  WindowedGame(const std::string& display, const std::string& data, std::vector<std::string> args = {}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> argv = {SANTA_BINARY, "--data", data, "--script", "-", "--no-vsync"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
      env.push_back(v);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    std::vector<char*> av, ev;
    for (auto& a : argv) av.push_back(a.data());
    av.push_back(nullptr);
    for (auto& e : env) ev.push_back(e.data());
    ev.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, (data + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    if (posix_spawn(&pid_, SANTA_BINARY, &fa, nullptr, av.data(), ev.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~WindowedGame() {
    if (toGame_ >= 0) close(toGame_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fromGame_ >= 0) close(fromGame_);
  }
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  bool started() const { return pid_ > 0; }

  /// Sends one script line.
  void send(const std::string& line) {
    std::string l = line + "\n";
    if (toGame_ >= 0 && write(toGame_, l.data(), l.size()) < 0) {
      close(toGame_);
      toGame_ = -1;
    }
  }
  /// Sends `line` and returns the first printed line that has `key` (null after the timeout or the end).
  nlohmann::json ask(const std::string& line, const std::string& key, double timeoutSeconds = kPatience) {
    send(line);
    return await(key, timeoutSeconds);
  }
  /// Reads lines until one has `key`.
  nlohmann::json await(const std::string& key, double timeoutSeconds = kPatience) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
      size_t nl;
      while ((nl = buffer_.find('\n')) != std::string::npos) {
        std::string l = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        auto j = nlohmann::json::parse(l, nullptr, false);
        if (j.is_discarded()) continue;
        lines_.push_back(j);
        if (j.is_object() && j.contains(key)) return j;
      }
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
              .count();
      if (left <= 0) return nullptr;
      pollfd p{fromGame_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) return nullptr;
      char buf[4096];
      ssize_t n = read(fromGame_, buf, sizeof buf);
      if (n <= 0) return nullptr;
      buffer_.append(buf, static_cast<size_t>(n));
    }
  }
  /// The value of `get PATH`.
  nlohmann::json get(const std::string& path) {
    auto j = ask("get " + path, "get");
    return j.is_null() ? j : j["value"];
  }
  /// The window rectangle [x, y, w, h] of the clickable button bound to `method`; null when none.
  nlohmann::json buttonCalling(const std::string& method) {
    auto j = ask("buttons", "buttons");
    if (j.is_null()) return j;
    for (auto& b : j["buttons"])
      for (auto& c : b["calls"])
        if (c == method) return b["rect"];
    return nullptr;
  }
  /// Clicks the middle of `rect`; returns the click's report.
  nlohmann::json clickMiddle(const nlohmann::json& rect) {
    double x = rect[0].get<double>() + rect[2].get<double>() / 2,
           y = rect[1].get<double>() + rect[3].get<double>() / 2;
    return ask("click " + std::to_string(x) + " " + std::to_string(y), "click");
  }
  /// Closes the script and waits for the exit status (-1 after the timeout).
  int finish(double timeoutSeconds = kPatience) {
    if (toGame_ >= 0) {
      close(toGame_);
      toGame_ = -1;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < end) {
      int st = 0;
      pid_t r = waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        exited_ = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
      usleep(20000);
    }
    return -1;
  }
  /// Sends SIGTERM (what closing the window or a session end does).
  void terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  const std::vector<nlohmann::json>& lines() const { return lines_; }

 private:
  pid_t pid_ = -1;
  int toGame_ = -1, fromGame_ = -1;
  bool exited_ = false;
  std::string buffer_;
  std::vector<nlohmann::json> lines_;
};

}  // namespace sc::test
