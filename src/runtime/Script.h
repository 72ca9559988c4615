#pragma once
// The headless script language: one command per line, run in order between frames on the
// runtime's clock. '#' starts a comment line. Subsystems add their own commands from their own
// source files:
//
//   const bool reg = RegisterScriptCommand("drive", "drive throttle=T steer=S for SECONDS",
//       [](ScriptCall& call) { ...; call.waitSeconds = seconds; });
//
// and describe the state their components carry for `inspect`:
//
//   const bool reg = RegisterInspector<Rigidbody>([](const Rigidbody& b, Inspection& out) {
//     out.Add("velocity", b.velocity());
//   });
//
// A handler reports a failed expectation or a bad argument by throwing ScriptError; the runner
// adds the file and line and the run exits 1.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Math.h"

namespace truck {

class Component;
class GameObject;
class Runtime;

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptCall {
  Runtime& runtime;
  std::string file;
  int line = 0;
  std::string command;
  // The words after the command; a "double quoted" word keeps its spaces (\" and \\ escape).
  std::vector<std::string> args;
  // Everything after the command word, trimmed and unsplit (for free text: `type PATH TEXT`).
  std::string rest;

  // A handler pauses the script by setting one of these; the runner runs frames meanwhile.
  double waitSeconds = 0;            // seconds on the runtime's clock
  std::function<bool()> waitUntil;   // checked after every frame
  double waitTimeout = 60;           // seconds on the clock before a waitUntil fails

  // Writes one result line (stdout in a headless run, a list in tests).
  std::function<void(const std::string&)> print;
  // What a waitUntil waits for, for the messages of a long or timed-out wait ("the advert on
  // screen to close"); empty: the command's own line.
  std::string waitingFor;

  const std::string& Arg(std::size_t i) const;  // throws ScriptError when absent
  // Throws ScriptError when absent or not a finite number from -1e15 to 1e15.
  double Number(std::size_t i) const;
  // Throws ScriptError when absent or not a whole number that fits an int.
  int Int(std::size_t i) const;
  // Throws ScriptError unless min <= args.size() <= max.
  void ExpectArgs(std::size_t min, std::size_t max) const;
  // The object at PATH, active or not; throws ScriptError "no object at PATH".
  GameObject& Object(const std::string& path) const;
  // Everything in `rest` after the first word (for `type PATH TEXT`); quotes around it removed.
  std::string TextAfterFirstArg() const;
};

using ScriptHandler = std::function<void(ScriptCall&)>;

struct ScriptCommandInfo {
  std::string name;
  std::string usage;  // one line
  ScriptHandler handler;
};

// Registers (or replaces) a command; call from a static initialiser.
bool RegisterScriptCommand(std::string name, std::string usage, ScriptHandler handler);
const ScriptCommandInfo* FindScriptCommand(std::string_view name);
std::vector<const ScriptCommandInfo*> ScriptCommands();  // sorted by name

// ---------------------------------------------------------------- inspection

// Builds the key=value pairs of one component in the stable inspect format.
class Inspection {
 public:
  void Add(std::string_view key, bool v);
  void Add(std::string_view key, int v) { Add(key, static_cast<long long>(v)); }
  void Add(std::string_view key, long long v);
  void Add(std::string_view key, double v);
  void Add(std::string_view key, float v) { Add(key, static_cast<double>(v)); }
  void Add(std::string_view key, const char* v) { Add(key, std::string_view(v)); }
  void Add(std::string_view key, std::string_view v);  // quoted
  void Add(std::string_view key, const std::string& v) { Add(key, std::string_view(v)); }
  void Add(std::string_view key, const Vec3& v);
  // A value written as is (already formatted, e.g. a list).
  void AddRaw(std::string_view key, std::string_view text);
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  void Key(std::string_view key);
  std::string text_;
};

// Numbers in the inspect format: fixed, three decimals, no "-0.000".
std::string FormatNumber(double v);
std::string QuoteText(std::string_view text);

using Inspector = std::function<void(const Component&, Inspection&)>;
// `accepts` tells whether a component is of the described class (or derives from it).
bool RegisterInspector(std::type_index type, bool (*accepts)(const Component&), Inspector fn);
template <class T, class F>
bool RegisterInspector(F&& fn) {
  return RegisterInspector(
      typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
      [fn = std::forward<F>(fn)](const Component& c, Inspection& out) {
        fn(static_cast<const T&>(c), out);
      });
}

// One line: object "PATH" active=SELF/HIERARCHY position=(x, y, z) rotation=(x, y, z), then
// " | Class key=value ..." for every component.
std::string InspectObject(const GameObject& object);

// What `inspect WHAT` prints: an object by path (a "#k" step is the k-th child), CLASS (the
// object of the class's first component, or of its static instance), or CLASS.FIELD[INDEX] (the
// field's value now; a reference prints its object, and "/#k" or "/NAME" steps may follow).
// Throws ScriptError when nothing matches.
std::string Inspect(Runtime& runtime, const std::string& what);
// The class's static instance when set, else its first component in the loaded scene.
Component* FindClassComponent(Runtime& runtime, const std::string& className);

// `inspect-key KEY` asks this hook for the stored value, already formatted ("int 500",
// "string \"Ann\""), or nullopt when the key is not stored. The preference store installs it.
using KeyInspectorHook = std::function<std::optional<std::string>(Runtime&, const std::string&)>;
void SetKeyInspector(KeyInspectorHook hook);
const KeyInspectorHook& KeyInspector();

// ---------------------------------------------------------------- running

struct ScriptLine {
  int line = 0;
  std::string command;
  std::vector<std::string> args;
  std::string rest;
};

struct Script {
  std::string file;
  std::vector<ScriptLine> lines;
};

// Parses a script; unknown commands and bad quoting throw ScriptError naming the line.
Script ParseScript(std::string_view text, std::string file);
// The text of a script or recording, read through the bounded reader (runtime/SourceFile.h)
// before any of its lines is looked at; ScriptError when it cannot be.
std::string ReadScriptFile(const std::string& path);
Script LoadScriptFile(const std::string& path);

// Runs a script against a runtime whose first scene is loaded, frame by frame.
class ScriptRunner {
 public:
  ScriptRunner(Runtime& runtime, Script script);
  // Runs commands until the script waits, ends or fails. Call before each frame.
  void Step();
  bool Finished() const { return finished_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }  // "FILE:LINE: message"
  // Result lines go here (default: stdout).
  std::function<void(const std::string&)> print;
  // Told of each command that ran without an error (the window records them).
  std::function<void(const ScriptCall&)> onCommand;

  // Runs the whole script: frames until it ends, fails or the runtime quits, or until the
  // optional bounds (frames or clock seconds) are reached. Returns false when it failed.
  bool Run(std::optional<long long> maxFrames = std::nullopt,
           std::optional<double> maxSeconds = std::nullopt);

 private:
  Runtime& runtime_;
  Script script_;
  std::size_t next_ = 0;
  double waitUntilClock_ = -1;
  double waitDeadline_ = 0;
  double waitStart_ = 0;
  double waitNoticeAt_ = 0;  // clock seconds of the next "still waiting" line (real clocks)
  std::function<bool()> waitUntil_;
  std::string waitingFor_;
  int waitLine_ = 0;
  bool finished_ = false;
  std::string error_;
};

}  // namespace truck
