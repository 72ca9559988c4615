#pragma once
// Numbers typed by a person or read from the environment (flags, settings): the whole text is
// one finite number within a documented range, or the input is refused with a reason. Everything
// downstream may then convert the value to an integer or a float without a range check.
#include <optional>
#include <string>
#include <string_view>

namespace truck {

struct NumberRange {
  double min = 0;
  double max = 0;
  bool whole = false;  // a whole number, written in digits only
};

// The value of `text`, or nullopt with `why` set ("expected a number from 0 to 3600").
std::optional<double> ParseNumber(std::string_view text, const NumberRange& range, std::string& why);
// Whole numbers beyond 2^53 (seeds) keep every digit this way.
std::optional<long long> ParseWholeNumber(std::string_view text, long long min, long long max,
                                          std::string& why);
// "a number from 0 to 3600", "a whole number from 0 to 60000".
std::string DescribeRange(const NumberRange& range);

}  // namespace truck
