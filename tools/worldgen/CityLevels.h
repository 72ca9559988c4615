#pragma once
// The five city levels: poses, trailers, and under Levels/L1..L5 everything one level owns
// (route arrows with their paths and mission triggers, gate leaves, checkpoints, traffic,
// people, cutscene timelines and cameras, props). Returns the level controller's fields that
// index them.
#include "Json.h"
#include "Scene.h"

namespace worldgen {

void AddCityLevelTemplates(SceneFile& scene);
// Adds Poses, Trailers, Levels and Audio to `scene`; returns the GamePlay fields for them.
J AddCityLevels(SceneFile& scene);

}  // namespace worldgen
