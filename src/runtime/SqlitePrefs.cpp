#include "runtime/SqlitePrefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "runtime/DataDir.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

constexpr const char* kPrefix = "[PrefsStore] ";
// ms another process may hold the file before a read or save gives up.
constexpr double kDefaultBusyTimeoutMs = 2000;
const bool declared = Settings::DeclareNumber("prefs.busy_timeout_ms", {0, 60000, true});

// The store the facade used last, so that the hot path skips the system lookup.
struct Cache {
  const Runtime* runtime = nullptr;
  SqlitePrefs* store = nullptr;
};
Cache g_cache;

std::string Message(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Runs SQL without results; returns an error text or empty.
std::string Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc == SQLITE_OK) return {};
  std::string text = err ? err : sqlite3_errstr(rc);
  sqlite3_free(err);
  return text + " (code " + std::to_string(rc) + ")";
}

// Only these say the file itself is damaged. Anything else (a lock held by another process, a
// read-only file or directory, a full disk, an I/O error) leaves the progress where it is.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool DirectoryWritable(const std::filesystem::path& file) {
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  return ::access(dir.c_str(), W_OK) == 0;
}

std::string UtcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
  return p.string() + suffix;
}

// Reads every row of an open store; false with `error` on any failure.
bool LoadRows(sqlite3* db, const std::function<void(SqlitePrefs::Entry&&)>& take,
              std::string& error) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    error = Message(db, rc);
    return false;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    SqlitePrefs::Entry e;
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    e.key.assign(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER:
        e.number = sqlite3_column_int64(st, 1);
        break;
      case SQLITE_TEXT: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        e.isString = true;
        e.text.assign(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
        break;
      }
      default:
        Log::Warning(std::string(kPrefix) + "ignoring the stored value of '" + e.key +
                     "': it is neither an integer nor a string");
        continue;
    }
    take(std::move(e));
  }
  if (rc != SQLITE_DONE) error = Message(db, rc);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// Opens a connection with the pragmas every store connection uses.
int OpenConnection(const std::string& file, int flags, sqlite3** db) {
  int rc = sqlite3_open_v2(file.c_str(), db, flags, nullptr);
  if (*db) sqlite3_extended_result_codes(*db, 1);
  // Another process (a second game, the prefs tool) may hold the file for a moment.
  if (rc == SQLITE_OK)
    sqlite3_busy_timeout(*db, static_cast<int>(Settings::GetNumber("prefs.busy_timeout_ms", kDefaultBusyTimeoutMs)));
  return rc;
}

}  // namespace

SqlitePrefs::SqlitePrefs(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::string error;
  bool damaged = false;
  if (Open(error, damaged, false)) return;
  Close();
  values_.clear();
  if (!damaged) {
    // Intact as far as anyone can tell: show the progress that can be read (a read-only
    // connection works on a full disk and in a read-only directory) and keep trying to write.
    std::vector<Entry> entries;
    std::string readError;
    if (Read(file_, entries, readError, &damaged))
      for (auto& e : entries) {
        Slot slot;
        if (e.isString) slot.value = std::move(e.text);
        else slot.value = static_cast<int>(e.number);
        values_.insert_or_assign(std::move(e.key), std::move(slot));
      }
    if (damaged) error = readError;
    else if (!readError.empty()) error += "; reading it: " + readError;
  }
  if (damaged) {
    MoveAside(error);
    if (Open(error, damaged, false)) return;
    Close();
    values_.clear();
  }
  readOnly_ = !DirectoryWritable(file_) || ::access(file_.c_str(), W_OK) != 0;
  if (readOnly_)
    Log::Error(std::string(kPrefix) + file_.string() + " is read-only (" + error +
               "): stored progress shows, saving is off");
  else
    Log::Error(std::string(kPrefix) + "cannot write " + file_.string() + ": " + error +
               "; progress of this run is kept in memory and saving is retried at each save");
}

SqlitePrefs::~SqlitePrefs() {
  Save();
  Close();
  if (g_cache.store == this) g_cache = {};
}

std::filesystem::path SqlitePrefs::DefaultFile() { return DataDir::Get() / "prefs.sqlite"; }

bool SqlitePrefs::Open(std::string& error, bool& damaged, bool keepValues) {
  damaged = false;
  int rc = OpenConnection(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db_);
  auto fail = [&](int code, std::string text) {
    error = std::move(text);
    damaged = IsDamage(code);
    return false;
  };
  if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
  // A damaged header shows up here (file is not a database).
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                          "value NOT NULL) WITHOUT ROWID"}) {
    if (std::string e = Exec(db_, sql); !e.empty())
      return fail(sqlite3_extended_errcode(db_), e);
  }
  // Damaged pages further in only show up when read.
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
  std::string verdict;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (verdict.empty()) verdict = t ? t : "";
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return fail(rc, Message(db_, rc));
  if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict);

  std::string loadError;
  bool loaded = LoadRows(db_, [this, keepValues](Entry&& e) {
    Slot s;
    if (e.isString) s.value = std::move(e.text);
    else s.value = static_cast<int>(e.number);
    // On a retry what this run holds is newer than the file.
    if (keepValues) values_.try_emplace(std::move(e.key), std::move(s));
    else values_.insert_or_assign(std::move(e.key), std::move(s));
  }, loadError);
  if (!loaded) return fail(sqlite3_extended_errcode(db_), loadError);

  rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                          SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
  return true;
}

void SqlitePrefs::Close() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqlitePrefs::MoveAside(const std::string& reason) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string suffix = ".corrupt-" + UtcStamp();
  std::filesystem::path target = WithSuffix(file_, suffix);
  for (int n = 1; std::filesystem::exists(target, ec); ++n)
    target = WithSuffix(file_, suffix + "-" + std::to_string(n));
  std::filesystem::rename(file_, target, ec);
  if (ec) {
    Log::Error(std::string(kPrefix) + "stored progress at " + file_.string() +
               " is unreadable (" + reason + ") and could not be moved aside: " + ec.message());
    return;
  }
  // The journal files belong to the damaged file; a new store must not replay them.
  for (const char* j : {"-wal", "-shm"}) {
    std::filesystem::path from = WithSuffix(file_, j);
    if (std::filesystem::exists(from, ec))
      std::filesystem::rename(from, WithSuffix(target, j), ec);
  }
  movedAside_ = target;
  Log::Error(std::string(kPrefix) + "stored progress at " + file_.string() +
             " is unreadable (" + reason + "); moved it to " + target.string() +
             " and starting with an empty store");
}

SqlitePrefs::Slot& SqlitePrefs::SlotFor(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Slot{}).first;
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
  return it->second;
}

int SqlitePrefs::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second.value);
  return v ? *v : defaultValue;
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* v = std::get_if<std::string>(&it->second.value)) return *v;
  return std::string(defaultValue);
}

void SqlitePrefs::SetInt(std::string_view key, int value) { SlotFor(key).value = value; }

void SqlitePrefs::SetIntForRun(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Slot{}).first;
  it->second.value = value;  // left clean, so no save writes it
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
  Slot& s = SlotFor(key);
  if (auto* str = std::get_if<std::string>(&s.value)) str->assign(value);
  else s.value = std::string(value);
}

bool SqlitePrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SqlitePrefs::Save() {
  if (dirty_.empty()) return true;
  if (file_.empty()) {
    for (auto* node : dirty_) node->second.dirty = false;
    dirty_.clear();
    return true;
  }
  if (!db_ && !readOnly_) {
    // The file could not be written when opened (full disk, a lock): try again now.
    std::string error;
    bool damaged = false;
    if (Open(error, damaged, true)) {
      Log::Info(std::string(kPrefix) + file_.string() + " is writable again; saving");
    } else {
      Close();
      if (!warnedUnsaved_) Log::Error(std::string(kPrefix) + "save failed: " + error + "; retried at the next save");
      warnedUnsaved_ = true;
      return false;
    }
  }
  if (!db_) return false;  // read-only: said once when opened
  // Sorted keys turn the inserts into one left-to-right walk of the key index.
  std::sort(dirty_.begin(), dirty_.end(), [](auto* a, auto* b) { return a->first < b->first; });
  if (std::string e = Exec(db_, "BEGIN IMMEDIATE"); !e.empty()) {
    Log::Error(std::string(kPrefix) + "save failed: " + e);
    return false;
  }
  int rc = SQLITE_DONE;
  for (auto* node : dirty_) {
    const std::string& key = node->first;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&node->second.value)) {
      sqlite3_bind_int(upsert_, 2, *i);
    } else {
      const std::string& s = std::get<std::string>(node->second.value);
      sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) break;
  }
  sqlite3_clear_bindings(upsert_);
  std::string error = rc == SQLITE_DONE ? Exec(db_, "COMMIT") : Message(db_, rc);
  if (!error.empty()) {
    Exec(db_, "ROLLBACK");
    Log::Error(std::string(kPrefix) + "save failed: " + error);
    return false;
  }
  for (auto* node : dirty_) node->second.dirty = false;
  dirty_.clear();
  return true;
}

void SqlitePrefs::OnApplicationPause(bool paused) {
  if (!paused) return;
  Save();
  // Components hear of the pause after the systems; what they write then goes at frame end.
  flushAfterPause_ = true;
}

void SqlitePrefs::OnFrameEnd(double) {
  if (!flushAfterPause_) return;
  flushAfterPause_ = false;
  Save();
}

std::vector<SqlitePrefs::Entry> SqlitePrefs::Entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, slot] : values_) {
    Entry e;
    e.key = key;
    if (const int* i = std::get_if<int>(&slot.value)) {
      e.number = *i;
    } else {
      e.isString = true;
      e.text = std::get<std::string>(slot.value);
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

bool SqlitePrefs::Find(std::string_view key, Entry& out) const {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  out = Entry{};
  out.key = it->first;
  if (const int* i = std::get_if<int>(&it->second.value)) {
    out.number = *i;
  } else {
    out.isString = true;
    out.text = std::get<std::string>(it->second.value);
  }
  return true;
}

bool SqlitePrefs::ReadFile(const std::filesystem::path& file, std::vector<Entry>& out,
                           std::string& error) {
  return Read(file, out, error, nullptr);
}

bool SqlitePrefs::Read(const std::filesystem::path& file, std::vector<Entry>& out,
                       std::string& error, bool* damaged) {
  if (damaged) *damaged = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    error = "no stored progress at " + file.string();
    return false;
  }
  // A cleanly closed store has no -wal file: opened as immutable it needs no -shm either, so it
  // reads in a read-only directory and leaves nothing behind. With a -wal file (a run that
  // ended abruptly) its last saves are in there, and a read-only connection reads them.
  // An empty one (left by a connection that could not start, on a full disk) holds nothing.
  const auto walSize = std::filesystem::file_size(WithSuffix(file, "-wal"), ec);
  const bool wal = !ec && walSize > 0;
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  uri += wal ? "?mode=ro" : "?immutable=1";
  sqlite3* db = nullptr;
  int rc = OpenConnection(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db);
  int code = rc;
  bool ok = rc == SQLITE_OK;
  if (!ok) error = Message(db, rc);
  std::string verdict = "ok";
  if (ok) {
    // Damage shows in the integrity check, or not at all until a row is read.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      verdict = t ? t : "";
    }
    rc = st ? sqlite3_errcode(db) : rc;
    sqlite3_finalize(st);
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
      ok = false;
      code = rc;
      error = Message(db, rc);
    } else if (verdict != "ok") {
      ok = false;
      code = SQLITE_CORRUPT;
      error = "integrity check: " + verdict;
    }
  }
  if (ok) {
    ok = LoadRows(db, [&](Entry&& e) { out.push_back(std::move(e)); }, error);
    if (!ok) code = sqlite3_extended_errcode(db);
  }
  sqlite3_close_v2(db);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  if (damaged) *damaged = !ok && IsDamage(code);
  if (!ok) error = file.string() + ": " + error;
  return ok;
}

bool SqlitePrefs::RemoveFile(const std::filesystem::path& file, std::string& error) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code ec;
    std::filesystem::remove(WithSuffix(file, suffix), ec);
    if (ec) {
      error = WithSuffix(file, suffix).string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- the game-facing store

namespace {
SqlitePrefs& Store() {
  Runtime& rt = Runtime::Require();
  if (g_cache.runtime == &rt && g_cache.store) return *g_cache.store;
  SqlitePrefs* s = rt.GetSystem<SqlitePrefs>();
  // A runtime set up without a store file (unit tests of game code) gets an empty one in memory.
  if (!s) s = &rt.AddSystem<SqlitePrefs>();
  g_cache = {&rt, s};
  return *s;
}
}  // namespace

namespace PrefsStore {
int GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
std::string GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool HasKey(std::string_view key) { return Store().HasKey(key); }
void Save() { Store().Save(); }
}  // namespace PrefsStore

}  // namespace truck
