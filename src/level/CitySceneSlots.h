#pragma once
// The city scene ("GamePlay"): what each slot of the level controller's arrays holds, and the
// paths of the objects the generator writes for them. A slot keeps its index for good (the
// scene data and the missions agree on it); the name says what it holds. Game code, the world
// generator and the tests index the arrays only through these names. Level numbers here are
// one-based (L1 .. L5), as in the names of the level objects.
#include <string>

#include "level/PlayScenePaths.h"

namespace truck::cityscene {

inline constexpr int kLevelCount = 5;

// ---------------------------------------------------------------- Arrows (route arrows)
inline constexpr int kL1TrailerArrow = 0;
inline constexpr int kL1DeliveryArrow = 1;
inline constexpr int kL2TrailerArrow = 2;
inline constexpr int kL2DeliveryArrow = 3;  // also switched on after the third level's pick-up
inline constexpr int kWashBayArrow = 4;     // the second level after the drop
inline constexpr int kL3TrailerArrow = 5;
inline constexpr int kWorkshopArrow = 6;    // to the breakdown point, and again to the workshop
inline constexpr int kL3DeliveryArrow = 7;
inline constexpr int kL4TrailerArrow = 8;
inline constexpr int kL4DeliveryArrow = 9;
inline constexpr int kL5TrailerArrow = 10;  // past the cutscene point, then on to the trailer
inline constexpr int kL5DeliveryArrow = 11;
inline constexpr int kArrowCount = 12;
inline constexpr int kDeliveryArrowOf[kLevelCount] = {kL1DeliveryArrow, kL2DeliveryArrow, kL3DeliveryArrow,
                                                       kL4DeliveryArrow, kL5DeliveryArrow};
// The level (1..5) each arrow belongs to: its object is Levels/L{level}/Arrow{slot}.
inline constexpr int kArrowLevel[kArrowCount] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5};

// ---------------------------------------------------------------- Animations (gates, door)
inline constexpr int kL1GateWest = 0;  // the pair at "L1Gate"
inline constexpr int kL1GateEast = 1;
inline constexpr int kL1DestGate = 2;  // "L1Dest"
inline constexpr int kL1YardDoor = 3;  // closed after the first pick-up, opened at the delivery
inline constexpr int kL2Gate = 4;
inline constexpr int kL2DestGateWest = 5;  // the pair at "L2Dest"
inline constexpr int kL2DestGateEast = 6;
inline constexpr int kL3Gate = 7;
inline constexpr int kL3DestGate = 8;
inline constexpr int kL4Gate = 9;
inline constexpr int kL4DestGateNorth = 10;  // the pair at "L4Dest"
inline constexpr int kL4DestGateSouth = 11;
inline constexpr int kL5Gate = 12;
inline constexpr int kAnimationCount = 13;

// ---------------------------------------------------------------- Trailers, poses, markers
inline constexpr int kL1Trailer = 0;
inline constexpr int kL2Trailer = 1;
inline constexpr int kL3Trailer = 2;
inline constexpr int kL4Trailer = 3;
inline constexpr int kL5Trailer = 4;
inline constexpr int kTrailerOf[kLevelCount] = {kL1Trailer, kL2Trailer, kL3Trailer, kL4Trailer, kL5Trailer};

// TrailerPosition: where each trailer is posed for its coupling, and the third level's trailer
// in the workshop.
inline constexpr int kL1TrailerPose = 0;
inline constexpr int kL2TrailerPose = 1;
inline constexpr int kL3TrailerPose = 2;
inline constexpr int kWorkshopTrailerPose = 3;
inline constexpr int kL4TrailerPose = 4;
inline constexpr int kL5TrailerPose = 5;
inline constexpr int kTrailerPoseOf[kLevelCount] = {kL1TrailerPose, kL2TrailerPose, kL3TrailerPose,
                                                    kL4TrailerPose, kL5TrailerPose};

// AttachmentPosition: the truck's pose for the coupling of each level.
inline constexpr int kL1CouplingPose = 0;
inline constexpr int kL2CouplingPose = 1;
inline constexpr int kL3CouplingPose = 2;
inline constexpr int kL4CouplingPose = 3;
inline constexpr int kL5CouplingPose = 4;
inline constexpr int kCouplingPoseOf[kLevelCount] = {kL1CouplingPose, kL2CouplingPose, kL3CouplingPose,
                                                     kL4CouplingPose, kL5CouplingPose};

// TrailerCOMs: two markers per trailer; once coupled, the first moves to the second.
inline constexpr int TrailerCom(int level) { return 2 * (level - 1); }
inline constexpr int CoupledTrailerCom(int level) { return 2 * (level - 1) + 1; }
inline constexpr int kTrailerComCount = 2 * kLevelCount;

// DestPositions: poses of the deliveries and the wash bay.
inline constexpr int kL1DeliveryTruckPose = 0;
inline constexpr int kL1DeliveryTrailerPose = 1;
inline constexpr int kWashBayPose = 2;
inline constexpr int kL2DropTrailerPose = 3;
inline constexpr int kL2DropTruckPose = 4;

// LevelPosition: the truck's start pose of each level, and the third level's workshop.
inline constexpr int kL1StartPose = 0;
inline constexpr int kL2StartPose = 1;
inline constexpr int kL3StartPose = 2;
inline constexpr int kWorkshopTruckPose = 3;
inline constexpr int kL4StartPose = 4;
inline constexpr int kL5StartPose = 5;

// ---------------------------------------------------------------- groups
// Traffic
inline constexpr int kL1Traffic = 0;  // switched off again at the end of the fourth level
inline constexpr int kL2Traffic = 1;  // until the wash
inline constexpr int kL3Traffic = 2;
inline constexpr int kL3BreakdownTraffic = 3;  // until the breakdown
inline constexpr int kL4Traffic = 4;
inline constexpr int kL5Traffic = 5;

// WalkingPopulation
inline constexpr int kL1Walkers = 0;
inline constexpr int kL2Walkers = 1;          // also switched on after the third level's pick-up
inline constexpr int kL2CrossingWalkers = 2;  // the zebra crossing of the second level's intro
inline constexpr int kL2DropWalkers = 3;      // after the second level's delivery
inline constexpr int kL3Walkers = 4;
inline constexpr int kL4Walkers = 5;
inline constexpr int kL4LateWalkers = 6;  // 20 s after the fourth level's pick-up
inline constexpr int kL5Walkers = 7;

// WarehousePopulation (slot 0 is unused)
inline constexpr int kL5WarehouseWorkers = 1;  // hidden for the fifth level's cutscene
inline constexpr int kL5BayCrew = 2;           // after the fifth level's pick-up

// Checkpoints (groups)
inline constexpr int kL1Checkpoints = 0;
inline constexpr int kL2Checkpoints = 1;
inline constexpr int kL3Checkpoints = 2;
inline constexpr int kL4Checkpoints = 3;
inline constexpr int kL5IntroCheckpoints = 4;  // switched on by the fifth level's intro
inline constexpr int kL5Checkpoints = 5;       // after the fifth level's pick-up

// Vehicles (props)
inline constexpr int kL1DockVehicle = 0;  // shown at the first level's delivery
inline constexpr int kL5YardShunter = 1;  // 1 and 2 are shown for the fifth level's cutscene
inline constexpr int kL5Forklift = 2;
inline constexpr int kL5ParkedRig = 3;    // hidden at its end
inline constexpr int kL5Lorry1 = 4;
inline constexpr int kL5Lorry2 = 5;
// The skip of the fifth level's cutscene hides kL5YardShunter .. kL5Lorry2.
inline constexpr int kL5CutsceneVehicleFirst = kL5YardShunter, kL5CutsceneVehicleLast = kL5Lorry2;

// l5: the fifth level's yard set (parked shunter, forklift, marshal, barrier arm), all shown
// when its cutscene is skipped.
inline constexpr int kL5YardSetCount = 4;

// Items
inline constexpr int kL1YardCargo = 0;  // hidden while the trailer is coupled and at the delivery

// AnimatedPersons
inline constexpr int kL1YardWorkers = 0;
inline constexpr int kL1DeliveryWorkers = 1;
inline constexpr int kWorkshopMechanics = 4;

// Instructions
inline constexpr int kL5Billboard = 1;  // hidden at the end of the fifth level's cutscene

// Particles
inline constexpr int kWashSparkle = 0;    // the clean truck's sparkle at the wash finish
inline constexpr int kL1ExhaustPuffs = 2;

// EnvParts (the city's districts)
inline constexpr int kEnvWest = 0;
inline constexpr int kEnvCentral = 1;
inline constexpr int kEnvEast = 2;

// Buttons (the wash finish)
inline constexpr int kWashButton = 0;
inline constexpr int kRinseButton = 1;
inline constexpr int kWashButtonCount = 2;

// LevelSliders: the objective banner of level number k sits at slot k.
inline constexpr int kL1Banner = 0, kL2Banner = 1, kL3Banner = 2, kL4Banner = 3, kL5Banner = 4;

// ---------------------------------------------------------------- GameSounds
inline constexpr int kDropChime = 0;      // after the second level's drop
inline constexpr int kWashSound = 1;      // the pressure washer
inline constexpr int kDrivingSound = playscene::kPauseSilencedSound;  // 2
inline constexpr int kBreakdownSound = 3;
inline constexpr int kAmbienceSound = 4;  // stopped at every mission stop

// ---------------------------------------------------------------- Timelines / LevelCamera
// Each cutscene's timeline and its camera (camera slots run ahead: some cutscenes have extra
// shots).
inline constexpr int kL1IntroTimeline = 0, kL1IntroCamera = 0;
inline constexpr int kL1PickUpTimeline = 1, kL1PickUpCamera = 1;
inline constexpr int kL1DeliveryTimeline = 2, kL1DeliveryCamera = 2;
inline constexpr int kL2IntroTimeline = 3, kL2IntroCamera = 3;
inline constexpr int kWashTimeline = 4, kWashCamera = 5;  // the clean truck at the wash finish
inline constexpr int kL3IntroTimeline = 5, kL3IntroCamera = 6;
inline constexpr int kBreakdownTimeline = 6, kBreakdownCamera = 7;
inline constexpr int kWorkshopTimeline = 7, kWorkshopCamera = 8;
inline constexpr int kL3DeliveryTimeline = 8, kL3DeliveryCamera = 9;
inline constexpr int kL4IntroTimeline = 9, kL4IntroCamera = 10;
inline constexpr int kL4DeliveryTimeline = 10, kL4DeliveryCamera = 11;
inline constexpr int kL5IntroTimeline = 11, kL5IntroCamera = 12;
inline constexpr int kL5CutsceneTimeline = 12, kL5CutsceneCamera = 13;
inline constexpr int kL5CutsceneShot2Camera = 14, kL5CutsceneShot3Camera = 15;  // cameras only
inline constexpr int kL5DeliveryTimeline = 13, kL5DeliveryCamera = 16;
inline constexpr int kTimelineCount = 14, kLevelCameraCount = 17;

// ---------------------------------------------------------------- paths
inline constexpr char kLevels[] = "Levels";
inline constexpr char kPoses[] = "Poses";
inline constexpr char kTrailers[] = "Trailers";
inline constexpr char kAudio[] = "Audio";
inline constexpr char kEnv[] = "ENV";
inline constexpr char kPressureWasher[] = "World/Facilities/WashHall/Pressurewasher";
// Level number k (zero-based) lives under Levels/L{k+1}.
inline std::string LevelRoot(int k) { return std::string(kLevels) + "/L" + std::to_string(k + 1); }
inline std::string ArrowName(int arrow) { return "Arrow" + std::to_string(arrow); }
inline std::string ArrowPath(int arrow) { return LevelRoot(kArrowLevel[arrow] - 1) + "/" + ArrowName(arrow); }
// Trailer slot n is Trailers/T{n+1}; its centre-of-mass markers are its children.
inline std::string TrailerRoot(int n) { return std::string(kTrailers) + "/T" + std::to_string(n + 1); }
// The single triggers the controller names (l1Trigger, l5CutSceneTrigger).
inline std::string L1PickUpTrigger() { return ArrowPath(kL1TrailerArrow) + "/L1Trailer"; }
inline std::string L5CutsceneTrigger() { return ArrowPath(kL5TrailerArrow) + "/CutsceneL5"; }

}  // namespace truck::cityscene
