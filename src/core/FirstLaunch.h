#pragma once
// The first-launch grant: on the first garage visit of an installation the balance becomes
// 5000 coins (replacing whatever was stored) and the grant is marked as made.

namespace truck {

inline constexpr int kFirstLaunchCoins = 5000;

// Grants the coins when no grant was recorded yet; otherwise does nothing. Saves when it grants.
void RunFirstLaunchInitialisation();

}  // namespace truck
