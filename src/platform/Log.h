#pragma once
// Developer log: information, warning and error lines to stderr and to an in-memory capture.
// Debug lines (the steps of a flow: sequences started and stopped, advert switches asked) are
// written only while debug logging is on, so that building them costs nothing otherwise.
#include <string>
#include <string_view>
#include <vector>

namespace truck {

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
// On with `--log-level debug` (or SetDebug); test DebugEnabled() before building a line.
bool DebugEnabled();
void SetDebug(bool on);
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Also writes every line from Info up (Debug too while debug logging is on) to `path`, each with
// the local date and time to the millisecond; stderr stays as it is. Replaces the file; false
// with `error` set when it cannot be opened.
bool OpenFile(const std::string& path, std::string& error);
void CloseFile();

// Lines below this level are not printed to stderr (the capture keeps everything).
void SetStderrLevel(LogLevel level);
LogLevel StderrLevel();
bool ParseLevel(std::string_view name, LogLevel& out);

// The capture holds every line written since the last Clear().
const std::vector<LogLine>& Captured();
void ClearCapture();
bool Contains(std::string_view fragment);
std::size_t Count(std::string_view fragment);
}  // namespace Log

}  // namespace truck
