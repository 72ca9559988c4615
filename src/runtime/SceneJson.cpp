/*
 * Turns JSON text into a tree of Values whose strings, arrays and objects live in one Document and
 * are valid only as long as it is. Parse copies the text and runs TextParser, which builds values
 * through Builder and gives up at the first fault without a message. A refused text is then
 * checked for depth and, if shallow enough, goes to nlohmann::json, which supplies the error or a
 * document that FromLibrary converts. Both routes end in Builder::Object, whose key order the
 * member lookup depends on.
 */
#include "runtime/SceneJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace truck::scenejson {

// The type is tested before the index because size_ also holds string lengths and member counts.
const Value& Value::at(std::size_t i) const {
  if (type_ != Type::Array)
    throw std::domain_error(std::string("[json.exception.type_error.304] cannot use at() with ") +
                            type_name());
  if (i >= size_)
    throw std::out_of_range("[json.exception.out_of_range.401] array index " + std::to_string(i) +
                            " is out of range");
  return elements_[i];
}

// Binary search, valid because Builder::Object sorts the members. Among keys a, c, e a search for
// d lands on e, differs and gives null. A value that is no object gives null too.
const Member* Value::member(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  const Member* first = members_;
  const Member* last = members_ + size_;
  const Member* it = std::lower_bound(first, last, key,
                                      [](const Member& m, std::string_view k) { return m.key < k; });
  return it != last && it->key == key ? it : nullptr;
}

// A missing key gives a null pointer, whereas an explicit null in the text gives a pointer to a
// Null value.
const Value* Value::find(std::string_view key) const {
  const Member* m = member(key);
  return m ? &m->value : nullptr;
}

const char* Value::type_name() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Bool: return "boolean";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
    default: return "number";
  }
}

Document::Document() = default;
Document::~Document() = default;

// Hands out space from the current block. Sizes round up to a multiple of 8 (13 becomes 16), which
// keeps the next pointer aligned. When the rest is too small it is abandoned for a new block, made
// larger than 256 KiB if the request needs it. Blocks never move, so earlier pointers stay valid;
// nothing placed in them is destructed.
void* Document::Allocate(std::size_t bytes) {
  bytes = (bytes + 7) & ~std::size_t{7};
  if (bytes > left_) {
    const std::size_t size = std::max<std::size_t>(bytes, 256 * 1024);
    blocks_.push_back(std::make_unique<char[]>(size));
    free_ = blocks_.back().get();
    left_ = size;
  }
  void* p = free_;
  free_ += bytes;
  left_ -= bytes;
  return p;
}

// Sets values; arrays and objects are copied into the document when complete.
class Builder {
 public:
  explicit Builder(Document& doc) : doc_(doc) {}
  static Value Bool(bool b) {
    Value v;
    v.type_ = Value::Type::Bool;
    v.b_ = b;
    return v;
  }
  static Value Int(long long i) {
    Value v;
    v.type_ = Value::Type::Int;
    v.i_ = i;
    return v;
  }
  static Value Unsigned(unsigned long long u) {
    Value v;
    v.type_ = Value::Type::Unsigned;
    v.u_ = u;
    return v;
  }
  static Value Float(double d) {
    Value v;
    v.type_ = Value::Type::Float;
    v.d_ = d;
    return v;
  }
  // `text` already lives as long as the document.
  static Value String(std::string_view text) {
    Value v;
    v.type_ = Value::Type::String;
    v.s_ = text.data();
    v.size_ = static_cast<std::uint32_t>(text.size());
    return v;
  }
  // Copies text out of a buffer that may soon change. The added NUL is not counted in the returned
  // view.
  std::string_view Keep(std::string_view text) {
    char* p = static_cast<char*>(doc_.Allocate(text.size() + 1));
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return {p, text.size()};
  }
  Value Array(const Value* elements, std::size_t n) {
    Value v;
    v.type_ = Value::Type::Array;
    v.size_ = static_cast<std::uint32_t>(n);
    Value* out = static_cast<Value*>(doc_.Allocate(sizeof(Value) * n));
    // The storage is raw, so the values are constructed in it, not assigned.
    std::uninitialized_copy(elements, elements + n, out);
    v.elements_ = out;
    return v;
  }
  // Members in key order, a repeated key keeping its last value (the members are reordered).
  Value Object(Member* members, std::size_t n) {
    // Stability keeps equal keys in text order, so the last of each run is the one to keep: b=1,
    // a=2, b=3 sorts to a=2, b=1, b=3 and ends as a=2, b=3.
    std::stable_sort(members, members + n,
                     [](const Member& a, const Member& b) { return a.key < b.key; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i + 1 < n && members[i + 1].key == members[i].key) continue;
      members[kept++] = members[i];
    }
    Value v;
    v.type_ = Value::Type::Object;
    v.size_ = static_cast<std::uint32_t>(kept);
    Member* out = static_cast<Member*>(doc_.Allocate(sizeof(Member) * kept));
    std::uninitialized_copy(members, members + kept, out);
    v.members_ = out;
    return v;
  }

 private:
  Document& doc_;
};

namespace {

// Whether the arrays and objects of `text` nest deeper than `limit`, by a scan of the text that
// needs no valid JSON. Brackets inside strings do not count.
bool NestsDeeper(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Stops past `maxDepth` levels, so that its recursion stays within the stack.
class TextParser {
 public:
  TextParser(Document& doc, std::string_view text, int maxDepth)
      : build_(doc), p_(text.data()), end_(text.data() + text.size()), depthLeft_(maxDepth) {}

  // The whole text must be used up: in "1 2" the 1 parses but the rest makes it fail.
  bool Run(Value& root) {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // byte order mark
    SkipSpace();
    if (!ParseValue(root)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  // Past the end reads as NUL, which is never valid where a character is looked at.
  char Peek() const { return p_ < end_ ? *p_ : '\0'; }
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  bool Literal(const char* word, std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool ParseValue(Value& out) {
    switch (Peek()) {
      case '{': return ParseObject(out);
      case '[': return ParseArray(out);
      case '"': {
        std::string_view s;
        if (!ParseString(s)) return false;
        out = Builder::String(s);
        return true;
      }
      case 't':
        // Set before the word is checked; on a mismatch the false result makes callers discard it.
        out = Builder::Bool(true);
        return Literal("true", 4);
      case 'f':
        out = Builder::Bool(false);
        return Literal("false", 5);
      case 'n':
        out = Value();
        return Literal("null", 4);
      default: return ParseNumber(out);
    }
  }

  // values_ is one stack shared by all open arrays, and base marks where this one begins. In
  // [1,[2,3]] the inner array starts at base 1, copies out 2 and 3 and cuts the stack back to the
  // 1 before the outer array adds it. Failing paths restore neither stack nor depthLeft_, since
  // the whole parse is then over.
  bool ParseArray(Value& out) {
    if (depthLeft_-- == 0) return false;
    ++p_;
    SkipSpace();
    const std::size_t base = values_.size();
    if (Peek() == ']') {
      ++p_;
      out = build_.Array(nullptr, 0);
      ++depthLeft_;
      return true;
    }
    for (;;) {
      // A local, because a nested array grows values_ and could move an element being filled in
      // place.
      Value v;
      if (!ParseValue(v)) return false;
      values_.push_back(v);
      SkipSpace();
      const char c = Peek();
      if (c != ',' && c != ']') return false;
      ++p_;
      if (c == ']') break;
      // After a comma a value must follow, so [1,] fails when ParseValue meets the bracket.
      SkipSpace();
    }
    out = build_.Array(values_.data() + base, values_.size() - base);
    values_.resize(base);
    ++depthLeft_;
    return true;
  }

  bool ParseObject(Value& out) {
    if (depthLeft_-- == 0) return false;
    ++p_;
    SkipSpace();
    const std::size_t base = members_.size();
    if (Peek() == '}') {
      ++p_;
      out = build_.Object(nullptr, 0);
      ++depthLeft_;
      return true;
    }
    for (;;) {
      Member m;
      if (Peek() != '"' || !ParseString(m.key)) return false;
      SkipSpace();
      if (Peek() != ':') return false;
      ++p_;
      SkipSpace();
      if (!ParseValue(m.value)) return false;
      members_.push_back(m);
      SkipSpace();
      const char c = Peek();
      if (c != ',' && c != '}') return false;
      ++p_;
      if (c == '}') break;
      SkipSpace();
    }
    // Sorting touches only the members from base on; those of the enclosing objects lie below it.
    out = build_.Object(members_.data() + base, members_.size() - base);
    members_.resize(base);
    ++depthLeft_;
    return true;
  }

  // Continuation bytes of a UTF-8 sequence starting at `lead`, as the general library checks
  // them: {count, range of the first continuation byte}; count 0 for a byte that starts none.
  struct Sequence {
    int more;
    unsigned char low, high;
  };
  // The narrowed first ranges rule out what a plain 80 to BF test would let through: overlong
  // forms after E0 and F0, surrogates after ED, and code points above 10FFFF after F4. C0, C1,
  // stray continuation bytes and F5 upward start nothing.
  static Sequence SequenceOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
    if (lead == 0xE0) return {2, 0xA0, 0xBF};
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return {2, 0x80, 0xBF};
    if (lead == 0xED) return {2, 0x80, 0x9F};
    if (lead == 0xF0) return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
    if (lead == 0xF4) return {3, 0x80, 0x8F};
    return {0, 0, 0};
  }
  // Steps over one valid multi-byte character at p_.
  bool SkipUtf8() {
    const Sequence s = SequenceOf(static_cast<unsigned char>(*p_));
    // Lead and continuation bytes must all be there: a three-byte character with two bytes left
    // fails here, before u is read.
    if (s.more == 0 || end_ - p_ <= s.more) return false;
    const auto* u = reinterpret_cast<const unsigned char*>(p_);
    if (u[1] < s.low || u[1] > s.high) return false;
    for (int k = 2; k <= s.more; ++k)
      if (u[k] < 0x80 || u[k] > 0xBF) return false;
    p_ += 1 + s.more;
    return true;
  }
  bool Hex4(unsigned& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = p_[k];
      unsigned d;
      if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
      else return false;
      out = out * 16 + d;
    }
    p_ += 4;
    return true;
  }
  // Six bits go into each continuation byte, the rest into the lead: E9 gives C3 A9, and 20AC
  // gives E2 82 AC.
  static void AppendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // p_ at the opening quote. A string without escapes stays a view of the text.
  bool ParseString(std::string_view& out) {
    ++p_;
    // The first loop only looks for the closing quote, so a plain string costs no copy. The first
    // backslash leads to the second loop, which decodes into scratch_.
    const char* start = p_;
    for (;;) {
      if (p_ >= end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = {start, static_cast<std::size_t>(p_ - start)};
        ++p_;
        return true;
      }
      if (c == '\\') break;
      if (c < 0x20) return false;
      if (c < 0x80) ++p_;
      else if (!SkipUtf8()) return false;
    }
    scratch_.assign(start, p_);
    for (;;) {
      if (p_ >= end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        // scratch_ is overwritten by the next string with escapes, so the result is copied into
        // the document.
        out = build_.Keep(scratch_);
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const char* from = p_;
        if (!SkipUtf8()) return false;
        scratch_.append(from, p_);
        continue;
      }
      if (c != '\\') {
        scratch_ += static_cast<char>(c);
        ++p_;
        continue;
      }
      // A backslash as the last byte fails here, before the escape letter is read.
      if (++p_ >= end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"': scratch_ += '"'; break;
        case '\\': scratch_ += '\\'; break;
        case '/': scratch_ += '/'; break;
        case 'b': scratch_ += '\b'; break;
        case 'f': scratch_ += '\f'; break;
        case 'n': scratch_ += '\n'; break;
        case 'r': scratch_ += '\r'; break;
        case 't': scratch_ += '\t'; break;
        case 'u': {
          unsigned cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(scratch_, cp);
          break;
        }
        default: return false;
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Checks the JSON grammar first and converts afterwards, because from_chars alone would accept
  // forms such as "1." or "007". After a leading 0 no more digits are taken, so in 012 the caller
  // meets the 1 and refuses it.
  bool ParseNumber(Value& out) {
    const char* start = p_;
    const bool negative = Peek() == '-';
    if (negative) ++p_;
    if (Peek() == '0') {
      ++p_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Digit(Peek())) ++p_;
    } else {
      return false;
    }
    bool whole = true;
    if (Peek() == '.') {
      ++p_;
      if (!Digit(Peek())) return false;
      while (Digit(Peek())) ++p_;
      whole = false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++p_;
      if (Peek() == '+' || Peek() == '-') ++p_;
      if (!Digit(Peek())) return false;
      while (Digit(Peek())) ++p_;
      whole = false;
    }
    // The sign picks the type: -5 becomes Int, 5 becomes Unsigned. A value that does not fit falls
    // through to the double, so 18446744073709551616, one past the unsigned range, becomes a
    // Float.
    if (whole) {
      if (negative) {
        long long i;
        auto r = std::from_chars(start, p_, i);
        if (r.ec == std::errc() && r.ptr == p_) {
          out = Builder::Int(i);
          return true;
        }
      } else {
        unsigned long long u;
        auto r = std::from_chars(start, p_, u);
        if (r.ec == std::errc() && r.ptr == p_) {
          out = Builder::Unsigned(u);
          return true;
        }
      }
    }
    // Past 64 bits a whole number is read as a number, like the general library does.
    double d;
    auto r = std::from_chars(start, p_, d);
    // A number too large for a double, such as 1e999, is refused rather than stored as infinity.
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
    out = Builder::Float(d);
    return true;
  }

  Builder build_;
  const char* p_;
  const char* end_;
  std::vector<Value> values_;    // elements of the arrays being read
  std::vector<Member> members_;  // members of the objects being read
  std::string scratch_;
  int depthLeft_;  // arrays and objects that may still open
};

// Strings and keys are copied through Keep because j is gone once Parse returns. The recursion is
// bounded, as Parse has already turned away texts deeper than maxDepth.
Value FromLibrary(const nlohmann::json& j, Builder& build) {
  using T = nlohmann::json::value_t;
  switch (j.type()) {
    case T::boolean: return Builder::Bool(j.get<bool>());
    case T::number_integer: return Builder::Int(j.get<long long>());
    case T::number_unsigned: return Builder::Unsigned(j.get<unsigned long long>());
    case T::number_float: return Builder::Float(j.get<double>());
    case T::string: return Builder::String(build.Keep(j.get_ref<const std::string&>()));
    case T::array: {
      std::vector<Value> elements;
      elements.reserve(j.size());
      for (const auto& e : j) elements.push_back(FromLibrary(e, build));
      return build.Array(elements.data(), elements.size());
    }
    case T::object: {
      std::vector<Member> members;
      members.reserve(j.size());
      for (auto it = j.begin(); it != j.end(); ++it)
        members.push_back({build.Keep(it.key()), FromLibrary(it.value(), build)});
      return build.Object(members.data(), members.size());
    }
    default: return Value();
  }
}

}  // namespace

// A null result comes with either error filled in or, for a text too deep, *tooDeep set and error
// left as it was. The flag is never set to false here, so the caller has to do that first.
std::unique_ptr<Document> Document::Parse(std::string_view text, std::string& error,
                                          int maxDepth, bool* tooDeep) {
  auto doc = std::make_unique<Document>();
  // Strings without escapes are views of this copy, so the caller's text may go away after the
  // call.
  doc->text_.assign(text);
  TextParser parser(*doc, doc->text_, maxDepth);
  if (parser.Run(doc->root_)) return doc;
  // The general library has no such bound (and would take long over a deep text).
  if (NestsDeeper(text, maxDepth)) {
    if (tooDeep) *tooDeep = true;
    return nullptr;
  }
  // Refused here: the general library words the fault (or, should it read the text after all,
  // its document is taken over).
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    Builder build(*doc);
    // Replaces whatever the failed attempt left in root_; the space it took stays in the blocks
    // until the document goes.
    doc->root_ = FromLibrary(j, build);
    return doc;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace truck::scenejson
