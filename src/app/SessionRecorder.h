#pragma once
// Writes a windowed session as a script that a headless run replays: every frame's length and,
// before it, what the player did (driving keys, UI presses, drags and typing). The file is
// flushed every frame, so a session that crashes still leaves its recording.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Time.h"

#include "runtime/PlayerInput.h"

namespace truck {

// The scene and game flags a run was started with, as (flag, value) pairs; the window's own
// flags and the data directory are left out. A flag without a value has an empty one.
std::vector<std::pair<std::string, std::string>> GameFlags(const Options& o);

// The arguments a replay of the recording `script` takes up before its own command line `args`:
// the recorded flags that `args` (already parsed into `given`) does not set itself, and every
// value of a repeatable one, which the command line's own values then follow. Empty for a script
// that is no recording.
std::vector<std::string> RecordedArguments(const std::string& script, const Options& given);

class SessionRecorder {
 public:
  // Opens FILE for writing; on failure `error` says why and the recorder is not usable.
  // Its first lines give the replay command and the scene and game flags `o` started with, one
  // "# recorded with: FLAG [VALUE]" line each, which a replay takes up (RecordedArguments), with
  // the setting `clock.start` at `wallAtStart`, the session's wall clock at its second 0.
  static std::unique_ptr<SessionRecorder> Open(const std::string& file, const Options& o, const DateTime& wallAtStart,
                                               std::string& error);
  ~SessionRecorder();

  // The driving keys taken this frame; idle frames are written only when they end a hold.
  void Keys(const DriverCommands& c);
  // After the frame ran: its real length in seconds.
  void EndFrame(double seconds);

 private:
  explicit SessionRecorder(std::FILE* f) : file_(f) {}
  void Line(const std::string& line);
  std::FILE* file_;
  bool lastKeysIdle_ = true;
};

}  // namespace truck
