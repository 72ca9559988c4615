/*
 * Turns calendar fields into seconds since 0001-01-01 00:00:00 and back, which is how AddSeconds
 * does its arithmetic, and reads and writes two text forms. No time zone is involved. Both day
 * conversions count years from 1 March, which puts the leap day last.
 */
#include <cmath>
#include <cstdio>

#include "platform/Time.h"

namespace truck {
namespace {
// Days from 0001-01-01 to the given civil date (Howard Hinnant's algorithm, shifted epoch).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February belong to the year before, so 0001-01-01 is handled as month 10 of year
  // 0, counting March as 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days. 0001-01-01 is day 306 of year 0, so taking off 306 makes
  // it 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 306;  // 0 = 0001-01-01... see below
}
const std::int64_t kEpoch = DaysFromCivil(1, 1, 1);

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  // Undoes the shift: day 0 becomes 306, which yields year 0 and mp 10, and so 1 January of year
  // 1.
  z += 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int yy = static_cast<int>(yoe) + static_cast<int>(era * 400);
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yy + (m <= 2);
}
}  // namespace

std::int64_t DateTime::TotalSeconds() const {
  std::int64_t days = DaysFromCivil(year, month, day) - kEpoch;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromTotalSeconds(std::int64_t s) {
  // Times before year 1 stop at 0001-01-01 00:00:00.
  if (s < 0) s = 0;
  std::int64_t days = s / 86400, rest = s % 86400;
  DateTime t;
  CivilFromDays(days + kEpoch, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounds down, not towards zero: 1.9 adds 1 second and -0.5 takes one off.
  return FromTotalSeconds(TotalSeconds() + static_cast<std::int64_t>(std::floor(seconds)));
}

std::string DateTime::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

bool DateTime::Parse(const std::string& text, DateTime& out) {
  DateTime t;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second) != 6)
    return false;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
      t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
    return false;
  // Written once all fields have passed, so a failed parse leaves the caller's value alone.
  out = t;
  return true;
}

std::string DateTime::ToIsoString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

bool DateTime::ParseIso(std::string_view text, DateTime& out) {
  // Fixed positions, digits only: no sign, spaces or trailing text slip through as a scan would.
  static constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kPattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A d in the pattern asks for a digit; other characters must match as they are.
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return false;
  }
  auto number = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  DateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year, 1900 is not.
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  if (t.year < 1 || t.month < 1 || t.month > 12) return false;
  const int monthDays = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
  // The time needs no test below 0, since digits without a sign cannot give one.
  if (t.day < 1 || t.day > monthDays || t.hour > 23 || t.minute > 59 || t.second > 59) return false;
  out = t;
  return true;
}

}  // namespace truck
