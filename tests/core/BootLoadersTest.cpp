// The three simple boot loaders that can stand in for the boot object.
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <string>

#include "RemoteConfigFixture.h"
#include "core/BootLoaders.h"
#include "platform/RemoteConfig.h"
#include "platform/Scenes.h"

namespace truck {
namespace {

class BootLoadersTest : public testing::RemoteConfigTest {
 protected:
  // The loader type is the only difference between the scenes. Splash is registered second and so
  // takes build position 1, the one SceneLoad opens.
  template <class Loader>
  void Start() {
    runtime.scenes().AddBuilt("Boot", [] { GameObject::Create("Loader")->AddComponent<Loader>(); });
    runtime.scenes().AddBuilt("Splash", [] { GameObject::Create("Splash"); });
    ASSERT_TRUE(runtime.LoadNow("Boot"));
  }
  double RunUntilScene(const std::string& scene, double limit) {
    // Looks before the first frame, because a loader may have changed the scene during LoadNow
    // already; the time returned is then the current one.
    if (SceneManager::ActiveSceneName() == scene) return runtime.time().time;
    while (runtime.time().time < limit) {
      runtime.Frame();
      if (SceneManager::ActiveSceneName() == scene) return runtime.time().time;
    }
    return -1;
  }
};

TEST_F(BootLoadersTest, SceneLoadOpensBuildPositionOneAtOnceAndLoadSceneAfterThreeSeconds) {
  Install(WriteTemplate({}));
  Start<SceneLoad>();
  EXPECT_LT(RunUntilScene("Splash", 1), 0.05);

  runtime.scenes().AddBuilt("Boot2", [] { GameObject::Create("Loader")->AddComponent<loadScene>(); });
  ASSERT_TRUE(runtime.LoadNow("Boot2"));
  // The clock runs on from the first half of the test, so both the limit and the measured delay
  // are taken relative to this moment.
  const double start = runtime.time().time;
  // Build position 1 is still "Splash".
  EXPECT_NEAR(RunUntilScene("Splash", start + 5) - start, 3.0, 0.05);
}

struct InitCase {
  const char* name;
  DependencyStatus dependencies;
  RemoteConfigOptions::FetchFault fetch;
  const char* line;
  LogLevel level;
  // Whether the loader got as far as installing its built-in defaults. A failed fetch comes after
  // that step, unavailable dependencies before it.
  bool defaultsInstalled;
};
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class RemoteConfigInitLoader : public BootLoadersTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(RemoteConfigInitLoader, LoadsSplashFourSecondsAfterEveryOutcome) {
  const InitCase& c = GetParam();
  RemoteConfigOptions o;
  // The template leaves out test_key, so a value read for that key later can come only from the
  // defaults.
  o.source = WriteFile(R"({"parameters": {"ads_enabled": {"defaultValue": {"value": "true"}}}})");
  o.dependencies = c.dependencies;
  o.fetchFault = c.fetch;
  Install(o);
  Start<FirebaseRemoteConfigInit>();
  const double at = RunUntilScene("Splash", 10);
  EXPECT_NEAR(at, 4.0, 0.1);
  bool found = false;
  // The whole text must match, and a matching line must also have the right level: a failed fetch
  // is a warning, unavailable dependencies an error. The flag catches the case where no line
  // matches at all.
  for (const auto& line : Log::Captured())
    if (line.text == c.line) {
      found = true;
      EXPECT_EQ(line.level, c.level);
    }
  EXPECT_TRUE(found) << c.line;
  // Even a successful fetch leaves default_value in place, since the template has no such key.
  // Without defaults the lookup gives an empty string.
  EXPECT_EQ(RemoteConfig::GetValue("test_key").StringValue(), c.defaultsInstalled ? "default_value" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigInitLoader,
    ::testing::Values(
        InitCase{"Fetched", DependencyStatus::Available, RemoteConfigOptions::FetchFault::None,
                 "Remote Config fetched and activated!", LogLevel::Info, true},
        InitCase{"FetchFailed", DependencyStatus::Available, RemoteConfigOptions::FetchFault::Fail,
                 "Remote Config fetch failed. Loading Splash anyway.", LogLevel::Warning, true},
        InitCase{"DependenciesUnavailable", DependencyStatus::UnavailableInvalid,
                 RemoteConfigOptions::FetchFault::None,
                 "Could not resolve all Firebase dependencies: UnavailableInvalid", LogLevel::Error, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace truck
