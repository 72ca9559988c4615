/*
 * Passes each accepted message through Write, which stores it in memory, appends it to the log
 * file if one is open, and prints it to stderr when its level reaches the threshold. Debug text is
 * dropped before Write unless debugging is on, so it is then missing from the capture too. The
 * queries at the end read the same stored lines.
 */
#include "platform/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace truck::Log {
namespace {
LogLevel g_stderrLevel = LogLevel::Info;
bool g_debug = false;
std::vector<LogLine>& Lines() {
  static std::vector<LogLine> lines;
  return lines;
}
// A long headless run must not grow without bound; tests clear between cases.
constexpr std::size_t kMaxCaptured = 200000;
FILE* g_file = nullptr;
// Indexed by level + 1, so the order must follow LogLevel, with debug first.
const char* const kPrefix[] = {"[debug] ", "[info] ", "[warning] ", "[error] "};

void WriteToFile(LogLevel level, std::string_view text) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::fprintf(g_file, "%s.%03d %s%.*s\n", stamp, static_cast<int>(ms), kPrefix[static_cast<int>(level) + 1],
               static_cast<int>(text.size()), text.data());
  // A crash must not lose the lines before it: the file is what a player sends.
  std::fflush(g_file);
}
}  // namespace

bool OpenFile(const std::string& path, std::string& error) {
  // Closing first means a failed open leaves no file, and Write then skips that output.
  CloseFile();
  g_file = std::fopen(path.c_str(), "w");
  if (!g_file) {
    error = "cannot write the log file " + path;
    return false;
  }
  return true;
}

void CloseFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void Write(LogLevel level, std::string_view text) {
  auto& lines = Lines();
  // At 200000 lines the oldest 100000 go in one step, so the costly shift is rare; counts taken
  // later miss them.
  if (lines.size() >= kMaxCaptured) lines.erase(lines.begin(), lines.begin() + kMaxCaptured / 2);
  lines.push_back({level, std::string(text)});
  if (g_file && level != LogLevel::Off) WriteToFile(level, text);
  // The threshold filters stderr only; the capture and the file have already received the line.
  if (level >= g_stderrLevel) {
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level) + 1],
                 static_cast<int>(text.size()), text.data());
  }
}
// A stderr threshold of Debug enables debug text even when SetDebug was never called.
bool DebugEnabled() { return g_debug || g_stderrLevel == LogLevel::Debug; }
void SetDebug(bool on) { g_debug = on; }
void Debug(std::string_view text) {
  if (DebugEnabled()) Write(LogLevel::Debug, text);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void SetStderrLevel(LogLevel level) { g_stderrLevel = level; }
LogLevel StderrLevel() { return g_stderrLevel; }

bool ParseLevel(std::string_view name, LogLevel& out) {
  if (name == "debug") out = LogLevel::Debug;
  else if (name == "info") out = LogLevel::Info;
  else if (name == "warning") out = LogLevel::Warning;
  else if (name == "error") out = LogLevel::Error;
  else if (name == "off") out = LogLevel::Off;
  else return false;
  return true;
}

// Refers to the live list, so a later Write can invalidate iterators into it.
const std::vector<LogLine>& Captured() { return Lines(); }
void ClearCapture() { Lines().clear(); }
bool Contains(std::string_view fragment) { return Count(fragment) > 0; }
// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
std::size_t Count(std::string_view fragment) {
  std::size_t n = 0;
  for (const auto& l : Lines())
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace truck::Log
