#include <gtest/gtest.h>

#include "RunBinary.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestRuntime.h"
#include "platform/PrefsStore.h"
#include "runtime/Settings.h"
#include "runtime/SqlitePrefs.h"

#include <sqlite3.h>

namespace truck {
namespace {
namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class PrefsFileTest : public ::testing::Test {
 protected:
  PrefsFileTest() {
    char tmpl[] = "/tmp/truck-prefs-XXXXXX";
    dir = mkdtemp(tmpl);
    file = dir / "prefs.sqlite";
    Log::ClearCapture();
    Log::SetStderrLevel(LogLevel::Off);
  }
  ~PrefsFileTest() override {
    Log::SetStderrLevel(LogLevel::Info);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // What another process would read from the file right now.
  std::map<std::string, std::string> OnDisk() {
    std::vector<SqlitePrefs::Entry> entries;
    std::string error;
    EXPECT_TRUE(SqlitePrefs::ReadFile(file, entries, error)) << error;
    std::map<std::string, std::string> out;
    for (auto& e : entries) out[e.key] = e.isString ? "s:" + e.text : std::to_string(e.number);
    return out;
  }
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir, file;
};

TEST_F(PrefsFileTest, KeysAndStringsThatLookLikeSqlRoundTripUnchanged) {
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"SavedName", "O'Brien \"the\" driver"},
      {"semi;colon", "a; DROP TABLE prefs; --"},
      {"'); DELETE FROM prefs; --", "value"},
      {"Zoë_🚚", "Grüße, 東京 🚚"},
      {"empty", ""},
      {"multi\nline", "line1\nline2\ttab"},
  };
  const std::vector<std::pair<std::string, int>> ints = {
      {"totalcash", 5000}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -1}, {"levels0", 1}};
  {
    SqlitePrefs store(file);
    for (auto& [k, v] : strings) store.SetString(k, v);
    for (auto& [k, v] : ints) store.SetInt(k, v);
    store.SetString("kind", "was a string");
    store.SetInt("kind", 3);  // the last write decides the kind
    ASSERT_TRUE(store.Save());
  }
  SqlitePrefs store(file);
  EXPECT_EQ(store.Count(), strings.size() + ints.size() + 1);
  for (auto& [k, v] : strings) {
    EXPECT_TRUE(store.HasKey(k)) << k;
    EXPECT_EQ(store.GetString(k, "default"), v) << k;
    EXPECT_EQ(store.GetInt(k, -7), -7) << "a string key reads as the integer default: " << k;
  }
  for (auto& [k, v] : ints) {
    EXPECT_EQ(store.GetInt(k, 0), v) << k;
    EXPECT_EQ(store.GetString(k, "d"), "d") << k;
  }
  EXPECT_EQ(store.GetInt("kind", 0), 3);
  EXPECT_FALSE(store.HasKey("Kind")) << "keys are case-sensitive";
  EXPECT_FALSE(store.HasKey("absent"));
  EXPECT_EQ(store.GetInt("absent", 42), 42);
  EXPECT_EQ(store.GetString("absent", "x"), "x");
  EXPECT_FALSE(Log::Contains("[PrefsStore]"));
}

TEST_F(PrefsFileTest, SigkillRightAfterSaveLosesNothingThatWasSaved) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child never returns into the test framework: it saves and dies at once.
    auto* store = new SqlitePrefs(file);
    for (int i = 0; i < 200; ++i) store->SetInt("Truck_Purchased_" + std::to_string(i), i);
    store->SetString("SavedName", "kill -9");
    store->Save();
    store->SetInt("unsaved", 1);  // never saved: an abrupt end may lose it
    kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  SqlitePrefs store(file);
  EXPECT_TRUE(store.movedAside().empty());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(store.GetInt("Truck_Purchased_" + std::to_string(i), -1), i);
  EXPECT_EQ(store.GetString("SavedName", ""), "kill -9");
  EXPECT_FALSE(store.HasKey("unsaved")) << "the child was not killed abruptly";
}

// A value set without save becomes durable at each of these moments.
TEST_F(PrefsFileTest, UnsavedValuesAreWrittenOnQuitSceneLoadAndPause) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> trigger;
  };
  const std::vector<Case> cases = {
      {"quit", [](Runtime& rt) { rt.Shutdown(); }},
      {"scene load", [](Runtime& rt) { rt.LoadNow("Other"); }},
      {"requested scene load", [](Runtime& rt) { rt.RequestLoad("Other"); rt.Frame(); }},
      {"pause", [](Runtime& rt) { rt.SendApplicationPause(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    Runtime rt;
    rt.AddSystem<SqlitePrefs>(file);
    rt.scenes().AddBuilt("Menu", [] { GameObject::Create("A"); });
    rt.scenes().AddBuilt("Other", [] { GameObject::Create("B"); });
    ASSERT_TRUE(rt.LoadNow("Menu"));
    PrefsStore::SetInt("Modes", 1);
    PrefsStore::SetString("main", "1");
    rt.Frame();
    EXPECT_TRUE(OnDisk().empty()) << "nothing is written before the moment";
    c.trigger(rt);
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"Modes", "1"}, {"main", "s:1"}}));
  }
}

class WritesOnPause : public Component {
 public:
  void OnApplicationPause(bool paused) override {
    if (paused) PrefsStore::SetInt("control", 1);
  }
};

TEST_F(PrefsFileTest, WhatComponentsWriteWhenPausedIsWrittenByTheEndOfTheFrame) {
  Runtime rt;
  rt.AddSystem<SqlitePrefs>(file);
  rt.scenes().AddBuilt("S", [] { GameObject::Create("A")->AddComponent<WritesOnPause>(); });
  ASSERT_TRUE(rt.LoadNow("S"));
  rt.SendApplicationPause(true);
  rt.Frame();
  EXPECT_EQ(OnDisk()["control"], "1");
}

TEST_F(PrefsFileTest, AnUnreadableFileIsMovedAsideKeptAndTheStoreStartsEmpty) {
  // A real store file with enough rows to span many pages.
  {
    SqlitePrefs store(file);
    for (int i = 0; i < 3000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    ASSERT_TRUE(store.Save());
  }
  const std::string good = Bytes(file);
  ASSERT_GT(good.size(), 64 * 1024u);
  std::string damagedPage = good;
  for (std::size_t i = good.size() / 2; i < good.size() / 2 + 4096; ++i) damagedPage[i] = '\x5a';

  const std::vector<std::pair<const char*, std::string>> cases = {
      {"garbage", "this is not a database at all, just some text\n"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"header only", good.substr(0, 100)},
      {"damaged page", damagedPage},
      {"random bytes", std::string(8192, '\xa7')},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    { std::ofstream(file, std::ios::binary) << content; }
    Log::ClearCapture();

    SqlitePrefs store(file);
    EXPECT_TRUE(store.IsFileBacked());
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.GetInt("key1", -1), -1);
    ASSERT_FALSE(store.movedAside().empty());
    EXPECT_EQ(Bytes(store.movedAside()), content) << "the old file is kept as it was";
    EXPECT_EQ(Log::Count("[PrefsStore] stored progress at"), 1u);
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);

    // The fresh store works normally.
    store.SetInt("totalcash", 5000);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"totalcash", "5000"}}));
  }
}

TEST_F(PrefsFileTest, AFileLockedByAnotherProcessIsNotMovedAsideAndItsProgressSurvives) {
  {
    SqlitePrefs store(file);
    store.SetInt("totalcash", 700);
    ASSERT_TRUE(store.Save());
  }
  Settings::Set("prefs.busy_timeout_ms", "20");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "UPDATE prefs SET value = value", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    SqlitePrefs store(file);
    EXPECT_TRUE(store.movedAside().empty());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(Log::Contains("[PrefsStore] cannot use"));
    store.SetInt("totalcash", 800);
    EXPECT_EQ(store.GetInt("totalcash", 0), 800);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Settings::Clear("prefs.busy_timeout_ms");
  SqlitePrefs store(file);
  EXPECT_EQ(store.GetInt("totalcash", 0), 700) << "the stored progress is intact";
}

TEST_F(PrefsFileTest, SaveWritesOnlyWhenSomethingChangedAndKeepsLaterValues) {
  SqlitePrefs store(file);
  store.SetInt("a", 1);
  store.SetInt("a", 2);
  EXPECT_EQ(store.PendingCount(), 1u);
  EXPECT_EQ(store.GetInt("a", 0), 2) << "reads return a write at once";
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.PendingCount(), 0u);
  store.SetInt("b", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"a", "2"}, {"b", "3"}}));
}

using PrefsFacadeTest = testing::RuntimeTest;
TEST_F(PrefsFacadeTest, ARuntimeWithoutAStoreFileGetsAnEmptyOneInMemory) {
  EXPECT_FALSE(PrefsStore::HasKey("FirstTimeLaunch"));
  EXPECT_EQ(PrefsStore::GetInt("totalcash"), 0);
  EXPECT_EQ(PrefsStore::GetString("LastClaimTime"), "");
  PrefsStore::SetInt("totalcash", 5000);
  PrefsStore::Save();
  EXPECT_EQ(PrefsStore::GetInt("totalcash"), 5000);
  // Each runtime has its own store.
  {
    Runtime other;
    EXPECT_FALSE(PrefsStore::HasKey("totalcash"));
  }
  EXPECT_EQ(PrefsStore::GetInt("totalcash"), 5000);
}

TEST(PrefsTool, ShowPrintsEveryValueAndResetRemovesTheFile) {
  char tmpl[] = "/tmp/truck-prefs-tool-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  {
    SqlitePrefs store(dir / "prefs.sqlite");
    store.SetInt("totalcash", 5000);
    store.SetString("SavedName", "Ann \"A\"; Zoë");
  }
  auto run = [&](const std::string& args) {
    std::string out;
    const int rc = testing::RunBinary("prefs " + args + " --data-dir " + dir.string(), &out);
    return std::make_pair(rc, out);
  };
  auto [rc, out] = run("show");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "\"SavedName\" string = \"Ann \\\"A\\\"; Zoë\"\n\"totalcash\" int = 5000\n");
  std::tie(rc, out) = run("reset");
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
  EXPECT_EQ(run("frobnicate").first, 2);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
