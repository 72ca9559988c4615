#pragma once
// The faults a guarded operation swallows: a reference that is empty or whose target is gone,
// and an index outside its array. Everything else is a real bug and propagates.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace truck {

namespace detail {
// The name a person reads for a type from typeid: the registered class name when there is one,
// else the demangled name without the project's namespace ("GameObject", not
// "N5truck10GameObjectE").
std::string ReadableTypeName(const char* typeidName);
}  // namespace detail

class ScriptFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MissingReferenceError : public ScriptFault {
 public:
  using ScriptFault::ScriptFault;
};

class IndexOutOfRangeError : public ScriptFault {
 public:
  IndexOutOfRangeError(long long index, std::size_t size)
      : ScriptFault("index " + std::to_string(index) + " is outside an array of " +
                    std::to_string(size)) {}
};

// Runs `body`; a ScriptFault ends it silently. Returns true when the body ran to its end.
template <class F>
bool Guarded(F&& body) {
  try {
    std::forward<F>(body)();
    return true;
  } catch (const ScriptFault&) {
    return false;
  }
}

}  // namespace truck
