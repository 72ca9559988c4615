#pragma once
// A parameterless event with subscribe and unsubscribe, on the main thread.
//
//   id_ = FirebaseRemoteConfigHandler::RemoteConfigUpdated.Add([this] { Refresh(); });
//   FirebaseRemoteConfigHandler::RemoteConfigUpdated.Remove(id_);
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace truck {

class Event {
 public:
  using Handler = std::function<void()>;
  using Id = std::uint64_t;  // 0 is never handed out

  Id Add(Handler h) {
    handlers_.push_back({++lastId_, std::move(h)});
    return lastId_;
  }
  void Remove(Id id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  // Calls every handler subscribed when the call starts, in subscription order; a handler
  // removed by an earlier one in the same call is skipped.
  void Invoke() {
    std::vector<Id> ids;
    ids.reserve(handlers_.size());
    for (const auto& e : handlers_) ids.push_back(e.id);
    for (Id id : ids)
      for (const auto& e : handlers_)
        if (e.id == id) {
          Handler h = e.handler;  // the handler may remove itself
          h();
          break;
        }
  }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Id lastId_ = 0;
};

}  // namespace truck
