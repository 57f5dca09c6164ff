#pragma once
// Opening the files of the data folder. A symbolic link placed there is never
// followed (O_NOFOLLOW): what the game writes stays in the folder, and a link
// to a file elsewhere is refused with a clear error instead of overwritten.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace sc {

/// "`path`: why it could not be opened": errno's words, or that it is a symbolic link.
inline std::string openFault(const std::string& path, int err) {
  if (err == ELOOP) return path + ": it is a symbolic link, which is not followed out of the data folder";
  return path + ": " + std::strerror(err);
}

/// ::open of `path` with `flags`, never through a symbolic link; -1 with errno set on failure
/// (ELOOP for a link).
inline int openNoFollow(const std::string& path, int flags, mode_t mode = 0644) {
  return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

/// A stdio stream appending to `path` (created when missing), never through a symbolic link;
/// null with `error` set when it cannot be opened.
inline std::FILE* appendNoFollow(const std::string& path, std::string& error) {
  const int fd = openNoFollow(path, O_WRONLY | O_CREAT | O_APPEND);
  if (fd < 0) {
    error = openFault(path, errno);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) {
    error = openFault(path, errno);
    ::close(fd);
  }
  return f;
}

/// Writes `size` bytes at `data` as the whole of the file at `path` (replacing what was there),
/// never through a symbolic link; false with `error` set when it cannot.
inline bool writeFileNoFollow(const std::string& path, const void* data, size_t size, std::string& error) {
  const int fd = openNoFollow(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) {
    error = openFault(path, errno);
    return false;
  }
  const char* at = static_cast<const char*>(data);
  for (size_t left = size; left > 0;) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = openFault(path, n < 0 ? errno : EIO);
      ::close(fd);
      return false;
    }
    at += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    error = openFault(path, errno);
    return false;
  }
  return true;
}

}  // namespace sc
