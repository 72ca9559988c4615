#pragma once
// The scene loader's JSON: one pass over the text into a read-only tree held by its document,
// strings pointing into the document's copy of the text where they have no escapes. It accepts
// exactly what the general JSON library accepts, with the same values: an object's members in
// key order, a repeated key keeping its last value, whole numbers signed or unsigned as written,
// and a whole number too large for 64 bits read as a number. The general library still reads
// text this parser refuses, for its error message (and in case it finds a document there).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace truck::scenejson {

struct Member;

class Value {
 public:
  enum class Type : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Bool; }
  bool is_number() const { return type_ == Type::Int || type_ == Type::Unsigned || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Int || type_ == Type::Unsigned; }
  bool is_number_unsigned() const { return type_ == Type::Unsigned; }
  bool is_number_float() const { return type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  bool boolean() const { return b_; }
  // Numbers converted as the general library converts them (a cast from what was stored).
  template <class T>
  T number() const {
    switch (type_) {
      case Type::Int: return static_cast<T>(i_);
      case Type::Unsigned: return static_cast<T>(u_);
      case Type::Float: return static_cast<T>(d_);
      default: return T{};
    }
  }
  std::string_view str() const { return {s_, size_}; }

  // Elements of an array or members of an object; 0 for anything else.
  std::size_t size() const { return type_ == Type::Array || type_ == Type::Object ? size_ : 0; }
  const Value* begin() const { return type_ == Type::Array ? elements_ : nullptr; }
  const Value* end() const { return begin() + size(); }
  const Value& operator[](std::size_t i) const { return elements_[i]; }
  // Element `i`, or an error worded as the general library words it.
  const Value& at(std::size_t i) const;
  const Member* members() const { return type_ == Type::Object ? members_ : nullptr; }
  const Member* members_end() const;
  const Value* find(std::string_view key) const;  // nullptr when absent or not an object
  const Member* member(std::string_view key) const;
  // "null", "boolean", "number", "string", "array", "object".
  const char* type_name() const;

 private:
  friend class Builder;
  Type type_ = Type::Null;
  std::uint32_t size_ = 0;  // string length, elements or members
  union {
    bool b_;
    long long i_;
    unsigned long long u_;
    double d_;
    const char* s_;
    const Value* elements_;
    const Member* members_ = nullptr;
  };
};

struct Member {
  std::string_view key;
  Value value;
};

inline const Member* Value::members_end() const { return members() + size(); }

// A parsed text; values point into it, so it outlives them and never moves.
class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const Value& root() const { return root_; }

  // Parses `text`; on a fault returns nullptr and sets `error` to the general library's message
  // ("[json.exception.parse_error.101] ..."). Text whose arrays and objects nest deeper than
  // `maxDepth` anywhere (brackets inside strings aside), valid or not, is refused with
  // `*tooDeep` set instead.
  static std::unique_ptr<Document> Parse(std::string_view text, std::string& error,
                                         int maxDepth = 256, bool* tooDeep = nullptr);

 private:
  friend class Builder;
  std::string text_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
  Value root_;
  void* Allocate(std::size_t bytes);
};

}  // namespace truck::scenejson
