#pragma once
// Binding of component fields to scene data. A class lists its fields once, by the names the
// scene files use, next to its operations:
//
//   TRUCK_REGISTER_COMPONENT(GamePlay, [](auto& c) {
//     c.Field("Levels", &GamePlay::Levels);          // Array<Ref<GameObject>>
//     c.Field("RotateSpeed", &GamePlay::RotateSpeed);
//     c.Op("NextLevel", &GamePlay::NextLevel);
//   });
//
// The scene loader supplies a FieldReader over its file format; the templates here turn each C++
// field type into the reader's few primitive reads, so game code never sees the file format.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace truck {

class Component;
class GameObject;

// Reads one value of the scene data. Errors (wrong type, unresolved reference) are reported by
// throwing FieldError; the loader adds file, object path and field name.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual bool IsNull() = 0;
  virtual bool ReadBool() = 0;
  virtual long long ReadInt() = 0;
  virtual double ReadNumber() = 0;
  virtual std::string ReadString() = 0;
  // A reference to a scene object by path; nullptr for an explicit null.
  virtual std::shared_ptr<GameObject> ReadObject() = 0;
  // A reference to a component of class `className` (by the object's path, optionally
  // "path#ClassName"); nullptr for an explicit null. `matches` tells whether a candidate fits.
  virtual std::shared_ptr<Component> ReadComponent(const char* className,
                                                   bool (*matches)(const Component&)) = 0;
  // Arrays: the number of elements, then a reader per element.
  virtual std::size_t ArraySize() = 0;
  virtual FieldReader& Element(std::size_t index) = 0;
  // Named members of an object value (for small records); nullptr when absent.
  virtual FieldReader* Member(const char* name) = 0;
  // For values written either bare or as a record (a material by name or defined in place):
  // the member when the value is an object holding it, else nullptr, never an error.
  virtual FieldReader* OptionalMember(const char* name);
};

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline FieldReader* FieldReader::OptionalMember(const char* name) {
  try {
    return Member(name);
  } catch (const FieldError&) {
    return nullptr;
  }
}

template <class T>
struct FieldTraits;  // specialise to support a type

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsVector<Array<T>> : std::true_type {};
}  // namespace detail

// Reads `value` from `r`, for every supported field type.
template <class T>
void ReadField(FieldReader& r, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    value = r.ReadBool();
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(r.ReadInt());
  } else if constexpr (std::is_integral_v<T>) {
    // A value the field cannot hold is refused rather than wrapped.
    const long long v = r.ReadInt();
    if (!std::in_range<T>(v)) throw FieldError("out of range for this field");
    value = static_cast<T>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    value = static_cast<T>(r.ReadNumber());
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = r.ReadString();
  } else if constexpr (std::is_same_v<T, Vec3>) {
    if (r.ArraySize() != 3) throw FieldError("expected [x, y, z]");
    value = {static_cast<float>(r.Element(0).ReadNumber()),
             static_cast<float>(r.Element(1).ReadNumber()),
             static_cast<float>(r.Element(2).ReadNumber())};
  } else if constexpr (std::is_same_v<T, Color>) {
    std::size_t n = r.ArraySize();
    if (n != 3 && n != 4) throw FieldError("expected [r, g, b] or [r, g, b, a]");
    value = {static_cast<float>(r.Element(0).ReadNumber()),
             static_cast<float>(r.Element(1).ReadNumber()),
             static_cast<float>(r.Element(2).ReadNumber()),
             n == 4 ? static_cast<float>(r.Element(3).ReadNumber()) : 1.0f};
  } else if constexpr (std::is_same_v<T, Quat>) {
    // Euler angles in degrees.
    if (r.ArraySize() != 3) throw FieldError("expected Euler angles [x, y, z]");
    value = Quat::Euler(static_cast<float>(r.Element(0).ReadNumber()),
                        static_cast<float>(r.Element(1).ReadNumber()),
                        static_cast<float>(r.Element(2).ReadNumber()));
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*std::declval<T>().get())>;
    if constexpr (std::is_same_v<Target, GameObject>) {
      value = T(r.ReadObject());
    } else {
      auto c = r.ReadComponent(typeid(Target).name(), [](const Component& c) {
        return dynamic_cast<const Target*>(&c) != nullptr;
      });
      value = T(std::dynamic_pointer_cast<Target>(c));
    }
  } else if constexpr (detail::IsVector<T>::value) {
    std::size_t n = r.ArraySize();
    value.clear();
    value.resize(n);
    for (std::size_t i = 0; i < n; ++i) ReadField(r.Element(i), value[i]);
  } else {
    FieldTraits<T>::Read(r, value);
  }
}


// ---------------------------------------------------------------- looking at a field's value

// What `inspect CLASS.FIELD[INDEX]` sees of a field now: its value as text, and the object it
// refers to (for a reference, or an element of an array of references).
struct FieldView {
  std::string text;
  const GameObject* object = nullptr;  // live target of a reference, else nullptr
  bool outOfRange = false;             // INDEX past the end (text holds the length)
};

// A small record (a struct field such as a camera setting) lists its members once:
//
//   struct CameraSettings {
//     float TPSDistance = 12;
//     template <class V> static void Members(V& v) { v("TPSDistance", &CameraSettings::TPSDistance); }
//   };
//
// and then reads from scene data (members by name, absent ones keep their defaults) and prints in
// `inspect` as {TPSDistance=12.000, ...} with no further code.
namespace detail {
struct MemberProbe {
  template <class M, class R>
  void operator()(const char*, M R::*) {}
};
}  // namespace detail
template <class T>
concept FieldRecord = requires(detail::MemberProbe& probe) { T::Members(probe); };

namespace detail {
// Formatting shared with the inspect lines (defined by the runtime).
std::string DescribeNumber(double v);
std::string DescribeText(std::string_view text);
const GameObject* ObjectOf(const Component* c);
std::string DescribeObject(const GameObject* o);  // quoted path, or null

template <class R>
struct MemberReader {
  FieldReader& reader;
  R& record;
  template <class M>
  void operator()(const char* name, M R::*member) {
    if (FieldReader* m = reader.Member(name)) ReadField(*m, record.*member);
  }
};
template <class T>
std::string Describe(const T& value);
template <class R>
struct MemberWriter {
  const R& record;
  std::string text;
  template <class M>
  void operator()(const char* name, M R::*member) {
    text += (text.empty() ? "" : ", ") + std::string(name) + "=" + Describe(record.*member);
  }
};

template <class T>
std::string Describe(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return DescribeNumber(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return DescribeText(value);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return "(" + DescribeNumber(value.x) + ", " + DescribeNumber(value.y) + ", " +
           DescribeNumber(value.z) + ")";
  } else if constexpr (std::is_same_v<T, Color>) {
    return "(" + DescribeNumber(value.r) + ", " + DescribeNumber(value.g) + ", " +
           DescribeNumber(value.b) + ", " + DescribeNumber(value.a) + ")";
  } else if constexpr (std::is_same_v<T, Quat>) {
    return Describe(value.EulerAngles());
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*value.get())>;
    if constexpr (std::is_same_v<Target, GameObject>) return DescribeObject(value.get());
    else return DescribeObject(ObjectOf(value.get()));
  } else if constexpr (detail::IsVector<T>::value) {
    std::string list;
    for (const auto& e : value) list += (list.empty() ? "" : ", ") + Describe(e);
    return "[" + list + "]";
  } else if constexpr (FieldRecord<T>) {
    MemberWriter<T> w{value, {}};
    T::Members(w);
    return "{" + w.text + "}";
  } else {
    return "(set)";
  }
}

template <class T>
const GameObject* Target(const T& value) {
  if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*value.get())>;
    if constexpr (std::is_same_v<Target, GameObject>) return value.get();
    else return ObjectOf(value.get());
  } else {
    return nullptr;
  }
}
}  // namespace detail

// The field's value, or element `index` of an array field (index < 0: the whole field).
template <class T>
FieldView ViewField(const T& value, long long index) {
  FieldView view;
  if constexpr (detail::IsVector<T>::value) {
    if (index >= 0) {
      if (static_cast<std::size_t>(index) >= value.size()) {
        view.outOfRange = true;
        view.text = std::to_string(value.size());
        return view;
      }
      return ViewField(value[static_cast<std::size_t>(index)], -1);
    }
  }
  view.text = detail::Describe(value);
  view.object = detail::Target(value);
  return view;
}

template <FieldRecord T>
struct FieldTraits<T> {
  static void Read(FieldReader& r, T& value) {
    detail::MemberReader<T> reader{r, value};
    T::Members(reader);
  }
};

}  // namespace truck
