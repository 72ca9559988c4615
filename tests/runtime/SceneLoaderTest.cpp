/*
 * Builds scenes from JSON text and checks what the loader makes of them: object trees, merged
 * templates, resolved references, error lists and size limits. In most tests a SceneDir writes the
 * text to a scratch file, SceneFilePreparation is registered under a scene name, and LoadNow turns
 * it into live objects that FindAny looks up by path. LoaderProbe is the component the scene texts
 * fill in, and its counters show whether updates and clicks arrive. The broken cases and the limit
 * cases also call the preparation functions directly, to see the error list itself. The last test
 * drives the command-line validator as a separate process.
 */
#include <gtest/gtest.h>

#include "RunBinary.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestRuntime.h"
#include "platform/UI.h"
#include "runtime/SceneLoader.h"

namespace truck {
namespace {

namespace fs = std::filesystem;

// Has a field of each kind these tests load: numbers, flag, text, references to an object and to
// components, and an array of references. Two counters stand apart: updates and pokes are not
// registered as fields, so they change through Update and Poke and not through scene text.
class LoaderProbe : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Ref<GameObject> target;
  Ref<LoaderProbe> peer;
  Ref<Button> button;
  Array<Ref<GameObject>> items;
  int updates = 0;
  int pokes = 0;
  void Update() override { ++updates; }
  void Poke() { ++pokes; }
};
// The strings here are the names scene JSON uses, so renaming one breaks the scene texts below and
// the error messages expected from them. The Op name is what an onClick entry gives as its "op".
TRUCK_REGISTER_COMPONENT(LoaderProbe, [](auto& c) {
  c.Field("count", &LoaderProbe::count);
  c.Field("speed", &LoaderProbe::speed);
  c.Field("flag", &LoaderProbe::flag);
  c.Field("label", &LoaderProbe::label);
  c.Field("target", &LoaderProbe::target);
  c.Field("peer", &LoaderProbe::peer);
  c.Field("button", &LoaderProbe::button);
  c.Field("items", &LoaderProbe::items);
  c.Op("Poke", &LoaderProbe::Poke);
});

// A scratch directory of scene files, removed with the test.
class SceneDir {
 public:
  // Must run inside a test, because current_test_info() is null outside one. The directory takes
  // its name from the running test, so tests do not share files. A parameterized test has a slash
  // in its name, which adds a directory level; create_directories makes both.
  SceneDir() {
    path_ = fs::temp_directory_path() /
            ("truck-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left by an earlier run that was cut short would otherwise mix with the new ones.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~SceneDir() { fs::remove_all(path_); }
  // The stream is a temporary, so the file is flushed and closed before the path is returned and a
  // loader can read it at once. Writing the same name again replaces the content, which the reload
  // test depends on.
  fs::path Write(const std::string& name, const std::string& text) const {
    fs::path p = path_ / (name + ".json");
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Three layers meet in Root/G1. Gate gives count 1 and label "gate", BigGate raises count to 2,
// and the instance sets flag, so the probe ends with 2, "gate" and true. Root/G2 uses Gate
// directly and shows the template without those changes. Holder reaches into the other tree by
// full path, while the template's "./Arm" is relative to the object that carries the component.
constexpr const char* kGoodScene = R"({
  "templates": {
    "Gate": {
      "tag": "Gate",
      "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
      "components": [ {"LoaderProbe": {"count": 1, "label": "gate", "target": "./Arm"}} ],
      "children": [ {"name": "Arm", "components": [ {"LoaderProbe": {"speed": 1}} ]} ]
    },
    "BigGate": { "template": "Gate", "components": [ {"LoaderProbe": {"count": 2}} ] }
  },
  "objects": [
    { "name": "Root", "children": [
        { "template": "BigGate", "name": "G1", "transform": {"position": [10, 0, 0]},
          "components": [ {"LoaderProbe": {"flag": true}} ],
          "children": [ {"name": "Arm", "active": false}, {"name": "Extra"} ] },
        { "template": "Gate", "name": "G2" },
        { "name": "Ok", "components": [ {"Button": {"onClick": [ {"target": "Root/G2", "op": "Poke"} ]}} ] }
    ] },
    { "name": "Holder", "components": [ {"LoaderProbe": {
        "peer": "Root/G1#LoaderProbe", "button": "Root/Ok", "items": ["Root/G1/Arm", null, "Root"],
        "target": null }} ] }
  ]
})";

using SceneLoaderTest = testing::RuntimeTest;

// Compares the loaded references by pointer, so a reference to an equal object elsewhere in the
// tree would fail.
TEST_F(SceneLoaderTest, TemplatesOverridesAndReferencesBuildTheTree) {
  SceneDir dir;
  runtime.scenes().Add("Good", SceneFilePreparation(dir.Write("Good", kGoodScene)));
  ASSERT_TRUE(runtime.LoadNow("Good"));

  GameObject* g1 = runtime.FindAny("Root/G1");
  ASSERT_NE(g1, nullptr);
  // The tag is set in Gate alone and arrives through BigGate, so plain properties are inherited
  // over two levels as well.
  EXPECT_EQ(g1->tag(), "Gate");
  // Transform values override one by one; the template's scale stays.
  EXPECT_EQ(g1->transform().localPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(g1->transform().localScale(), Vec3(2, 2, 2));
  // Component fields merge across two template levels and the instance.
  auto* probe = g1->GetComponent<LoaderProbe>();
  ASSERT_NE(probe, nullptr);
  // Three definitions name LoaderProbe for this object. One component in the result means that
  // they were merged, not added side by side.
  EXPECT_EQ(g1->GetComponents<LoaderProbe>().size(), 1u);
  EXPECT_EQ(probe->count, 2);
  EXPECT_EQ(probe->label, "gate");
  EXPECT_TRUE(probe->flag);
  // A child of the same name is overridden, a new one added; "./Arm" resolves per instance.
  GameObject* arm = runtime.FindAny("Root/G1/Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_FALSE(arm->activeSelf());
  EXPECT_NE(runtime.FindAny("Root/G1/Extra"), nullptr);
  EXPECT_EQ(probe->target.get(), arm);
  // G2 must point at its own Arm. A "./Arm" resolved once for the template would give both gates
  // the same target.
  EXPECT_EQ(runtime.FindAny("Root/G2")->GetComponent<LoaderProbe>()->target.get(),
            runtime.FindAny("Root/G2/Arm"));
  // Still Gate's own 1: the 2 from BigGate must not leak back into the template it builds on.
  EXPECT_EQ(runtime.FindAny("Root/G2")->GetComponent<LoaderProbe>()->count, 1);

  auto* holder = runtime.FindAny("Holder")->GetComponent<LoaderProbe>();
  EXPECT_EQ(holder->peer.get(), probe);
  EXPECT_EQ(holder->button.get(), runtime.FindAny("Root/Ok")->GetComponent<Button>());
  EXPECT_FALSE(holder->target.IsSet());
  // The null entry keeps its place, so the array has length 3 and "Root" stays at index 2.
  // Dropping nulls would shift the entries after them.
  ASSERT_EQ(holder->items.Length(), 3);
  EXPECT_EQ(holder->items[0].get(), arm);
  EXPECT_FALSE(holder->items[1].IsSet());
  EXPECT_EQ(holder->items[2].get(), runtime.FindAny("Root"));

  // A scene-bound click reaches the registered operation of the target.
  runtime.FindAny("Root/Ok")->GetComponent<Button>()->Press();
  EXPECT_EQ(runtime.FindAny("Root/G2")->GetComponent<LoaderProbe>()->pokes, 1);
}

// One scene text that must be refused. The name serves as the scene name, the file name and the
// test's suffix, so it has to be unique, made of letters, digits or underscores, and different
// from "Good".
struct BrokenCase {
  const char* name;
  const char* text;
  // The number of fragments is also the exact number of errors expected, so a case that yields two
  // errors needs two entries.
  std::vector<const char*> fragments;  // each must appear in one error line
};

// Messages start with the object's path, then the class and field, then the problem; array
// positions count from 0, so the 5 in ["A", 5] is reported at [1]. An instance without a name
// appears under its template's name, as in A/Nope. The number cases sit just outside one type
// each: -1e300 fits a double but not a float, 1e39 is above the float maximum of about 3.4e38, and
// 3000000000 is above the int maximum of 2147483647.
const BrokenCase kBroken[] = {
    {"UnknownComponent", R"({"objects": [{"name": "A", "children": [{"name": "B",
       "components": [{"NoSuchThing": {}}]}]}]})",
     {"A/B: NoSuchThing: unknown component class"}},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"LoaderProbe": {"sped": 1}}]}]})",
     {"A: LoaderProbe.sped: unknown field"}},
    {"WrongType", R"({"objects": [{"name": "A", "components": [{"LoaderProbe": {"flag": "yes"}}]}]})",
     {"A: LoaderProbe.flag: expected true or false, got a string"}},
    {"WrongTypeInArray", R"({"objects": [{"name": "A", "components": [{"LoaderProbe":
       {"items": ["A", 5]}}]}]})",
     {"A: LoaderProbe.items: [1]: expected an object path or null, got a whole number"}},
    {"DanglingReference", R"({"objects": [{"name": "A", "components": [{"LoaderProbe":
       {"target": "A/Missing"}}]}]})",
     {"A: LoaderProbe.target: 'A/Missing' names no object in this scene"}},
    {"ComponentMissingOnTarget", R"({"objects": [{"name": "A", "components": [{"LoaderProbe":
       {"button": "A"}}]}]})",
     {"A: LoaderProbe.button: 'A' has no Button"}},
    {"OperationMissingOnTarget", R"({"objects": [{"name": "A", "components": [{"Button":
       {"onClick": [{"target": "A", "op": "Launch"}]}}]}]})",
     {"A: Button.onClick: [0].target: 'A' has no component with operation 'Launch'"}},
    {"TemplateCycle", R"({"templates": {"X": {"template": "Y"}, "Y": {"template": "X"}},
       "objects": [{"template": "X", "name": "A"}]})",
     {"A: template: template cycle: X -> Y -> X"}},
    {"UnknownTemplate", R"({"objects": [{"name": "A", "children": [{"template": "Nope"}]}]})",
     {"A/Nope: template: unknown template 'Nope'"}},
    {"BadTransform", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
     {"A: transform.position: expected [x, y, z]"}},
    {"UnknownProperty", R"({"objects": [{"name": "A", "colour": "red"}]})",
     {"A: colour: unknown object property"}},
    {"NotJson", R"({"objects": [ {"name": "A",, } ]})", {"not valid JSON"}},
    // Numbers: beyond a double (the parser's out_of_range), beyond a float, beyond an int.
    {"NumberBeyondDouble", R"({"objects": [{"name": "A", "transform": {"position": [1e999, 0, 0]}}]})",
     {"not valid JSON: [json.exception.out_of_range.406] number overflow"}},
    {"NumbersBeyondTheirField", R"({"objects": [{"name": "A",
       "transform": {"scale": [1, -1e300, 1]},
       "components": [{"LoaderProbe": {"speed": 1e39, "count": 3000000000}}]}]})",
     {"A: transform.scale: expected [x, y, z] within the float range",
      "A: LoaderProbe.speed: out of range", "A: LoaderProbe.count: out of range for this field"}},
    {"EnabledNotAFlag", R"({"objects": [{"name": "A", "components": [{"LoaderProbe": {"enabled": 0}}]}]})",
     {"A: LoaderProbe.enabled: expected true or false"}},
    {"EveryErrorListed", R"({"objects": [{"name": "A", "components": [{"LoaderProbe":
       {"count": 1.5, "target": "Gone"}}, {"Nothing": {}}]}]})",
     {"A: LoaderProbe.count: expected a whole number", "A: LoaderProbe.target: 'Gone' names no",
      "A: Nothing: unknown component class"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Joins the runtime fixture with the parameter, so each broken case starts on a fixture of its
// own.
class BrokenSceneTest : public testing::RuntimeTest,
                        public ::testing::WithParamInterface<BrokenCase> {};

// `"enabled": false` creates a component switched off: its fields are read, it gets no updates
// until game code switches it on; a template's flag yields to an instance's.
TEST_F(SceneLoaderTest, AComponentMarkedDisabledStartsSwitchedOff) {
  SceneDir dir;
  runtime.scenes().Add("S", SceneFilePreparation(dir.Write("S", R"({
    "templates": {"Herd": {"components": [{"LoaderProbe": {"enabled": false, "count": 4}}]}},
    "objects": [
      {"template": "Herd", "name": "Waiting"},
      {"template": "Herd", "name": "Moving", "components": [{"LoaderProbe": {"enabled": true}}]}
    ]})")));
  // Both objects come from the same template. Waiting keeps its "enabled": false, while Moving
  // overrides that one value.
  ASSERT_TRUE(runtime.LoadNow("S"));
  runtime.RunFrames(3);
  auto* waiting = runtime.FindAny("Waiting")->GetComponent<LoaderProbe>();
  auto* moving = runtime.FindAny("Moving")->GetComponent<LoaderProbe>();
  EXPECT_FALSE(waiting->enabled());
  // A switched-off component still has its fields filled in, so the 4 is there before the first
  // update.
  EXPECT_EQ(waiting->count, 4);
  EXPECT_EQ(waiting->updates, 0);
  EXPECT_TRUE(moving->enabled());
  EXPECT_GT(moving->updates, 0);
  waiting->SetEnabled(true);
  runtime.RunFrames(2);
  // Exactly 2: the first frame after switching on counts, and the three frames spent switched off
  // are not made up for.
  EXPECT_EQ(waiting->updates, 2);
}

// Two components of one class in one definition stay two (a body's collider and its trigger);
// an instance's fields go to the template's first of that class.
TEST_F(SceneLoaderTest, TwoComponentsOfOneClassInOneDefinitionStayTwo) {
  SceneDir dir;
  runtime.scenes().Add("S", SceneFilePreparation(dir.Write("S", R"({
    "templates": {"Pair": {"components": [{"LoaderProbe": {"count": 1}}, {"LoaderProbe": {"count": 2}}]}},
    "objects": [
      {"template": "Pair", "name": "Plain"},
      {"template": "Pair", "name": "Tuned", "components": [{"LoaderProbe": {"count": 5}}]},
      {"name": "Own", "components": [{"LoaderProbe": {"count": 3}}, {"LoaderProbe": {"count": 4}}]}
    ]})")));
  ASSERT_TRUE(runtime.LoadNow("S"));
  // Keeps the order of GetComponents, which the comparisons below rely on to tell the first
  // component from the second.
  auto counts = [&](const char* name) {
    std::vector<int> out;
    for (auto* p : runtime.FindAny(name)->GetComponents<LoaderProbe>()) out.push_back(p->count);
    return out;
  };
  EXPECT_EQ(counts("Plain"), (std::vector<int>{1, 2}));
  // The instance's 5 replaces the first component's 1 and the second keeps its 2. Adding a third
  // component or changing both would fail here.
  EXPECT_EQ(counts("Tuned"), (std::vector<int>{5, 2}));
  // The same holds without a template: two entries in an object's own list are not merged with
  // each other.
  EXPECT_EQ(counts("Own"), (std::vector<int>{3, 4}));
}

// A reload of an unchanged file reuses its checked objects; a changed file is checked again.
TEST_F(SceneLoaderTest, ReloadsReuseTheCheckAndAChangedFileIsCheckedAgain) {
  SceneDir dir;
  const fs::path file = dir.Write("S", kGoodScene);
  runtime.scenes().Add("S", SceneFilePreparation(file));
  // The three loads share one registered preparation and an untouched file, so the later rounds
  // exercise the reuse path.
  for (int load = 0; load < 3; ++load) {
    ASSERT_TRUE(runtime.LoadNow("S")) << load;
    auto* holder = runtime.FindAny("Holder")->GetComponent<LoaderProbe>();
    // Fatal, because the next line follows the reference. A reload has to connect peer to the new
    // G1, not to the object of the load before.
    ASSERT_TRUE(holder->peer);
    EXPECT_EQ(holder->peer->count, 2);
    EXPECT_EQ(holder->items.Length(), 3);
    holder->count = 99;  // a fresh copy each load, never the last one's state
    runtime.RunFrames(1);
  }
  // No load has happened since the last round wrote 99, so the value is still there. This shows
  // that the 0 checked after the next load comes from that load.
  EXPECT_EQ(runtime.FindAny("Holder")->GetComponent<LoaderProbe>()->count, 99);
  ASSERT_TRUE(runtime.LoadNow("S"));
  // Holder's JSON gives no count, so a fresh object has the member's default of 0.
  EXPECT_EQ(runtime.FindAny("Holder")->GetComponent<LoaderProbe>()->count, 0);

  // Same path, new content, and a string where an int is needed. If the earlier check were reused
  // for the changed file, this load would succeed.
  dir.Write("S", R"({"objects": [{"name": "A", "components": [{"LoaderProbe": {"count": "many"}}]}]})");
  EXPECT_FALSE(runtime.LoadNow("S"));
  // A failed load must not stick: once the file is valid again, the same registration loads it.
  dir.Write("S", R"({"objects": [{"name": "Changed", "components": [{"LoaderProbe": {"count": 7}}]}]})");
  ASSERT_TRUE(runtime.LoadNow("S"));
  EXPECT_EQ(runtime.FindAny("Changed")->GetComponent<LoaderProbe>()->count, 7);
}

TEST_P(BrokenSceneTest, FailsWithItsErrorAndKeepsThePreviousScene) {
  const BrokenCase& c = GetParam();
  SceneDir dir;
  // The good scene is loaded first so that there is something to keep when the broken one fails.
  runtime.scenes().Add("Good", SceneFilePreparation(dir.Write("Good", kGoodScene)));
  const fs::path broken = dir.Write(c.name, c.text);
  runtime.scenes().Add(c.name, SceneFilePreparation(broken));
  ASSERT_TRUE(runtime.LoadNow("Good"));
  runtime.RunFrames(2);
  // This pointer is used again after the failed load. It stays valid just because that load must
  // leave the current scene's objects alive.
  auto* probe = runtime.FindAny("Holder")->GetComponent<LoaderProbe>();
  const int updates = probe->updates;

  std::vector<SceneError> errors;
  // The direct call shows the error list; the LoadNow further down shows what the runtime does
  // with the same file. On failure the result is null and the reasons are in errors.
  EXPECT_EQ(PrepareSceneFile(broken, errors), nullptr);
  for (const char* fragment : c.fragments) {
    bool found = false;
    // A fragment has to appear whole inside a single error's text; parts spread over two errors do
    // not count. Each error must also name the broken file.
    for (const auto& e : errors) {
      EXPECT_EQ(e.file, broken.string());
      if (e.ToString().find(fragment) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "no error with: " << fragment << "\nfirst error: "
                       << (errors.empty() ? "(none)" : errors[0].ToString());
  }
  // Together with the search above, this rules out follow-up errors, such as a bad field causing a
  // second complaint elsewhere.
  EXPECT_EQ(errors.size(), c.fragments.size());

  EXPECT_FALSE(runtime.LoadNow(c.name));
  // The log line carries the scene name and the file path, so a failed load can be traced to its
  // file from the log alone.
  EXPECT_TRUE(Log::Contains(std::string("Scene '") + c.name + "' failed to load: " +
                            broken.string()));
  EXPECT_EQ(runtime.activeSceneName(), "Good");
  ASSERT_NE(runtime.FindAny("Holder"), nullptr);
  runtime.RunFrames(2);
  // Two more frames give two more updates on the very same component, so the old scene was neither
  // rebuilt nor paused.
  EXPECT_EQ(probe->updates, updates + 2);
}

// Names each test after its case, so one case can be picked with a filter instead of by its index.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenSceneTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Files built to exhaust the stack or memory are refused with one clear error, and the same
// shapes within the limits load.
std::string Nested(int levels) {
  // The leaf sits inside the given number of wrappers, so the objects are levels + 1 deep:
  // Nested(63) gives 64. In JSON terms each wrapper costs two levels, one for the object and one
  // for its children array.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}
// T0 uses T1, which uses T2, ...
std::string Chain(int length) {
  // Chain(2) makes T0 use T1 and T1 use T2, which is plain. That is length + 1 templates, so
  // Chain(31) is 32 deep.
  std::string text = R"({"templates": {)";
  for (int i = 0; i < length; ++i)
    text += "\"T" + std::to_string(i) + "\": {\"template\": \"T" + std::to_string(i + 1) + "\"},";
  // The last template ends the chain and is added outside the loop, which also avoids a trailing
  // comma that JSON would reject.
  text += "\"T" + std::to_string(length) + "\": {\"name\": \"End\"}}, ";
  return text + R"("objects": [{"template": "T0", "name": "A"}]})";
}
// Each template holds two of the next: 2^levels copies of the last, which carries `pad` bytes.
std::string Doubling(int levels, std::size_t pad) {
  // Doubling(2, pad) yields 1 + 2 + 4 = 7 objects, and in general 2^(levels + 1) - 1. The text
  // grows by one short template a level while the result doubles, so the length of the input says
  // little about the cost of expanding it.
  std::string text = R"({"templates": {)";
  for (int i = 0; i < levels; ++i) {
    const std::string next = "T" + std::to_string(i + 1);
    text += "\"T" + std::to_string(i) + "\": {\"children\": [{\"template\": \"" + next +
            "\", \"name\": \"a\"}, {\"template\": \"" + next + "\", \"name\": \"b\"}]},";
  }
  text += "\"T" + std::to_string(levels) + "\": {\"components\": [{\"LoaderProbe\": {\"label\": \"" +
          std::string(pad, 'x') + "\"}}]}}, ";
  return text + R"("objects": [{"template": "T0", "name": "Root"}]})";
}

TEST(SceneLimits, OversizedShapesAreLoadErrorsAndShapesWithinTheLimitsLoad) {
  // Sizes are picked so that one limit is hit at a time. Nested(100) is about 200 JSON levels,
  // below the parser's 256, so the object limit answers; Nested(7000) is far beyond 256 and the
  // parser limit answers first. Doubling(12, 10) makes 8191 objects and loads, Doubling(20, 0)
  // would make about two million, and Doubling(11, 100000) stays at 4095 objects but needs about
  // 200 MB of labels.
  const struct {
    const char* name;
    std::string text;
    const char* error;  // null: loads
  } cases[] = {
      {"nesting at the limit", Nested(63), nullptr},
      {"nesting past the limit", Nested(100), "objects nested more than 64 deep"},
      {"nesting past the parser's limit", Nested(7000), "nested deeper than 256 levels"},
      {"template chain at the limit", Chain(31), nullptr},
      {"template chain past the limit", Chain(21000), "templates inside templates more than 32 deep"},
      {"doubling within the limits", Doubling(12, 10), nullptr},
      {"doubling past the object limit", Doubling(20, 0), "more than 50000 objects"},
      {"doubling past the size limit", Doubling(11, 100000), "templates expand to more than 16 MiB"},
  };
  for (const auto& c : cases) {
    std::vector<SceneError> errors;
    // The text is prepared straight from memory. "big.json" is just the name that the errors
    // report.
    auto scene = PrepareSceneText(c.text, "big.json", errors);
    if (!c.error) {
      EXPECT_NE(scene, nullptr) << c.name << ": " << (errors.empty() ? "" : errors[0].ToString());
      continue;
    }
    EXPECT_EQ(scene, nullptr) << c.name;
    // One error for the whole scene: a refusal must not repeat itself for each object or template
    // past the limit.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].file, "big.json");
    EXPECT_NE(errors[0].ToString().find(std::string("scene too large: ") + c.error), std::string::npos)
        << c.name << ": " << errors[0].ToString();
  }
}

TEST_F(SceneLoaderTest, BuildOrderComesFromBuildJsonThenTheRestByName) {
  SceneDir dir;
  for (const char* n : {"Menu", "Boot", "Extra", "AdsCheck"})
    dir.Write(n, R"({"objects": []})");
  // Boot and Menu come in the order given here, not by name. Missing has no file, to show that a
  // bad entry is reported without losing the rest of the list.
  dir.Write("build", R"({"scenes": ["Boot", "Menu", "Missing"]})");
  std::vector<SceneError> errors;
  auto files = ListSceneFiles(dir.path(), errors);
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.name);
  // AdsCheck and Extra follow in name order although they were written in another, and build.json
  // itself is not taken for a scene.
  EXPECT_EQ(names, (std::vector<std::string>{"Boot", "Menu", "AdsCheck", "Extra"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("'Missing' has no file Missing.json"), std::string::npos);
}

// The command-line tool, as the content pipeline uses it.
using testing::RunBinary;

TEST(ValidateCommand, ExitCodeAndEveryErrorListed) {
  // The process id keeps two test runs on one machine out of each other's directory.
  const fs::path dir =
      fs::temp_directory_path() / ("truck-validate-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "A.json") << R"({"objects": [{"name": "A"}]})";
  std::string out;
  EXPECT_EQ(RunBinary("validate " + dir.string(), &out), 0) << out;
  // A count of one is worded "file", and two are worded "files" further down; both texts are part
  // of what is checked.
  EXPECT_NE(out.find("1 scene file checked, 0 errors"), std::string::npos) << out;

  // Two faults in one object, an unknown class and an unknown field, so a validator that stops at
  // the first would miss the second. A.json stays in place and is counted among the 2 files.
  std::ofstream(dir / "scenes" / "B.json")
      << R"({"objects": [{"name": "B", "components": [{"Nope": {}}, {"Text": {"txt": ""}}]}]})";
  EXPECT_EQ(RunBinary("validate " + dir.string(), &out), 1);
  EXPECT_NE(out.find("B.json: B: Nope: unknown component class"), std::string::npos) << out;
  EXPECT_NE(out.find("B.json: B: Text.txt: unknown field"), std::string::npos) << out;
  EXPECT_NE(out.find("2 scene files checked, 2 errors"), std::string::npos) << out;
  // The checks above are non-fatal, so a failed one does not skip this removal.
  fs::remove_all(dir);

  // The shipped content is valid.
  EXPECT_EQ(RunBinary("validate", &out), 0) << out;
}

}  // namespace
}  // namespace truck
