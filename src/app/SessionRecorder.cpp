#include "app/SessionRecorder.h"

#include <cerrno>
#include <cstring>

namespace truck {

std::unique_ptr<SessionRecorder> SessionRecorder::Open(const std::string& file, const std::string& replayCommand,
                                                       std::string& error) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) {
    error = "cannot write the recording '" + file + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SessionRecorder> r(new SessionRecorder(f));
  r->Line("# A recorded session: replay it on a copy of the data directory it started from with");
  r->Line("#   " + replayCommand);
  SetInputRecorder([rec = r.get()](const std::string& line) { rec->Line(line); });
  return r;
}

SessionRecorder::~SessionRecorder() {
  SetInputRecorder({});
  std::fclose(file_);
}

void SessionRecorder::Keys(const DriverCommands& c) {
  const bool idle = c.Idle();
  if (!idle || !lastKeysIdle_) Line(c.ScriptLine());
  lastKeysIdle_ = idle;
}

void SessionRecorder::EndFrame(double seconds) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "frame %.17g", seconds);
  Line(buf);
  std::fflush(file_);
}

void SessionRecorder::Line(const std::string& line) {
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
}

}  // namespace truck
