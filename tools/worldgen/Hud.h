#pragma once
// The play scenes' canvas: driving controls, start-engine button, cutscene overlay, skip buttons,
// pause, level-complete and level-failed panels, warning, no-internet, loading and black covers,
// laid out on a 1920x1080 reference that the canvas always shows whole (16:9, 4:3 and 21:9 alike),
// each group anchored to its corner or edge. Every object has a stable path under Canvas/
// (playscene:: names those the controllers' fields and the tests use).
#include <string>
#include <vector>

#include "Json.h"
#include "Scene.h"
#include "SceneNames.h"

namespace worldgen {

struct HudOptions {
  bool city = true;                    // wash buttons and objective banners
  std::vector<std::string> banners;    // Canvas/HUD/Level{k} texts (city)
  bool music = false;                  // offroad: music buttons on the controls and the pause menu
  std::string controller;              // "Path#Class" of the level controller the buttons call
  std::vector<std::string> speedBodies;  // "Path#Rigidbody" the speedometer reads, in order
  // City: the wash finish's washed body ("Path#MeshRenderer"), spray object and clean material.
  std::string washedBody, washingParticles, cleanMaterial;
};

void AddHudTemplates(SceneFile& scene);
Node HudCanvas(const HudOptions& options);

}  // namespace worldgen
