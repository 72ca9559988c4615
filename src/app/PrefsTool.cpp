// The preference store of each runtime, and `truckgame prefs show|reset`.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/RuntimeSetup.h"
#include "runtime/DataDir.h"
#include "runtime/DataDirLock.h"
#include "runtime/Runtime.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

// Keeps a store that the runtime already has. Order 200 comes after the order-100 steps, so the
// default file is looked up once the data directory and settings have been applied.
const bool step = RegisterSetupStep(200, "prefs", [](Runtime& rt, const Options&) {
  if (!rt.GetSystem<SqlitePrefs>()) rt.AddSystem<SqlitePrefs>(SqlitePrefs::DefaultFile());
  return std::string();
});

// Keys and strings are printed as JSON strings so that quotes, separators and non-ASCII text
// read back unambiguously.
std::string Quoted(const std::string& s) {
  // Arguments to dump: -1 keeps the text on one line, false leaves non-ASCII characters as UTF-8,
  // and the replace handler turns invalid bytes into U+FFFD where the default handler would throw.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int Run(const std::vector<std::string>& args) {
  std::string action;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir" && i + 1 < args.size()) {
      DataDir::Set(args[++i]);
    } else if (action.empty() && (args[i] == "show" || args[i] == "reset")) {
      action = args[i];
    } else {
      std::fprintf(stderr, "truckgame prefs: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (!DataDir::Known()) {
    std::fprintf(stderr, "truckgame prefs: %s\n", DataDir::kUnknownMessage);
    return 1;
  }
  const std::filesystem::path file = SqlitePrefs::DefaultFile();
  if (action == "show") {
    std::vector<SqlitePrefs::Entry> entries;
    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      std::fprintf(stderr, "no stored progress at %s\n", file.c_str());
      return 0;
    }
    // Only reads: an integrity check first, no journal files left behind, nothing moved.
    bool damaged = false;
    if (!SqlitePrefs::Read(file, entries, error, &damaged)) {
      std::fprintf(stderr, "truckgame prefs: %s %s\n", damaged ? "damaged store" : "cannot read",
                   error.c_str());
      return 1;
    }
    for (const auto& e : entries) {
      std::string value = e.isString ? Quoted(e.text) : std::to_string(e.number);
      std::printf("%s %s = %s\n", Quoted(e.key).c_str(), e.isString ? "string" : "int",
                  value.c_str());
    }
    return 0;
  }
  if (action == "reset") {
    // Removing the store under a running game would lose what it saves next.
    DataDirLock lock;
    std::string error;
    if (!lock.Take(DataDir::Get(), error)) {
      std::fprintf(stderr, "truckgame prefs: %s\n", error.c_str());
      return 1;
    }
    if (!SqlitePrefs::RemoveFile(file, error)) {
      std::fprintf(stderr, "truckgame prefs: cannot remove %s\n", error.c_str());
      return 1;
    }
    std::printf("stored progress at %s removed\n", file.c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: truckgame prefs show|reset [--data-dir DIR]\n");
  return 2;
}

const bool sub = RegisterSubcommand(
    {"prefs", "prefs show|reset [--data-dir DIR]  print or delete the stored progress", Run});

}  // namespace
}  // namespace truck
