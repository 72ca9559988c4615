// enter / leave / call and the inspection of values on a small fixture: a coupled truck and
// trailer on a road with two trigger volumes, and a controller with value and record fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptText.h"
#include "ads/AdsRemoteCheck.h"
#include "physics/PhysicsFixture.h"
#include "platform/TypeRegistry.h"
#include "runtime/Script.h"

namespace truck::testing {
namespace {

// Writes what the trigger hears, in order.
class TriggerLog : public Component {
 public:
  // Static, so that every TriggerLog in a level writes to one list in the order events happen. The
  // running fixture owns the vector; while this is null, events are dropped.
  static inline std::vector<std::string>* heard = nullptr;
  // The entry names the volume's tag first and then the visitor's, as in "enter Pickup Player".
  void OnTriggerEnter(GameObject& other) override { Add("enter " + gameObject().tag() + " " + other.tag()); }
  void OnTriggerExit(GameObject& other) override { Add("exit " + gameObject().tag() + " " + other.tag()); }

 private:
  static void Add(const std::string& e) {
    if (heard) heard->push_back(e);
  }
};
TRUCK_REGISTER_COMPONENT(TriggerLog, [](auto&) {});

// A record without a base class. Members hands each name and member pointer to a visitor, which is
// how inspect can print {TPSDistance=20.000, TPSHeight=6.000}; a member left out of it would not
// be reached that way.
struct LevelCamera {
  float TPSDistance = 12;
  float TPSHeight = 4;
  template <class V>
  static void Members(V& v) {
    v("TPSDistance", &LevelCamera::TPSDistance);
    v("TPSHeight", &LevelCamera::TPSHeight);
  }
};

// Offers the script commands one example of each kind: an operation with an argument, some
// without, one that fails by index, one that fails by an unset reference, and a sequence that can
// be started and stopped.
class LevelProbe : public Component {
 public:
  // Set by the first probe to wake and cleared when that same probe is destroyed, so tests may use
  // it after BuildLevel has run.
  static inline LevelProbe* instance = nullptr;
  Array<Ref<GameObject>> Levels;
  Array<LevelCamera> cameras;
  Ref<GameObject> Panel;
  int coins = 0;
  std::string title = "City";
  int last = -1;
  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    // Without the comparison, destroying a second probe would clear the pointer to the first,
    // which is still alive.
    if (instance == this) instance = nullptr;
  }
  void AddCoins(int n) { coins += n; }
  void Fail() { Levels[9]; }  // an index outside the array, as a broken button would hit
  void ShowPanel() { Panel->SetActive(true); }  // Panel is never set
  // Keeps the handle, since Cancel needs it to stop the sequence. The ten-second wait inside Count
  // leaves it running when the script's next line cancels it.
  void Countdown() { countdown = StartSequence(Count()); }
  void Cancel() { StopSequence(countdown); }

 private:
  Sequence Count() { co_await Wait(10); }
  SequenceHandle countdown;
};
// Panel is not registered, so inspect cannot name it, though ShowPanel still uses it. Instance
// publishes the static pointer under a name, which makes LevelProbe.instance a path that inspect
// can follow.
TRUCK_REGISTER_COMPONENT(LevelProbe, [](auto& c) {
  c.Field("Levels", &LevelProbe::Levels);
  c.Field("cameras", &LevelProbe::cameras);
  c.Field("coins", &LevelProbe::coins);
  c.Field("title", &LevelProbe::title);
  c.Op("AddCoins", &LevelProbe::AddCoins);
  c.Op("Fail", &LevelProbe::Fail);
  c.Op("Countdown", &LevelProbe::Countdown);
  c.Op("ShowPanel", &LevelProbe::ShowPanel);
  c.Op("Cancel", &LevelProbe::Cancel);
  c.Instance("instance", &LevelProbe::instance);
});

// Adds to the physics fixture a level with a coupled vehicle, a list of trigger events and a way
// to run script text. Tests call BuildLevel themselves before the first script.
class ScriptLevelTest : public PhysicsTest {
 protected:
  ScriptLevelTest() { TriggerLog::heard = &heard; }
  // This body runs before heard is destroyed and before the base class is torn down, so a late
  // trigger event finds null instead of a dead vector.
  ~ScriptLevelTest() override { TriggerLog::heard = nullptr; }

  // Makes a trigger volume that reports to TriggerLog. Without a parent the object is a root, and
  // its path is then just its name, as with Old.
  GameObject& Zone(const char* name, const char* tag, const Vec3& at, GameObject* parent = nullptr) {
    GameObject& o = *GameObject::Create(name, parent);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {5, 4, 5};
    o.AddComponent<TriggerLog>();
    return o;
  }
  void BuildLevel() {
    Build([&] {
      FlatGround();
      truck = &vehicles::BuildTruck({0, 0.2f, 0});
      trailer = &vehicles::BuildTrailer({0, 0.2f, -20});
      // Kinematic for now, so that forces do not move the trailer while the truck settles on the
      // ground and before it has been brought to the coupling.
      trailer->GetComponent<Rigidbody>()->isKinematic = true;
      Zone("Old", "Pickup", {0, 2, 300}).SetActive(false);  // inactive: never chosen by tag
      auto& route = *GameObject::Create("Route");
      Zone("Pickup", "Pickup", {60, 2, 80}, &route);
      Zone("Delivery", "Delivery", {-80, 2, 150}, &route);
      auto& game = *GameObject::Create("Game");
      auto& probe = game.AddComponent<LevelProbe>();
      // The two records differ, so inspecting cameras[1] cannot pass by printing the first one.
      probe.cameras = {LevelCamera{}, LevelCamera{.TPSDistance = 20, .TPSHeight = 6}};
      auto& levels = *GameObject::Create("Levels");
      // The order of creation matters: Start is child #0 and Trailer is child #1 of each level,
      // and L1 comes before L2.
      for (const char* n : {"L1", "L2"}) {
        auto& l = *GameObject::Create(n, &levels);
        GameObject::Create("Start", &l);
        GameObject::Create("Trailer", &l);
        probe.Levels.push_back(l.ref());
      }
    });
    // The truck has to come to rest first, because the coupling pose is worked out from where it
    // stands at that moment.
    Run(1);
    Vec3 p;
    Quat q;
    vehicles::CouplingPose(*truck, *trailer, p, q);
    trailer->transform().SetPositionAndRotation(p, q);
    Run(0.1);
    // Released after a short run in the coupled pose. Half a second of free physics then shows
    // that the coupling holds by itself.
    trailer->GetComponent<Rigidbody>()->isKinematic = false;
    Run(0.5);
    ASSERT_TRUE(truck->HasTrailer());
    // The enter command works on the player vehicle and reports an error when there is none, so
    // this must be set before scripts run.
    VehicleKit::SetPlayerVehicle(truck);
  }
  // Returns the error text, empty on success. Lines written by inspect are collected in printed.
  std::string Script(const std::string& text) { return RunScriptText(runtime, text, "t.script", printed); }

  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;
  std::vector<std::string> heard, printed;
};

TEST_F(ScriptLevelTest, EnterReachesTheTriggerThroughThePhysicsStepWithTheTrailerStillCoupled) {
  BuildLevel();
  // The command places the vehicle, but the trigger callback comes from the physics step, so the
  // script has to wait a little before the event can be heard.
  ASSERT_EQ(Script("enter tag=Pickup\nwait 0.2\n"), "");
  EXPECT_TRUE(Log::Contains("[Script] enter Route/Pickup"));
  // The truck's body is in, and the trailer's front with it.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], "enter Pickup Player");
  EXPECT_TRUE(truck->HasTrailer());
  EXPECT_LT(trailer->GetComponent<Joint>()->Separation(), 0.1f);

  ASSERT_EQ(Script("leave\nwait 0.2\n"), "");
  // Searched for instead of read at a fixed position, since the trailer can add events of its own
  // around the truck's.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "exit Pickup Player"), heard.end());
  // The truck was built at z 0 and the volume is at z 80, so a value below 10 means that it went
  // back.
  EXPECT_LT(truck->transform().position().z, 10);  // back where it stood
  EXPECT_TRUE(truck->HasTrailer());

  // Old events go first, so that heard[0] is the first event at Delivery. This time the volume is
  // given by path instead of by tag.
  heard.clear();
  ASSERT_EQ(Script("enter Route/Delivery\nwait 0.2\n"), "");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], "enter Delivery Player");
}

TEST_F(ScriptLevelTest, EnterAndLeaveFailNamingTheLine) {
  BuildLevel();
  EXPECT_EQ(Script("wait 0\nenter tag=Nothing\n"), "t.script:2: no active trigger volume tagged Nothing");
  EXPECT_EQ(Script("enter Old\n"), "t.script:1: Old is not active in the hierarchy");
  EXPECT_EQ(Script("enter Game\n"), "t.script:1: Game has no trigger volume");
  // None of the enter commands before this one succeeded, so there is nothing to leave.
  EXPECT_EQ(Script("leave\n"), "t.script:1: leave: no vehicle was put into a trigger by enter");
  // Comes last, so that the cases above run with a player vehicle and fail for their own reasons.
  VehicleKit::SetPlayerVehicle(nullptr);
  EXPECT_EQ(Script("enter tag=Pickup\n"), "t.script:1: enter: there is no player vehicle");
}

TEST_F(ScriptLevelTest, CallRunsAnOperationAsAButtonWould) {
  BuildLevel();
  EXPECT_EQ(Script("call LevelProbe.AddCoins 250\ncall LevelProbe.AddCoins 250\n"), "");
  // Two calls of 250 give 500, so the argument arrives as a number and each line runs once.
  EXPECT_EQ(LevelProbe::instance->coins, 500);
  // A failing operation is logged and the script goes on, as after a button press.
  EXPECT_EQ(Script("call LevelProbe.Fail\n"), "");
  EXPECT_TRUE(Log::Contains("[Script] call LevelProbe.Fail on 'Game' failed"));
  // A reference error names the class as written, not as the compiler mangles it.
  EXPECT_EQ(Script("call LevelProbe.ShowPanel\n"), "");
  EXPECT_TRUE(Log::Contains("failed: missing reference to GameObject"));
  // These differ from an operation that fails while running: a name that cannot be found or a
  // wrong number of arguments is a mistake in the script, so the run ends with an error.
  for (auto [line, error] : std::vector<std::pair<const char*, const char*>>{
           {"call Nobody.Fail", "t.script:1: no component Nobody in the loaded scene"},
           {"call LevelProbe.Fly", "t.script:1: LevelProbe has no operation Fly"},
           {"call LevelProbe.AddCoins", "t.script:1: LevelProbe.AddCoins needs one argument"},
           {"call LevelProbe.Fail 3", "t.script:1: LevelProbe.Fail takes no argument"},
           {"call LevelProbe", "t.script:1: call needs CLASS.OPERATION, not LevelProbe"}})
    EXPECT_EQ(Script(std::string(line) + "\n"), error) << line;
}

TEST_F(ScriptLevelTest, InspectShowsValuesRecordsChildrenAndTheInstance) {
  BuildLevel();
  LevelProbe::instance->coins = 75;  // the value now, not what the scene data set
  // Paths combine three steps: a class and field, an array index in brackets, and a child by
  // position after a slash. Both kinds of number count from 0, so LevelProbe.Levels[1]/#0 is the
  // first child of L2, Start.
  ASSERT_EQ(Script("inspect LevelProbe.coins\ninspect LevelProbe.title\n"
                   "inspect LevelProbe.cameras[1]\ninspect LevelProbe.Levels\n"
                   "inspect Levels\ninspect Levels/#1\ninspect LevelProbe.Levels[1]/#0\n"
                   "inspect LevelProbe\ninspect LevelProbe.instance\n"),
            "");
  ASSERT_EQ(printed.size(), 9u);
  EXPECT_EQ(printed[0], "field LevelProbe.coins = 75");
  EXPECT_EQ(printed[1], "field LevelProbe.title = \"City\"");
  EXPECT_EQ(printed[2], "field LevelProbe.cameras[1] = {TPSDistance=20.000, TPSHeight=6.000}");
  EXPECT_EQ(printed[3], "field LevelProbe.Levels = [\"Levels/L1\", \"Levels/L2\"]");
  EXPECT_NE(printed[4].find("children=2"), std::string::npos) << printed[4];
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(printed[5].rfind("object \"Levels/L2\"", 0), 0u) << printed[5];
  EXPECT_EQ(printed[6].rfind("object \"Levels/L2/Start\"", 0), 0u) << printed[6];
  EXPECT_EQ(printed[7].rfind("object \"Game\"", 0), 0u) << printed[7];
  // Naming the class and following its registered instance lead to the same object, Game, and so
  // print the same line.
  EXPECT_EQ(printed[8], printed[7]);
  // The indexes are the first ones out of range: with two entries, 0 and 1 are valid and 2 is not.
  for (auto [line, error] : std::vector<std::pair<const char*, const char*>>{
           {"inspect Levels/#2", "t.script:1: child #2 is outside the 2 children of Levels"},
           {"inspect LevelProbe.cameras[2]", "t.script:1: index 2 is outside LevelProbe.cameras of 2"},
           {"inspect LevelProbe.coins/#0", "t.script:1: LevelProbe.coins is not a reference to an object"},
           {"inspect LevelProbe.wheels", "t.script:1: LevelProbe has no field wheels"}})
    EXPECT_EQ(Script(std::string(line) + "\n"), error) << line;
}

TEST_F(ScriptLevelTest, DebugLogNamesEachSequenceStartedAndStoppedAndEachSwitchAsked) {
  BuildLevel();
  // Debug output is switched for the whole log, not for this test alone, so it has to be switched
  // off again below.
  Log::SetDebug(true);
  // The script checks the log itself with expect-log. The names in the lines are the class and the
  // coroutine, Count, not the operation Countdown that started it.
  const std::string error = Script("call LevelProbe.Countdown\ncall LevelProbe.Cancel\n"
                                   "expect-log [Sequence] started LevelProbe.Count on 'Game'\n"
                                   "expect-log [Sequence] stopped LevelProbe.Count on 'Game'\n");
  AdsRemoteCheck::CanShowInterstitialPauseLevel3();
  // Switched off before the checks, so that a failing one cannot leave debug output on for later
  // tests.
  Log::SetDebug(false);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(Log::Contains("[AdsRemoteCheck] CanShowInterstitialPauseLevel3() = false"));
  // Off again: nothing more is written.
  const std::size_t lines = Log::Captured().size();
  // The same class as above, now with debug off: the number of captured lines must not change.
  AdsRemoteCheck::CanShowAds();
  EXPECT_EQ(Log::Captured().size(), lines);
}

}  // namespace
}  // namespace truck::testing
