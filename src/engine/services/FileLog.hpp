#pragma once
// The desktop log: one plain line per call, appended to the data folder's
// log file, optionally echoed to stderr, and reported as a {"log": ...} event.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/AppServices.hpp"

namespace sc {

class FileLog : public Log {
 public:
  /// Opens (appends to) "<dataFolder>/santa-cart.log"; a failure is reported once on stderr.
  explicit FileLog(const std::string& dataFolder, bool echo = false);
  ~FileLog() override;
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

  void line(std::string_view text) override;
  void warning(std::string_view text) override;

  /// Full path of the log file.
  const std::string& path() const { return path_; }
  /// Whether the log file is open for writing.
  bool fileOpen() const { return file_ != nullptr; }

 private:
  void write(std::string_view text, bool isWarning);

  std::string path_;
  std::FILE* file_ = nullptr;
  bool echo_;
  std::mutex mutex_;
};

}  // namespace sc
