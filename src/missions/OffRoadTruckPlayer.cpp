#include "missions/OffRoadTruckPlayer.h"

namespace truck {

TRUCK_REGISTER_COMPONENT(OffRoadTruckPlayer, [](auto& c) {
  c.Field("Gate", &OffRoadTruckPlayer::Gate);
  c.Field("CheckPoint", &OffRoadTruckPlayer::CheckPoint);
  c.Field("TotalScore", &OffRoadTruckPlayer::TotalScore);
  c.Field("LevelScore", &OffRoadTruckPlayer::LevelScore);
  c.Field("Truck2", &OffRoadTruckPlayer::Truck2);
});

TRUCK_REGISTER_COMPONENT(OffroadAnimals,
                         [](auto& c) { c.Field("Pigeon", &OffroadAnimals::Pigeon); });

}  // namespace truck
