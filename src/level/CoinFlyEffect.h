#pragma once
// The coin flight: a burst of coin images that fly in straight lines from one rectangle to
// another when coins are awarded. Each coin is a copy of `coinTemplate` made under the effect's
// own object; it keeps the target it started with and is destroyed one frame after it arrives.
// It knows nothing of the scene around it, so the level and the menu use the same one.
//
// Positions are the rectangles' transform positions: start, target and the effect's object
// should share one frame of reference (rectangles pinned to the same point of the canvas).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class CoinFlyEffect : public Component {
 public:
  // The effect of the loaded scene, the latest created; empty once its scene is unloaded.
  static inline Ref<CoinFlyEffect> Instance;

  Ref<GameObject> coinTemplate;  // one coin image (a rectangle and its image, with children)
  Ref<UIRect> coinStartPos;
  Ref<UIRect> coinTarget;
  int coinCount = 10;
  float moveTime = 1;  // s of one coin's flight

  // Starts one burst; several may run at once.
  void PlayCoinEffect();

  void Awake() override;

 private:
  Sequence SpawnCoins();
  Sequence Fly(Ref<GameObject> coin, Vec3 target);
};

}  // namespace truck
