#include "missions/TruckPlayer.h"

#include "level/GamePlay.h"

namespace truck {

void TruckPlayer::Awake() {
  instance = Ref<TruckPlayer>(std::static_pointer_cast<TruckPlayer>(shared_from_this()));
}

TRUCK_REGISTER_COMPONENT(TruckPlayer, [](auto& c) {
  c.Field("CheckPoint", &TruckPlayer::CheckPoint);
  c.Field("TruckRef", &TruckPlayer::TruckRef);
  c.Field("TotalScore", &TruckPlayer::TotalScore);
  c.Field("LevelScore", &TruckPlayer::LevelScore);
  c.Field("TruckCleantexture", &TruckPlayer::TruckCleantexture);
  c.Field("TruckDustyMat", &TruckPlayer::TruckDustyMat);
});

TRUCK_REGISTER_COMPONENT(TrafficStop, [](auto&) {});

}  // namespace truck
