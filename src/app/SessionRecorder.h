#pragma once
// Writes a windowed session as a script that a headless run replays: every frame's length and,
// before it, what the player did (driving keys, UI presses, drags and typing). The file is
// flushed every frame, so a session that crashes still leaves its recording.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Time.h"

#include "runtime/PlayerInput.h"

namespace truck {

// Whether a recording's header may give `flag` with `value`: only what describes the recorded
// game (scene, level, truck, companion, seed, frame step, and settings that name no file,
// directory, URL or command). Recordings are shared, so nothing in one may choose where the
// replay reads or writes, or what else it runs.
bool Replayable(const std::string& flag, const std::string& value);

// The scene and game flags a run was started with that a replay takes up, as (flag, value)
// pairs. A flag without a value has an empty one.
std::vector<std::pair<std::string, std::string>> GameFlags(const Options& o);

struct RecordedHeader {
  // Taken up before the replay's own command line: the recorded flags that it does not set
  // itself, and every value of a repeatable one, which the command line's own values follow.
  std::vector<std::string> arguments;
  // "FLAG VALUE" of each header line left out because a header may not give it.
  std::vector<std::string> ignored;
};
// The header of the recording `text` (empty for a script that is no recording); `given` is the
// replay's own command line.
RecordedHeader ReadRecordedHeader(std::string_view text, const Options& given);

class SessionRecorder {
 public:
  // Opens FILE for writing; on failure `error` says why and the recorder is not usable.
  // Its first lines give the replay command and the scene and game flags `o` started with, one
  // "# recorded with: FLAG [VALUE]" line each, which a replay takes up (ReadRecordedHeader), with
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
