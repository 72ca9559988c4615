#include "Worlds.h"

namespace worldgen {

const std::vector<World>& Worlds() {
  static const std::vector<World> list = {
      {"GamePlay", &BuildCityScene},
  };
  return list;
}

}  // namespace worldgen
