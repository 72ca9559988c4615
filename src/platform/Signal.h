#pragma once
// A multicast callback list: several subscribers, removed by the token Subscribe returned.
// Raising calls a snapshot, so a subscriber may unsubscribe (or subscribe others) while it runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace truck {

template <class... Args>
class Signal {
 public:
  using Token = std::uint64_t;

  Token Subscribe(std::function<void(Args...)> fn) {
    Token t = ++next_;
    slots_.push_back({t, std::move(fn)});
    return t;
  }
  void Unsubscribe(Token t) {
    std::erase_if(slots_, [t](const Slot& s) { return s.token == t; });
  }
  void Clear() { slots_.clear(); }
  bool Empty() const { return slots_.empty(); }
  std::size_t Count() const { return slots_.size(); }

  void Raise(Args... args) const {
    auto snapshot = slots_;
    for (const auto& s : snapshot)
      if (IsLive(s.token)) s.fn(args...);
  }

 private:
  struct Slot {
    Token token;
    std::function<void(Args...)> fn;
  };
  bool IsLive(Token t) const {
    for (const auto& s : slots_)
      if (s.token == t) return true;
    return false;
  }
  std::vector<Slot> slots_;
  Token next_ = 0;
};

}  // namespace truck
