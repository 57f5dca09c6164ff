#pragma once
// One game per data folder: an advisory lock on "<folder>/santa-cart.lock",
// held for the life of the game and let go by the system when the process
// ends, however it ends.

#include <memory>
#include <string>

namespace sc {

class DataFolderLock {
 public:
  enum class State {
    Held,          // this process holds the folder
    TakenByOther,  // another running game holds it
    Unavailable,   // no lock file can be made there (a folder that cannot be written)
  };

  /// Tries to take the folder's lock without waiting.
  static std::unique_ptr<DataFolderLock> take(const std::string& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return state_; }
  /// The process id the holder wrote into the lock file (0 when unknown).
  long holder() const { return holder_; }
  /// Why no lock file could be made (Unavailable).
  const std::string& error() const { return error_; }
  /// The lock file.
  const std::string& path() const { return path_; }

 private:
  DataFolderLock() = default;
  int fd_ = -1;
  State state_ = State::Unavailable;
  long holder_ = 0;
  std::string error_, path_;
};

}  // namespace sc
