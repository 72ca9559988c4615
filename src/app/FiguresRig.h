#pragma once
// The rig `truckgame figures` measures: a catalogue truck of the city play scene, as its scene
// file builds it, alone or coupled to a loaded semi-trailer as the missions hand it over (laden
// torque and speed cap, the load's centre of mass), on a flat or sloping test ground built in
// code.
#include <string>

#include "platform/VehicleKit.h"

namespace truck {

class Runtime;

struct FiguresSetup {
  int truck = 0;         // index under Trucks/ of the play scene
  bool trailer = false;  // coupled to the loaded trailer
};

struct FiguresRig {
  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;  // coupled, or standing apart on its legs
};

enum class FiguresGround { Flat, Slope };
constexpr float kFiguresSlope = 0.08f;  // rise per metre of the sloping ground, uphill along +z

// Reads the play scene's truck and trailer once; an error message, or empty.
std::string PrepareFiguresRig(const FiguresSetup& setup);
// (Re)loads the test ground with the rig on it, the truck heading +z with its engine running;
// `uncoupled` leaves the trailer on its legs beside the truck. Settles it on its springs.
FiguresRig LoadFiguresRig(Runtime& runtime, FiguresGround ground, bool uncoupled = false);

}  // namespace truck
