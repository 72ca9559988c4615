// The player's weather: what each weather sets, the stored choice at scene start, and the picker
// with its preview, cancel, advert paths and the truck it holds still.
#include "WeatherFixture.h"
#include "ads/AdsFacadeFixture.h"
#include "level/GamePlay.h"
#include "runtime/Settings.h"

namespace truck::testing {
namespace {

using W = WeatherManager::WeatherType;

// Each test stores or sets what it needs first and then calls Start, because the stored weather
// and the device memory take effect as the scene loads. After that it drives the manager and
// compares the whole scene with ExpectLook.
class WeatherManagerTest : public AdsFacadeTest {
 protected:
  // 8192 MB lies above the 4099 MB limit, so the roomy rain stays on unless a test lowers the
  // figure, and "lan" lets the accept paths reach the adverts. Settings outlive a test, hence the
  // clearing in the destructor.
  WeatherManagerTest() {
    Settings::Set("device.memory_mb", "8192");
    Settings::Set("device.reachability", "lan");
  }
  ~WeatherManagerTest() override { Settings::ClearAll(); }

  // The weather scene alone, or (withFacade) inside the facade's scene.
  void Start(bool withFacade = false) {
    // The hook is set before the inherited Build() runs, so the weather objects are made in the
    // same scene as the advert objects.
    if (withFacade) {
      customise = [this](AdsController&, AdmobManager&) { scene.Build(); };
      Build();
    } else {
      LoadBuilt("Weather", [this] { scene.Build(); });
    }
  }
  // The default -99 is neither a weather (0 to 2) nor one of the stray values tested below, so a
  // missing key cannot pass for a stored one.
  int Stored() { return PrefsStore::GetInt(keys::SelectedWeather, -99); }

  struct Look {
    Color sun;
    float intensity;
    Material* sky;
    bool rain;
    float wetness, reflection;
    const char* mark;
  };
  // Colours, intensities and wetness are read from the manager's own fields, so retuning them
  // breaks no test, while the reflection values are fixed here. It needs a built scene, as it
  // dereferences scene.weather.
  Look LookOf(W w) {
    const WeatherManager& m = *scene.weather;
    switch (w) {
      case W::Rain: return {m.rainLightColor, m.rainIntensity, scene.rain.get(), true, m.rainWetness, 0.55f, "RainMark"};
      case W::Evening: return {m.eveningLightColor, m.eveningIntensity, scene.evening.get(), false, m.dryWetness, 0.35f, "EveningMark"};
      default: return {m.dayLightColor, m.dayIntensity, scene.day.get(), false, m.dryWetness, 0.35f, "DayMark"};
    }
  }
  // The stored key is part of the look, and a preview already writes it. The key therefore cannot
  // tell a preview from a kept weather; tests that care check lastSavedWeather as well.
  void ExpectLook(W w) {
    const Look l = LookOf(w);
    SCOPED_TRACE(ToString(w));
    EXPECT_EQ(scene.sun->color, l.sun);
    EXPECT_FLOAT_EQ(scene.sun->intensity, l.intensity);
    EXPECT_EQ(RenderSettings::Get().skybox.get(), l.sky);
    EXPECT_EQ(scene.rainA->activeSelf(), l.rain);
    EXPECT_EQ(scene.rainB->activeSelf(), l.rain);
    EXPECT_FLOAT_EQ(scene.RoadWetness(*scene.road), l.wetness);
    EXPECT_FLOAT_EQ(scene.RoadWetness(*scene.roadFar), l.wetness);
    EXPECT_FLOAT_EQ(RenderSettings::Get().reflectionIntensity, l.reflection);
    // The std::string makes this a comparison of text; two const char* would compare addresses.
    EXPECT_EQ(scene.dayMark->activeSelf(), std::string(l.mark) == "DayMark");
    EXPECT_EQ(scene.rainMark->activeSelf(), std::string(l.mark) == "RainMark");
    EXPECT_EQ(scene.eveningMark->activeSelf(), std::string(l.mark) == "EveningMark");
    EXPECT_EQ(Stored(), static_cast<int>(w));
  }

  WeatherScene scene;
};

TEST_F(WeatherManagerTest, TheStoredWeatherIsAppliedWhenThePlaySceneStarts) {
  // The case without a key must stay first: starting the scene writes the key, here 0 for day, so
  // no later round would find it missing.
  struct Case {
    int stored;  // -1: no key yet
    W expected;
  } cases[] = {{-1, W::Day}, {0, W::Day}, {1, W::Rain}, {2, W::Evening}};
  for (const Case& c : cases) {
    if (c.stored >= 0) PrefsStore::SetInt(keys::SelectedWeather, c.stored);
    scene = WeatherScene{};
    Start();
    ExpectLook(c.expected);
    EXPECT_EQ(scene.weather->lastSavedWeather, c.expected);
    EXPECT_FALSE(scene.panel->activeSelf()) << "the confirm panel starts closed";
    // The fixture gives the sun soft shadows, so None shows that the start switched them off.
    EXPECT_EQ(scene.sun->shadows, LightShadows::None);
    EXPECT_FALSE(scene.kerb->HasPropertyBlock()) << "renderers of other materials are left alone";
    EXPECT_EQ(scene.roadFar->propertyBlock().GetColor("_Color"), (Color{0.5f, 0.5f, 0.5f, 1}))
        << "the wetness is added to a renderer's own overrides";
    EXPECT_FLOAT_EQ(scene.asphalt->GetFloat("_Wetness"), 0) << "the shared material keeps its values";
  }
  EXPECT_TRUE(Log::Contains("Weather set to: Evening"));
}

TEST_F(WeatherManagerTest, AStoredValueOutsideTheWeathersChangesNothingButTheMarks) {
  for (int stored : {-1, 3, 7}) {
    PrefsStore::SetInt(keys::SelectedWeather, stored);
    scene = WeatherScene{};
    Start();
    SCOPED_TRACE(stored);
    // These are the colour and intensity the fixture gave the sun, unlike a weather's own values.
    EXPECT_EQ(scene.sun->color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(scene.sun->intensity, 0.25f);
    EXPECT_EQ(RenderSettings::Get().skybox, nullptr);
    EXPECT_TRUE(scene.rainA->activeSelf());
    EXPECT_FALSE(scene.road->HasPropertyBlock());
    EXPECT_FALSE(scene.dayMark->activeSelf());
    EXPECT_FALSE(scene.rainMark->activeSelf());
    EXPECT_FALSE(scene.eveningMark->activeSelf());
    EXPECT_EQ(Stored(), stored) << "written back unchanged";
  }
}

TEST_F(WeatherManagerTest, TheRoomyDevicesRainGoesOffAtMost4099Megabytes) {
  // 4099 and 4100 sit on either side of the limit; 2048 is a device well below it.
  for (auto [memory, on] : {std::pair{"4099", false}, std::pair{"4100", true}, std::pair{"2048", false}}) {
    Settings::Set("device.memory_mb", memory);
    // Stored again in each round, so the first check is by day whatever the rain call of the round
    // before left behind.
    PrefsStore::SetInt(keys::SelectedWeather, 0);
    scene = WeatherScene{};
    Start();
    EXPECT_EQ(scene.rainRoomy->activeSelf(), on) << memory << " MB, by day too";
    scene.weather->SetRainweather();
    EXPECT_EQ(scene.rainRoomy->activeSelf(), on) << memory << " MB, in rain";
  }
}

TEST_F(WeatherManagerTest, CancellingAPreviewRestoresTheKeptDayAndTheTrucksOwnDrag) {
  Start();
  // The engine stop or a brake hold had the truck held with its own drag.
  scene.truckBody->drag = 3;
  scene.weather->RainyWeatherReward();
  ExpectLook(W::Rain);
  EXPECT_TRUE(scene.panel->activeSelf());
  EXPECT_FLOAT_EQ(scene.truckBody->drag, WeatherManager::kPickerHoldDrag);
  // The truck already has the hold drag at this point. If this call remembered the drag anew,
  // cancelling would restore the hold value and the check for 3 below would fail.
  scene.weather->EveningWeatherReward();  // a second preview while the panel is open
  EXPECT_EQ(scene.weather->pendingWeather, W::Evening);

  ASSERT_TRUE(scene.cancel->Press());
  // Cancel goes back to the last kept weather, not to the rain previewed before the evening.
  ExpectLook(W::Day);
  EXPECT_FALSE(scene.rainA->activeSelf());
  EXPECT_FLOAT_EQ(RenderSettings::Get().reflectionIntensity, 0.35f);
  EXPECT_FALSE(scene.panel->activeSelf());
  EXPECT_FLOAT_EQ(scene.truckBody->drag, 3) << "the drag from before the panel opened";
}

TEST_F(WeatherManagerTest, AcceptWithBothAdvertSwitchesOffLeavesThePreviewUnkept) {
  Start(/*withFacade=*/true);
  AdsRemoteCheck::isRemoteConfigReady = true;
  AdsRemoteCheck::rewarded_ad_weatherchange = false;
  AdsRemoteCheck::interstitial_ad_weatherchange = false;
  scene.weather->RainyWeatherReward();
  ASSERT_TRUE(scene.accept->Press());
  ExpectLook(W::Rain);
  EXPECT_EQ(scene.weather->lastSavedWeather, W::Day);
  EXPECT_FLOAT_EQ(scene.truckBody->drag, 0.05f);
  EXPECT_FALSE(network->OnScreen());

  // Cancelling a new preview shows what counts as kept: it returns to day, although rain was
  // accepted and still showing.
  scene.weather->EveningWeatherReward();
  scene.weather->CancelWeatherSelection();
  ExpectLook(W::Day);
}

TEST_F(WeatherManagerTest, ARewardedAdvertKeepsTheWeatherOnlyOnceEarned) {
  Start(/*withFacade=*/true);
  AdsRemoteCheck::isRemoteConfigReady = true;
  AdsRemoteCheck::rewarded_ad_weatherchange = true;
  scene.weather->EveningWeatherReward();
  ASSERT_TRUE(scene.accept->Press());
  EXPECT_EQ(scene.weather->lastSavedWeather, W::Day) << "not before the reward";
  // The reward arrives only as time runs, so the same field is read before and after these four
  // seconds.
  RunRealSeconds(4);
  EXPECT_EQ(scene.weather->lastSavedWeather, W::Evening);
  ExpectLook(W::Evening);
}

TEST_F(WeatherManagerTest, TheInterstitialPathKeepsTheWeatherAtOnce) {
  Start(/*withFacade=*/true);
  AdsRemoteCheck::isRemoteConfigReady = true;
  AdsRemoteCheck::rewarded_ad_weatherchange = false;
  AdsRemoteCheck::interstitial_ad_weatherchange = true;
  scene.weather->RainyWeatherReward();
  // No time runs between this call and the checks, so the weather has to be kept within the call
  // itself.
  scene.weather->AcceptWeather(W::Rain);
  EXPECT_EQ(scene.weather->lastSavedWeather, W::Rain);
  ExpectLook(W::Rain);
}

TEST_F(WeatherManagerTest, AcceptWithoutNetworkShowsTheLevelsPanelAndRestoresTheKeptWeather) {
  Start(/*withFacade=*/true);
  AdsRemoteCheck::isRemoteConfigReady = true;
  auto noInternet = GameObject::Create("NoInternet");
  noInternet->SetActive(false);
  auto city = std::make_shared<GamePlay>();
  city->noInternetPanel = noInternet;
  GamePlay::gamePlayInstance = city;
  // The network is cut only after the scene has started, so just the accept step meets the missing
  // connection.
  Settings::Set("device.reachability", "none");
  scene.weather->RainyWeatherReward();
  scene.weather->AcceptWeather(W::Rain);
  // Cleared before the checks so that the static does not carry this level into another test; the
  // local noInternet still refers to the panel.
  GamePlay::gamePlayInstance = {};
  EXPECT_TRUE(noInternet->activeSelf());
  ExpectLook(W::Day);
  EXPECT_FALSE(network->OnScreen()) << "no advert is asked for";
}

}  // namespace
}  // namespace truck::testing
