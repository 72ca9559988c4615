#pragma once
// The truck catalogue and the trailers, shared by both play scenes: templates for a tractor, its
// wheels and figures, and a semi-trailer; one object per catalogue truck under Trucks/.
#include <string>
#include <vector>

#include "Json.h"
#include "Scene.h"

namespace worldgen {

// Everything one truck is tuned by: its drive, brakes, steering, body and chase camera. The
// member initialisers are the defaults, written once into the template "Truck"; a truck's record
// names only what differs (designated initialisers), and its object carries just those fields
// over the template (engine torque and top speed always: the levels read them per truck).
// Numbers reach the scene file rounded to 1/1000.
struct TruckSettings {
  struct Engine {
    double torque = 450;                // N·m, peak of the torque curve on the city roads (0-50 km/h in about 7 s)
    double offroadTorque = 280;         // N·m in the valley until a mission sets another
    double maxspeed = 90;               // km/h, the top speed
    double limiter = 90;                // km/h, the road limiter, also over a mission's higher maxspeed
    double maxReverseSpeed = 12;        // km/h
    double reverseEngageTime = 0.3;     // s of brake held at a standstill before reverse engages
    double engineBraking = 0.8;         // [0, 1] share of the gear's peak drive held back off-throttle at maxRPM
    double minRPM = 700, maxRPM = 2200;  // 1/min, idle and the top of the rev range
    double rollingResistance = 0.007;   // share of the weight (truck tyres on asphalt)
    double offroadRollingResistance = 0.012;  // share of the weight on the valley's dirt and gravel
    double dragArea = 6;                // m², drag coefficient times frontal area
  };
  struct Gears {
    double driveRatio = 40;  // gearbox and axle in first gear, engine to driven wheels
    std::vector<double> ratios{1.0, 0.75, 0.57, 0.43, 0.32, 0.24};  // (0, 1] shares of first gear's, lowest first
    double firstGearTopSpeed = 30;  // km/h at maxRPM in first gear (the others scale)
    double shiftTime = 0.5;         // s without drive while the gearbox changes gear
  };
  struct Brakes {
    double torque = 4500;             // N·m per wheel at full pedal (about 0.55 g alone)
    double handbrakeTorque = 40000;   // N·m per driven wheel at full handbrake
  };
  struct Steering {
    double angle = 55;           // degrees of lock at a standstill (kerb radius about 7.8 m)
    double towingAngle = 29.15;    // degrees of lock at a standstill with a trailer coupled
    double lateralLimit = 3;     // m/s²: at speed the lock keeps a turn's sideways pull under this
    double highspeedAngle = 5;   // degrees at and above `highspeedAt`
    double highspeedAt = 80;     // km/h
  };
  struct Body {
    double mass = 9000;               // kg, the tractor alone
    V3 centreOfMass{0, 0.1, 0.4};     // m, local to the truck's origin
  };
  struct Sound {
    double minPitch = 0.6, maxPitch = 1.6;      // engine sound pitch at idle and at maxRPM
    double idleVolume = 0.35, maxVolume = 1.0;  // [0, 1]
    double hornPitch = 1.0;                      // playback speed of the horn clip: each truck its note
  };
  struct Camera {
    double distance = 14;  // m behind the truck (third-person view)
    double height = 5;     // m above it
    double pitch = 10;     // degrees, + looks down
  };

  std::string name;       // shown nowhere; helps reading the scene
  J paint;                // cab colour
  bool bonnet = false;    // a long-nose tractor instead of a cab-over
  Engine engine;
  Gears gears;
  Brakes brakes;
  Steering steering;
  Body body;
  Sound sound;
  Camera camera;
};

// The defaults, TruckSettings{}: what the template "Truck" carries.
const TruckSettings& DefaultTruckSettings();
// The garage's trucks, Trucks/Truck0.. in the play scenes.
const std::vector<TruckSettings>& TruckCatalogue();
// The offroad scene's own dump truck, TruckPlayer2.
const TruckSettings& DumpTruck();

// Sets a truck made from the template "Truck" to `s`: those settings that differ from the
// defaults, its engine torque (the valley's when `offroad`) and top speed always.
void TuneTruck(Node& truck, const TruckSettings& s, bool offroad);

// Local hitch of every tractor and kingpin of every trailer (m); the coupling pair's offset
// along the heading follows from them.
constexpr double kHitchZ = -2.3, kKingpinZ = 5.8, kCouplingHeight = 0.35;
constexpr double kCouplingOffset = kKingpinZ - kHitchZ;  // 8.1 m: truck origin ahead of trailer origin
// The trailer's two axles (local z, m): 7 m behind the kingpin on average, so that the rig's
// swept circle at full lock stays within 12.5 m outside and 5.3 m inside (with the tractor's
// 6.3 m from kingpin to front, a longer trailer wheelbase cuts in towards the centre).
constexpr double kTrailerAxleZ[2] = {-0.5, -1.8};
// Its centre of mass (local z, m) empty and loaded: about a quarter and a half of its weight on
// the kingpin.
constexpr double kTrailerComZ = 0.5, kTrailerLoadedComZ = 2.5;
// m: pose height of a truck or trailer origin above the ground, where both rest on their wheels
// (the suspension's full reach less about 9 cm of sag); the coupling heights then match.
constexpr double kRideHeight = 1.15;

// Templates "Wheel", "TrailerWheel", "Person", "Truck", "Trailer" into `scene`.
void AddVehicleTemplates(SceneFile& scene);

// The object Trucks/Truck{index} (inactive, tagged "Player"). `playerScript` is the mission
// script's class and fields added to it ({} for none yet); `offroad` drives it on the valley's
// torque.
Node TruckObject(int index, const TruckSettings& spec, const J& playerScript, const std::string& scriptClass,
                 bool offroad);

// The model (content/models/NAME.glb) of catalogue truck `index`.
std::string TruckModel(int index);

// Paints the outside of a tractor's cab (built from the template "Truck") with `material`.
void PaintCab(Node& truck, const std::string& material);

enum class TrailerKind { Container, Flatbed, Box, Tanker, Logs };
std::string TrailerModel(TrailerKind kind);
// A trailer T{n} with its COM markers ("COM", "COMLoaded") and its load. `kinematic` for one that
// stands uncoupled until a pick-up: left free on its legs a trailer does not stay put in the
// physics (it creeps, tips and sinks through the ground), so it waits kinematic and the mission
// releases it once coupled.
Node TrailerObject(const std::string& name, TrailerKind kind, V3 pos, double yaw, bool active, bool kinematic = false);

// A standing figure (template "Person") in a colour.
Node PersonObject(const std::string& name, V3 pos, double yaw, const std::string& shirt);

}  // namespace worldgen
