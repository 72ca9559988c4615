#pragma once
// The play scenes' slot and path names, the same headers the game code and the tests use, so
// what the generator writes and what they look up is defined once.
#include "level/CitySceneSlots.h"
#include "level/OffroadSceneSlots.h"
#include "level/PlayScenePaths.h"

namespace worldgen {
namespace playscene = truck::playscene;
namespace cityscene = truck::cityscene;
namespace offroadscene = truck::offroadscene;
}  // namespace worldgen
