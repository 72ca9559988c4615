#pragma once
// The persistent key-value preference store that holds all player progress: 32-bit integers and
// strings by case-sensitive key. Reads and writes go to an in-memory copy and are cheap; `Save`
// makes every value set so far durable. Values set without `Save` are also written when the
// application is paused, when it quits and on every scene load. The store reports no errors to
// its callers: a failed write is logged and retried by the next save.
#include <string>
#include <string_view>

namespace truck::PrefsStore {

// The stored integer, or `defaultValue` when the key is absent or holds a string.
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
// The stored string, or `defaultValue` when the key is absent or holds an integer.
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetString(std::string_view key, std::string_view value);
// True when a value of either kind is stored under `key`.
bool HasKey(std::string_view key);
// Every value set so far, by any caller, is durable when this returns.
void Save();

}  // namespace truck::PrefsStore
