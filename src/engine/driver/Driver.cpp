/*
 * Runs a script line by line: each line is split into words, the first word picks a handler from
 * the command table, and the handler's result is printed as one line of JSON. While it lives the
 * driver is also the event sink, so events and results share one stream in the order they occur. A
 * failed line prints an error with its number and the script goes on; a quit request ends it.
 */
#include "engine/driver/Driver.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/core/FloatText.hpp"
#include "engine/scene/SceneError.hpp"

namespace sc {

using nlohmann::json;

int64_t wholeArg(const std::string& text, const std::string& what, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the end must be reached too: "12x"
  // parses as 12 but is refused.
  bool whole = !text.empty() && r.ptr == text.data() + text.size();
  if (!whole || r.ec != std::errc() || v < lo || v > hi)
    throw DriverError(what + " must be a whole number in " + std::to_string(lo) + ".." + std::to_string(hi) +
                      ", not '" + text + "'");
  return v;
}

double numberArg(const std::string& text, const std::string& what, double lo, double hi) {
  std::optional<double> parsed = text.empty() ? std::nullopt : parseNumber(text);
  double d = parsed.value_or(0);
  // NaN has to be caught here, since it would pass both range comparisons below.
  if (!parsed || !std::isfinite(d)) throw DriverError(what + " must be a number, not '" + text + "'");
  if (d < lo || d > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", lo, hi);
    throw DriverError(what + " must lie in " + range + ", not " + text);
  }
  return d;
}

Driver::Driver(DriverHost& host, std::ostream& out) : host_(host), out_(out) {
  previousSink_ = eventSink();
  eventSink() = this;
  addBuiltins();
}

Driver::~Driver() {
  // A sink installed later by someone else is left in place.
  if (eventSink() == this) eventSink() = previousSink_;
}

void Driver::addCommand(const std::string& name, const std::string& usage, Command fn) {
  commands_[name] = Entry{usage, std::move(fn)};
}

void Driver::emit(const json& event) { print(event); }

void Driver::print(const json& j) {
  // Invalid UTF-8 is replaced instead of making dump throw, and the indent of -1 keeps the JSON on
  // one line.
  out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  out_.flush();
}

bool Driver::quitRequested() const { return host_.quitRequested(); }
int Driver::quitCode() const { return host_.quitCode(); }

void Driver::frames(int64_t n) {
  float dt = 1.0f / static_cast<float>(host_.fps());
  // The quit check comes before each frame, so a quit during one frame prevents the next.
  for (int64_t i = 0; i < n && !quitRequested(); ++i) host_.frame(dt);
}

// Quotes, backslashes and brackets stay in the words for the handlers to parse. For example, `set
// (/A B).x [1, 2]` gives the three words `set`, `(/A B).x` and `[1, 2]`.
std::vector<std::string> Driver::split(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string w;
    int depth = 0;
    bool quoted = false;
    while (i < line.size()) {
      char c = line[i];
      if (quoted) {
        w += c;
        if (c == '\\' && i + 1 < line.size())
          w += line[++i];
        else if (c == '"')
          quoted = false;
      } else if (c == '"') {
        quoted = true;
        w += c;
      } else if (c == '(' || c == '[') {
        ++depth;
        w += c;
      } else if (c == ')' || c == ']') {
        --depth;
        w += c;
      } else if (std::isspace(static_cast<unsigned char>(c)) && depth <= 0) {
        break;
      } else {
        w += c;
      }
      ++i;
    }
    if (quoted) throw DriverError("unterminated \"quoted text\"");
    if (depth > 0) throw DriverError("'(' without ')' or '[' without ']'");
    words.push_back(std::move(w));
  }
  return words;
}

bool Driver::runLine(const std::string& raw, int lineNo) {
  std::string line = raw;
  // '#' starts a comment outside quotes.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) {
      line.resize(i);
      break;
    }
  }
  try {
    auto words = split(line);
    // A blank or comment-only line counts as a success.
    if (words.empty()) return true;
    std::string cmd = words.front();
    words.erase(words.begin());
    auto it = commands_.find(cmd);
    if (it == commands_.end()) throw DriverError("unknown command '" + cmd + "'");
    json result = it->second.fn(words);
    if (!result.is_null()) print(result);
    return true;
  } catch (const DriverError& e) {
    print({{"error", e.what()}, {"line", lineNo}});
  } catch (const SceneError& e) {
    print({{"error", e.what()}, {"line", lineNo}});
  } catch (const std::exception& e) {
    print({{"error", std::string("failed: ") + e.what()}, {"line", lineNo}});
  }
  return false;
}

int Driver::runScript(std::istream& in) {
  std::string line;
  int n = 0;
  bool failed = false;
  while (!quitRequested() && std::getline(in, line)) {
    if (!runLine(line, ++n)) failed = true;
  }
  // The quit code outranks earlier failed lines: after an error, a quit with code 0 still returns
  // 0.
  if (quitRequested()) return quitCode();
  return failed ? 1 : 0;
}

}  // namespace sc
