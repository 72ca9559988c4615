#pragma once
// One game per data directory. Each process saves its whole state, so two on one directory would
// silently undo each other's progress: a running game holds an exclusive advisory lock (flock)
// on the lock file in its data directory for as long as its runtime lives. The kernel drops the
// lock when the process ends, however it ends, so a crash or a kill never leaves it behind.
#include <filesystem>
#include <string>

#include "runtime/RuntimeSystem.h"

namespace truck {

class DataDirLock : public RuntimeSystem {
 public:
  static constexpr const char* kFileName = "truckgame.lock";

  // Takes the lock on `dir`, creating the directory and the lock file when missing. False with
  // `error` ("another truckgame is using DIR") while another process holds it. A directory where
  // no lock file can be made (read-only) is used without one: nothing can be saved there.
  bool Take(const std::filesystem::path& dir, std::string& error);
  bool held() const { return fd_ >= 0; }
  ~DataDirLock() override;

 private:
  int fd_ = -1;
};

}  // namespace truck
