#pragma once
// The scenes of the build, by name and build position. A scene is built in two steps so that a
// scene that cannot load is never half applied: `prepare` checks everything and returns the
// instantiation (or sets `error` and returns nothing); only then is the old scene unloaded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace truck {

class SceneRegistry {
 public:
  using Instantiate = std::function<void()>;
  using Prepare = std::function<Instantiate(std::string& error)>;

  // Appends a scene at the next build position (or replaces one of the same name).
  int Add(std::string name, Prepare prepare);
  // A scene built by code.
  int AddBuilt(std::string name, std::function<void()> build) {
    return Add(std::move(name), [build = std::move(build)](std::string&) { return build; });
  }
  int IndexOf(std::string_view name) const;
  const std::string* NameAt(int index) const;
  const Prepare* PrepareOf(int index) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string name;
    Prepare prepare;
  };
  std::vector<Entry> entries_;
};

}  // namespace truck
