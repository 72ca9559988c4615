// The shipped play scenes hold what the level code indexes: every controller array at least one
// longer than the highest index any operation uses, per-truck arrays as long as the catalogue,
// and a trigger volume for every tag the mission scripts react to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SceneText.h"
#include "ShippedScene.h"
#include "TestRuntime.h"
#include "level/GamePlay.h"
#include "level/OffroadGameplay.h"
#include "menus/GarageManager.h"
#include "menus/MainMenu.h"
#include "platform/Physics.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

// Loads each shipped play scene and holds its level controller against tables of rules. A table
// row pairs an array's name with functions that read its length and test its entries, so
// CheckArrays can loop over arrays of different element types; ExpectTags then looks for the
// listed tags among the trigger colliders of the object tree. The tables restate by hand the
// indices and tags the level code uses, so a change there needs the matching row here. Most checks
// are EXPECTs, so one run can report several gaps, while a scene that does not load ends its test
// at once.
constexpr int kMinimumCatalogue = 3;

// One table row for one array field of the controller class C. The two std::function members hide
// the element type, which lets arrays of references and arrays of settings share a vector.
template <class C>
struct ArrayRule {
  // Only names the array in failure messages; the lookups go through the functions below.
  const char* field;
  std::function<int(const C&)> length;
  // Reads the entry at the given index, so the caller must keep that index below length().
  std::function<bool(const C&, int)> entrySet;
  int least;             // highest index used + 1; 0 for per-truck arrays
  std::set<int> unused;  // indices no operation reads: they may be left empty
};

// The element type picks the overload: a reference counts as set when it holds an object. Both
// overloads must stay above the tables, because the lambdas that TRUCK_ARRAY writes there call
// them.
template <class T>
bool IsSet(const Ref<T>& r) {
  return r.IsSet();
}
// A settings struct is a value with no empty state, so for an array of these only the length check
// can fail.
bool IsSet(const CameraSettings&) { return true; }

// clang-format off
#define TRUCK_ARRAY(Class, field, least, ...)                                   \
  ArrayRule<Class>{#field, [](const Class& c) { return c.field.Length(); },     \
                   [](const Class& c, int i) { return IsSet(c.field[i]); },     \
                   least, {__VA_ARGS__}}
// clang-format on

const std::vector<ArrayRule<GamePlay>> kCityArrays = {
    TRUCK_ARRAY(GamePlay, l5, 4),
    TRUCK_ARRAY(GamePlay, Levels, 5),
    TRUCK_ARRAY(GamePlay, LevelPosition, 6),
    TRUCK_ARRAY(GamePlay, TrailerPosition, 6),
    TRUCK_ARRAY(GamePlay, TrailerCOMs, 10),
    TRUCK_ARRAY(GamePlay, Trailers, 5),
    TRUCK_ARRAY(GamePlay, Traffic, 6),
    TRUCK_ARRAY(GamePlay, Timelines, 14),
    TRUCK_ARRAY(GamePlay, LevelCamera, 17, 4),
    TRUCK_ARRAY(GamePlay, AttachmentPosition, 5),
    TRUCK_ARRAY(GamePlay, WarehousePopulation, 3, 0),
    TRUCK_ARRAY(GamePlay, WalkingPopulation, 8),
    TRUCK_ARRAY(GamePlay, AnimatedPersons, 5, 2, 3),
    TRUCK_ARRAY(GamePlay, Checkpoints, 6),
    TRUCK_ARRAY(GamePlay, Instructions, 2, 0),
    TRUCK_ARRAY(GamePlay, Arrows, 12),
    TRUCK_ARRAY(GamePlay, DestPositions, 5),
    TRUCK_ARRAY(GamePlay, Vehicles, 6),
    TRUCK_ARRAY(GamePlay, Items, 1),
    TRUCK_ARRAY(GamePlay, Buttons, 2),
    TRUCK_ARRAY(GamePlay, Particles, 3, 1),
    TRUCK_ARRAY(GamePlay, LevelSliders, 5),
    TRUCK_ARRAY(GamePlay, EnvParts, 3),
    TRUCK_ARRAY(GamePlay, GameSounds, 5),
    TRUCK_ARRAY(GamePlay, Animations, 13),
    TRUCK_ARRAY(GamePlay, objects, 7),
};

// `least` is a length, so 11 for Timelines means that index 10 is the highest in use. No row here
// lists unused indices, unlike some city rows, so each entry below `least` must be set: Goats
// needs Goats[0], Items needs 0 to 3.
const std::vector<ArrayRule<OffroadGameplay>> kOffroadArrays = {
    TRUCK_ARRAY(OffroadGameplay, Levels, 5),
    TRUCK_ARRAY(OffroadGameplay, LevelPosition, 5),
    TRUCK_ARRAY(OffroadGameplay, TrailerPosition, 4),
    TRUCK_ARRAY(OffroadGameplay, Trailers, 4),
    TRUCK_ARRAY(OffroadGameplay, Traffic, 5),
    TRUCK_ARRAY(OffroadGameplay, Timelines, 11),
    TRUCK_ARRAY(OffroadGameplay, AttachmentPosition, 6),
    TRUCK_ARRAY(OffroadGameplay, AnimatedPersons, 2),
    TRUCK_ARRAY(OffroadGameplay, Checkpoints, 5),
    TRUCK_ARRAY(OffroadGameplay, Arrows, 8),
    TRUCK_ARRAY(OffroadGameplay, Items, 4),
    TRUCK_ARRAY(OffroadGameplay, Goats, 1),
    TRUCK_ARRAY(OffroadGameplay, Sparrow, 1),
    TRUCK_ARRAY(OffroadGameplay, GameSounds, 14),
    TRUCK_ARRAY(OffroadGameplay, CutsceneCamera, 4),
    TRUCK_ARRAY(OffroadGameplay, objects, 7),
};

// Per-truck arrays: one entry per truck of the catalogue (`Players`).
const std::vector<ArrayRule<GamePlay>> kCityTruckArrays = {
    TRUCK_ARRAY(GamePlay, MirrorCam, 0),      TRUCK_ARRAY(GamePlay, parkingCam, 0),
    TRUCK_ARRAY(GamePlay, eatCam, 0),         TRUCK_ARRAY(GamePlay, TAudiolistener, 0),
    TRUCK_ARRAY(GamePlay, Smoke, 0),          TRUCK_ARRAY(GamePlay, DriverSceneL3, 0),
    TRUCK_ARRAY(GamePlay, RightMirror, 0),    TRUCK_ARRAY(GamePlay, LeftMirror, 0),
    TRUCK_ARRAY(GamePlay, HeadLights, 0),     TRUCK_ARRAY(GamePlay, LeftIndicator, 0),
    TRUCK_ARRAY(GamePlay, RightIndicator, 0), TRUCK_ARRAY(GamePlay, BrakeLights, 0),
    TRUCK_ARRAY(GamePlay, WashingTruck, 0),   TRUCK_ARRAY(GamePlay, SittingCompanions, 0),
    TRUCK_ARRAY(GamePlay, Wipers, 0),         TRUCK_ARRAY(GamePlay, truckCameraSettings, 0),
};
// With `least` at 0 the number of trucks takes its place in CheckArrays. A truck added to Players
// in the scene therefore needs a further entry in each of these arrays as well.
const std::vector<ArrayRule<OffroadGameplay>> kOffroadTruckArrays = {
    TRUCK_ARRAY(OffroadGameplay, MirrorCam, 0),
    TRUCK_ARRAY(OffroadGameplay, parkingCam, 0),
    TRUCK_ARRAY(OffroadGameplay, eatCam, 0),
    TRUCK_ARRAY(OffroadGameplay, TAudiolistener, 0),
    TRUCK_ARRAY(OffroadGameplay, RightMirror, 0),
    TRUCK_ARRAY(OffroadGameplay, LeftMirror, 0),
    TRUCK_ARRAY(OffroadGameplay, HeadLights, 0),
    TRUCK_ARRAY(OffroadGameplay, LeftIndicator, 0),
    TRUCK_ARRAY(OffroadGameplay, RightIndicator, 0),
    TRUCK_ARRAY(OffroadGameplay, BrakeLights, 0),
    TRUCK_ARRAY(OffroadGameplay, SittingCompanions, 0),
    TRUCK_ARRAY(OffroadGameplay, Wipers, 0),
    TRUCK_ARRAY(OffroadGameplay, truckCameraSettings, 0),
};
#undef TRUCK_ARRAY

// The tags the mission scripts dispatch on, and the tags traffic and animals react to.
const std::set<std::string> kCityTags = {
    "CheckPoint",    "L1Gate",        "L2Gate",        "L3Gate",        "L4Gate",
    "L5Gate",        "L1Dest",        "L2Dest",        "L3Dest",        "L4Dest",
    "L1Trailer",     "L2Trailer",     "L3Trailer",     "L4Trailer",     "L5Trailer",
    "Workshopwash",  "Damage",        "Workshop",      "CutsceneL5",    "DestinationL1",
    "DestinationL2", "DestinationL3", "DestinationL4", "DestinationL5", "fail"};
// Tags are compared as whole, case-sensitive strings, so the spellings must be those of the
// scene's objects. A spelling tidied up here alone would no longer match.
const std::set<std::string> kOffroadTags = {"Gate",
                                            "CheckPoint",
                                            "OFL1Destination",
                                            "OFL2Destination",
                                            "OFL3Destination",
                                            "OFL4Destination",
                                            "OFL5Destination",
                                            "GoatSound",
                                            "HenSound",
                                            "ElephentSound",
                                            "DeerSound",
                                            "GoatSound2",
                                            "ZebraSound",
                                            "RoasterSound",
                                            "PigeonSound",
                                            "GirraffeSound",
                                            "Sparrow",
                                            "L1Torqueup",
                                            "L1TorqueDown",
                                            "Fly",
                                            "TrailerL2",
                                            "TrailerL4",
                                            "TrailerL5",
                                            "L2Cutscene",
                                            "fail"};

class PlaySceneContentTest : public testing::RuntimeTest {
 protected:
  // These numbers are static and outlive the runtime of a single test, so they go back to 0 lest a
  // later test in the same process start from a leftover level or truck.
  ~PlaySceneContentTest() override {
    MainMenu::levelno = 0;
    MainMenu::OffroadLevelno = 0;
    GarageManager::currentTruckIndex = 0;
  }
  // Tags of the objects that carry a trigger collider, active or not.
  std::set<std::string> TriggerTags() {
    // A set, because many triggers may share a tag, as checkpoints do, and only its presence
    // matters.
    std::set<std::string> tags;
    // Declared as a std::function because the lambda calls itself, which it could not do through
    // an `auto` variable whose type is still being deduced.
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
      // Looks at all colliders of the object: one that has both a solid collider and a trigger
      // still counts.
      for (const Collider* c : o.GetComponents<Collider>())
        if (c->isTrigger) tags.insert(o.tag());
      for (const auto& child : o.children()) walk(*child);
    };
    // A scene can have several root objects, so the walk starts once from each of them.
    for (const auto& root : runtime.roots()) walk(*root);
    return tags;
  }
  // Checks lengths first and entries second. Level arrays may be longer than their rule asks,
  // since extra entries are never indexed, but per-truck arrays must match the catalogue exactly.
  template <class C>
  void CheckArrays(const C& controller, const std::vector<ArrayRule<C>>& levelArrays,
                   const std::vector<ArrayRule<C>>& truckArrays) {
    // The length of Players stands for the size of the catalogue and is the yardstick for the
    // per-truck rows.
    const int trucks = controller.Players.Length();
    EXPECT_GE(trucks, kMinimumCatalogue) << "Players";
    for (const auto& rule : levelArrays)
      EXPECT_GE(rule.length(controller), rule.least) << rule.field;
    for (const auto& rule : truckArrays)
      EXPECT_EQ(rule.length(controller), trucks) << rule.field << " per truck";
    // Every entry an operation reads holds its object.
    for (const auto* rules : {&levelArrays, &truckArrays})
      for (const auto& rule : *rules) {
        // Capped at the real length so that a short array gives a length failure instead of a read
        // past its end: with a `least` of 17 and 12 entries, i stops at 11. A per-truck row has a
        // `least` of 0 and uses `trucks`.
        const int used = std::min(rule.least ? rule.least : trucks, rule.length(controller));
        for (int i = 0; i < used; ++i) {
          // For the city's LevelCamera, with 17 and an unused 4, this checks 0 to 3 and 5 to 16.
          if (rule.unused.count(i)) continue;
          EXPECT_TRUE(rule.entrySet(controller, i)) << rule.field << "[" << i << "] is empty";
        }
      }
    for (int t = 0; t < trucks; ++t)
      EXPECT_GE(controller.SittingCompanions[t]->childCount(), 3) << "seats of truck " << t;
  }
  // Works in one direction: each wanted tag must be present, while further tags in the scene pass
  // unnoticed. The tree is walked once, before the loop.
  void ExpectTags(const std::set<std::string>& wanted) {
    const std::set<std::string> present = TriggerTags();
    for (const auto& tag : wanted) EXPECT_TRUE(present.count(tag)) << "no trigger tagged " << tag;
  }
};

TEST_F(PlaySceneContentTest, CityScene) {
  // An ASSERT, because without the scene there is no controller to check; the result carries the
  // reason for the failure.
  ASSERT_TRUE(testing::LoadShippedScene(runtime, "GamePlay"));
  // The controller is reached through its static instance, which must be set before the next line
  // dereferences it.
  ASSERT_TRUE(GamePlay::gamePlayInstance);
  CheckArrays(*GamePlay::gamePlayInstance, kCityArrays, kCityTruckArrays);
  ExpectTags(kCityTags);
}

// Same steps as for the city, with the offroad controller and its own tables, so a rule added to
// one scene does not reach the other.
TEST_F(PlaySceneContentTest, OffroadScene) {
  ASSERT_TRUE(testing::LoadShippedScene(runtime, "OffRoadGamePlay"));
  ASSERT_TRUE(OffroadGameplay::instance);
  CheckArrays(*OffroadGameplay::instance, kOffroadArrays, kOffroadTruckArrays);
  ExpectTags(kOffroadTags);
}

}  // namespace
}  // namespace truck
