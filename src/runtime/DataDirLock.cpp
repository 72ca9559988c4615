/*
 * Guards a data directory with an flock on a file inside it. Take opens the file, tries the lock
 * without blocking and keeps the descriptor, which the destructor closes.
 */
#include "runtime/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace truck {
namespace {
int OpenLockFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A lock file that exists but cannot be written is still lockable.
  return fd >= 0 ? fd : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}
}  // namespace

bool DataDirLock::Take(const std::filesystem::path& dir, std::string& error) {
  if (fd_ >= 0) return true;
  const std::filesystem::path file = dir / kFileName;
  int fd = OpenLockFile(file);
  // Only a missing directory is worth a second try; the errno tested is that of the last open.
  if (fd < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    fd = OpenLockFile(file);
  }
  if (fd < 0) return true;
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    error = "another truckgame is using " + dir.string();
    return false;
  }
  // The descriptor must stay open, because closing it would drop the lock.
  fd_ = fd;
  return true;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace truck
