/*
 * Sends the log to the file named by the flag, else, in windowed runs, to a rotated default in the
 * state directory.
 */
#include "app/LogFile.h"

#include "platform/FileRotation.h"
#include "platform/Log.h"
#include "runtime/UserDirs.h"

namespace truck {
namespace {
const bool flag = RegisterFlag({"--log-file", "FILE", "also write the log, with timestamps, to FILE (windowed runs default to $XDG_STATE_HOME/truckgame/truckgame.log)", false, true});
constexpr int kKeptRunLogs = 3;  // files: this run's and the two before
}  // namespace

std::string OpenRunLog(const Options& o) {
  std::string error;
  // Tested before headless, so a headless run that names a file still gets its log.
  if (auto file = o.Value("--log-file")) return Log::OpenFile(*file, error) ? std::string() : error;
  if (o.headless) return {};
  auto state = UserDirs::StateHome();
  if (!state) return {};
  const std::filesystem::path dir = *state / "truckgame";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Must precede OpenFile, so the previous run's log is moved aside first.
  RotateFile(dir / "truckgame.log", kKeptRunLogs);
  if (!Log::OpenFile((dir / "truckgame.log").string(), error)) Log::Warning(error);
  return {};
}

}  // namespace truck
