/*
 * Gives a play scene its weather and runs the picker that previews, keeps or drops a choice.
 * Startup, preview, cancel and keep all pass through SetWeather, which changes the scene and
 * writes the preference in one go, so a preview is stored as well. What tells a kept weather from
 * a previewed one is lastSavedWeather, held in memory: cancelling or being offline applies it
 * again, and Keep moves it on. Opening the picker raises the truck's drag, and both answers put it
 * back before the weather is settled.
 */
#include "environment/WeatherManager.h"

#include "ads/AdsController.h"
#include "ads/AdsRemoteCheck.h"
#include "core/ProgressKeys.h"
#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/PrefsStore.h"
#include "platform/VehicleKit.h"

namespace truck {

// Compares the characters, not the pointers, so the build stops if the header's key and the shared
// key list drift apart.
static_assert(std::string_view(WeatherManager::PREF_KEY) == keys::SelectedWeather);

// The fallback after the switch matters because weathers are also cast from plain integers, which
// can lie outside the enum.
const char* ToString(WeatherManager::WeatherType weather) {
  switch (weather) {
    case WeatherManager::WeatherType::Day: return "Day";
    case WeatherManager::WeatherType::Rain: return "Rain";
    case WeatherManager::WeatherType::Evening: return "Evening";
  }
  return "Unknown";
}

void WeatherManager::Awake() {
  // With nothing stored the default 0 gives Day. The value is recorded before it is applied, so a
  // later cancel has a weather to go back to.
  lastSavedWeather = static_cast<WeatherType>(PrefsStore::GetInt(keys::SelectedWeather, 0));
  SetWeather(lastSavedWeather);
  if (weatherConfirmPanel) weatherConfirmPanel->SetActive(false);
}

void WeatherManager::SetWeather(WeatherType weather) {
  // Set before the switch because ApplyWeather logs this field rather than taking the weather as
  // an argument.
  currentWeather = weather;
  switch (weather) {
    case WeatherType::Day:
      ApplyWeather(dayLightColor, dayIntensity, false, daySkybox);
      ApplyMaterialProperties(drySmoothness, dryMetallic, dryWetness);
      ClearCustomReflection();
      break;
    case WeatherType::Rain:
      ApplyWeather(rainLightColor, rainIntensity, true, rainSkybox);
      ApplyMaterialProperties(rainSmoothness, rainMetallic, rainWetness);
      ApplyRainReflection();
      break;
    // Evening has its own sun and sky but shares the dry road values and the dry reflection
    // intensity with Day.
    case WeatherType::Evening:
      ApplyWeather(eveningLightColor, eveningIntensity, false, eveningSkybox);
      ApplyMaterialProperties(drySmoothness, dryMetallic, dryWetness);
      ClearCustomReflection();
      break;
  }
  UpdateWeatherImages(weather);
  // Previews are written too, so a cancel has to come through here again to put the kept weather
  // back in the store.
  PrefsStore::SetInt(keys::SelectedWeather, static_cast<int>(currentWeather));
  PrefsStore::Save();
}

void WeatherManager::ApplyRainReflection() {
  RenderSettings::Get().reflectionIntensity = kRainReflectionIntensity;
}

// Despite the name, only the intensity changes, back to 0.35 from the rain's 0.55; no reflection
// texture is touched.
void WeatherManager::ClearCustomReflection() {
  RenderSettings::Get().reflectionIntensity = kDryReflectionIntensity;
}

// Unset scene references are skipped: without a sun the light step is left out, and without a sky
// material the previous sky stays.
void WeatherManager::ApplyWeather(const Color& lightColor, float intensity, bool enableRain,
                                  const std::shared_ptr<Material>& skyboxMaterial) {
  if (Light* sun = directionalLight.get()) {
    sun->color = lightColor;
    sun->intensity = intensity;
  }
  for (const auto& rain : rainParticleSystem)
    if (GameObject* o = rain.get()) o->SetActive(enableRain);
  // Must follow the loop above, so that an object in both lists ends up off. A device reporting
  // 4096 MB loses these objects in each weather; one reporting 4100 MB keeps whatever state they
  // have.
  if (Device::SystemMemorySize() <= kLowMemoryMb)
    for (const auto& rain : rainParticleSystem2gbOff)
      if (GameObject* o = rain.get()) o->SetActive(false);
  if (skyboxMaterial) RenderSettings::Get().skybox = skyboxMaterial;
  Log::Info(std::string("Weather set to: ") + ToString(currentWeather));
}

// Fills the shared block first, because ApplyToMaterialInstance copies its values from there. The
// block is made on first use and reused, each call overwriting the same three floats.
void WeatherManager::ApplyMaterialProperties(float smoothness, float metallic, float wetness) {
  if (!propertyBlock) propertyBlock = std::make_unique<MaterialPropertyBlock>();
  propertyBlock->SetFloat("_Smoothness", smoothness);
  propertyBlock->SetFloat("_Metallic", metallic);
  propertyBlock->SetFloat("_Wetness", wetness);
  // Sun shadows go off in dry weather as well as rain, since all three cases of SetWeather call
  // this method.
  if (Light* sun = directionalLight.get()) sun->shadows = LightShadows::None;
  ApplyToMaterialInstance(wetRoadMaterial);
  ApplyToMaterialInstance(RoadCenter);
  ApplyToMaterialInstance(ZebraCrossing);
}

// The material itself is not modified: each renderer with it in some slot gets overrides instead.
// Slots match by pointer, so a copy of the material does not count. The renderers are looked up on
// each call, and one that AllActive does not return then keeps its old values until the next
// weather is applied.
void WeatherManager::ApplyToMaterialInstance(const std::shared_ptr<Material>& mat) {
  if (!mat) return;
  for (Renderer* r : Renderer::AllActive()) {
    bool uses = false;
    for (const auto& slot : r->sharedMaterials) uses = uses || slot == mat;
    if (!uses) continue;
    // Added on top of the renderer's other overrides (a paint colour, say), which stay.
    MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    for (const auto& [name, value] : propertyBlock->floats) block.SetFloat(name, value);
    r->SetPropertyBlock(block);
  }
}

void WeatherManager::UpdateWeatherImages(WeatherType weather) {
  if (dayActiveImage) dayActiveImage->SetActive(weather == WeatherType::Day);
  if (rainActiveImage) rainActiveImage->SetActive(weather == WeatherType::Rain);
  if (eveningActiveImage) eveningActiveImage->SetActive(weather == WeatherType::Evening);
}

// ---------------------------------------------------------------- the picker

void WeatherManager::HoldPlayerVehicle() {
  VehicleController* vehicle = VehicleKit::PlayerVehicle();
  Rigidbody* body = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr;
  if (!body) return;
  // A second preview while the panel is open keeps the drag from the first opening, so the
  // truck does not inherit the hold.
  if (heldBody_.get() != body) {
    heldBody_ = Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(body->shared_from_this()));
    heldDrag_ = body->drag;
  }
  body->drag = kPickerHoldDrag;
}

void WeatherManager::ReleasePlayerVehicle() {
  // The truck gets back what it had: an engine stop, the pause or a brake hold may have held it.
  if (Rigidbody* body = heldBody_.get()) body->drag = heldDrag_;
  // Forgetting the body makes the next opening record its drag afresh, and turns a repeated
  // release into a no-op.
  heldBody_ = {};
}

// Can run again while the panel is open: the new preview replaces the old one, while
// lastSavedWeather stays as the way back.
void WeatherManager::ShowConfirmPanel(WeatherType weather) {
  pendingWeather = weather;
  HoldPlayerVehicle();
  SetWeather(pendingWeather);
  if (!weatherConfirmPanel) return;
  weatherConfirmPanel->SetActive(true);
  if (Button* accept = acceptButton.get()) {
    // Each opening adds a listener, so without clearing first, one tap after two previews would
    // accept twice.
    accept->onClick.RemoveAllListeners();
    // Reads pendingWeather when tapped, so the latest preview is the one accepted.
    accept->onClick.AddListener([this] { AcceptWeather(pendingWeather); });
  }
  if (Button* cancel = cancelButton.get()) {
    cancel->onClick.RemoveAllListeners();
    cancel->onClick.AddListener([this] { CancelWeatherSelection(); });
  }
}

void WeatherManager::CancelWeatherSelection() {
  ReleasePlayerVehicle();
  if (weatherConfirmPanel) weatherConfirmPanel->SetActive(false);
  // Restores both the look and the stored preference, which the preview had overwritten.
  SetWeather(lastSavedWeather);
}

// Applies the weather again instead of relying on the preview still showing, as an advert callback
// can come later. From here on a cancel returns to this weather.
void WeatherManager::Keep(WeatherType weather) {
  SetWeather(weather);
  lastSavedWeather = weather;
}

// The panel closes and the truck is released ahead of the early returns, so no outcome leaves the
// truck held.
void WeatherManager::AcceptWeather(WeatherType weather) {
  if (weatherConfirmPanel) weatherConfirmPanel->SetActive(false);
  ReleasePlayerVehicle();
  if (!Device::IsInternetReachable()) {
    // Either mode's controller may be present; whichever exists shows its own notice before the
    // preview is undone.
    if (GamePlay* city = GamePlay::gamePlayInstance.get())
      if (city->noInternetPanel) city->noInternetPanel->SetActive(true);
    if (OffroadGameplay* offroad = OffroadGameplay::instance.get())
      if (offroad->noInternetPanel) offroad->noInternetPanel->SetActive(true);
    SetWeather(lastSavedWeather);
    return;
  }
  AdsController* ads = AdsController::Instance.get();
  if (!ads) return;
  // The weather can arrive as a bare number through the registered operation, so values outside
  // the enum stop here before an advert is requested.
  if (weather != WeatherType::Day && weather != WeatherType::Rain && weather != WeatherType::Evening) return;
  if (AdsRemoteCheck::canshowRewardedWeatherChange()) {
    // The callback may arrive after this scene is gone; it then finds no component.
    Ref<WeatherManager> self(std::static_pointer_cast<WeatherManager>(shared_from_this()));
    // In this branch the weather is kept only from the callback; the interstitial branch below
    // keeps it at once, without waiting for the advert.
    ads->ShowRewardedAd_Admob(0, [self, weather] {
      if (WeatherManager* w = self.get()) w->Keep(weather);
    });
  } else if (AdsRemoteCheck::canshowInterstitialWeatherChange()) {
    ads->ShowInterstitialAd_Admob(0);
    Keep(weather);
  }
}

// The strings are the names these members are reached by from outside the class, so renaming a
// member must leave its string alone. The property block and the held body with its drag are
// run-time state and stay unregistered.
TRUCK_REGISTER_COMPONENT(WeatherManager, [](auto& c) {
  c.Field("directionalLight", &WeatherManager::directionalLight);
  c.Field("rainParticleSystem", &WeatherManager::rainParticleSystem);
  c.Field("rainParticleSystem2gbOff", &WeatherManager::rainParticleSystem2gbOff);
  c.Field("daySkybox", &WeatherManager::daySkybox);
  c.Field("rainSkybox", &WeatherManager::rainSkybox);
  c.Field("eveningSkybox", &WeatherManager::eveningSkybox);
  c.Field("dayLightColor", &WeatherManager::dayLightColor);
  c.Field("dayIntensity", &WeatherManager::dayIntensity);
  c.Field("rainLightColor", &WeatherManager::rainLightColor);
  c.Field("rainIntensity", &WeatherManager::rainIntensity);
  c.Field("eveningLightColor", &WeatherManager::eveningLightColor);
  c.Field("eveningIntensity", &WeatherManager::eveningIntensity);
  c.Field("wetRoadMaterial", &WeatherManager::wetRoadMaterial);
  c.Field("RoadCenter", &WeatherManager::RoadCenter);
  c.Field("ZebraCrossing", &WeatherManager::ZebraCrossing);
  c.Field("rainSmoothness", &WeatherManager::rainSmoothness);
  c.Field("rainMetallic", &WeatherManager::rainMetallic);
  c.Field("rainWetness", &WeatherManager::rainWetness);
  c.Field("drySmoothness", &WeatherManager::drySmoothness);
  c.Field("dryMetallic", &WeatherManager::dryMetallic);
  c.Field("dryWetness", &WeatherManager::dryWetness);
  c.Field("weatherConfirmPanel", &WeatherManager::weatherConfirmPanel);
  c.Field("acceptButton", &WeatherManager::acceptButton);
  c.Field("cancelButton", &WeatherManager::cancelButton);
  c.Field("dayActiveImage", &WeatherManager::dayActiveImage);
  c.Field("rainActiveImage", &WeatherManager::rainActiveImage);
  c.Field("eveningActiveImage", &WeatherManager::eveningActiveImage);
  c.Field("currentWeather", &WeatherManager::currentWeather);
  c.Field("pendingWeather", &WeatherManager::pendingWeather);
  c.Field("lastSavedWeather", &WeatherManager::lastSavedWeather);
  c.Op("DayWeatherReward", &WeatherManager::DayWeatherReward);
  c.Op("RainyWeatherReward", &WeatherManager::RainyWeatherReward);
  c.Op("EveningWeatherReward", &WeatherManager::EveningWeatherReward);
  // The weather-taking operations by the weather's number (0 day, 1 rain, 2 evening).
  auto byNumber = [&c](const char* name, void (WeatherManager::*fn)(WeatherManager::WeatherType)) {
    c.info().operations[name] = {[fn](Component& self, const OpArg& a) {
                                   (static_cast<WeatherManager&>(self).*fn)(
                                       static_cast<WeatherManager::WeatherType>(detail::ConvertArg<int>(a)));
                                 },
                                 1};
  };
  byNumber("ShowConfirmPanel", &WeatherManager::ShowConfirmPanel);
  byNumber("AcceptWeather", &WeatherManager::AcceptWeather);
  byNumber("SetWeather", &WeatherManager::SetWeather);
  c.Op("CancelWeatherSelection", &WeatherManager::CancelWeatherSelection);
  c.Op("SetDayweather", &WeatherManager::SetDayweather);
  c.Op("SetRainweather", &WeatherManager::SetRainweather);
  c.Op("SetEveningweather", &WeatherManager::SetEveningweather);
  c.Op("ApplyRainReflection", &WeatherManager::ApplyRainReflection);
  c.Op("ClearCustomReflection", &WeatherManager::ClearCustomReflection);
});

}  // namespace truck
