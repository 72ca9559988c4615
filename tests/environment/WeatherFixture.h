#pragma once
// A play scene's weather objects built in code: the sun, two rain effects and one for roomy
// devices only, three skies, the road surface used by two renderers beside a kerb with its own
// material, the confirm panel with its buttons, the three marks and a player truck body.
#include <memory>
#include <string>

#include "core/ProgressKeys.h"
#include "environment/WeatherManager.h"
#include "platform/Physics.h"
#include "platform/PrefsStore.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/VehicleKit.h"

namespace truck::testing {

template <class T>
Ref<T> RefOf(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

struct WeatherScene {
  WeatherManager* weather = nullptr;
  Light* sun = nullptr;
  Ref<GameObject> rainA, rainB, rainRoomy, panel, dayMark, rainMark, eveningMark;
  Button* accept = nullptr;
  Button* cancel = nullptr;
  MeshRenderer* road = nullptr;
  MeshRenderer* roadFar = nullptr;
  MeshRenderer* kerb = nullptr;
  Rigidbody* truckBody = nullptr;
  std::shared_ptr<Material> day = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "Day");
  std::shared_ptr<Material> rain = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "Rain");
  std::shared_ptr<Material> evening = std::make_shared<Material>(Shader::Find("Skybox/6 Sided"), "Evening");
  std::shared_ptr<Material> asphalt = std::make_shared<Material>(nullptr, "Asphalt");
  std::shared_ptr<Material> stone = std::make_shared<Material>(nullptr, "Stone");

  // Builds the objects in the scene being loaded; the manager comes last so it finds them.
  void Build() {
    auto sunObject = GameObject::Create("Sun");
    sun = &sunObject->AddComponent<Light>();
    sun->color = {0.1f, 0.2f, 0.3f, 1};
    sun->intensity = 0.25f;
    sun->shadows = LightShadows::Soft;
    rainA = GameObject::Create("RainA");
    rainB = GameObject::Create("RainB");
    rainRoomy = GameObject::Create("RainRoomy");
    auto renderer = [](const char* name, std::shared_ptr<Material> m) {
      auto o = GameObject::Create(name);
      auto& r = o->AddComponent<MeshRenderer>();
      r.sharedMaterials = {std::move(m)};
      return &r;
    };
    road = renderer("Road", asphalt);
    roadFar = renderer("RoadFar", asphalt);
    kerb = renderer("Kerb", stone);
    MaterialPropertyBlock paint;
    paint.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    roadFar->SetPropertyBlock(paint);
    panel = GameObject::Create("WeatherConfirm");
    accept = &GameObject::Create("Accept", panel.get())->AddComponent<Button>();
    cancel = &GameObject::Create("Cancel", panel.get())->AddComponent<Button>();
    dayMark = GameObject::Create("DayMark");
    rainMark = GameObject::Create("RainMark");
    eveningMark = GameObject::Create("EveningMark");
    auto truck = GameObject::Create("Truck");
    truckBody = &truck->AddComponent<Rigidbody>();
    truckBody->drag = 0.05f;
    VehicleKit::SetPlayerVehicle(&truck->AddComponent<VehicleController>());

    auto manager = GameObject::Create("WeatherManager");
    auto w = std::make_shared<WeatherManager>();
    weather = w.get();
    w->directionalLight = RefOf(*sun);
    w->rainParticleSystem = {rainA, rainB, Ref<GameObject>()};
    w->rainParticleSystem2gbOff = {rainRoomy};
    w->daySkybox = day;
    w->rainSkybox = rain;
    w->eveningSkybox = evening;
    w->wetRoadMaterial = asphalt;
    w->weatherConfirmPanel = panel;
    w->acceptButton = RefOf(*accept);
    w->cancelButton = RefOf(*cancel);
    w->dayActiveImage = dayMark;
    w->rainActiveImage = rainMark;
    w->eveningActiveImage = eveningMark;
    manager->AddComponent(w);
  }

  float RoadWetness(const MeshRenderer& r) const { return r.propertyBlock().GetFloat("_Wetness"); }
};

}  // namespace truck::testing
