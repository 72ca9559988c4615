// The boot scene's flow against the remote-config backend, and the splash: scenes built in code
// with the real components, the connection probe against a loopback server.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "RemoteConfigFixture.h"
#include "ads/AdsRemoteCheck.h"
#include "core/Splash.h"
#include "platform/AdsSdk.h"
#include "platform/Audio.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "runtime/ads/SimulatedAdNetwork.h"

namespace truck {
namespace {
using A = AdsRemoteCheck;

class BootFlowTest : public testing::RemoteConfigTest {
 protected:
  // The probe address is a static of the boot component, so it is set here, before a test body can
  // load the boot scene. A test that needs a live server overrides it before it calls Boot().
  BootFlowTest() {
    // Nothing listens there: a probe fails at once without the network.
    A::probeAddress = "http://127.0.0.1:9/";
    runtime.AddSystem<ads::SimulatedAdNetwork>(runtime, ads::NetworkProfile{});
  }
  // The static outlives the fixture, so the default goes back here; otherwise a loopback address
  // would carry over into whichever test runs next in the process.
  ~BootFlowTest() override { A::probeAddress = A::kDefaultProbeAddress; }

  // Boot at build position 0, the real splash at 1, a menu at 2.
  void Boot() {
    // The order of the AddBuilt calls gives the build positions, so a scene inserted between them
    // shifts those behind it. Logo and BlackPanel start inactive, which lets a test see the moment
    // the boot object shows each of them.
    runtime.scenes().AddBuilt("Boot", [] {
      auto canvas = GameObject::Create("Canvas");
      auto logo = GameObject::Create("Logo", canvas.get());
      logo->SetActive(false);
      GameObject::Create("Particles", logo.get());
      auto black = GameObject::Create("BlackPanel", canvas.get());
      black->SetActive(false);
      auto& boot = GameObject::Create("AdsRemoteCheck")->AddComponent<A>();
      boot.Logo = logo;
      // GetChild gives a plain reference, while the component holds a Ref, so the shared pointer
      // is recovered from the object itself.
      boot.particles = Ref<GameObject>(logo->GetChild(0).shared_from_this());
      boot.BlackPanel = black;
    });
    runtime.scenes().AddBuilt("Splash", [] {
      auto panel = GameObject::Create("LoadingPanel");
      panel->SetActive(false);
      GameObject::Create("Splash")->AddComponent<Splash>().LoadingPanel = panel;
    });
    runtime.scenes().AddBuilt("MainMenu", [] { GameObject::Create("Menu"); });
    // A failed ASSERT in a helper leaves only the helper: the test body goes on after Boot() with
    // the failure recorded.
    ASSERT_TRUE(runtime.LoadNow("Boot"));
  }
  // Game time at which `scene` became active, running at most until `limit`.
  double RunUntilScene(const std::string& scene, double limit) {
    // A frame runs before each look at the active scene, so even a scene that is active already
    // costs one frame. The limit is tested before the frame, so the clock can end one step past
    // it.
    while (runtime.time().time < limit) {
      runtime.Frame();
      if (SceneManager::ActiveSceneName() == scene) return runtime.time().time;
    }
    // No game time is negative, so -1 fails the callers' checks by itself: EXPECT_NEAR(-1, 10.0,
    // 0.1) is off by 11.
    return -1;
  }
  // Gives the first captured line that contains the fragment, so a message logged twice is judged
  // by its earlier appearance.
  std::size_t IndexOf(const std::string& fragment) {
    const auto& lines = Log::Captured();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(fragment) != std::string::npos) return i;
    return std::string::npos;
  }
};

TEST_F(BootFlowTest, ASuccessfulFetchUpdatesTheSwitchesStopsTheProbeAndLeavesForSplashTenSecondsLater) {
  Install(WriteTemplate({{"ads_enabled", "true"}, {"app_open_enabled", "false"}}));
  Boot();
  // The limit is twice the expected time, so a late Splash is reported with its real time and only
  // a missing one gives -1.
  const double splashAt = RunUntilScene("Splash", 20);
  EXPECT_NEAR(splashAt, 10.0, 0.1);
  EXPECT_TRUE(A::isRemoteConfigReady);
  EXPECT_TRUE(A::configFetchedSuccessfully);
  EXPECT_TRUE(A::CanShowAds());
  // The template gives the two switches opposite values, so reading one key for both would show
  // here.
  EXPECT_FALSE(A::CanShowAppOpen());
  const std::vector<std::string> order = {
      "✅ Firebase initialized successfully.", "⏳ Fetching Remote Config...",
      "✅ Remote Config fetched successfully:", "⏳ Waiting 4 seconds before loading Splash...",
      "Google Mobile Ads SDK initialized.", "➡️ Loading Splash scene..."};
  std::size_t last = 0;
  for (const auto& line : order) {
    const std::size_t at = IndexOf(line);
    // npos is the largest size_t and would pass the order check below, so a missing line has to
    // stop the test here. Equal positions are allowed, since one log line may contain two of the
    // fragments.
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_GE(at, last) << line;
    last = at;
  }
  EXPECT_TRUE(AdsSdk::MobileAds::IsInitialized());

  // The boot object persists, and neither probe path starts again.
  A* boot = GameObject::Find("AdsRemoteCheck")->GetComponent<A>();
  ASSERT_NE(boot, nullptr);
  // A successful fetch must cancel the repeating timer. In the offline test the first probe
  // reports shortly after 30 s, so running on to 70 leaves room for a stray one, which would log a
  // line against the dead address.
  EXPECT_FALSE(boot->IsInvoking("CheckInternetConnection"));
  RunUntilTime(70);
  EXPECT_FALSE(Log::Contains("Internet connection"));
  EXPECT_FALSE(Log::Contains("No internet connection"));
  EXPECT_EQ(Log::Count("✅ Remote Config fetched successfully:"), 1u);
}

TEST_F(BootFlowTest, LogoSequenceShowsTheLogoHidesTheParticlesAndEndsOnTheBlackPanel) {
  Install(WriteTemplate({}));
  Boot();
  // These are plain references to objects of the boot scene. The last check, at 6.05 s, comes well
  // before the move to Splash at about 10 s.
  GameObject& logo = *GameObject::Find("Canvas")->FindChild("Logo");
  GameObject& particles = *logo.FindChild("Particles");
  GameObject& black = *GameObject::Find("Canvas")->FindChild("BlackPanel");
  // Each change is caught between two samples: hidden at 1.45 and shown at 1.55 puts the logo at
  // 1.5 s, and 5.95 against 6.05 puts the black panel at 6 s. Moving a delay in the boot object
  // means moving its pair.
  RunUntilTime(1.45);
  EXPECT_FALSE(logo.activeSelf());
  RunUntilTime(1.55);
  EXPECT_TRUE(logo.activeSelf());
  EXPECT_TRUE(particles.activeSelf());
  RunUntilTime(2.05);
  EXPECT_FALSE(particles.activeSelf());
  RunUntilTime(5.95);
  EXPECT_FALSE(black.activeSelf());
  RunUntilTime(6.05);
  EXPECT_TRUE(black.activeSelf());
}

struct FailureCase {
  // Becomes the suffix of the test's name through the generator in the instantiation, so it must
  // be unique in the table and hold only letters, digits and underscores.
  const char* name;
  RemoteConfigOptions::FetchFault fetch;
  DependencyStatus dependencies;
  const char* error;
  // The expected isRemoteConfigReady. The two failures differ: missing dependencies still end up
  // ready, on the built-in defaults, while a failed fetch does not.
  bool ready;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes; it has to stay in the struct's namespace.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The fixture is a GoogleTest Test already, so only the parameter interface is mixed in;
// TestWithParam would add a second Test base. The leading :: is needed because plain testing means
// truck::testing here.
class BootFailure : public BootFlowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BootFailure, TheGameStillReachesSplashTenSecondsAfterTheOutcome) {
  const FailureCase& c = GetParam();
  RemoteConfigOptions o;
  // The template itself is good and turns adverts on, so whatever is missing afterwards comes from
  // the injected fault.
  o.source = WriteTemplate({{"ads_enabled", "true"}});
  o.fetchFault = c.fetch;
  o.dependencies = c.dependencies;
  Install(o);
  Boot();
  EXPECT_NEAR(RunUntilScene("Splash", 20), 10.0, 0.1);
  EXPECT_TRUE(Log::Contains(c.error)) << c.error;
  EXPECT_EQ(A::isRemoteConfigReady, c.ready);
  EXPECT_FALSE(A::configFetchedSuccessfully);
  // Ready with the built-in defaults, or not ready at all.
  EXPECT_EQ(A::CanShowInterstitialPauseLevel3(), c.ready);
  // This switch stays off in both rows, including the ready one, so being ready does not by itself
  // open every advert slot.
  EXPECT_FALSE(A::CanShowInterstitialTrucksUnlock());
}

// Each row breaks one stage and leaves the other healthy, so the expected error line belongs to
// that stage alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BootFailure,
    ::testing::Values(
        FailureCase{"FetchFails", RemoteConfigOptions::FetchFault::Fail, DependencyStatus::Available,
                    "❌ Remote Config fetch failed: ", false},
        FailureCase{"DependenciesMissing", RemoteConfigOptions::FetchFault::None,
                    DependencyStatus::UnavailableMissing,
                    "❌ Could not resolve all Firebase dependencies: UnavailableMissing", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootFlowTest, WithAdsDisabledTheBootLeavesTheAdvertSdkAloneAndLogsFalse) {
  Install(WriteTemplate({{"ads_enabled", "false"}}));
  Boot();
  // The run goes as far as Splash because the successful boot logs the SDK's start before it loads
  // that scene; stopping earlier would make the two checks for its absence prove nothing.
  RunUntilScene("Splash", 20);
  EXPECT_TRUE(Log::Contains("False"));
  EXPECT_FALSE(Log::Contains("Google Mobile Ads SDK initialized."));
  EXPECT_FALSE(AdsSdk::MobileAds::IsInitialized());
}

TEST_F(BootFlowTest, AnUnreachableProbeAddressCountsAsOfflineAndStartsNoFetch) {
  RemoteConfigOptions o;
  // The boot fetch has to fail for this test: a success stops the probe, and nothing would be
  // logged at 30 s.
  o.fetchFault = RemoteConfigOptions::FetchFault::Fail;
  Install(o);
  Boot();
  RunUntilTime(29.9);
  EXPECT_FALSE(Log::Contains("No internet connection"));
  RunUntilTime(30.5);
  // The repeating timer and the per-frame check each start one probe.
  EXPECT_EQ(Log::Count("❌ No internet connection"), 2u);
  EXPECT_FALSE(A::hasInternetConnection);
  // The one fetch is the boot's own; neither of the two failed probes may start another.
  EXPECT_EQ(Log::Count("⏳ Fetching Remote Config..."), 1u);
}

TEST_F(BootFlowTest, AServerErrorStatusCountsAsOffline) {
  testing::LoopbackHttpServer server(503, "down");
  A::probeAddress = server.Url("/");
  RemoteConfigOptions o;
  o.fetchFault = RemoteConfigOptions::FetchFault::Fail;
  Install(o);
  Boot();
  RunUntilTime(30.5);
  // Shows that the offline verdict came from a reply that was received, so a reachable server with
  // status 503 is not enough to count as online.
  EXPECT_GE(server.requests(), 1);
  EXPECT_TRUE(Log::Contains("❌ No internet connection"));
  EXPECT_FALSE(A::hasInternetConnection);
}

// The chain that a probe restarts after the player has left the boot scene updates the switches
// but does not take the player back to the splash.
TEST_F(BootFlowTest, ALaterSuccessUpdatesTheSwitchesWithoutReloadingSplash) {
  testing::LoopbackHttpServer server(200, "ok");
  A::probeAddress = server.Url("/");
  const std::string source = ::testing::TempDir() + "boot_later_success.json";
  // A file left by an earlier run would let the boot fetch succeed, and the later recovery would
  // never be exercised.
  std::filesystem::remove(source);
  Install(source);  // no template yet: the boot fetch fails
  Boot();
  // Splash opens at about 10 s and the menu 12 s after it, so the menu is up near 22 s, inside the
  // limit and before the first probe at 30 s.
  EXPECT_GT(RunUntilScene("MainMenu", 25), 0);
  EXPECT_FALSE(A::isRemoteConfigReady);
  // The temporary stream closes at the end of this statement, so the template is complete on disk
  // before the next frame runs.
  std::ofstream(source) << R"({"parameters": {"ads_enabled": {"defaultValue": {"value": "true"}}}})";

  RunUntilTime(31);
  EXPECT_TRUE(Log::Contains("✅ Internet connection available"));
  EXPECT_TRUE(A::hasInternetConnection);
  EXPECT_TRUE(A::configFetchedSuccessfully);
  EXPECT_TRUE(A::CanShowAds());
  EXPECT_EQ(Log::Count("✅ Remote Config fetched successfully:"), 1u);
  RunUntilTime(60);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  // The single line is from the boot's own move to Splash; the chain restarted by the probe must
  // not add a second.
  EXPECT_EQ(Log::Count("➡️ Loading Splash scene..."), 1u);
  EXPECT_FALSE(Log::Contains("No internet connection"));
}

// ------------------------------------------------------------------ splash

struct TierCase {
  int memoryMb;
  int frameRate;
  int quality;
};
void PrintTo(const TierCase& c, std::ostream* os) { *os << c.memoryMb << " MB"; }

class SplashQuality : public ::testing::TestWithParam<TierCase> {};

TEST_P(SplashQuality, MemoryPicksTheFrameRateAndQualityTier) {
  const TierCase& c = GetParam();
  // Set before the scene loads, because Splash picks its tier during the load. Settings outlive
  // the Runtime, so the value is cleared again once the scene is up.
  Settings::Set("device.memory_mb", std::to_string(c.memoryMb));
  Runtime rt(std::make_unique<VirtualClock>(1.0 / 60));
  rt.scenes().AddBuilt("Splash", [] {
    auto panel = GameObject::Create("LoadingPanel");
    panel->SetActive(false);
    GameObject::Create("Splash")->AddComponent<Splash>().LoadingPanel = panel;
  });
  // A volume other than 1 beforehand, so that the later check can only pass if Splash restored it.
  AudioListener::SetVolume(0.2f);
  ASSERT_TRUE(rt.LoadNow("Splash"));
  Settings::Clear("device.memory_mb");
  EXPECT_EQ(Application::targetFrameRate(), c.frameRate);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(GameObject::Find("LoadingPanel"));
}

// The rows sit on both sides of each boundary, and the upper end belongs to the lower tier: 2100
// MB still gives 30 fps at quality 0, 2101 gives 60 at quality 1. Above that only the quality
// changes, at 4097 and 8201.
INSTANTIATE_TEST_SUITE_P(Tiers, SplashQuality,
                         ::testing::Values(TierCase{2100, 30, 0}, TierCase{2101, 60, 1},
                                           TierCase{4096, 60, 1}, TierCase{4097, 60, 2},
                                           TierCase{8200, 60, 2}, TierCase{8201, 60, 3}),
                         [](const auto& info) { return std::to_string(info.param.memoryMb) + "MB"; });

TEST_F(BootFlowTest, SplashWithoutAFacadeOrWithTheBannerSwitchOffStillOpensTheMenuAfterTwelveSeconds) {
  // No boot scene runs here, so its static switches are set by hand to the state a finished boot
  // would leave.
  A::isRemoteConfigReady = true;
  A::rectmediumbannerEnabled = false;
  runtime.scenes().AddBuilt("Splash", [] {
    auto panel = GameObject::Create("LoadingPanel");
    panel->SetActive(false);
    GameObject::Create("Splash")->AddComponent<Splash>().LoadingPanel = panel;
  });
  runtime.scenes().AddBuilt("MainMenu", [] { GameObject::Create("Menu"); });
  ASSERT_TRUE(runtime.LoadNow("Splash"));
  EXPECT_NEAR(RunUntilScene("MainMenu", 20), 12.0, 0.05);
}

}  // namespace
}  // namespace truck
