#pragma once
// The player's settings file, $XDG_CONFIG_HOME/truckgame/settings.ini: window, display, sound,
// controls, key bindings and the analytics switch, in an INI file a person can read and edit.
// Progress and the keys the game itself stores ("control" among them) stay in the preference
// store; this file holds only what belongs to the person at this computer.
//
// Reading keeps every line (comments, unknown sections and keys, perhaps from a newer version),
// and saving rewrites only the known values, so a hand-edited file stays as it was written. A
// value that does not parse, or lies outside its range, keeps the default and gives a warning
// naming the file and line.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace truck {

struct GameSettings {
  // [window]
  int windowWidth = 1280;  // px
  int windowHeight = 720;  // px
  bool fullscreen = false;
  bool vsync = true;
  // [display] the HUD minimap: "heading-up", "north-up" or "off"
  std::string minimap = "heading-up";
  // [sound] gains from 0 to 1
  double masterVolume = 1;
  double effectsVolume = 1;
  double musicVolume = 1;
  // [controls]
  double cameraSensitivity = 1;  // factor on the camera's turn rate, 0.1 to 5
  bool rumble = true;            // pad rumble and wheel force feedback
  std::string gearbox = "automatic";  // "automatic" or "manual"
  // [keys] action -> key name, as SDL names keys ("W", "Space", "Left Shift")
  std::map<std::string, std::string> keys = DefaultKeys();
  // [privacy] the local analytics and attribution files (nothing is ever sent)
  bool analytics = true;

  static std::map<std::string, std::string> DefaultKeys();
  bool operator==(const GameSettings&) const = default;
};

class SettingsFile {
 public:
  // $XDG_CONFIG_HOME/truckgame/settings.ini (or ~/.config/...); none without HOME.
  static std::optional<std::filesystem::path> DefaultPath();

  explicit SettingsFile(std::filesystem::path path);
  // A missing file gives the defaults and no warning (and false); each refused line is logged
  // as a warning.
  bool Load();
  // Writes a new file beside the old one and renames it over, so that a crash or a full disk
  // never leaves half a file. False with `error` set when it cannot.
  bool Save(std::string& error) const;

  // The same as Load and Save, on text (`name` names the file in warnings).
  void Parse(const std::string& text, const std::string& name);
  std::string Text() const;

  GameSettings values;
  const std::vector<std::string>& warnings() const { return warnings_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Line {
    std::string text;
    std::string section;  // the section the line is in
    std::string key;      // empty for comments, blank lines and section headers
  };
  std::filesystem::path path_;
  std::vector<Line> lines_;
  std::vector<std::string> warnings_;
};

}  // namespace truck
