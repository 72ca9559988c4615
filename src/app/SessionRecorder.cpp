/*
 * Writes a played session as a script that can be replayed, and reads the flags back from such a
 * script. Open writes a comment header with the game's flags and wall clock, then hooks the input
 * recorder so that its lines reach the file as they come. Keys adds the driving commands and
 * EndFrame closes each frame with its length. ReadRecordedHeader turns the header back into
 * command-line arguments, using the same Replayable test that chose what to write.
 */
#include "app/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/Settings.h"

namespace truck {

namespace {
constexpr std::string_view kRecordedWith = "# recorded with: ";
constexpr int kHeaderLines = 64;  // the flags come first; a recording's header is no longer

// The flags that describe the recorded game; `--set` only for settings that name no place.
constexpr std::string_view kReplayableFlags[] = {"--scene", "--level", "--truck", "--companion",
                                                 "--seed",  "--frame-step", "--set"};
}  // namespace

bool Replayable(const std::string& flag, const std::string& value) {
  if (std::find(std::begin(kReplayableFlags), std::end(kReplayableFlags), flag) == std::end(kReplayableFlags))
    return false;
  // Only the name before '=' is tested: "clock.start=X" asks about "clock.start".
  return flag != "--set" || !Settings::NamesLocation(value.substr(0, value.find('=')));
}

std::vector<std::pair<std::string, std::string>> GameFlags(const Options& o) {
  std::vector<std::pair<std::string, std::string>> out;
  if (o.scene) out.emplace_back("--scene", *o.scene);
  for (const auto& [flag, values] : o.flags)
    for (const std::string& v : values)
      if (flag != "--scene" && Replayable(flag, v)) out.emplace_back(flag, v);
  return out;
}

RecordedHeader ReadRecordedHeader(std::string_view text, const Options& given) {
  RecordedHeader header;
  std::vector<std::string> taken;
  // The first line without a leading '#' ends the header, so the script's commands are not
  // searched for flags.
  for (int n = 0; n < kHeaderLines && !text.empty() && text.front() == '#'; ++n) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kRecordedWith.size()) != kRecordedWith) continue;
    const std::string_view rest = line.substr(kRecordedWith.size());
    const std::size_t space = rest.find(' ');
    const std::string flag(rest.substr(0, space));
    const std::string value(space == std::string_view::npos ? std::string_view() : rest.substr(space + 1));
    const FlagSpec* known = FindFlag(flag);
    if (!known || !Replayable(flag, value)) {
      header.ignored.push_back(value.empty() ? flag : flag + " " + value);
      continue;
    }
    // A flag that is not repeatable counts once: the command line wins over the header, and the
    // first header line over later ones.
    if (!known->repeatable && (given.Has(flag) || std::count(taken.begin(), taken.end(), flag))) continue;
    taken.push_back(flag);
    header.arguments.push_back(flag);
    if (!known->valueName.empty()) header.arguments.push_back(value);
  }
  return header;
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
  // A start time passed in is replaced, so the header holds a single clock.start, the time this
  // session began.
  std::erase_if(settings, [](const std::string& s) { return s.rfind("clock.start=", 0) == 0; });
  settings.push_back("clock.start=" + wallAtStart.ToIsoString());
  const auto flags = GameFlags(recorded);
  std::string replay = "truckgame --headless --data-dir COPY --script " + file;
  r->Line("# A recorded session: replay it on a copy of the data directory it started from with");
  r->Line("#   " + replay);
  r->Line("# which starts it with the scene and game flags it was recorded with, and its wall clock:");
  if (!o.scene) r->Line("# (no scene given: it starts at build position 0)");
  for (const auto& [flag, value] : flags) r->Line(std::string(kRecordedWith) + flag + (value.empty() ? "" : " " + value));
  // In the window a full-screen advert waits for its close button; so it does in the replay,
  // which closes it where the player did.
  r->Line("ads interactive on");
  // The hook keeps a raw pointer, so it must not outlive the recorder; the destructor clears it
  // before closing the file.
  SetInputRecorder([rec = r.get()](const std::string& line) { rec->Line(line); });
  return r;
}

SessionRecorder::~SessionRecorder() {
  SetInputRecorder({});
  std::fclose(file_);
}

void SessionRecorder::Keys(const DriverCommands& c) {
  const bool idle = c.Idle();
  // The first idle state after a command is written too, or the script would show no release.
  // Starting from idle, the states held, held, idle, idle give three lines.
  if (!idle || !lastKeysIdle_) Line(c.ScriptLine());
  lastKeysIdle_ = idle;
}

void SessionRecorder::EndFrame(double seconds) {
  char buf[48];
  // 17 significant digits read back as exactly the same double, so no frame time is rounded.
  std::snprintf(buf, sizeof buf, "frame %.17g", seconds);
  Line(buf);
  // Flushed each frame, so a crash of the game loses at most the unfinished one.
  std::fflush(file_);
}

void SessionRecorder::Line(const std::string& line) {
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
}

}  // namespace truck
