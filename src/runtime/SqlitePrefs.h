#pragma once
// The preference store of one runtime: an in-memory table in front of an SQLite file.
// `Save` writes the changed keys in one transaction (WAL journal, synchronous=FULL), so a value is
// on disk once it returns even if the process is killed right after. A file that SQLite reports
// as not a database or corrupt (or that fails the integrity check) is moved aside (kept for
// inspection), logged as an error, and the store starts empty. Any other trouble (full disk, a
// lock, a read-only directory) never moves progress: the store reads what it can, logs an error
// and retries the write at every save (a read-only store says once that saving is off).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "runtime/RuntimeSystem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace truck {

class SqlitePrefs : public RuntimeSystem {
 public:
  // A store backed by `file`; an empty path keeps the values in memory only (tests, tools).
  explicit SqlitePrefs(std::filesystem::path file = {});
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // <data dir>/prefs.sqlite
  static std::filesystem::path DefaultFile();

  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // Holds a value for this run only (a command-line choice): reads see it, saves leave the
  // stored value as it was, until game code sets the key itself.
  void SetIntForRun(std::string_view key, int value);
  // Writes every changed value; false (logged) when the file could not be written, in which
  // case the values stay pending for the next save.
  bool Save();

  std::size_t PendingCount() const { return dirty_.size(); }
  std::size_t Count() const { return values_.size(); }
  const std::filesystem::path& file() const { return file_; }
  bool IsFileBacked() const { return db_ != nullptr; }
  // Where an unreadable file was moved on open; empty when nothing was moved.
  const std::filesystem::path& movedAside() const { return movedAside_; }

  struct Entry {
    std::string key;
    bool isString = false;
    std::int64_t number = 0;
    std::string text;
  };
  // Every value, sorted by key.
  std::vector<Entry> Entries() const;
  // The value under `key`; false when absent.
  bool Find(std::string_view key, Entry& out) const;
  // Reads a store file without changing it or leaving journal files (the `prefs show` tool),
  // after an integrity check. False with `error` set when the file is missing, unreadable or
  // damaged; `damaged` tells the last apart.
  static bool ReadFile(const std::filesystem::path& file, std::vector<Entry>& out,
                       std::string& error);
  static bool Read(const std::filesystem::path& file, std::vector<Entry>& out, std::string& error,
                   bool* damaged);
  // Opened where the file cannot be written: values show, saves do nothing.
  bool IsReadOnly() const { return readOnly_; }
  // Removes the store file and its journal files; false with `error` when one could not go.
  static bool RemoveFile(const std::filesystem::path& file, std::string& error);

  // Values set without a save are written on pause, on quit and around every scene load.
  void OnApplicationPause(bool paused) override;
  void OnFrameEnd(double dt) override;
  void OnBeforeSceneUnload() override { Save(); }
  void OnSceneLoaded(const std::string&) override { Save(); }
  void OnQuit() override { Save(); }

 private:
  using Value = std::variant<int, std::string>;
  struct Slot {
    Value value;
    bool dirty = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

  Slot& SlotFor(std::string_view key);
  // `keepValues`: a retry, where the values in memory win over the file's.
  bool Open(std::string& error, bool& damaged, bool keepValues);
  void Close();
  void MoveAside(const std::string& reason);

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  Map values_;
  std::vector<Map::value_type*> dirty_;  // nodes of values_ with dirty set; node addresses are stable
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool flushAfterPause_ = false;
  bool warnedUnsaved_ = false;
  bool readOnly_ = false;
};

}  // namespace truck
