/*
 * Loads a scene from JSON text, runs script commands against it, and checks the component state,
 * the printed lines and the error text. The fixture only registers the scene under the name
 * "Services", so a test must call LoadNow before it looks for objects. Run() returns an empty
 * string on success, and otherwise a message that starts with the script name and line. The last
 * test uses no fixture: it starts the built program with a scene and a script and reads its output
 * through a pipe.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "SceneText.h"
#include "ScriptText.h"
#include "TestRuntime.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"
#include "platform/Rendering.h"
#include "runtime/SceneLoader.h"
#include "runtime/Script.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

// Records focus and pause calls in the order they arrive, so a test can compare the whole sequence
// and not just the last state.
class Notified : public Component {
 public:
  std::vector<std::string> heard;
  void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
};
// Registration lets the scene text name this component. The empty binder reads no fields, so the
// scene gives it an empty object.
TRUCK_REGISTER_COMPONENT(Notified, [](auto&) {});

// Every component of this layer, bound from a scene file by its field names.
constexpr const char* kScene = R"({"objects": [
  {"name": "Listener", "components": [{"AudioListener": {}}, {"Notified": {}}]},
  {"name": "Horn", "components": [{"AudioSource": {"clip": {"name": "horn", "length": 1.5},
      "volume": 0.5, "pitch": 1, "loop": false, "playOnAwake": true}}]},
  {"name": "Gate", "components": [{"Animator": {"parameters": ["Open", "Close"]}}]},
  {"name": "Bird", "components": [{"Animation": {"clips": [{"name": "fly", "length": 0.5}],
      "playAutomatically": false}},
    {"WaypointFollower": {"waypoints": ["P1", null], "speed": 2, "loop": true}}]},
  {"name": "P1", "transform": {"position": [0, 0, 10]}},
  {"name": "Cutscene", "active": false, "components": [{"PlayableDirector": {"duration": 4}}]},
  {"name": "Rain", "components": [{"ParticleSystem": {"emissionRate": 50, "looping": true}}]},
  {"name": "Road", "components": [{"MeshRenderer": {
      "mesh": {"shape": "ramp", "size": [4, 1, 8]},
      "materials": [{"name": "ScriptRoad", "floats": [{"name": "_Wetness", "value": 0}]}, "Glass"]}}]},
  {"name": "Cam", "tag": "MainCamera", "components": [{"Camera": {"farClipPlane": 150,
      "nearClipPlane": 3, "depthTextureMode": 1}}]},
  {"name": "Sun", "components": [{"Light": {"color": [1, 0.9, 0.8], "intensity": 1.2, "shadows": 2}}]},
  {"name": "Env", "components": [{"SceneRenderSettings": {"skybox": "DaySky", "fog": true,
      "reflectionIntensity": 0.5, "sun": "Sun"}}, {"ReflectionProbe": {"resolution": 64}}]}
]})";

class EngineScriptTest : public testing::RuntimeTest {
 protected:
  EngineScriptTest() {
    testing::AddSceneText(runtime, "Services", kScene, "services.json");
  }
  // Lines printed by inspect commands end up in `printed`, while the return value carries only the
  // error.
  std::string Run(const std::string& text) {
    return testing::RunScriptText(runtime, text, "t.script", printed);
  }
  std::vector<std::string> printed;
};

TEST_F(EngineScriptTest, EveryComponentLoadsFromSceneDataByItsFieldNames) {
  ASSERT_TRUE(runtime.LoadNow("Services")) << Log::Captured().back().text;
  auto& horn = *runtime.Find("Horn")->GetComponent<AudioSource>();
  // The horn plays although nothing called Play, because the scene sets playOnAwake.
  EXPECT_TRUE(horn.isPlaying());
  EXPECT_EQ(horn.clip->name(), "horn");
  EXPECT_FLOAT_EQ(horn.volume, 0.5f);
  auto& follower = *runtime.Find("Bird")->GetComponent<WaypointFollower>();
  // The null in ["P1", null] keeps its place in the list, so the length is 2 and not 1.
  EXPECT_EQ(follower.waypoints.Length(), 2);
  EXPECT_EQ(follower.waypoints[0].get(), runtime.Find("P1"));
  auto& road = *runtime.Find("Road")->GetComponent<MeshRenderer>();
  EXPECT_EQ(road.mesh.kind, MeshShapeKind::Ramp);
  // The list mixes two forms. An object defines a material in place with its own float, and a
  // plain string refers to a material by name, giving the same pointer as Material::Named.
  ASSERT_EQ(road.sharedMaterials.size(), 2u);
  EXPECT_TRUE(road.sharedMaterials[0]->HasProperty("_Wetness"));
  EXPECT_EQ(road.sharedMaterials[1], Material::Named("Glass"));
  EXPECT_FLOAT_EQ(Camera::main()->farClipPlane, 150);
  // Enum fields are plain numbers in the scene: 1 becomes Depth here, and 2 becomes Soft for the
  // light's shadows below.
  EXPECT_EQ(Camera::main()->depthTextureMode, DepthTextureMode::Depth);
  EXPECT_EQ(runtime.Find("Sun")->GetComponent<Light>()->shadows, LightShadows::Soft);
  EXPECT_TRUE(RenderSettings::Get().fog);
  // The scene names the object "Sun", but the field holds a Light, so loading has to find the
  // component on that object.
  EXPECT_EQ(RenderSettings::Get().sun.get(), runtime.Find("Sun")->GetComponent<Light>());
  EXPECT_TRUE(runtime.Find("Rain")->GetComponent<ParticleSystem>()->isPlaying());
  // FindAny is used because the Cutscene object is inactive. Its director must not have started.
  EXPECT_FALSE(runtime.FindAny("Cutscene")->GetComponent<PlayableDirector>()->isPlaying());

  std::vector<SceneError> errors;
  // One bad value makes the whole scene fail with a null result. The single error names the
  // component, the field and the rejected word, so an author can find the place.
  EXPECT_EQ(PrepareSceneText(R"({"objects": [{"name": "A", "components": [
      {"MeshRenderer": {"mesh": {"shape": "cone"}}}]}]})", "bad.json", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].ToString().find("MeshRenderer.mesh"), std::string::npos) << errors[0].ToString();
  EXPECT_NE(errors[0].ToString().find("unknown mesh shape 'cone'"), std::string::npos);
}

TEST_F(EngineScriptTest, NetworkFocusAndPauseCommandsReachTheGame) {
  ASSERT_TRUE(runtime.LoadNow("Services"));
  EXPECT_EQ(Run("network none\n"), "");
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(Run("network carrier\n"), "");
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(Device::IsInternetReachable());
  // "focus off" is heard as "blur" and "pause off" as "resume". All four calls come from one
  // script and must arrive in script order.
  EXPECT_EQ(Run("network lan\nfocus off\npause on\npause off\nfocus on\n"), "");
  EXPECT_EQ(runtime.Find("Listener")->GetComponent<Notified>()->heard,
            (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  // A missing argument answers with the usage line, while a wrong word is quoted back together
  // with the allowed ones.
  EXPECT_EQ(Run("network\n"), "t.script:1: wrong arguments; usage: network none|carrier|lan");
  EXPECT_EQ(Run("wait 0\nnetwork wifi\n"), "t.script:2: network takes none, carrier or lan, not 'wifi'");
  EXPECT_EQ(Run("pause maybe\n"), "t.script:1: pause takes on or off, not 'maybe'");
}

TEST_F(EngineScriptTest, InspectShowsAudioAnimationAndRenderingStateAndStoredKeys) {
  ASSERT_TRUE(runtime.LoadNow("Services"));
  runtime.Find("Gate")->GetComponent<Animator>()->SetBool("Open", true);
  PrefsStore::SetInt("totalcash", 500);
  // The value holds plain quote marks. They are stored as they are and escaped only when printed,
  // as the check further down shows.
  PrefsStore::SetString("SavedName", "Ann \"A\"");
  EXPECT_EQ(Run("inspect Horn\ninspect Gate\ninspect Cam\ninspect-key totalcash\n"
                "inspect-key SavedName\ninspect-key nothing\n"), "");
  ASSERT_EQ(printed.size(), 6u);
  // Only part of the line is compared, so other fields may follow without breaking the test.
  EXPECT_NE(printed[0].find("| AudioSource enabled=true clip=\"horn\" playing=true paused=false"),
            std::string::npos) << printed[0];
  EXPECT_NE(printed[1].find("| Animator enabled=true bools={Open=true}"), std::string::npos) << printed[1];
  EXPECT_NE(printed[2].find("near=3.000 far=150.000"), std::string::npos) << printed[2];
  EXPECT_EQ(printed[3], "key \"totalcash\" int 500");
  EXPECT_EQ(printed[4], "key \"SavedName\" string \"Ann \\\"A\\\"\"");
  // Inspecting an absent key prints "missing" and does not stop the script.
  EXPECT_EQ(printed[5], "key \"nothing\" missing");
}

TEST_F(EngineScriptTest, ScriptsSetAndCheckStoredKeysWhichAPauseWritesToDisk) {
  // The process id in the name keeps test runs that share a temporary directory apart.
  const std::string file = ::testing::TempDir() + "truck-script-prefs-" + std::to_string(getpid()) + ".sqlite";
  std::string ignored;
  // Removes a leftover from an earlier run before the store opens the file. Whether there was one
  // does not matter, so the message is dropped.
  SqlitePrefs::RemoveFile(file, ignored);
  // Added before the scene loads and the script runs, so that set-key goes to this file and not to
  // the in-memory store a runtime has otherwise.
  runtime.AddSystem<SqlitePrefs>(file);
  ASSERT_TRUE(runtime.LoadNow("Services"));
  EXPECT_EQ(Run("set-key totalcash int 500\n"
                "set-key SavedName string \"Zoë; 'x'\"\n"
                "expect-key totalcash int 500\n"
                "expect-key SavedName string \"Zoë; 'x'\"\n"
                "expect-key nothing missing\n"
                "pause on\n"),
            "");
  // Reads the file directly while the runtime's own store is still open, so it shows what the
  // pause wrote and not what is merely in memory.
  std::vector<SqlitePrefs::Entry> onDisk;
  std::string error;
  ASSERT_TRUE(SqlitePrefs::ReadFile(file, onDisk, error)) << error;
  // Two entries, not three: expecting "nothing" to be missing does not create that key.
  ASSERT_EQ(onDisk.size(), 2u);
  // Entries come back ordered by key, not by time of writing: "SavedName" precedes "totalcash"
  // although it was set second.
  EXPECT_EQ(onDisk[0].text, "Zoë; 'x'");
  EXPECT_EQ(onDisk[1].number, 500);

  EXPECT_EQ(Run("wait 0\nexpect-key totalcash int 501\n"),
            "t.script:2: expected key \"totalcash\" int 501, found int 500");
  EXPECT_EQ(Run("expect-key totalcash missing\n"),
            "t.script:1: expected key \"totalcash\" missing, found int 500");
  // The largest 32-bit integer is 2147483647, so 3000000000 is refused and not wrapped to a
  // negative number.
  EXPECT_EQ(Run("set-key big int 3000000000\n"), "t.script:1: '3000000000' is not a 32-bit integer");
  EXPECT_EQ(Run("set-key k float 1\n"), "t.script:1: the value is int N or string TEXT, not 'float'");
  SqlitePrefs::RemoveFile(file, error);
}

}  // namespace
}  // namespace truck

namespace truck {
namespace {
// The shipped demo, end to end through the binary.
TEST(ServicesDemo, ScriptedRunPlaysTheHornToItsEndAndMovesTheGoat) {
  const std::string content = std::string(TRUCK_SOURCE_DIR) + "/content";
  // A data directory of its own means the run starts without stored values, which the final
  // "missing" line relies on.
  const std::string dir = ::testing::TempDir() + "truck-services-demo-" + std::to_string(getpid());
  // Logging is off so that the output holds only what the script prints, which allows the exact
  // line count below.
  const std::string cmd = std::string(TRUCK_BINARY) + " --headless --log-level off --data-dir " + dir +
                          " --scene ServicesDemo --script " + content + "/scripts/services-demo.txt";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<std::string> lines;
  char buf[2048];
  while (std::fgets(buf, sizeof buf, p)) lines.emplace_back(buf);
  // pclose waits for the program and returns its status, so 0 means that it ended normally and
  // reported success.
  EXPECT_EQ(pclose(p), 0);
  ASSERT_EQ(lines.size(), 5u);
  // The script inspects the horn twice: first while the clip plays, then after it has run out.
  EXPECT_NE(lines[0].find("clip=\"horn\" playing=true"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("clip=\"horn\" playing=false"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("playing=true time=1.000 duration=3.000"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("position=(0.500, 0.000, 10.000)"), std::string::npos) << lines[3];
  // fgets keeps the line end, so an exact comparison has to include it.
  EXPECT_EQ(lines[4], "key \"totalcash\" missing\n");
  std::filesystem::remove_all(dir);
}
}  // namespace
}  // namespace truck
