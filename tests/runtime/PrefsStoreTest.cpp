/*
 * Checks that saved progress survives awkward strings, sudden death, damaged files, locks, full
 * disks and read-only mounts. Most tests write through one store in an inner scope, let it close,
 * and then open the same file again, so what they compare has really been through the disk. OnDisk
 * reads the file apart from any open store, which separates values held in memory from values
 * written. The last tests cover the static access through the current runtime and the command-line
 * tool that prints or removes the file.
 */
#include <gtest/gtest.h>

#include "RunBinary.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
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
  // mkdtemp writes the unique name into its argument, so that has to be a writable array. The
  // captured log is cleared so that later checks on it see this test's lines alone, and printing
  // is switched off because many of these tests provoke errors.
  PrefsFileTest() {
    char tmpl[] = "/tmp/truck-prefs-XXXXXX";
    dir = mkdtemp(tmpl);
    file = dir / "prefs.sqlite";
    Log::ClearCapture();
    Log::SetStderrLevel(LogLevel::Off);
  }
  ~PrefsFileTest() override {
    Log::SetStderrLevel(LogLevel::Info);
    // With an error code, remove_all reports failure without throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // What another process would read from the file right now.
  std::map<std::string, std::string> OnDisk() {
    std::vector<SqlitePrefs::Entry> entries;
    std::string error;
    EXPECT_TRUE(SqlitePrefs::ReadFile(file, entries, error)) << error;
    std::map<std::string, std::string> out;
    // Strings get the prefix "s:" so that the text "1" and the integer 1 compare as different: a
    // value stored as the wrong kind would otherwise go unnoticed.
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
    // The store lives in its own scope, so the one opened below has nothing but the file to read
    // from.
    SqlitePrefs store(file);
    for (auto& [k, v] : strings) store.SetString(k, v);
    for (auto& [k, v] : ints) store.SetInt(k, v);
    store.SetString("kind", "was a string");
    store.SetInt("kind", 3);  // the last write decides the kind
    ASSERT_TRUE(store.Save());
  }
  SqlitePrefs store(file);
  // The extra 1 is "kind", which was written twice but counts once: 6 strings + 5 integers + 1 =
  // 12.
  EXPECT_EQ(store.Count(), strings.size() + ints.size() + 1);
  for (auto& [k, v] : strings) {
    EXPECT_TRUE(store.HasKey(k)) << k;
    EXPECT_EQ(store.GetString(k, "default"), v) << k;
    EXPECT_EQ(store.GetInt(k, -7), -7) << "a string key reads as the integer default: " << k;
  }
  for (auto& [k, v] : ints) {
    EXPECT_EQ(store.GetInt(k, 0), v) << k;
    // The rule holds both ways: asking for the other kind gives the caller's default, with no
    // conversion and, as the end of the test checks, no log line.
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
  // The fork comes before any store is opened, since an SQLite connection must not be carried from
  // a parent into its child.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child never returns into the test framework: it saves and dies at once.
    auto* store = new SqlitePrefs(file);
    for (int i = 0; i < 200; ++i) store->SetInt("Truck_Purchased_" + std::to_string(i), i);
    store->SetString("SavedName", "kill -9");
    store->Save();
    store->SetInt("unsaved", 1);  // never saved: an abrupt end may lose it
    // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything. What the
    // parent finds in the file is there because of Save alone.
    kill(getpid(), SIGKILL);
    // Reached just if the kill fails. The parent then sees a normal exit instead of a signal and
    // the test stops there.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  SqlitePrefs store(file);
  // A file left by a killed process must open as a good store and not be mistaken for a damaged
  // one.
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
    // All cases share one path, so the previous case's values have to go before this one can show
    // that nothing is written early.
    fs::remove(file);
    Runtime rt;
    rt.AddSystem<SqlitePrefs>(file);
    rt.scenes().AddBuilt("Menu", [] { GameObject::Create("A"); });
    rt.scenes().AddBuilt("Other", [] { GameObject::Create("B"); });
    ASSERT_TRUE(rt.LoadNow("Menu"));
    PrefsStore::SetInt("Modes", 1);
    PrefsStore::SetString("main", "1");
    // An ordinary frame goes by with two values pending, to show that frames as such do not write
    // them.
    rt.Frame();
    EXPECT_TRUE(OnDisk().empty()) << "nothing is written before the moment";
    c.trigger(rt);
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"Modes", "1"}, {"main", "s:1"}}));
  }
}

class WritesOnPause : public Component {
 public:
  // Writes in the middle of the pause, when the store may already have done its own saving for it.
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
  // The frame after the pause has to pick up such late writes, so the order in which the store and
  // the components hear of the pause does not matter.
  rt.Frame();
  EXPECT_EQ(OnDisk()["control"], "1");
}

TEST_F(PrefsFileTest, AnUnreadableFileIsMovedAsideKeptAndTheStoreStartsEmpty) {
  // A real store file with enough rows to span many pages.
  {
    SqlitePrefs store(file);
    // 3000 values of 40 bytes are at least 120,000 bytes, comfortably above the 64 KB required
    // below, so the middle of the file is far from its header.
    for (int i = 0; i < 3000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    ASSERT_TRUE(store.Save());
  }
  const std::string good = Bytes(file);
  ASSERT_GT(good.size(), 64 * 1024u);
  std::string damagedPage = good;
  // Overwrites 4096 bytes from the middle on. The header at the start stays valid, so looking at
  // the first bytes is not enough to notice this damage.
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
    // Clears the previous case's store and the file it moved aside, along with any journal files,
    // which SQLite could otherwise apply to the new content.
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    { std::ofstream(file, std::ios::binary) << content; }
    Log::ClearCapture();

    SqlitePrefs store(file);
    // The replacement must be a real file again, not a store in memory that would lose the new
    // progress on exit.
    EXPECT_TRUE(store.IsFileBacked());
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.GetInt("key1", -1), -1);
    ASSERT_FALSE(store.movedAside().empty());
    EXPECT_EQ(Bytes(store.movedAside()), content) << "the old file is kept as it was";
    // The capture was cleared for this case, so one match means the player's loss is reported
    // exactly once. The next line also requires it to be an error and the last thing logged.
    EXPECT_EQ(Log::Count("[PrefsStore] stored progress at"), 1u);
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);

    // The fresh store works normally.
    store.SetInt("totalcash", 5000);
    ASSERT_TRUE(store.Save());
    // Just the new value may be on disk: no rows of the damaged store come back.
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"totalcash", "5000"}}));
  }
}

TEST_F(PrefsFileTest, AFileLockedByAnotherProcessIsNotMovedAsideAndItsProgressSurvives) {
  {
    SqlitePrefs store(file);
    store.SetInt("totalcash", 700);
    ASSERT_TRUE(store.Save());
  }
  // Keeps the wait for the lock down to 20 ms. The setting is global, so it is cleared again
  // before the test ends.
  Settings::Set("prefs.busy_timeout_ms", "20");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // A second connection plays the other process. The exclusive locking mode matters because in
  // write-ahead mode BEGIN EXCLUSIVE alone would still let others read, and the update makes sure
  // the lock is really taken.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "UPDATE prefs SET value = value", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    SqlitePrefs store(file);
    EXPECT_TRUE(store.movedAside().empty());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(Log::Contains("[PrefsStore] cannot write"));
    // The store still works from memory while the file is out of reach. It is closed with the lock
    // still held, so 800 cannot get to the file, and the 700 read at the end is the older value
    // left untouched.
    store.SetInt("totalcash", 800);
    EXPECT_EQ(store.GetInt("totalcash", 0), 800);
  }
  // The lock has to be released before the file is opened again, or the last store could not read
  // it either.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Settings::Clear("prefs.busy_timeout_ms");
  SqlitePrefs store(file);
  EXPECT_EQ(store.GetInt("totalcash", 0), 700) << "the stored progress is intact";
}

// A small tmpfs of our own, for the full-disk and read-only cases; needs root.
class TmpfsMount {
 public:
  // The user id is tested first, so without root no mount is attempted. Failure is not an error
  // here: callers ask mounted() and skip their test.
  explicit TmpfsMount(const fs::path& at, const char* size) : at_(at) {
    fs::create_directories(at);
    const std::string cmd = "mount -t tmpfs -o size=" + std::string(size) + " tmpfs " + at.string() + " 2>/dev/null";
    mounted_ = geteuid() == 0 && std::system(cmd.c_str()) == 0;
  }
  // The mount is a local of the test body, so it is undone before the fixture removes the
  // directory around it. Stores on it must be closed by then, because a busy mount cannot be
  // unmounted.
  ~TmpfsMount() {
    if (mounted_) std::system(("umount " + at_.string()).c_str());
  }
  bool mounted() const { return mounted_; }
  bool Remount(const char* mode) {
    return std::system(("mount -o remount," + std::string(mode) + " " + at_.string()).c_str()) == 0;
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(PrefsFileTest, OnAFullDiskIntactProgressStaysAndIsSavedOnceThereIsRoom) {
  TmpfsMount disk(dir / "disk", "256k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  // Moves the fixture's path onto the small disk, so OnDisk reads from there too.
  file = dir / "disk" / "prefs.sqlite";
  {
    SqlitePrefs store(file);
    store.SetInt("totalcash", 700);
    ASSERT_TRUE(store.Save());
  }
  // Fill the disk to the last byte.
  {
    std::ofstream filler(dir / "disk" / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Writes until the stream fails. Whole blocks can leave a little space behind, so a second
    // file takes up the rest byte by byte.
    while (filler.write(block.data(), block.size())) {}
  }
  {
    std::ofstream filler(dir / "disk" / "filler2", std::ios::binary);
    while (filler.put('f')) {}
  }
  Log::ClearCapture();
  {
    SqlitePrefs store(file);
    EXPECT_TRUE(store.movedAside().empty()) << "intact progress is never moved aside";
    EXPECT_EQ(store.GetInt("totalcash", 0), 700);
    EXPECT_TRUE(Log::Contains("[PrefsStore] cannot write")) << "the trouble is logged";
    store.SetInt("totalcash", 900);
    // The failed save must say so and keep the value pending. Once the fillers are gone, the
    // second Save succeeds without the value being set again.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.PendingCount(), 1u) << "kept for the next save";
    fs::remove(dir / "disk" / "filler");
    fs::remove(dir / "disk" / "filler2");
    EXPECT_TRUE(store.Save()) << "retried once there is room";
  }
  // Looks at the whole disk for a file set aside as corrupt, since a lack of space must not be
  // taken for damage.
  for (const auto& e : fs::directory_iterator(dir / "disk"))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"totalcash", "900"}}));
}

TEST_F(PrefsFileTest, AStoreOnAReadOnlyMountShowsItsProgressAndSavingIsOff) {
  TmpfsMount disk(dir / "disk", "1m");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  file = dir / "disk" / "prefs.sqlite";
  {
    SqlitePrefs store(file);
    store.SetInt("totalcash", 700);
    // Neither value is saved explicitly: closing the store writes them.
    store.SetString("SavedName", "Ann");
  }  // closed cleanly: no -wal, no -shm
  ASSERT_FALSE(fs::exists(dir / "disk" / "prefs.sqlite-wal"));
  // Done while no store is open, because a file system with files open for writing cannot be made
  // read-only.
  ASSERT_TRUE(disk.Remount("ro"));
  Log::ClearCapture();
  {
    SqlitePrefs store(file);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("totalcash", 0), 700);
    EXPECT_EQ(store.GetString("SavedName", ""), "Ann");
    EXPECT_TRUE(Log::Contains("is read-only")) << "and says saving is off";
    EXPECT_TRUE(Log::Contains("saving is off"));
    store.SetInt("totalcash", 1);
    // On a read-only store a failed save is the expected outcome; the program run below still
    // shows 700, not the 1 just set.
    EXPECT_FALSE(store.Save());
  }
  std::string out;
  EXPECT_EQ(testing::RunBinary("prefs show --data-dir " + (dir / "disk").string(), &out), 0) << out;
  EXPECT_NE(out.find("\"totalcash\" int = 700"), std::string::npos) << out;
  ASSERT_TRUE(disk.Remount("rw"));
}

TEST_F(PrefsFileTest, SaveWritesOnlyWhenSomethingChangedAndKeepsLaterValues) {
  SqlitePrefs store(file);
  store.SetInt("a", 1);
  store.SetInt("a", 2);
  // Pending changes are counted by key, not by write: two values set for "a" make one change, and
  // the later one wins.
  EXPECT_EQ(store.PendingCount(), 1u);
  EXPECT_EQ(store.GetInt("a", 0), 2) << "reads return a write at once";
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.PendingCount(), 0u);
  store.SetInt("b", 3);
  ASSERT_TRUE(store.Save());
  // The second save wrote "b" and left "a" from the first one in place.
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"a", "2"}, {"b", "3"}}));
}

using PrefsFacadeTest = testing::RuntimeTest;
TEST_F(PrefsFacadeTest, ARuntimeWithoutAStoreFileGetsAnEmptyOneInMemory) {
  EXPECT_FALSE(PrefsStore::HasKey("FirstTimeLaunch"));
  // With no default passed in, a missing integer reads as 0 and a missing string as empty text.
  EXPECT_EQ(PrefsStore::GetInt("totalcash"), 0);
  EXPECT_EQ(PrefsStore::GetString("LastClaimTime"), "");
  PrefsStore::SetInt("totalcash", 5000);
  PrefsStore::Save();
  EXPECT_EQ(PrefsStore::GetInt("totalcash"), 5000);
  // Each runtime has its own store.
  {
    // The static functions go to the newest runtime while it lives. When it is destroyed at the
    // end of this scope they must reach the earlier one again, whose 5000 is still there.
    Runtime other;
    EXPECT_FALSE(PrefsStore::HasKey("totalcash"));
  }
  EXPECT_EQ(PrefsStore::GetInt("totalcash"), 5000);
}

TEST(PrefsTool, ShowPrintsEveryValueAndResetRemovesTheFile) {
  char tmpl[] = "/tmp/truck-prefs-tool-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  {
    // Written without Save; the store has to be closed before the tool reads the file.
    SqlitePrefs store(dir / "prefs.sqlite");
    store.SetInt("totalcash", 5000);
    store.SetString("SavedName", "Ann \"A\"; Zoë");
  }
  // Runs the real program on this directory and returns its exit code with what it printed.
  auto run = [&](const std::string& args) {
    std::string out;
    const int rc = testing::RunBinary("prefs " + args + " --data-dir " + dir.string(), &out);
    return std::make_pair(rc, out);
  };
  auto [rc, out] = run("show");
  EXPECT_EQ(rc, 0);
  // Sorted by key, not by order of writing: "totalcash" was stored first but comes second. Quotes
  // inside a value are escaped with a backslash, while the semicolon and the ë are printed as they
  // are.
  EXPECT_EQ(out, "\"SavedName\" string = \"Ann \\\"A\\\"; Zoë\"\n\"totalcash\" int = 5000\n");
  std::tie(rc, out) = run("reset");
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
  // An unknown subcommand gives exit code 2, distinct from the 1 used for a damaged store.
  EXPECT_EQ(run("frobnicate").first, 2);

  // A damaged store is reported, exit 1, and only read: nothing moved, no journal files made.
  {
    SqlitePrefs store(dir / "prefs.sqlite");
    for (int i = 0; i < 3000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
  }
  std::string bytes;
  {
    std::ifstream in(dir / "prefs.sqlite", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Damages the middle and leaves the header alone, so the tool has to find the fault in the data
  // itself.
  for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i) bytes[i] = '\x5a';
  { std::ofstream(dir / "prefs.sqlite", std::ios::binary) << bytes; }
  std::tie(rc, out) = run("show");
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("damaged store"), std::string::npos) << out;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "truckgame.lock") left.push_back(e.path().filename().string());  // reset's lock
  // Nothing else may be in the directory: a file moved aside, or a -wal or -shm file, would show
  // that the tool did more than read.
  EXPECT_EQ(left, std::vector<std::string>{"prefs.sqlite"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
