#pragma once
// What a player's hands do to a running game, in one place: the driving commands of keyboard and
// controller, and presses, drags and typing on UI elements. The window sends its input through
// here and so does a replayed recording, so a replay takes exactly the path the session took.
// While a recorder is attached, every action is also written down as the script line that
// repeats it (docs/scripting.md, "Recording a session").
#include <functional>
#include <string>

namespace truck {

class Component;
class Runtime;

struct DriverCommands {
  float throttle = 0;  // [0, 1]
  float brake = 0;     // [0, 1]; the vehicle reverses on brake once stopped
  float steer = 0;     // [-1, 1], negative left
  bool handbrake = false;
  bool horn = false;  // held
  // Presses since the last frame.
  bool toggleEngine = false, toggleLights = false, leftIndicator = false, rightIndicator = false;
  bool toggleWipers = false, nextCamera = false, pause = false, cruise = false,
       hazards = false;
  bool shiftUp = false, shiftDown = false;  // the manual gearbox

  bool Idle() const;
  // The `keys ...` script line that repeats these commands.
  std::string ScriptLine() const;
};

// Applies driving commands for one frame: held controls go onto the kit's driver input (only
// while something is held, so scripts and on-screen controls keep theirs otherwise), and the
// presses press the HUD's own buttons where it has them.
// Steering from keys and sticks turns the wheel at a hand's pace: full lock in about
// `kSteerRampTime`, and as long back to the centre.
class DriverCommandApplier {
 public:
  static constexpr float kSteerRampTime = 0.5f;  // s from centre to full lock
  void Apply(Runtime& rt, const DriverCommands& c);

 private:
  bool held_ = false;
  bool horn_ = false;  // the horn as last applied
  float steer_ = 0;  // the wheel as the hands have turned it so far, [-1, 1]
};

// UI actions on the element `source` (a Button, Toggle, Slider, InputField or any component of
// an object with PointerEvents), as a pointer or keyboard gives them.
namespace ui_input {
void PointerDown(Component& source);
void PointerUp(Component& source);
void Click(Component& source);
void SetSlider(Component& source, float normalized);  // [0, 1] along the slider
// Returns the text the field holds afterwards (limits apply).
std::string SetText(Component& source, const std::string& text);
void EndEdit(Component& source);
}  // namespace ui_input

// Receives one script line per player action while attached (empty function: none attached).
void SetInputRecorder(std::function<void(const std::string&)> sink);
void RecordInput(const std::string& line);
bool InputRecorderAttached();

}  // namespace truck
