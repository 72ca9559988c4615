#pragma once
// Handles to scene objects and components, and the checked array the scene data fills.
// A handle may be empty (an intended missing reference) or outlive its target; using either
// throws MissingReferenceError, which the silent guards catch.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Errors.h"

namespace truck {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : target_(target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : target_(other.weak()) {}

  // True while the target exists and has not been destroyed (the engine's "!= null").
  bool IsSet() const {
    auto p = target_.lock();
    return p && !p->IsDestroyed();
  }
  explicit operator bool() const { return IsSet(); }

  // The target, or nullptr when empty or destroyed.
  T* get() const {
    auto p = target_.lock();
    return p && !p->IsDestroyed() ? p.get() : nullptr;
  }
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }
  T& Get() const {
    T* p = get();
    if (!p) throw MissingReferenceError("missing reference to " + detail::ReadableTypeName(typeid(T).name()));
    return *p;
  }
  std::shared_ptr<T> lock() const { return IsSet() ? target_.lock() : nullptr; }
  const std::weak_ptr<T>& weak() const { return target_; }
  void Reset() { target_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::weak_ptr<T> target_;
};

// An array from the scene data: indexing outside it throws IndexOutOfRangeError.
template <class T>
class Array : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  Array() = default;
  Array(std::vector<T> v) : std::vector<T>(std::move(v)) {}

  T& operator[](long long i) { return this->at(Check(i)); }
  const T& operator[](long long i) const { return this->at(Check(i)); }
  int Length() const { return static_cast<int>(this->size()); }

 private:
  std::size_t Check(long long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= this->size())
      throw IndexOutOfRangeError(i, this->size());
    return static_cast<std::size_t>(i);
  }
};

}  // namespace truck
