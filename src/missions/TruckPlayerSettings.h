#pragma once
// Tuning of the city missions: what the stops do to the truck and how long the cutscenes run.
namespace truck::missions {

constexpr float kBrakeHoldDrag = 8;   // 1/s: holds the truck at a stop
constexpr float kDrivingDrag = 0;     // 1/s
constexpr float kLadenTorque = 400;   // N·m from each pick-up on
constexpr float kUnladenTorque = 120; // N·m once the second level's trailer is dropped
constexpr float kMaxSpeed = 100;      // km/h from each pick-up on
// Per level (index level - 1): the high-speed steering angle (degrees) once coupled.
constexpr float kHighSpeedSteer[5] = {45, 40, 40, 20, 40};
constexpr float kHighSpeedSteerAt = 100;  // km/h at which the high-speed steering angle applies
constexpr float kFullVolume = 1;      // engine sound volumes back to normal
constexpr float kCoupledVolume = 0.4f;  // engine sound during the first level's coupling cutscene
constexpr int kCompletionReward = 500;  // coins for every city level

// Engine sound pitch ranges: after the breakdown, and back to normal after the workshop.
constexpr float kBrokenMinPitch = 0.5f, kBrokenMaxPitch = 1;
constexpr float kRepairedMinPitch = 0.75f, kRepairedMaxPitch = 1.75f;

// Third-person view of the truck alone (m), after the second level's trailer is dropped.
constexpr float kSoloCameraDistance = 12, kSoloCameraHeight = 4;

// Sequence waits, s of game time.
constexpr double kL1CouplingDelay = 0.5, kCut = 2, kL1CouplingScene = 18;
constexpr double kPickUpRelease = 2, kL5PickUpRelease = 1.5, kL4SecondWalkers = 20;
constexpr double kStep = 1, kL1DockWorkers = 12.5, kLoadingCover = 5;
constexpr double kL2DropChime = 1.5;
constexpr double kBreakdownRoll = 2, kBreakdownCoast = 2, kBreakdownStop = 3, kDriverScene = 8;
constexpr double kWorkshopScene = 30, kL5Cutscene = 61.5;
constexpr double kFailCover = 4, kFailAdvert = 2;
constexpr float kBreakdownDrag1 = 1, kBreakdownDrag2 = 10;  // 1/s while the engine dies

}  // namespace truck::missions
