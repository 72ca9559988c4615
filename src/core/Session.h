#pragma once
// What a run carries from the menu into a level: the level to play in each mode, the truck and
// the companion chosen, and how the driven truck is dressed. It lives for the process and is
// never stored (stored progress is under ProgressKeys.h). The menus keep their own names for
// these fields as references to it (`MainMenu::levelno`, `GarageManager::currentTruckIndex`, ...),
// so scripts, the inspector and the scenes find them where they always were, while the play
// levels and the missions read them here without depending on the menus.

namespace truck {

struct Session {
  int cityLevel = 0;     // city level index to play, 0..4 (5 after the last)
  int offroadLevel = 0;  // offroad level index to play, 0..4 (5 after the last)
  int truck = 0;         // the garage's truck, driven in the levels: indexes every per-truck array
  int companion = 0;     // the companion shown in the companion panel
  // Dresses the body of `truck` in the look chosen in the garage; false when nothing changed.
  // The garage sets it when it records the trucks' looks; empty until then.
  bool (*dressTruck)(int truck) = nullptr;
};

inline Session session;

// The driven truck: the index of every per-truck array of the play scenes.
inline int Truck() { return session.truck; }

// Dresses the driven truck's body as the garage shows it (false when the run knows no looks).
inline bool DressTruck(int truck) { return session.dressTruck && session.dressTruck(truck); }

}  // namespace truck
