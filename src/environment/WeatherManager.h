#pragma once
// The player's weather in a play scene: applies day, rain or evening (sun, sky, rain objects,
// wet-road overrides, reflection intensity), stores the choice, and runs the picker: a weather
// button previews at once under a confirm panel; accepting keeps it for a rewarded advert (or
// after an interstitial when rewarded adverts are off); cancelling returns to the weather kept.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace truck {

class Rigidbody;

class WeatherManager : public Component {
 public:
  enum class WeatherType { Day = 0, Rain = 1, Evening = 2 };
  static constexpr const char* PREF_KEY = "SelectedWeather";

  // Reflection intensity of the scene in rain and otherwise, [0, 1].
  static constexpr float kRainReflectionIntensity = 0.55f;
  static constexpr float kDryReflectionIntensity = 0.35f;
  // Rain objects of rainParticleSystem2gbOff go off on devices with at most this much memory, MB.
  static constexpr int kLowMemoryMb = 4099;
  // Drag of the player truck's body while the picker is open, 1/s: holds it still.
  static constexpr float kPickerHoldDrag = 10;

  // --- scene data ---
  Ref<Light> directionalLight;
  Array<Ref<GameObject>> rainParticleSystem;
  Array<Ref<GameObject>> rainParticleSystem2gbOff;
  std::shared_ptr<Material> daySkybox, rainSkybox, eveningSkybox;
  Color dayLightColor{1, 0.956f, 0.839f, 1};
  float dayIntensity = 1;
  Color rainLightColor{0.75f, 0.75f, 0.75f, 1};
  float rainIntensity = 0.6f;
  Color eveningLightColor{1, 0.5f, 0.25f, 1};
  float eveningIntensity = 0.7f;
  std::shared_ptr<Material> wetRoadMaterial, RoadCenter, ZebraCrossing;
  float rainSmoothness = 0.8f, rainMetallic = 0.4f, rainWetness = 0.9f;  // [0, 1]
  float drySmoothness = 0.2f, dryMetallic = 0.1f, dryWetness = 0;        // [0, 1]
  Ref<GameObject> weatherConfirmPanel;
  Ref<Button> acceptButton, cancelButton;
  Ref<GameObject> dayActiveImage, rainActiveImage, eveningActiveImage;

  // --- state ---
  WeatherType currentWeather = WeatherType::Day;
  WeatherType pendingWeather = WeatherType::Day;
  WeatherType lastSavedWeather = WeatherType::Day;
  std::unique_ptr<MaterialPropertyBlock> propertyBlock;

  // --- buttons ---
  void DayWeatherReward() { ShowConfirmPanel(WeatherType::Day); }
  void RainyWeatherReward() { ShowConfirmPanel(WeatherType::Rain); }
  void EveningWeatherReward() { ShowConfirmPanel(WeatherType::Evening); }
  void ShowConfirmPanel(WeatherType weather);
  void AcceptWeather(WeatherType weather);
  void CancelWeatherSelection();
  void SetDayweather() { SetWeather(WeatherType::Day); }
  void SetRainweather() { SetWeather(WeatherType::Rain); }
  void SetEveningweather() { SetWeather(WeatherType::Evening); }

  void SetWeather(WeatherType weather);
  WeatherType GetCurrentWeather() const { return currentWeather; }
  void ApplyRainReflection();
  void ClearCustomReflection();

  void Awake() override;

 private:
  void UpdateWeatherImages(WeatherType weather);
  void ApplyWeather(const Color& lightColor, float intensity, bool enableRain,
                    const std::shared_ptr<Material>& skyboxMaterial);
  void ApplyMaterialProperties(float smoothness, float metallic, float wetness);
  void ApplyToMaterialInstance(const std::shared_ptr<Material>& mat);
  // Keeping the weather once an advert has paid for it.
  void Keep(WeatherType weather);
  // The picker holds the player truck still and gives it back the drag it had.
  void HoldPlayerVehicle();
  void ReleasePlayerVehicle();

  Ref<Rigidbody> heldBody_;
  float heldDrag_ = 0;  // 1/s, the body's drag when the picker opened
};

const char* ToString(WeatherManager::WeatherType weather);

}  // namespace truck
