#pragma once
// An endless weather cycle without player input: day, rain, evening, day again, each held for
// `weatherDuration` and joined to the next by a smooth blend of the sun, the sky and the road
// material's wetness. Unlike the player's weather it changes the road material itself (all its
// users at once) and stores nothing.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"

namespace truck {

class AutoWeatherManager : public Component {
 public:
  enum class WeatherType { Day = 0, Rain = 1, Evening = 2 };

  struct RoadValues {
    float smoothness, metallic, wetness;  // [0, 1]
  };

  // --- scene data ---
  Ref<Light> directionalLight;
  Array<Ref<GameObject>> rainParticleSystem;
  std::shared_ptr<Material> daySkybox, rainSkybox, eveningSkybox;
  Color dayLightColor{1, 0.956f, 0.839f, 1};
  float dayIntensity = 1;
  Color rainLightColor{0.75f, 0.75f, 0.75f, 1};
  float rainIntensity = 0.6f;
  Color eveningLightColor{1, 0.5f, 0.25f, 1};
  float eveningIntensity = 0.7f;
  float transitionDuration = 5;  // s
  float weatherDuration = 20;    // s a weather is held before the next transition
  std::shared_ptr<Material> roadMaterial;
  float rainSmoothness = 0.8f, rainMetallic = 0.4f, rainWetness = 0.9f;  // [0, 1]
  float drySmoothness = 0.2f, dryMetallic = 0.1f, dryWetness = 0;        // [0, 1]

  // --- state ---
  WeatherType currentWeather = WeatherType::Day;
  bool transitioning = false;

  void ApplyWeatherInstant(WeatherType weather);
  void EnableRain(bool enable);
  static WeatherType GetNextWeather(WeatherType weather);
  Color GetWeatherColor(WeatherType weather) const;
  float GetWeatherIntensity(WeatherType weather) const;
  std::shared_ptr<Material> GetWeatherSky(WeatherType weather) const;
  RoadValues GetMaterialValues(WeatherType weather) const;

  void Awake() override;

 private:
  Sequence WeatherCycleRoutine();
  Sequence TransitionWeather(WeatherType from, WeatherType to);
  void SetRoad(const RoadValues& v);
  Material& Road() const;  // throws MissingReferenceError without a road material
  // The sky shown during a transition: a working copy that mixes the start and target skies,
  // so the weathers' own sky materials keep their looks for the next round of the cycle.
  void BeginSkyBlend(const std::shared_ptr<Material>& from, const std::shared_ptr<Material>& to);
  void StepSkyBlend(float r);

  std::shared_ptr<Material> blendSky_ = std::make_shared<Material>(Shader::Find("Skybox/Blended"), "Weather Blend Sky");
  Material skyFrom_, skyTo_;
  bool blending_ = false;
};

}  // namespace truck
