/*
 * Cycles the weather through day, rain and evening without end, driving a light, the sky, the road
 * material and the rain objects together. Awake applies day at once and starts
 * WeatherCycleRoutine, which waits, runs TransitionWeather and then records the new state. A
 * transition blends from the live values towards those the GetWeather lookups and
 * GetMaterialValues give, and finishes through ApplyWeatherInstant, so both paths end in the same
 * settings.
 */
#include "environment/AutoWeatherManager.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace truck {
namespace {
// The three tables keep the faces in the same order, because BeginSkyBlend uses one index for all
// of them.
constexpr const char* kFaces[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
constexpr const char* kFacesFirst[] = {"_FrontTex_1", "_BackTex_1", "_LeftTex_1", "_RightTex_1", "_UpTex_1", "_DownTex_1"};
constexpr const char* kFacesSecond[] = {"_FrontTex_2", "_BackTex_2", "_LeftTex_2", "_RightTex_2", "_UpTex_2", "_DownTex_2"};
}  // namespace

void AutoWeatherManager::Awake() {
  currentWeather = WeatherType::Day;
  ApplyWeatherInstant(WeatherType::Day);
  StartSequence(WeatherCycleRoutine());
}

AutoWeatherManager::WeatherType AutoWeatherManager::GetNextWeather(WeatherType w) {
  switch (w) {
    case WeatherType::Day: return WeatherType::Rain;
    case WeatherType::Rain: return WeatherType::Evening;
    // Evening takes this branch, which closes the cycle back to day.
    default: return WeatherType::Day;
  }
}

Color AutoWeatherManager::GetWeatherColor(WeatherType w) const {
  switch (w) {
    case WeatherType::Rain: return rainLightColor;
    case WeatherType::Evening: return eveningLightColor;
    default: return dayLightColor;
  }
}

float AutoWeatherManager::GetWeatherIntensity(WeatherType w) const {
  switch (w) {
    case WeatherType::Day: return dayIntensity;
    case WeatherType::Rain: return rainIntensity;
    case WeatherType::Evening: return eveningIntensity;
  }
  return 1;
}

std::shared_ptr<Material> AutoWeatherManager::GetWeatherSky(WeatherType w) const {
  switch (w) {
    case WeatherType::Rain: return rainSkybox;
    case WeatherType::Evening: return eveningSkybox;
    default: return daySkybox;
  }
}

AutoWeatherManager::RoadValues AutoWeatherManager::GetMaterialValues(WeatherType w) const {
  switch (w) {
    case WeatherType::Day:
    // Evening shares the dry road with day, so between those two only the light and sky differ.
    case WeatherType::Evening: return {drySmoothness, dryMetallic, dryWetness};
    case WeatherType::Rain: return {rainSmoothness, rainMetallic, rainWetness};
  }
  return {0.2f, 0.1f, 0};
}

Material& AutoWeatherManager::Road() const {
  // Throwing here lets callers use the reference without a null test of their own.
  if (!roadMaterial) throw MissingReferenceError("AutoWeatherManager on '" + gameObject().Path() + "' has no roadMaterial");
  return *roadMaterial;
}

void AutoWeatherManager::SetRoad(const RoadValues& v) {
  // Writes go to the referenced material itself, so whatever else uses that material changes too.
  Material& road = Road();
  road.SetFloat("_Smoothness", v.smoothness);
  road.SetFloat("_Metallic", v.metallic);
  road.SetFloat("_Wetness", v.wetness);
}

void AutoWeatherManager::ApplyWeatherInstant(WeatherType weather) {
  directionalLight->color = GetWeatherColor(weather);
  directionalLight->intensity = GetWeatherIntensity(weather);
  RenderSettings::Get().skybox = GetWeatherSky(weather);
  SetRoad(GetMaterialValues(weather));
  EnableRain(weather == WeatherType::Rain);
}

void AutoWeatherManager::EnableRain(bool enable) {
  // Entries whose object is missing are skipped.
  for (const auto& rain : rainParticleSystem)
    if (GameObject* o = rain.get()) o->SetActive(enable);
}

Sequence AutoWeatherManager::WeatherCycleRoutine() {
  for (;;) {
    co_await Wait(weatherDuration);
    const WeatherType next = GetNextWeather(currentWeather);
    // The next wait starts only when the transition has ended, so one step lasts about
    // weatherDuration plus transitionDuration. Until then currentWeather still names the weather
    // being left.
    co_await TransitionWeather(currentWeather, next);
    currentWeather = next;
  }
}

void AutoWeatherManager::BeginSkyBlend(const std::shared_ptr<Material>& from, const std::shared_ptr<Material>& to) {
  // Without a target sky there is nothing to blend: the old sky stays up until ApplyWeatherInstant
  // sets the new value at the end.
  blending_ = to != nullptr;
  if (!blending_) return;
  // Both skies are copied before the blend material is rebuilt, so the source stays intact even if
  // it is the blend sky itself. With no source, a bare material on the target's shader takes its
  // place.
  skyFrom_ = from ? *from : Material(to->shader);
  skyTo_ = *to;
  Material& blend = *blendSky_;
  // Assigns into the existing object, so holders of blendSky_ see the rebuilt material.
  blend = Material(Shader::Find("Skybox/Blended"), "Weather Blend Sky");
  // Only the source's values are copied here; StepSkyBlend brings in the target's.
  for (const auto& [name, value] : skyFrom_.floats()) blend.SetFloat(name, value);
  for (const auto& [name, value] : skyFrom_.colors()) blend.SetColor(name, value);
  for (int f = 0; f < 6; ++f) {
    auto first = skyFrom_.GetTexture(kFaces[f]);
    // A sky without the plain face name is read through its "_1" name instead. The target falls
    // back to "_1" as well, since that is its own first set of faces, though it fills the "_2"
    // slot.
    blend.SetTexture(kFacesFirst[f], first ? first : skyFrom_.GetTexture(kFacesFirst[f]));
    auto second = skyTo_.GetTexture(kFaces[f]);
    blend.SetTexture(kFacesSecond[f], second ? second : skyTo_.GetTexture(kFacesFirst[f]));
  }
  blend.SetInt("_BlendMode", 0);
  RenderSettings::Get().skybox = blendSky_;
}

void AutoWeatherManager::StepSkyBlend(float r) {
  if (!blending_) return;
  Material& blend = *blendSky_;
  for (const auto& [name, target] : skyTo_.colors()) {
    // A property the source lacks starts at its target value, so it holds still instead of fading
    // in from a default.
    const Color start = skyFrom_.colors().count(name) ? skyFrom_.GetColor(name) : target;
    blend.SetColor(name, Lerp(start, target, r));
  }
  for (const auto& [name, target] : skyTo_.floats()) {
    const float start = skyFrom_.floats().count(name) ? skyFrom_.GetFloat(name) : target;
    // For example, from 0.2 to 0.8 at r = 0.25 this gives 0.2 + 0.6 * 0.25 = 0.35.
    blend.SetFloat(name, start + (target - start) * r);
  }
  // Written after the loop, so a "_Blend" value among the target's floats cannot replace the
  // progress.
  blend.SetFloat("_Blend", std::clamp(r, 0.0f, 1.0f));
}

Sequence AutoWeatherManager::TransitionWeather(WeatherType, WeatherType to) {
  transitioning = true;
  // Start values are read from the light and road as they are now, not looked up for the weather
  // being left, so the blend begins without a jump.
  const Color startColor = directionalLight->color;
  const float startIntensity = directionalLight->intensity;
  const RoadValues startRoad{Road().GetFloat("_Smoothness"), Road().GetFloat("_Metallic"),
                             Road().GetFloat("_Wetness")};
  const Color targetColor = GetWeatherColor(to);
  const float targetIntensity = GetWeatherIntensity(to);
  const RoadValues targetRoad = GetMaterialValues(to);
  const bool targetRain = to == WeatherType::Rain;
  // Rain starts with the first blended frame on the way in, but on the way out it lasts until the
  // transition is over.
  if (targetRain) EnableRain(true);
  BeginSkyBlend(RenderSettings::Get().skybox, GetWeatherSky(to));
  float elapsed = 0;
  for (;;) {
    // Tested before the division below, so a duration of zero or less completes on the first pass
    // and never divides by zero.
    if (elapsed >= transitionDuration) {
      // Sets the exact targets, which the last blended frame only approaches, and swaps the blend
      // sky for the weather's own.
      ApplyWeatherInstant(to);
      if (!targetRain) EnableRain(false);
      transitioning = false;
      co_return;
    }
    const float r = elapsed / transitionDuration;
    const float t = std::clamp(r, 0.0f, 1.0f);
    directionalLight->color = Lerp(startColor, targetColor, t);
    directionalLight->intensity = startIntensity + t * (targetIntensity - startIntensity);
    StepSkyBlend(r);
    SetRoad({startRoad.smoothness + t * (targetRoad.smoothness - startRoad.smoothness),
             startRoad.metallic + t * (targetRoad.metallic - startRoad.metallic),
             startRoad.wetness + t * (targetRoad.wetness - startRoad.wetness)});
    // Time is added after the values are applied, so the first pass runs at r = 0 and shows the
    // starting look.
    elapsed += static_cast<float>(Time::deltaTime());
    co_await NextFrame{};
  }
}

TRUCK_REGISTER_COMPONENT(AutoWeatherManager, [](auto& c) {
  c.Field("directionalLight", &AutoWeatherManager::directionalLight);
  c.Field("rainParticleSystem", &AutoWeatherManager::rainParticleSystem);
  c.Field("daySkybox", &AutoWeatherManager::daySkybox);
  c.Field("rainSkybox", &AutoWeatherManager::rainSkybox);
  c.Field("eveningSkybox", &AutoWeatherManager::eveningSkybox);
  c.Field("dayLightColor", &AutoWeatherManager::dayLightColor);
  c.Field("dayIntensity", &AutoWeatherManager::dayIntensity);
  c.Field("rainLightColor", &AutoWeatherManager::rainLightColor);
  c.Field("rainIntensity", &AutoWeatherManager::rainIntensity);
  c.Field("eveningLightColor", &AutoWeatherManager::eveningLightColor);
  c.Field("eveningIntensity", &AutoWeatherManager::eveningIntensity);
  c.Field("transitionDuration", &AutoWeatherManager::transitionDuration);
  c.Field("weatherDuration", &AutoWeatherManager::weatherDuration);
  c.Field("roadMaterial", &AutoWeatherManager::roadMaterial);
  c.Field("rainSmoothness", &AutoWeatherManager::rainSmoothness);
  c.Field("rainMetallic", &AutoWeatherManager::rainMetallic);
  c.Field("rainWetness", &AutoWeatherManager::rainWetness);
  c.Field("drySmoothness", &AutoWeatherManager::drySmoothness);
  c.Field("dryMetallic", &AutoWeatherManager::dryMetallic);
  c.Field("dryWetness", &AutoWeatherManager::dryWetness);
  c.Field("currentWeather", &AutoWeatherManager::currentWeather);
});

}  // namespace truck
