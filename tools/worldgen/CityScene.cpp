// The city cargo scene "GamePlay": the common play objects, the city world and its districts,
// the trailers and the five levels, with the level controller binding them by index.
#include "CityMap.h"
#include "PlayScene.h"
#include "Trucks.h"
#include "Worlds.h"

namespace worldgen {

SceneFile BuildCityScene() {
  SceneFile scene;
  PlayOptions o;
  o.hud.city = true;
  o.hud.banners = {"Collect the container from the warehouse hall and take it to the docks",
                   "Pick up the bricks at Building Supplies, deliver them to the site, then wash the truck",
                   "Collect the box trailer at the Freight Terminal and deliver it to the Factory",
                   "Take the tanker from the Rail Cargo Yard to the Distribution Centre",
                   "Report to the Warehouse Yard, then take the container to the Cold Store"};
  AddPlayCommon(scene, o);
  AddCityTemplates(scene);
  scene.Add(CityWorld());
  scene.Add(CityEnvironment());
  return scene;
}

}  // namespace worldgen
