#pragma once
// The offroad scene ("OffRoadGamePlay"): what each slot of the level controller's arrays
// holds, and the paths of the objects the generator writes for them. A slot keeps its index for
// good (the scene data and the missions agree on it); the name says what it holds. Game code,
// the world generator and the tests index the arrays only through these names. Level numbers
// here are one-based (L1 .. L5), as in the names of the level objects.
#include <string>

#include "level/PlayScenePaths.h"

namespace truck::offroadscene {

inline constexpr int kLevelCount = 5;

// ---------------------------------------------------------------- Arrows (route arrows)
inline constexpr int kL1DeliveryArrow = 0;
inline constexpr int kL2TrailerArrow = 1;
inline constexpr int kL2DeliveryArrow = 2;  // after the pick-up: to the ford, then the delivery
inline constexpr int kL3DeliveryArrow = 3;
inline constexpr int kL4TrailerArrow = 4;
inline constexpr int kL4DeliveryArrow = 5;
inline constexpr int kL5TrailerArrow = 6;
inline constexpr int kL5DeliveryArrow = 7;
inline constexpr int kArrowCount = 8;
// The level (1..5) each arrow belongs to: its object is Levels/L{level}/Arrows/Arrow{slot}.
inline constexpr int kArrowLevel[kArrowCount] = {1, 2, 2, 3, 4, 4, 5, 5};

// ---------------------------------------------------------------- per-level groups
// Checkpoints, Traffic and LevelPosition hold one entry per level, at level number k (zero-based).
inline constexpr int kL1Checkpoints = 0, kL2Checkpoints = 1, kL3Checkpoints = 2, kL4Checkpoints = 3,
                     kL5Checkpoints = 4;
inline constexpr int kL1Traffic = 0, kL2Traffic = 1, kL3Traffic = 2, kL4Traffic = 3, kL5Traffic = 4;
inline constexpr int kL1StartPose = 0, kL2StartPose = 1, kL3StartPose = 2, kL4StartPose = 3,
                     kL5StartPose = 4;

// ---------------------------------------------------------------- Trailers and poses
// The third level is driven without a trailer.
inline constexpr int kL1Trailer = 0;
inline constexpr int kL2Trailer = 1;
inline constexpr int kL4Trailer = 2;
inline constexpr int kL5Trailer = 3;
// TrailerPosition: where set-up poses each trailer.
inline constexpr int kL1TrailerStart = 0;
inline constexpr int kL2TrailerStart = 1;
inline constexpr int kL4TrailerStart = 2;
inline constexpr int kL5TrailerStart = 3;
// AttachmentPosition: the coupling poses of truck and trailer.
inline constexpr int kL2CouplingTruckPose = 0, kL2CouplingTrailerPose = 1;
inline constexpr int kL4CouplingTruckPose = 2, kL4CouplingTrailerPose = 3;
inline constexpr int kL5CouplingTruckPose = 4, kL5CouplingTrailerPose = 5;

// ---------------------------------------------------------------- Timelines
// (CutsceneCamera holds the same cutscenes' cameras in the same slots.)
inline constexpr int kL1IntroTimeline = 0;
inline constexpr int kL1DeliveryTimeline = 1;
inline constexpr int kL2IntroTimeline = 2;
inline constexpr int kL2FordTimeline = 3;  // the second level's mid-level cutscene
inline constexpr int kL2DeliveryTimeline = 4;
inline constexpr int kL3IntroTimeline = 5;
inline constexpr int kL3DeliveryTimeline = 6;
inline constexpr int kL4IntroTimeline = 7;
inline constexpr int kL4DeliveryTimeline = 8;
inline constexpr int kL5IntroTimeline = 9;
inline constexpr int kL5DeliveryTimeline = 10;
inline constexpr int kTimelineCount = 11;
// Set-up gives the first this many CutsceneCamera entries the short far plane on small devices.
inline constexpr int kShortSightCameras = 4;

// ---------------------------------------------------------------- Items, people
inline constexpr int kL1Load = 0;      // the first trailer's beams, shown at the hand-over
inline constexpr int kL2StuckJeep = 1; // shown during the ford cutscene
inline constexpr int kL4Load = 2;      // the bales
inline constexpr int kL5Load = 3;      // the logs
// AnimatedPersons: the jeep's people, set moving after the ford cutscene.
inline constexpr int kRunner = 0;
inline constexpr int kCrawler = 1;

// ---------------------------------------------------------------- GameSounds
inline constexpr int kLevelMusic = 0;  // stopped at every delivery, paused for the ford
inline constexpr int kGoatSound = 1;
inline constexpr int kPigeonWings = playscene::kPauseSilencedSound;  // 2 s after the pigeons
inline constexpr int kPigeonSound = 3;
inline constexpr int kGiraffeSound = 4;
inline constexpr int kHenSound = 5;
inline constexpr int kSparrowSound = 6;
inline constexpr int kFlockSound = 7;  // tag "Fly"
inline constexpr int kRoosterSound = 8;
inline constexpr int kElephantSound = 9;
inline constexpr int kDeerSound = 10;
inline constexpr int kZebraSound = 11;
inline constexpr int kPaddockGoatSound = 12;  // tag "GoatSound2"
inline constexpr int kL3Music = 13;           // rides with TruckPlayer2
inline constexpr int kGameSoundCount = 14;

// ---------------------------------------------------------------- paths
inline constexpr char kLevels[] = "Levels";
inline constexpr char kTrailers[] = "Trailers";
inline constexpr char kAudio[] = "Audio";
inline constexpr char kTruckPlayer2[] = "TruckPlayer2";
inline constexpr char kAnimals[] = "World/Animals";
inline constexpr char kAnimalZones[] = "World/Animals/Zones";
inline constexpr char kGates[] = "World/Gates";
inline constexpr char kFail[] = "World/Fail";
// Level number k (zero-based) lives under Levels/L{k+1}.
inline std::string LevelRoot(int k) { return std::string(kLevels) + "/L" + std::to_string(k + 1); }
inline std::string ArrowPath(int arrow) {
  return LevelRoot(kArrowLevel[arrow] - 1) + "/Arrows/Arrow" + std::to_string(arrow);
}
// Level k's checkpoint group, and its i-th checkpoint.
inline std::string CheckpointsPath(int k) { return LevelRoot(k) + "/Checkpoints"; }
inline std::string CheckpointPath(int k, int i) { return CheckpointsPath(k) + "/CheckPoint" + std::to_string(i); }
// Level k's delivery trigger ("OFL{k+1}Destination").
inline std::string DeliveryTrigger(int k) {
  return LevelRoot(k) + "/OFL" + std::to_string(k + 1) + "Destination";
}
// The pick-up triggers at the end of the arrows to the trailers, and the ford's trigger.
inline std::string L2PickUpTrigger() { return ArrowPath(kL2TrailerArrow) + "/TrailerL2"; }
inline std::string L4PickUpTrigger() { return ArrowPath(kL4TrailerArrow) + "/TrailerL4"; }
inline std::string L5PickUpTrigger() { return ArrowPath(kL5TrailerArrow) + "/TrailerL5"; }
inline std::string L2FordTrigger() { return ArrowPath(kL2DeliveryArrow) + "/L2Cutscene"; }
// The first level's torque zones.
inline std::string L1TorqueZones() { return LevelRoot(0) + "/Torque"; }
// Trailer slot n is Trailers/T{n+1}.
inline std::string TrailerRoot(int n) { return std::string(kTrailers) + "/T" + std::to_string(n + 1); }
inline std::string AnimalZone(const std::string& name) { return std::string(kAnimalZones) + "/" + name; }
inline std::string GatePath(const std::string& name) { return std::string(kGates) + "/" + name; }

}  // namespace truck::offroadscene
