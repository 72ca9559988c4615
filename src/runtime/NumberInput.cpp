#include "runtime/NumberInput.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace truck {
namespace {
std::string Shortest(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

std::string DescribeRange(const NumberRange& range) {
  return std::string(range.whole ? "a whole number" : "a number") + " from " + Shortest(range.min) +
         " to " + Shortest(range.max);
}

namespace {
// Whole numbers are written in digits only (a minus sign first where the range has room for
// it): "1e3", "+5" and "5.0" are refused, whatever they would come to.
bool WholeDigits(std::string_view text, bool negativeAllowed) {
  if (negativeAllowed && !text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}
}  // namespace

std::optional<double> ParseNumber(std::string_view text, const NumberRange& range, std::string& why) {
  double v = 0;
  // from_chars takes no sign, space or hex prefix of its own accord: "+5", " 5" and "0x5" are
  // refused like any other stray character. It does read "inf" and "nan", refused below.
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, v);
  const bool number = !text.empty() && ec == std::errc() && end == last && std::isfinite(v) &&
                      (!range.whole || WholeDigits(text, range.min < 0));
  if (number && v >= range.min && v <= range.max && (!range.whole || std::floor(v) == v)) return v;
  why = "expected " + DescribeRange(range) + ", got '" + std::string(text) + "'";
  return std::nullopt;
}

std::optional<long long> ParseWholeNumber(std::string_view text, long long min, long long max,
                                          std::string& why) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (WholeDigits(text, min < 0) && ec == std::errc() && end == text.data() + text.size() && v >= min && v <= max)
    return v;
  why = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
        ", got '" + std::string(text) + "'";
  return std::nullopt;
}

}  // namespace truck
