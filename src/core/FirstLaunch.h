#pragma once
// The first-launch grant: on the first garage visit of an installation the player receives 5000
// coins and the grant is marked as made.

namespace truck {

inline constexpr int kFirstLaunchCoins = 5000;

// When no grant was recorded yet: records it and, unless a balance is already stored (a store
// restored without the mark), sets the balance to the grant; saves. Otherwise does nothing.
void RunFirstLaunchInitialisation();

}  // namespace truck
