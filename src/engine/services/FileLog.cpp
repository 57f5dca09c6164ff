#include "engine/services/FileLog.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/EventSink.hpp"
#include "platform/DataFiles.hpp"

namespace sc {

namespace {

// One record per line: embedded line breaks and other control bytes would
// let a text forge or split lines, so they become spaces in the file.
std::string flatten(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = ' ';
  }
  return out;
}

}  // namespace

FileLog::FileLog(const std::string& dataFolder, bool echo)
    : path_(dataFolder + "/santa-cart.log"), echo_(echo) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);  // best effort; fopen reports the real failure
  std::string error;
  file_ = appendNoFollow(path_, error);
  if (!file_) std::fprintf(stderr, "santa-cart: cannot open log file %s\n", error.c_str());
}

FileLog::~FileLog() {
  if (file_) std::fclose(file_);
}

void FileLog::line(std::string_view text) { write(text, false); }

void FileLog::warning(std::string_view text) { write(text, true); }

void FileLog::write(std::string_view text, bool isWarning) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string flat = (isWarning ? "warning: " : "") + flatten(text);
    if (echo_) std::fprintf(stderr, "%s\n", flat.c_str());
    if (file_) {
      std::fprintf(file_, "%s\n", flat.c_str());
      std::fflush(file_);
    }
  }
  emitEvent(nlohmann::json::object({{"log", std::string(text)}}));
}

}  // namespace sc
