/*
 * Pairs scene file names with builder functions, which the caller runs.
 */
#include "Worlds.h"

#include "Offroad.h"

namespace worldgen {

const std::vector<World>& Worlds() {
  // Scenes are written in this order.
  static const std::vector<World> list = {
      {"GamePlay", &BuildCityScene},
      {"OffRoadGamePlay", &BuildOffroadScene},
  };
  return list;
}

}  // namespace worldgen
