#pragma once
// Game time, real time, the time scale, frame counting and the local wall clock of the running
// engine. All values come from one clock; headless runs use a virtual clock with a fixed step.
#include <cstdint>
#include <string>
#include <string_view>

namespace truck {

// A local calendar date and time, to the second.
struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  static DateTime MinValue() { return {}; }
  // Seconds since 0001-01-01 00:00:00 in the proleptic Gregorian calendar.
  std::int64_t TotalSeconds() const;
  static DateTime FromTotalSeconds(std::int64_t seconds);
  DateTime AddSeconds(double seconds) const;
  // "2026-12-23 03:49:00".
  std::string ToString() const;
  static bool Parse(const std::string& text, DateTime& out);
  // "2026-12-24T09:30:00": ISO 8601 local time to the second, written the same in every locale.
  std::string ToIsoString() const;
  // Exactly that form (years 0001-9999) naming a real date and time; false, `out` unchanged,
  // for anything else.
  static bool ParseIso(std::string_view text, DateTime& out);
  auto operator<=>(const DateTime& o) const { return TotalSeconds() <=> o.TotalSeconds(); }
  bool operator==(const DateTime& o) const { return TotalSeconds() == o.TotalSeconds(); }
};

namespace Time {
double time();                // scaled game time since start, seconds
double deltaTime();           // scaled duration of this frame
double unscaledTime();        // real time since start as seen by frames
double unscaledDeltaTime();
double realtimeSinceStartup();
double fixedDeltaTime();      // physics step, seconds (default 0.02)
void SetFixedDeltaTime(double seconds);
double timeScale();
void SetTimeScale(double scale);  // clamped to >= 0
std::int64_t frameCount();
DateTime Now();  // local wall clock
}  // namespace Time

namespace Application {
int targetFrameRate();  // -1 = platform default
void SetTargetFrameRate(int fps);
void Quit();
bool IsQuitting();
}  // namespace Application

namespace QualitySettings {
int GetQualityLevel();
void SetQualityLevel(int level, bool applyExpensiveChanges = true);
}  // namespace QualitySettings

}  // namespace truck
