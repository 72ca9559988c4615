#pragma once
// Writes a windowed session as a script that a headless run replays: every frame's length and,
// before it, what the player did (driving keys, UI presses, drags and typing). The file is
// flushed every frame, so a session that crashes still leaves its recording.
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/PlayerInput.h"

namespace truck {

class SessionRecorder {
 public:
  // Opens FILE for writing; on failure `error` says why and the recorder is not usable.
  static std::unique_ptr<SessionRecorder> Open(const std::string& file, const std::string& replayCommand,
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
