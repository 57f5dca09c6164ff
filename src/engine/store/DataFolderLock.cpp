#include "engine/store/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/DataFiles.hpp"

namespace sc {

std::unique_ptr<DataFolderLock> DataFolderLock::take(const std::string& folder) {
  std::unique_ptr<DataFolderLock> lock(new DataFolderLock);
  lock->path_ = folder + "/santa-cart.lock";
  // Opening an existing lock file writes nothing: a second game leaves the folder as it was.
  // Never through a symbolic link: the id written below would truncate a file outside the folder.
  lock->fd_ = openNoFollow(lock->path_, O_RDWR | O_CREAT);
  if (lock->fd_ < 0 && errno != ELOOP) lock->fd_ = openNoFollow(lock->path_, O_RDONLY);
  if (lock->fd_ < 0) {
    lock->error_ = openFault(lock->path_, errno);
    return lock;
  }
  if (::flock(lock->fd_, LOCK_EX | LOCK_NB) != 0) {
    lock->state_ = errno == EWOULDBLOCK ? State::TakenByOther : State::Unavailable;
    lock->error_ = std::strerror(errno);
    char buf[32] = {};
    if (::pread(lock->fd_, buf, sizeof buf - 1, 0) > 0) lock->holder_ = std::strtol(buf, nullptr, 10);
    return lock;
  }
  lock->state_ = State::Held;
  // The holder's id, for the message a second game shows.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // A read-only lock file still locks; only the id is then missing.
  if (::ftruncate(lock->fd_, 0) != 0 || ::pwrite(lock->fd_, pid.data(), pid.size(), 0) < 0)
    lock->error_ = std::strerror(errno);
  return lock;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace sc
