#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "runtime/SceneJson.h"

namespace truck::scenejson {
namespace {

using json = nlohmann::json;

// The scene parser's tree written back as a library value, to compare the two readings.
json ToLibrary(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return v.boolean();
    case Value::Type::Int: return v.number<long long>();
    case Value::Type::Unsigned: return v.number<unsigned long long>();
    case Value::Type::Float: return v.number<double>();
    case Value::Type::String: return std::string(v.str());
    case Value::Type::Array: {
      json a = json::array();
      for (const auto& e : v) a.push_back(ToLibrary(e));
      return a;
    }
    case Value::Type::Object: {
      json o = json::object();
      for (const Member* m = v.members(); m != v.members_end(); ++m)
        o[std::string(m->key)] = ToLibrary(m->value);
      return o;
    }
  }
  return nullptr;
}

// Same number types and the same bits, which == on library values does not check.
bool SameReading(const json& a, const json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.is_array() || a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if ((a.is_object() && i.key() != j.key()) || !SameReading(*i, *j)) return false;
    return true;
  }
  return a == b;
}

// The scene parser reads what the general library reads, to the same values, and refuses what
// it refuses with the library's own message.
TEST(SceneJson, ReadsExactlyWhatTheGeneralLibraryReads) {
  std::vector<std::string_view> cases = {
      // numbers: signed and unsigned whole numbers, past 64 bits, fractions, exponents
      "[0, -0, 7, -7, 9223372036854775807, 9223372036854775808, -9223372036854775808]",
      "[18446744073709551615, 18446744073709551616, -9223372036854775809, 1e400, -1e400]",
      "[0.1, -0.0, 1.5e3, 1E-3, 2e+2, 3.4028235e38, 1e-400, 4.9e-324, 123456789012345678901234]",
      "[01]", "[1.]", "[.5]", "[-]", "[+1]", "[1e]", "[1e+]", "[0x10]", "[1 2]", "[NaN]",
      // strings: escapes, surrogate pairs, raw UTF-8, and what each may not hold
      R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u4e2D", "\ud83d\ude00", "caf\u00e9 na\u00efve"])",
      "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]", R"(["\u0000x"])",
      R"(["\ud83d"])", R"(["\ude00"])", R"(["\ud83d\u0041"])", R"(["\x"])", R"(["\u12G4"])",
      "[\"\xC3\"]", "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]",
      "[\"\xE0\x80\xAF\"]", "[\"\xFF\"]", "[\"a\tb\"]", "[\"a\nb\"]", "[\"open",
      // objects: key order, repeated keys, nesting, whitespace, literals
      R"({"b": 1, "a": 2, "b": 3, "": 4, "B": 5, "\u00e9": 6, "e\u0301": 7})",
      " \t\r\n{\"objects\": [{\"name\": \"A\", \"children\": [[], {}, [[null]]]}]}\n ",
      "[true, false, null]", "[tru]", "[nul]", "[True]", "{\"a\" 1}", "{\"a\": 1,}", "[1,]",
      "{1: 2}", "{\"a\": }", "[", "]", "{", "", "   ", "null", "\"text\"", "12", "[] []",
      "\xEF\xBB\xBF{\"a\": 1}", "\xEF\xBB{}", "[/* no */ 1]",
  };
  cases.push_back(std::string_view("[1]\0", 4));  // a NUL after the value
  for (std::string_view view : cases) {
    SCOPED_TRACE(std::string(view));
    std::string error;
    auto doc = Document::Parse(view, error);
    try {
      const json expected = json::parse(view);
      ASSERT_TRUE(doc) << error;
      EXPECT_TRUE(SameReading(ToLibrary(doc->root()), expected))
          << ToLibrary(doc->root()).dump() << " vs " << expected.dump();
    } catch (const json::exception& e) {
      EXPECT_FALSE(doc);
      EXPECT_EQ(error, e.what());
    }
  }
}

// Nesting past the bound is refused as too deep wherever it is, even after a fault that comes
// first; brackets inside strings are text.
TEST(SceneJson, NestingPastTheBoundIsTooDeepValidOrNot) {
  auto nested = [](int levels, const std::string& inner) {
    return std::string(levels, '[') + inner + std::string(levels, ']');
  };
  const struct {
    std::string text;
    bool parses, tooDeep;
  } cases[] = {
      {nested(8, "1"), true, false},
      {nested(9, "1"), false, true},
      {"[x, " + nested(9, "") + "]", false, true},
      {nested(8, R"("[[[[{{{{")"), true, false},
      {"[x, " + nested(7, "") + "]", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    bool tooDeep = false;
    auto doc = Document::Parse(c.text, error, 8, &tooDeep);
    EXPECT_EQ(doc != nullptr, c.parses);
    EXPECT_EQ(tooDeep, c.tooDeep);
    EXPECT_EQ(error.empty(), c.parses || c.tooDeep) << error;
  }
}

TEST(SceneJson, ElementsOutsideAnArrayFailAsTheGeneralLibraryFails) {
  std::string error;
  auto doc = Document::Parse(R"({"list": [1, 2], "name": "x"})", error);
  ASSERT_TRUE(doc);
  const json library = json::parse(R"({"list": [1, 2], "name": "x"})");
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { doc->root().find("list")->at(2); }),
            message([&] { library["list"].at(2); }));
  EXPECT_EQ(message([&] { doc->root().find("name")->at(0); }),
            message([&] { library["name"].at(0); }));
  EXPECT_EQ(doc->root().find("list")->at(1).number<int>(), 2);
}

}  // namespace
}  // namespace truck::scenejson
