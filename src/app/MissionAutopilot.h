#pragma once
// The mission autopilot: plays the loaded level as a player would. It drives the player truck
// along the route path of the leg whose arrow is shown (the path is the content's, on the arrow's
// RoutePath), slows for corners, gates and traffic ahead, presses the buttons the level waits
// for (start engine, the wash finish) and waits through cutscenes, until the level-complete panel
// opens. It knows nothing of a level's legs: a leg ends when its trigger is switched off.
//
// Headless (`--autopilot`) it ends the run and reports each leg; in the window a key toggles it
// as a demo mode. Works in both play scenes, through their controllers' panels and buttons.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "runtime/RuntimeSystem.h"

namespace truck {

class Autopilot;
class GameObject;
class RoutePath;
class Runtime;
class VehicleController;

class MissionAutopilot : public RuntimeSystem {
 public:
  enum class Outcome { Playing, Complete, Failed };

  struct Leg {
    int number = 0;   // 1 for the first leg
    std::string tag;  // of the trigger that ended it
    double at = 0;    // s of game time since the level loaded
  };

  // Tuning.
  double legTimeLimit = 300;    // s of game time from one leg's end to the next (cutscenes included)
  float cornerSpeed = 12;       // km/h through a 90-degree turn
  float cornerSpan = 40;        // m of path over which a corner's turn is summed
  float cornerLookAhead = 90;   // m of path ahead checked for corners
  float cornerDeceleration = 1.2f;  // m/s² planned when slowing for one
  float gateSpeed = 15;         // km/h within gateSlowRange of a gate or stop trigger on the leg
  float gateSlowRange = 30;     // m
  float trafficStopGap = 14;    // m from the truck's origin to a vehicle ahead: stop
  float trafficSlowGap = 32;    // m: from here on it slows down towards the stop
  float trafficHalfWidth = 2.6f;  // m either side of the truck's heading that counts as ahead
  float heldDrag = 2;           // 1/s: a truck body with more drag is held by the level, not driven
  double pressInterval = 0.5;   // s between two presses of the same button
  float rejoinDistance = 12;    // m: a truck moved farther than this in one step takes a new route

  explicit MissionAutopilot(Runtime& runtime);
  ~MissionAutopilot() override;

  // The autopilot of `runtime`, created (switched off) when there is none.
  static MissionAutopilot& Of(Runtime& runtime);

  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }

  Outcome outcome() const { return outcome_; }
  const std::string& failure() const { return failure_; }  // why it failed
  const std::vector<Leg>& legs() const { return legs_; }
  double levelTime() const;  // s of game time since the level loaded
  // Once complete: the level number (0-based, of the scene's mode) and when its panel opened.
  int completedLevel() const { return completedLevel_; }
  double completionTime() const { return completedAt_; }

  void OnFixedStep(double dt) override;
  void OnBeforeSceneUnload() override;
  void OnSceneLoaded(const std::string& name) override;

 private:
  struct Tracked {
    Ref<GameObject> trigger;
    std::string tag;
  };
  struct Scene;  // what the level shows: truck, panels, buttons, arrows
  Scene Look() const;
  RoutePath* CurrentLeg(const Scene& s, std::string& missing) const;
  void Track(RoutePath& leg);
  void NoteReachedTriggers();
  void PressButtons(const Scene& s);
  void Drive(VehicleController& truck, RoutePath* leg);
  float TrafficSpeedCap(const VehicleController& truck, float limit) const;
  float CornerSpeedCap(const Vec3& at, int next, float limit) const;
  float GateSpeedCap(const Vec3& at, float limit) const;
  void Fail(std::string why);
  void Reset();

  Runtime& runtime_;
  bool enabled_ = false;
  Outcome outcome_ = Outcome::Playing;
  std::string failure_;
  std::vector<Leg> legs_;
  double levelStart_ = 0, legStart_ = 0;
  int completedLevel_ = -1;
  double completedAt_ = 0;
  std::vector<Tracked> tracked_;  // the triggers that may end the current leg
  std::vector<Vec3> slowPoints_;  // gates and stops on the current leg
  const RoutePath* routeOf_ = nullptr;    // the leg the truck's route was made for
  const RoutePath* trackedOf_ = nullptr;  // the leg whose triggers are tracked
  Vec3 lastPosition_{};
  Ref<Autopilot> pilot_;
  std::vector<Vec3> route_;  // what the truck follows: the leg's path from where it joined
  std::vector<std::pair<const GameObject*, double>> pressed_;  // button, when
  // Every vehicle of the scene, listed once per scene: the traffic check runs every physics
  // step, and walking a whole play scene each time costs more than the driving.
  mutable std::vector<Ref<VehicleController>> vehicles_;
  mutable bool vehiclesListed_ = false;
};

// `truckgame --headless ... --autopilot`: runs the loaded level to its end. Exit code 0 when the
// level-complete panel opened, 1 when a leg was not reached in time or the level failed.
int RunMissionAutopilot(Runtime& runtime);

// The window's demo mode: switches the autopilot of `runtime` on or off.
void ToggleMissionAutopilot(Runtime& runtime);

}  // namespace truck
