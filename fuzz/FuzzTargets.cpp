/*
 * Each function here feeds one raw byte buffer to a reader of outside data and checks what comes
 * back. Input that is refused in the expected way returns normally. A broken promise, such as a
 * refusal with no error text, throws std::logic_error, which nothing here catches, so it ends a
 * fuzzing run as a crash. The functions share the process-wide log, reset by Quiet() at the start
 * of each run, and Targets() pairs them with names and seeds for callers that loop over them.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "app/CommandLine.h"
#include "app/SessionRecorder.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"
#include "runtime/Script.h"
#include "runtime/SqlitePrefs.h"
#include "runtime/ads/SimulatedAdNetwork.h"
#include "runtime/remoteconfig/Template.h"

namespace truck::fuzz {
namespace {
// Views the caller's bytes without copying, so the result is valid only as long as `data` is. NUL
// bytes stay in the view because the length comes from `size`.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Logging is not under test: keep it off stderr and keep the capture from growing.
void Quiet() {
  // The static initialiser sets the level once per process, while the capture below is cleared on
  // every input.
  static const bool once = [] {
    Log::SetStderrLevel(LogLevel::Off);
    return true;
  }();
  (void)once;
  Log::ClearCapture();
}
}  // namespace

void SceneLoader(const std::uint8_t* data, std::size_t size) {
  Quiet();
  // Component constructors may look for the running runtime.
  static Runtime* runtime = new Runtime();
  (void)runtime;
  std::vector<SceneError> errors;
  auto scene = PrepareSceneText(Text(data, size), "fuzz.json", errors);
  // A null scene is a fine outcome for bad input, but only if the caller is told why.
  if (!scene && errors.empty()) throw std::logic_error("a refused scene without an error");
}

void RemoteConfigTemplate(const std::uint8_t* data, std::size_t size) {
  Quiet();
  remoteconfig::ParsedTemplate parsed;
  std::string error;
  if (!remoteconfig::ParseTemplate(Text(data, size), parsed, error) && error.empty())
    throw std::logic_error("a refused template without an error");
}

void AdNetworkProfile(const std::uint8_t* data, std::size_t size) {
  Quiet();
  try {
    ads::NetworkProfile::FromJson(std::string(Text(data, size)));
  } catch (const std::runtime_error&) {
    // A rejected profile is the expected outcome; any other exception is a fault.
  }
}

void ScriptParser(const std::uint8_t* data, std::size_t size) {
  Quiet();
  try {
    // Only ScriptError counts as a refusal; another exception type escapes and is reported.
    ParseScript(Text(data, size), "fuzz.txt");
  } catch (const ScriptError&) {
  }
}

void PrefsStoreFile(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  Quiet();
  // Made once per process and reused for each input. The process id in the name keeps fuzzers
  // running side by side out of each other's files.
  static const fs::path dir = [] {
    // Memory-backed when there is one: every save syncs the file.
    std::error_code shm;
    const fs::path base = fs::is_directory("/dev/shm", shm) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("truck-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  std::error_code ec;
  // Clears whatever the last input left, including side files SQLite may put next to the database,
  // so that a result depends on this input alone.
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  const fs::path file = dir / "prefs.sqlite";
  { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size)); }
  // As the tool reads it, then as the game opens, reads, changes and saves it.
  std::vector<SqlitePrefs::Entry> entries;
  std::string error;
  bool damaged = false;
  // Has to come before the store is opened, because the writes and save below change the file.
  SqlitePrefs::Read(file, entries, error, &damaged);
  SqlitePrefs store(file);
  for (const auto& e : store.Entries()) store.GetString(e.key, "");
  store.SetInt("totalcash", 5000);
  store.SetString("SavedName", "fuzz");
  store.Save();
}

void RecordingHeader(const std::uint8_t* data, std::size_t size) {
  Quiet();
  const ParseResult given = ParseCommandLine({"--headless", "--script", "recording.txt"});
  const RecordedHeader header = ReadRecordedHeader(Text(data, size), given.options);
  // Only what describes the game is ever taken up.
  for (std::size_t i = 0; i < header.arguments.size(); ++i) {
    const std::string& flag = header.arguments[i];
    const FlagSpec* f = FindFlag(flag);
    if (!f) throw std::logic_error("a header took up an unknown flag " + flag);
    const bool valued = !f->valueName.empty();
    // A flag with a value takes two slots: with two arguments and the flag at index 0, the value
    // is at 1 and the loop goes on at 2. A valued flag in the last slot has nothing after it and
    // fails here.
    if (valued && i + 1 >= header.arguments.size()) throw std::logic_error(flag + " without its value");
    if (!Replayable(flag, valued ? header.arguments[i + 1] : "")) throw std::logic_error("a header took up " + flag);
    if (valued) ++i;
  }
  std::vector<std::string> args = header.arguments;
  args.insert(args.end(), {"--headless", "--script", "recording.txt"});
  const ParseResult replay = ParseCommandLine(args);
  // A command line that the parser refuses is acceptable, so the directory flags are looked at
  // only when it parsed.
  if (replay.error.empty() && (replay.options.Has("--data-dir") || replay.options.Has("--content")))
    throw std::logic_error("a header chose a directory");
}

void CommandLine(const std::uint8_t* data, std::size_t size) {
  Quiet();
  std::vector<std::string> args;
  const std::string_view text = Text(data, size);
  // The bound is `<=` so that an empty last argument is kept: "a", NUL gives "a" and "", and empty
  // input gives one empty argument. With no NUL left, find() returns npos, min() cuts it to the
  // size, and the next start passes the end and stops the loop.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  const ParseResult r = ParseCommandLine(args);
  // A run may be bounded by seconds or by frames, so accepting both without an error is a failure.
  if (r.error.empty() && r.options.seconds && r.options.frames) throw std::logic_error("both bounds accepted");
}

const std::vector<Target>& Targets() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const std::vector<Target> targets = {
      {"scene_loader", "content/scenes", SceneLoader},
      {"remote_config_template", "content/remote_config.json", RemoteConfigTemplate},
      {"ad_network_profile", "content/ad_network.json", AdNetworkProfile},
      {"script_parser", "content/scripts", ScriptParser},
      {"prefs_store_file", "fuzz/seeds/prefs_store_file", PrefsStoreFile},
      {"recording_header", "fuzz/seeds/recording_header", RecordingHeader},
      {"command_line", "fuzz/seeds/command_line", CommandLine},
  };
  return targets;
}

}  // namespace truck::fuzz
