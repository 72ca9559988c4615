/*
 * Writes a session to a text script and reads the arguments back from such a script's header. Open
 * writes the header and attaches the recorder to the input hook, so input lines reach the file
 * through Line as they happen. In each frame the caller passes the driving keys first and ends
 * with the frame's length, since a replay needs the input ahead of the frame it belongs to. The
 * destructor detaches the hook and closes the file.
 */
#include "app/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace truck {

namespace {
constexpr const char* kRecordedWith = "# recorded with: ";
constexpr int kHeaderLines = 64;  // the flags come first; a recording's header is no longer
}  // namespace

std::vector<std::pair<std::string, std::string>> GameFlags(const Options& o) {
  static const char* const kWindowOnly[] = {"--record", "--script", "--out", "--screenshot-at", "--quit-after",
                                            "--window", "--no-vsync", "--data-dir"};
  std::vector<std::pair<std::string, std::string>> out;
  if (o.scene) out.emplace_back("--scene", *o.scene);
  for (const auto& [flag, values] : o.flags) {
    if (std::find(std::begin(kWindowOnly), std::end(kWindowOnly), flag) != std::end(kWindowOnly)) continue;
    const FlagSpec* known = FindFlag(flag);
    // A flag that takes no value gets an empty one, whatever the parser stored for it; an unknown
    // flag keeps its text.
    for (const std::string& v : values) out.emplace_back(flag, known && known->valueName.empty() ? "" : v);
  }
  return out;
}

std::vector<std::string> RecordedArguments(const std::string& script, const Options& given) {
  std::vector<std::string> args;
  std::ifstream in(script);
  std::string line;
  // Stops at the first line that does not start with #, so the commands themselves are not
  // searched.
  for (int n = 0; n < kHeaderLines && std::getline(in, line) && line.rfind("#", 0) == 0; ++n) {
    if (line.rfind(kRecordedWith, 0) != 0) continue;
    const std::string rest = line.substr(std::strlen(kRecordedWith));
    // Splits at the first space only, so a value may contain spaces. Without a space the whole
    // rest is the flag.
    const std::size_t space = rest.find(' ');
    const std::string flag = rest.substr(0, space);
    const std::string value = space == std::string::npos ? "" : rest.substr(space + 1);
    const FlagSpec* known = FindFlag(flag);
    // The scene is handled by itself because it is not kept among the flags. Other flags are
    // dropped when unknown, or when given again and not repeatable. After this line known can be
    // null only for --scene, which is why the next test asks for that first.
    if (flag == "--scene" ? given.scene.has_value() : !known || (!known->repeatable && given.Has(flag))) continue;
    args.push_back(flag);
    if (flag == "--scene" || !known->valueName.empty()) args.push_back(value);
  }
  return args;
}

std::unique_ptr<SessionRecorder> SessionRecorder::Open(const std::string& file, const Options& o,
                                                       const DateTime& wallAtStart, std::string& error) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) {
    error = "cannot write the recording '" + file + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SessionRecorder> r(new SessionRecorder(f));
  Options recorded = o;
  auto& settings = recorded.flags["--set"];
  // An older clock.start is replaced by the real start time, so that the replay does not get two.
  std::erase_if(settings, [](const std::string& s) { return s.rfind("clock.start=", 0) == 0; });
  settings.push_back("clock.start=" + wallAtStart.ToIsoString());
  const auto flags = GameFlags(recorded);
  std::string replay = "truckgame --headless --data-dir COPY --script " + file;
  r->Line("# A recorded session: replay it on a copy of the data directory it started from with");
  r->Line("#   " + replay);
  r->Line("# which starts it with the scene and game flags it was recorded with, and its wall clock:");
  if (!o.scene) r->Line("# (no scene given: it starts at build position 0)");
  for (const auto& [flag, value] : flags) r->Line(kRecordedWith + flag + (value.empty() ? "" : " " + value));
  // In the window a full-screen advert waits for its close button; so it does in the replay,
  // which closes it where the player did.
  r->Line("ads interactive on");
  // The hook holds a plain pointer to the recorder, so the destructor has to clear it before the
  // file is closed.
  SetInputRecorder([rec = r.get()](const std::string& line) { rec->Line(line); });
  return r;
}

SessionRecorder::~SessionRecorder() {
  SetInputRecorder({});
  std::fclose(file_);
}

void SessionRecorder::Keys(const DriverCommands& c) {
  const bool idle = c.Idle();
  // For the frames idle, W, W, idle, idle this writes W, W and one idle line, which releases the
  // key in the replay.
  if (!idle || !lastKeysIdle_) Line(c.ScriptLine());
  lastKeysIdle_ = idle;
}

void SessionRecorder::EndFrame(double seconds) {
  char buf[48];
  // 17 significant digits bring a double back exactly, so the replay steps by the same lengths.
  std::snprintf(buf, sizeof buf, "frame %.17g", seconds);
  Line(buf);
  std::fflush(file_);
}

void SessionRecorder::Line(const std::string& line) {
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
}

}  // namespace truck
