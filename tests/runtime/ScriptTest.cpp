/*
 * Runs short scripts against small scenes and checks the error text, the log, the printed lines
 * and the state of the objects afterwards. A test first loads a scene, from JSON through LoadText
 * or from code through LoadBuilt, and then passes script text to Run, which returns an empty
 * string or an error that starts with the script's name and line. What inspect writes gathers in
 * the fixture's printed list. The last test runs the same kind of script through the built program
 * and reads its exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "SceneText.h"
#include "ScriptText.h"
#include "TestRuntime.h"
#include "platform/UI.h"
#include "runtime/SceneLoader.h"
#include "runtime/Script.h"

namespace truck {
namespace {

// Gives the scripts something to act on: an array of references and a single reference for inspect
// to follow, and a counter that shows whether a scene-bound call arrived.
class ScriptProbe : public Component {
 public:
  Array<Ref<GameObject>> Levels;
  Ref<GameObject> Panel;
  int pokes = 0;
  void Poke() { ++pokes; }
};
TRUCK_REGISTER_COMPONENT(ScriptProbe, [](auto& c) {
  c.Field("Levels", &ScriptProbe::Levels);
  c.Field("Panel", &ScriptProbe::Panel);
  c.Op("Poke", &ScriptProbe::Poke);
});

class ScriptTest : public testing::RuntimeTest {
 protected:
  // The assertion is fatal but ends just this helper, so a failed load is reported here first and
  // whatever follows in the test is a consequence.
  void LoadText(const std::string& name, std::string text) {
    testing::AddSceneText(runtime, name, std::move(text));
    ASSERT_TRUE(runtime.LoadNow(name));
  }
  // Runs a script to its end; returns the runner's error (empty on success).
  std::string Run(const std::string& text) {
    return testing::RunScriptText(runtime, text, "t.script", printed);
  }
  // Grows from one Run to the next, so a test that reads lines by index clears it before the
  // scripts it cares about.
  std::vector<std::string> printed;
};

// The four flags describe the button and its parent; the log line says what a tap must lead to.
struct TapCase {
  const char* name;
  bool parentActive, selfActive, interactable, enabled;
  // Decides the expected result too: the test treats exactly "[Script] tap Menu/Go" as a tap that
  // fires.
  const char* log;  // the log line of the tap
};

// Each refused case turns off one flag, so the logged reason can come from that flag alone. An
// inactive parent and an inactive button share one message, since both leave Go inactive in the
// hierarchy.
const TapCase kTaps[] = {
    {"Reachable", true, true, true, true, "[Script] tap Menu/Go"},
    {"ParentInactive", false, true, true, true,
     "[Script] tap ignored: Menu/Go is not active in the hierarchy"},
    {"SelfInactive", true, false, true, true,
     "[Script] tap ignored: Menu/Go is not active in the hierarchy"},
    {"NotInteractable", true, true, false, true, "[Script] tap ignored: Menu/Go is not interactable"},
    {"Disabled", true, true, true, false, "[Script] tap ignored: Menu/Go is disabled"},
};

// Makes GoogleTest show the case's name instead of the struct's bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TapTest : public ScriptTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, FiresOnlyWhenActiveInHierarchyAndInteractable) {
  const TapCase& c = GetParam();
  int clicks = 0;
  ScriptProbe* probe = nullptr;
  LoadBuilt("S", [&] {
    auto menu = GameObject::Create("Menu");
    auto go = GameObject::Create("Go", menu.get());
    probe = &menu->AddComponent<ScriptProbe>();
    auto& b = go->AddComponent<Button>();
    // Built by hand, this is what an onClick entry in scene JSON describes: a target and the name
    // of a registered operation. With the listener below, the button has both kinds of receiver,
    // and a tap must reach both or neither.
    SceneCall call;
    call.target = Ref<Component>(probe->shared_from_this());
    call.operation = "Poke";
    b.onClick.sceneCalls.push_back(call);
    b.onClick.AddListener([&] { ++clicks; });
    b.interactable = c.interactable;
    b.SetEnabled(c.enabled);
    go->SetActive(c.selfActive);
    menu->SetActive(c.parentActive);
  });
  // A tap that is ignored is no script error: the run succeeds and the reason is found in the log.
  EXPECT_EQ(Run("tap Menu/Go\n"), "");
  const bool fires = std::string(c.log) == "[Script] tap Menu/Go";
  EXPECT_EQ(clicks, fires ? 1 : 0);
  EXPECT_EQ(probe->pokes, fires ? 1 : 0);
  EXPECT_TRUE(Log::Contains(c.log));
}

INSTANTIATE_TEST_SUITE_P(Cases, TapTest, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, RemovingAllListenersKeepsTheSceneBoundCalls) {
  LoadText("S", R"({"objects": [
    {"name": "Logic", "components": [{"ScriptProbe": {}}]},
    {"name": "Go", "components": [{"Button": {"onClick": [{"target": "Logic", "op": "Poke"}]}}]}]})");
  auto* button = runtime.FindAny("Go")->GetComponent<Button>();
  auto* probe = runtime.FindAny("Logic")->GetComponent<ScriptProbe>();
  int runtimeClicks = 0;
  // Adds 1 a tap and is removed again before any tap. The listener added afterwards adds 10, so
  // two taps give 20; if the first had survived, the total would be 22.
  button->onClick.AddListener([&] { ++runtimeClicks; });
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { runtimeClicks += 10; });
  EXPECT_EQ(Run("tap Go\ntap Go\n"), "");
  // The scene-bound call is not a listener and outlives RemoveAllListeners, so both taps reach
  // Poke.
  EXPECT_EQ(probe->pokes, 2);
  EXPECT_EQ(runtimeClicks, 20);
}

TEST_F(ScriptTest, ErrorsNameTheirLine) {
  LoadBuilt("S", [] { GameObject::Create("A")->AddComponent<Text>().text = "hello"; });
  // Comments and blank lines do nothing, but they count as lines, which the 3 in the next message
  // depends on.
  EXPECT_EQ(Run("# comment\n\nexpect-text A hello\nexpect-active A\n"), "");
  EXPECT_EQ(Run("expect-text A hello\n\nexpect-text A \"good bye\"\n"),
            "t.script:3: expected A to read \"good bye\", it reads \"hello\"");
  EXPECT_EQ(Run("wait 1\nexpect-inactive A\n"), "t.script:2: expected A to be inactive");
  EXPECT_EQ(Run("tap Nowhere\n"), "t.script:1: no object at Nowhere");
  // Common number parsers accept "nan", "inf" and "1e300", so the wait command needs a check of
  // its own. A wait of that length would never end.
  for (const char* bad : {"soon", "nan", "inf", "1e300"})
    EXPECT_EQ(Run(std::string("wait ") + bad + "\n"), std::string("t.script:1: wait: '") + bad + "' is not a number");
  // An unknown command is found while parsing, so a script with one fails before its first line
  // has run.
  try {
    ParseScript("wait 1\nfly away\n", "t.script");
    ADD_FAILURE() << "an unknown command must not parse";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "t.script:2: unknown command 'fly'");
  }
}

TEST_F(ScriptTest, WaitRunsFramesOnTheClockAndQuitEndsTheRun) {
  LoadBuilt("S", [] { GameObject::Create("A"); });
  EXPECT_EQ(Run("wait 0.5\n"), "");
  // Half a second takes 30 frames, so the test clock advances by 1/60 of a second a frame.
  EXPECT_NEAR(runtime.clock().Seconds(), 0.5, 1e-6);
  EXPECT_EQ(runtime.time().frameCount, 30);
  // There is no object at Nowhere, so the second line would fail if it were reached. The empty
  // error shows that quit ended the script first.
  EXPECT_EQ(Run("quit\nexpect-active Nowhere\n"), "");
  EXPECT_TRUE(runtime.QuitRequested());
}

// wait-for runs frames until the object's state holds, and fails at its timeout naming the line.
TEST_F(ScriptTest, WaitForRunsUntilTheObjectChangesOrTimesOut) {
  LoadBuilt("S", [] { GameObject::Create("A"); });
  GameObject* a = runtime.FindAny("A");
  a->SetActive(false);
  const std::int64_t start = runtime.time().frameCount;
  EXPECT_EQ(Run("wait-for A inactive\n"), "");
  EXPECT_EQ(runtime.time().frameCount, start);  // already holds: no frame
  // Nothing in the scene switches A on, so the wait can end only through its timeout of 0.5
  // seconds.
  const std::string timedOut = Run("wait-for A active 0.5\n");
  EXPECT_NE(timedOut.find("t.script:1"), std::string::npos) << timedOut;
  EXPECT_EQ(Run("wait-for A sideways\n"), "t.script:1: wait-for needs active or inactive, got 'sideways'");
}

TEST_F(ScriptTest, InspectPrintsObjectsAndFollowsReferenceFields) {
  LoadText("S", R"({"objects": [
    {"name": "Game", "components": [{"ScriptProbe": {"Levels": ["L/One", null, "L/Three"],
                                                    "Panel": "UI/Panel"}}]},
    {"name": "L", "children": [
      {"name": "One", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}},
      {"name": "Three", "active": false}]},
    {"name": "UI", "children": [{"name": "Panel", "components": [
      {"Button": {"interactable": false}}, {"Text": {"text": "Say \"hi\""}}]}]}]})");
  // A field path starts with a class name, not an object name.
  EXPECT_EQ(Run("inspect Game.Levels[2]\n"), "t.script:1: no component Game in the loaded scene");
  printed.clear();
  // The four lines cover a whole array, an empty entry, an entry that refers to an object, and a
  // single reference. References are followed, so the last two print the object and not its path
  // alone.
  EXPECT_EQ(Run("inspect ScriptProbe.Levels\ninspect ScriptProbe.Levels[1]\n"
                "inspect ScriptProbe.Levels[2]\ninspect ScriptProbe.Panel\n"),
            "");
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(printed[0], "field ScriptProbe.Levels = [\"L/One\", null, \"L/Three\"]");
  // An unset reference is a value like any other and prints as null. It does not stop the script.
  EXPECT_EQ(printed[1], "field ScriptProbe.Levels[1] = null");
  EXPECT_EQ(printed[2],
            "object \"L/Three\" active=false/false position=(0.000, 0.000, 0.000) "
            "rotation=(0.000, 0.000, 0.000) children=0");
  // Components follow the object, separated by bars. Quotes inside the text are escaped, so the
  // end of the value stays clear.
  EXPECT_EQ(printed[3],
            "object \"UI/Panel\" active=true/true position=(0.000, 0.000, 0.000) "
            "rotation=(0.000, 0.000, 0.000) children=0 | Button enabled=true interactable=false "
            "sceneCalls=0 listeners=0 | Text enabled=true text=\"Say \\\"hi\\\"\"");
  printed.clear();
  EXPECT_EQ(Run("inspect L/One\n"), "");
  EXPECT_EQ(printed.at(0),
            "object \"L/One\" active=true/true position=(1.000, 2.000, 3.000) "
            "rotation=(0.000, 90.000, 0.000) children=0");
  // The array has three entries, so 3 is the first index past the end; the null at index 1 counts
  // as an entry.
  EXPECT_EQ(Run("inspect ScriptProbe.Levels[3]\n"),
            "t.script:1: index 3 is outside ScriptProbe.Levels of 3");
}

TEST_F(ScriptTest, TypeAndSlideDriveInputsWithTheirListeners) {
  LoadText("S", R"({"objects": [
    {"name": "Name", "components": [{"InputField": {"characterLimit": 5,
       "onValueChanged": [{"target": "Echo", "op": "SetText"}]}}]},
    {"name": "Echo", "components": [{"Text": {}}]},
    {"name": "Vol", "components": [{"Slider": {"minValue": -1, "maxValue": 1}}]}]})");
  std::vector<float> heard;
  runtime.FindAny("Vol")->GetComponent<Slider>()->onValueChanged.AddListener(
      [&](float v) { heard.push_back(v); });
  // The limit of 5 counts characters, not bytes: "Zoë Smith" becomes "Zoë S". In UTF-8 the ë takes
  // two bytes, so a limit by bytes would already stop after the space.
  EXPECT_EQ(Run("type Name Zoë Smith\nexpect-text Echo \"Zoë S\"\n"
                "slide Vol 5\nslide Vol 5\nslide Vol -0.5\n"),
            "");
  // Three slides but two events. 5 is held to the maximum of 1, the second 5 changes nothing and
  // stays silent, and -0.5 lies within the range and passes unchanged.
  EXPECT_EQ(heard, (std::vector<float>{1, -0.5f}));
}

// The shipped demo run, end to end through the binary.
TEST(ScriptRun, DemoMenuScriptPassesAndAFailingOneExitsOne) {
  // The paths of the program and of the source tree are macros, joined here with string literals.
  const std::string bin = TRUCK_BINARY;
  const std::string content = std::string(TRUCK_SOURCE_DIR) + "/content";
  EXPECT_EQ(std::system((bin + " --headless --log-level off --scene UIDemo --script " + content +
                         "/scripts/ui-demo.txt > /dev/null")
                            .c_str()),
            0);
  // The process id keeps the files of two test runs apart.
  const std::string pid = std::to_string(::getpid());
  const auto script = std::filesystem::temp_directory_path() / ("truck-failing-" + pid + ".script");
  std::ofstream(script) << "tap Canvas/Play\nexpect-text Canvas/Status Ready\n";
  const auto out = std::filesystem::temp_directory_path() / ("truck-failing-" + pid + ".out");
  // Errors go to standard error, which is sent to a file so that the test can read the message
  // after the program has ended.
  int status = std::system((bin + " --headless --log-level off --scene UIDemo --script " +
                            script.string() + " 2> " + out.string())
                               .c_str());
  // The value from system is a wait status, not an exit code. WIFEXITED is tested first so that a
  // crash by a signal is not taken for exit code 1.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find(script.string() + ":2: expected Canvas/Status to read \"Ready\""),
            std::string::npos)
      << text;
  std::filesystem::remove(script);
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace truck
