// The automatic weather cycle: its timings, the blend on the way, a zero-length transition and
// the weathers' own skies coming back unchanged on the next round.
#include "TestRuntime.h"
#include "environment/AutoWeatherManager.h"
#include "platform/Rendering.h"

namespace truck::testing {
namespace {

using W = AutoWeatherManager::WeatherType;

class AutoWeatherTest : public RuntimeTest {
 protected:
  // Builds the cycle with a chosen transition length. The component is made by hand and attached
  // last, so that anything it does on attachment finds its light, skies and road already set.
  void Start(float transition = 5) {
    LoadBuilt("Cycle", [this, transition] {
      sun = &GameObject::Create("Sun")->AddComponent<Light>();
      rain = GameObject::Create("Rain");
      rain->SetActive(false);
      day->SetColor("_Tint", {0.4f, 0.6f, 1, 1});
      wet->SetColor("_Tint", {0.3f, 0.3f, 0.3f, 1});
      dusk->SetColor("_Tint", {1, 0.5f, 0.2f, 1});
      auto o = GameObject::Create("Weather");
      auto c = std::make_shared<AutoWeatherManager>();
      cycle = c.get();
      // shared_from_this returns a pointer to a base class, so it is cast back to Light before the
      // Ref is made.
      c->directionalLight = Ref<Light>(std::static_pointer_cast<Light>(sun->shared_from_this()));
      // The empty second entry makes every test also cover a rain list with a gap in it.
      c->rainParticleSystem = {rain, Ref<GameObject>()};
      c->daySkybox = day;
      c->rainSkybox = wet;
      c->eveningSkybox = dusk;
      c->roadMaterial = road;
      c->transitionDuration = transition;
      o->AddComponent(c);
    });
  }
  // A borrowed pointer, used to compare identity: outside a transition the active sky is the
  // weather's own material and not a copy.
  Material* Sky() { return RenderSettings::Get().skybox.get(); }

  Light* sun = nullptr;
  Ref<GameObject> rain;
  AutoWeatherManager* cycle = nullptr;
  std::shared_ptr<Material> day = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "Day");
  std::shared_ptr<Material> wet = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "Rain");
  std::shared_ptr<Material> dusk = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "Evening");
  std::shared_ptr<Material> road = std::make_shared<Material>(nullptr, "Road");
};

// Each weather holds for 20 s and each change takes 5, so rain blends in from 20 to 25, evening
// from 45 to 50, day from 70 to 75 and rain again from 95 to 100. The samples sit just beside
// these edges, and the last, at 100.5, falls in the second rain.
TEST_F(AutoWeatherTest, RainFromTwentySecondsFullAtTwentyFiveEveningFromFortyFive) {
  Start();
  EXPECT_EQ(Sky(), day.get());
  EXPECT_EQ(sun->color, cycle->dayLightColor);
  EXPECT_FALSE(rain->activeSelf());
  RunUntilTime(19.9);
  EXPECT_FALSE(cycle->transitioning);
  EXPECT_FALSE(rain->activeSelf());
  RunUntilTime(20.05);
  EXPECT_TRUE(cycle->transitioning);
  EXPECT_TRUE(rain->activeSelf()) << "entering rain, it starts with the transition";

  RunUntilTime(22.5);  // halfway: everything between the two looks
  EXPECT_GT(sun->intensity, cycle->rainIntensity);
  EXPECT_LT(sun->intensity, cycle->dayIntensity);
  EXPECT_NEAR(road->GetFloat("_Wetness"), 0.45f, 0.03f);
  EXPECT_NEAR(Sky()->GetFloat("_Blend"), 0.5f, 0.03f);
  // Blue is 1 in the day tint and 0.3 in the rain tint, so halfway it is (1 + 0.3) / 2 = 0.65.
  EXPECT_NEAR(Sky()->GetColor("_Tint").b, 0.65f, 0.03f);

  RunUntilTime(25.05);
  EXPECT_FALSE(cycle->transitioning);
  EXPECT_EQ(cycle->currentWeather, W::Rain);
  EXPECT_EQ(Sky(), wet.get());
  EXPECT_EQ(sun->color, cycle->rainLightColor);
  EXPECT_FLOAT_EQ(road->GetFloat("_Wetness"), cycle->rainWetness);
  EXPECT_FLOAT_EQ(road->GetFloat("_Smoothness"), cycle->rainSmoothness);

  RunUntilTime(44.9);
  EXPECT_FALSE(cycle->transitioning);
  RunUntilTime(45.2);
  EXPECT_TRUE(cycle->transitioning);
  RunUntilTime(49.9);
  EXPECT_TRUE(rain->activeSelf()) << "leaving rain, it stays on until the transition ends";
  RunUntilTime(50.2);
  EXPECT_FALSE(rain->activeSelf());
  EXPECT_EQ(cycle->currentWeather, W::Evening);
  EXPECT_EQ(Sky(), dusk.get());
  EXPECT_FLOAT_EQ(sun->intensity, cycle->eveningIntensity);

  // A full round later the skies still look as the scene made them.
  RunUntilTime(100.5);
  EXPECT_EQ(cycle->currentWeather, W::Rain);
  // The blend is written to a material other than the weathers' own. Had it gone into these two, a
  // tint would be left somewhere between them after a round.
  EXPECT_EQ(day->GetColor("_Tint"), (Color{0.4f, 0.6f, 1, 1}));
  EXPECT_EQ(wet->GetColor("_Tint"), (Color{0.3f, 0.3f, 0.3f, 1}));
}

TEST_F(AutoWeatherTest, AZeroTransitionAppliesTheTargetInItsFirstStep) {
  Start(/*transition=*/0);
  RunUntilTime(20.02);
  // Only 0.02 s after the change is due it is complete, with no frame left in a half-blended
  // state.
  EXPECT_FALSE(cycle->transitioning);
  EXPECT_EQ(cycle->currentWeather, W::Rain);
  EXPECT_EQ(Sky(), wet.get());
  EXPECT_EQ(sun->color, cycle->rainLightColor);
  EXPECT_TRUE(rain->activeSelf());
  // With nothing spent on transitions the second change comes at 40 s, not 45. The rain goes off
  // in that same step, since leaving rain and reaching the end of the transition coincide.
  RunUntilTime(40.02);
  EXPECT_EQ(cycle->currentWeather, W::Evening);
  EXPECT_FALSE(rain->activeSelf());
}

TEST_F(AutoWeatherTest, LookupsTreatAnUnknownWeatherAsDay) {
  Start();
  // A value outside the named weathers, such as a damaged scene might hold; each lookup must still
  // give a usable answer.
  const W unknown = static_cast<W>(9);
  EXPECT_EQ(AutoWeatherManager::GetNextWeather(W::Day), W::Rain);
  EXPECT_EQ(AutoWeatherManager::GetNextWeather(W::Rain), W::Evening);
  EXPECT_EQ(AutoWeatherManager::GetNextWeather(W::Evening), W::Day);
  EXPECT_EQ(AutoWeatherManager::GetNextWeather(unknown), W::Day);
  EXPECT_EQ(cycle->GetWeatherColor(unknown), cycle->dayLightColor);
  EXPECT_FLOAT_EQ(cycle->GetWeatherIntensity(unknown), 1);
  EXPECT_EQ(cycle->GetWeatherSky(unknown), day);
  cycle->drySmoothness = 0.7f;  // the fallback is fixed, not the dry values
  EXPECT_FLOAT_EQ(cycle->GetMaterialValues(unknown).smoothness, 0.2f);
  // Evening does follow the dry value changed above, which shows that the change took effect and
  // that the unknown weather's 0.2 is separate from it.
  EXPECT_FLOAT_EQ(cycle->GetMaterialValues(W::Evening).smoothness, 0.7f);
}

}  // namespace
}  // namespace truck::testing
