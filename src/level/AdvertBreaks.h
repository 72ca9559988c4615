#pragma once
// The advert breaks both level controllers' end flows and skips share: the interstitial gate
// of one placement, the advert preload, and the reload of the play scene.
#include <array>

namespace truck::level {

// The settings of the end flows, the same in both modes.
namespace flow {
inline constexpr float kHoldDrag = 10;        // 1/s: holds the truck while the game is paused
inline constexpr float kReleaseDrag = 0.01f;  // 1/s: the truck's drag while driving
inline constexpr int kPauseBanner = 1;        // the medium rectangle resume hides
inline constexpr int kLastLevel = 4;          // zero-based
// Waits, s of game time: every flow takes 6 s from the tap to its end.
inline constexpr double kPauseBeforeRequest = 3;
inline constexpr double kPauseBeforeAdvert = 3;
inline constexpr double kLeaveBeforeRequest = 2;  // restart and home
inline constexpr double kLeaveBeforeAdvert = 3;
inline constexpr double kLeaveBeforeLoad = 1;
inline constexpr double kNextBeforeAdvert = 4;  // next level and the end of the mode
inline constexpr double kNextBeforeLoad = 2;
}  // namespace flow

// One placement switch per level 1..5; an empty entry means that level has no advert here.
using PlacementSwitch = bool (*)();
using LevelSwitches = std::array<PlacementSwitch, 5>;

// Shows one interstitial (slot 0) when, tested in this order, `level` (zero-based) is 0..4, the
// ads facade is there, adverts are on at all and the placement's switch for that level is on.
// Returns whether it asked the facade to show.
bool AdvertGate(int level, const LevelSwitches& switches);

// Asks the facade's advert manager to load an interstitial, a rewarded advert and a rewarded
// interstitial (slot 0), in that order; nothing without a facade or manager.
void RequestAdverts();

// Loads the active scene again: by its build position, or by its name when it has none.
void ReloadActiveScene();

}  // namespace truck::level
