// The static engine services of the platform headers, answered by the current runtime.
#include <algorithm>

#include "platform/Scenes.h"
#include "platform/Time.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {
// Fetches the current runtime afresh on each call, so these free functions hold no state of their
// own and follow whichever runtime Require() returns at that moment.
TimeState& T() { return Runtime::Require().time(); }
}  // namespace

namespace Time {
double time() { return T().time; }
double deltaTime() { return T().deltaTime; }
double unscaledTime() { return T().unscaledTime; }
double unscaledDeltaTime() { return T().unscaledDeltaTime; }
// Asks the clock at the moment of the call, where the functions above return values stored in the
// TimeState.
double realtimeSinceStartup() { return Runtime::Require().clock().Seconds(); }
double fixedDeltaTime() { return T().fixedDeltaTime; }
// The step is held at 0.0001 s or more: passing 0 or -1 stores 1e-4, so this setter cannot store a
// zero step.
void SetFixedDeltaTime(double seconds) { T().fixedDeltaTime = std::max(1e-4, seconds); }
double timeScale() { return T().timeScale; }
// A negative scale is stored as 0, while 0 itself is accepted.
void SetTimeScale(double scale) { T().timeScale = std::max(0.0, scale); }
std::int64_t frameCount() { return T().frameCount; }
DateTime Now() { return Runtime::Require().clock().LocalNow(); }
}  // namespace Time

namespace Application {
int targetFrameRate() { return T().targetFrameRate; }
void SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
void Quit() { Runtime::Require().RequestQuit(); }
bool IsQuitting() { return Runtime::Require().QuitRequested(); }
}  // namespace Application

namespace QualitySettings {
int GetQualityLevel() { return T().qualityLevel; }
// The second argument is ignored. A negative level becomes 0, and no upper bound is applied here.
void SetQualityLevel(int level, bool) { T().qualityLevel = std::max(0, level); }
}  // namespace QualitySettings

namespace SceneManager {
void LoadScene(std::string_view name) { Runtime::Require().RequestLoad(name); }
void LoadScene(int buildIndex) { Runtime::Require().RequestLoad(buildIndex); }
const std::string& ActiveSceneName() { return Runtime::Require().activeSceneName(); }
int ActiveSceneBuildIndex() { return Runtime::Require().activeSceneBuildIndex(); }
int SceneCountInBuild() { return Runtime::Require().scenes().Count(); }
}  // namespace SceneManager

}  // namespace truck
