// The run takes its data directory's lock before anything opens the store or the event logs, so
// that a second game on the same directory stops before it has touched anything.
#include "app/RuntimeSetup.h"
#include "runtime/DataDir.h"
#include "runtime/DataDirLock.h"
#include "runtime/Runtime.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {
// After the data directory is chosen (100), before the engine systems (200).
const bool step = RegisterSetupStep(190, "data directory", [](Runtime& rt, const Options&) {
  // A runtime given its own store (a tool's, in memory) leaves the directory alone.
  if (rt.GetSystem<SqlitePrefs>() || rt.GetSystem<DataDirLock>()) return std::string();
  std::string error;
  rt.AddSystem<DataDirLock>().Take(DataDir::Get(), error);
  return error;
});
}  // namespace
}  // namespace truck
