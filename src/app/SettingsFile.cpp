/*
 * Turns the settings text into a GameSettings and back, keeping the lines it has no setting for.
 * Fields() is the shared table: it pairs each setting with a reader and a writer, and both Parse
 * and Text look settings up in it. Parse remembers the text line by line with its section and key;
 * Text replays those lines with the current values and adds the settings that are absent. Load and
 * Save put file access around these two. Load has to come before Save, because with no remembered
 * lines Save writes a fresh file over whatever is on disk.
 */
#include "app/SettingsFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/Log.h"
#include "runtime/NumberInput.h"
#include "runtime/UserDirs.h"

namespace truck {
namespace {

constexpr NumberRange kWindowSide{16, 16384, true};  // px, as --window takes
constexpr NumberRange kGain{0, 1};
constexpr NumberRange kSensitivity{0.1, 5};  // factor
constexpr std::size_t kMaxKeyName = 32;      // characters

// Text puts this at the top only when no lines were remembered, so an existing file does not get
// it a second time.
constexpr const char* kHeader =
    "# truckgame settings. Edit while the game is closed; a value it cannot use is reported in\n"
    "# its log and the default is used instead. Stored progress is kept elsewhere.\n";

struct Section {
  const char* name;
  // Written above the section header when Text creates the section; null for none.
  const char* comment;
};
// Text walks this list, so it sets the order of sections in a new file, and a field whose section
// is not listed here would be read but never added to a file.
constexpr Section kSections[] = {
    {"window", "# The window at start: --window WxH and --fullscreen win for one run; F11 is remembered."},
    {"display", nullptr},
    {"sound", "# Gains from 0 (silent) to 1 (full)."},
    {"controls", nullptr},
    {"keys", "# Driving keys, by the names SDL gives keys: W, Space, Left Shift, Keypad 8.\n"
             "# The arrow keys always drive as well."},
    {"privacy", nullptr},
};

// One known setting: how it reads (an empty result, or what was expected) and writes.
struct Field {
  // `comment` goes into the file above the key when the setting is added, so it carries its own #
  // signs; empty adds no line.
  std::string section, key, comment;
  // An empty result means success to Parse, so a reader that refuses a value must return some
  // text.
  std::function<std::string(GameSettings&, const std::string&)> read;
  std::function<std::string(const GameSettings&)> write;
};

// The match is case-sensitive, and a refused text leaves `out` as it was. Since WriteBool knows
// just two words, a hand-written "yes" or "1" becomes "on" at the next save.
std::string ReadBool(const std::string& text, bool& out) {
  if (text == "on" || text == "true" || text == "yes" || text == "1") out = true;
  else if (text == "off" || text == "false" || text == "no" || text == "0") out = false;
  else return "expected on or off";
  return {};
}
std::string WriteBool(bool v) { return v ? "on" : "off"; }

std::string ReadNumber(const std::string& text, const NumberRange& range, double& out) {
  std::string why;
  auto v = ParseNumber(text, range, why);
  if (!v) return why;
  out = *v;
  return {};
}
// Stream formatting keeps the file readable: 1.0 is written as 1 and 0.35 as 0.35, where
// std::to_string would give 0.350000. It keeps six significant digits.
std::string WriteNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Splits at the first lower-case x: "1280x720" has it at index 4, giving "1280" and "720". Both
// sides are read before either is stored, so a bad height cannot leave a new width behind.
std::string ReadSize(const std::string& text, int& width, int& height) {
  const std::string expected = "expected WIDTHxHEIGHT, each " + DescribeRange(kWindowSide);
  auto x = text.find('x');
  if (x == std::string::npos) return expected;
  double w = 0, h = 0;
  if (!ReadNumber(text.substr(0, x), kWindowSide, w).empty() ||
      !ReadNumber(text.substr(x + 1), kWindowSide, h).empty())
    return expected;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return {};
}

// The pointer to member lets one pair of lambdas serve any bool setting; it is captured by value
// because the lambdas outlive this call.
Field BoolField(std::string section, std::string key, std::string comment, bool GameSettings::*member) {
  return {std::move(section), std::move(key), std::move(comment),
          [member](GameSettings& s, const std::string& t) { return ReadBool(t, s.*member); },
          [member](const GameSettings& s) { return WriteBool(s.*member); }};
}
Field NumberField(std::string section, std::string key, std::string comment, NumberRange range,
                  double GameSettings::*member) {
  return {std::move(section), std::move(key), std::move(comment),
          [member, range](GameSettings& s, const std::string& t) { return ReadNumber(t, range, s.*member); },
          [member](const GameSettings& s) { return WriteNumber(s.*member); }};
}

const std::vector<Field>& Fields() {
  // Built on first use and constant afterwards, so the pointers FindField hands out stay valid.
  // Within a section, the order here is the order in which missing settings are written.
  static const std::vector<Field> fields = [] {
    std::vector<Field> f;
    f.push_back({"window", "size", "# Window size in pixels, WIDTHxHEIGHT.",
                 [](GameSettings& s, const std::string& t) { return ReadSize(t, s.windowWidth, s.windowHeight); },
                 [](const GameSettings& s) {
                   return std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight);
                 }});
    f.push_back(BoolField("window", "fullscreen", "# on: fill the screen.", &GameSettings::fullscreen));
    f.push_back(BoolField("window", "vsync", "# on: wait for the display's refresh (off is --no-vsync).",
                          &GameSettings::vsync));
    f.push_back({"display", "minimap",
                 "# The round map in the HUD: heading-up (turns with the truck), north-up or off.\n"
                 "# M or a tap on it shows the larger map.",
                 [](GameSettings& s, const std::string& t) {
                   if (t != "heading-up" && t != "north-up" && t != "off")
                     return std::string("expected heading-up, north-up or off");
                   s.minimap = t;
                   return std::string();
                 },
                 [](const GameSettings& s) { return s.minimap; }});
    f.push_back(NumberField("sound", "master", "", kGain, &GameSettings::masterVolume));
    f.push_back(NumberField("sound", "effects", "", kGain, &GameSettings::effectsVolume));
    f.push_back(NumberField("sound", "music", "", kGain, &GameSettings::musicVolume));
    f.push_back(NumberField("controls", "camera_sensitivity", "# How fast the camera turns, 0.1 to 5 (1 as shipped).",
                            kSensitivity, &GameSettings::cameraSensitivity));
    f.push_back(BoolField("controls", "rumble", "# on: a gamepad rumbles and a wheel pushes back (force feedback).",
                          &GameSettings::rumble));
    f.push_back({"controls", "gearbox", "# automatic, or manual: shift_up/shift_down change gear; below idle in gear it stalls.",
                 [](GameSettings& s, const std::string& t) {
                   if (t != "automatic" && t != "manual") return std::string("expected automatic or manual");
                   s.gearbox = t;
                   return std::string();
                 },
                 [](const GameSettings& s) { return s.gearbox; }});
    // The [keys] settings come from the default bindings, so an action added there gets its line
    // in the file without a change here. The map iterates by name, so brake is written before
    // throttle.
    for (const auto& [action, key] : GameSettings::DefaultKeys()) {
      // A copy, since the map being iterated is a temporary and the lambdas below live on in the
      // table.
      const std::string name = action;
      f.push_back({"keys", name, "",
                   [name](GameSettings& s, const std::string& t) {
                     // Only the length is checked here; whether SDL knows the name is found out
                     // when the window binds its keys, which falls back to the action's default
                     // key.
                     if (t.empty() || t.size() > kMaxKeyName) return std::string("expected a key name");
                     s.keys[name] = t;
                     return std::string();
                   },
                   [name](const GameSettings& s) { return s.keys.at(name); }});
    }
    f.push_back(BoolField("privacy", "analytics",
                          "# on: keep the local analytics and attribution files in the data directory\n"
                          "# (rotated at 1 MB; nothing is ever sent anywhere). off: write none.",
                          &GameSettings::analytics));
    return f;
  }();
  return fields;
}

// Null means the file names something this table lacks; callers then leave that line untouched.
const Field* FindField(const std::string& section, const std::string& key) {
  for (const Field& f : Fields())
    if (f.section == section && f.key == key) return &f;
  return nullptr;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  // The text has a non-blank character by now, so the second search cannot fail. For "  a b " the
  // ends are 2 and 4, and the length is 4 - 2 + 1 = 3.
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The whole line is rebuilt, so "size=800x600" is saved as "size = 800x600" and any indentation
// goes.
std::string KeyLine(const Field& f, const GameSettings& values) { return f.key + " = " + f.write(values); }

// The lines a missing setting adds: its comment, then the key.
std::vector<std::string> NewLines(const Field& f, const GameSettings& values) {
  std::vector<std::string> out;
  if (!f.comment.empty()) {
    // A comment may span lines; the minimap's two become two entries, with the key line as the
    // third.
    std::istringstream c(f.comment);
    for (std::string l; std::getline(c, l);) out.push_back(l);
  }
  out.push_back(KeyLine(f, values));
  return out;
}

}  // namespace

// These names are also the ones the window looks up with at(), which throws on a missing key, so
// renaming or removing an action here means changing the window's action table too.
std::map<std::string, std::string> GameSettings::DefaultKeys() {
  return {{"throttle", "W"},     {"brake", "S"},          {"steer_left", "A"},        {"steer_right", "D"},
          {"handbrake", "Space"}, {"engine", "E"},        {"camera", "C"},            {"lights", "L"},
          {"indicator_left", "Q"}, {"indicator_right", "F"}, {"wipers", "R"},          {"horn", "H"},
          {"pause", "Escape"},   {"cruise", "K"},
          {"hazards", "X"},      {"shift_up", "G"},     {"shift_down", "V"}};
}

std::optional<std::filesystem::path> SettingsFile::DefaultPath() {
  auto base = UserDirs::ConfigHome();
  if (!base) return std::nullopt;
  return *base / "truckgame" / "settings.ini";
}

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

bool SettingsFile::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    // Parsing empty text resets the values, lines and warnings, so nothing from an earlier load
    // survives.
    Parse("", path_.string());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Parse(text.str(), path_.string());
  for (const auto& w : warnings_) Log::Warning("[Settings] " + w);
  return true;
}

void SettingsFile::Parse(const std::string& text, const std::string& name) {
  values = GameSettings{};
  lines_.clear();
  warnings_.clear();
  std::istringstream in(text);
  std::string section;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    // getline leaves the \r of a CRLF file in place; dropping it here means that the file is saved
    // with plain \n endings.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Line line{raw, section, {}};
    const std::string t = Trim(raw);
    const std::string where = name + ":" + std::to_string(number) + ": ";
    // Nothing to read here, but the line is still stored at the end of the loop.
    if (t.empty() || t[0] == '#' || t[0] == ';') {
    } else if (t.front() == '[' && t.back() == ']') {
      section = Trim(t.substr(1, t.size() - 2));
      // The header counts as part of the section it opens, so Text finds the section even when it
      // holds no keys.
      line.section = section;
    } else if (auto eq = t.find('='); eq != std::string::npos && eq > 0) {
      line.key = Trim(t.substr(0, eq));
      const std::string value = Trim(t.substr(eq + 1));
      if (const Field* f = FindField(section, line.key)) {
        // Reading into a copy keeps `values` whole on a refusal, and the warning can name the
        // value still in use. That is the default, or an earlier line's value when the key appears
        // twice; of two good lines the later wins.
        GameSettings tried = values;
        if (std::string why = f->read(tried, value); !why.empty())
          warnings_.push_back(where + "[" + section + "] " + line.key + " = '" + value + "': " + why +
                              "; using " + f->write(values));
        else
          values = tried;
      }
    } else {
      warnings_.push_back(where + "not a 'key = value' line, a [section] or a # comment; ignored");
    }
    lines_.push_back(std::move(line));
  }
}

std::string SettingsFile::Text() const {
  // Works on a copy, so the additions below do not enter the remembered lines.
  std::vector<Line> lines = lines_;
  for (Line& l : lines)
    if (const Field* f = l.key.empty() ? nullptr : FindField(l.section, l.key)) l.text = KeyLine(*f, values);
  // Taken before the loop adds lines, after which an empty file could no longer be told apart.
  const bool fresh = lines.empty();
  // Settings the file lacks go to the end of their section, or into a new section at the end.
  for (const Section& s : kSections) {
    std::vector<std::string> missing;
    for (const Field& f : Fields()) {
      if (f.section != s.name) continue;
      // A key whose value was refused still counts as present; its line already carries the value
      // in use.
      const bool present = std::any_of(lines.begin(), lines.end(),
                                       [&](const Line& l) { return l.section == f.section && l.key == f.key; });
      if (!present)
        for (auto& n : NewLines(f, values)) missing.push_back(std::move(n));
    }
    if (missing.empty()) continue;
    std::optional<std::size_t> end;
    // Finds the place after the section's last non-blank line. With a header at 0, a key at 1 and
    // a blank at 2, `end` is 2, so new keys go above the blank that separates the next section.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].section == s.name && (!end || !Trim(lines[i].text).empty())) end = i + 1;
    if (!end) {
      lines.push_back({"", s.name, ""});
      if (s.comment) lines.push_back({s.comment, s.name, ""});
      lines.push_back({std::string("[") + s.name + "]", s.name, ""});
      end = lines.size();
    }
    // Advancing `end` with each insertion keeps the lines in order, comment before key.
    for (const auto& m : missing) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>((*end)++), {m, s.name, ""});
  }
  std::string text = fresh ? kHeader : "";
  for (const Line& l : lines) text += l.text + "\n";
  return text;
}

bool SettingsFile::Save(std::string& error) const {
  std::error_code ec;
  // A failure here is not reported by itself; opening the temporary file then fails and sets the
  // error.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  // Staying in the same directory keeps the rename within one file system, and the process id
  // keeps two running games from writing the same temporary file.
  const std::filesystem::path temp = path_.string() + ".new-" + std::to_string(getpid());
  const std::string text = Text();
  FILE* f = std::fopen(temp.c_str(), "wb");
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // an incomplete file. A short write stops the chain.
  bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                 fsync(fileno(f)) == 0;
  // Closed even after a failed write, and a failing close counts as a failed write too.
  if (f && std::fclose(f) != 0) written = false;
  if (written) {
    std::filesystem::rename(temp, path_, ec);
    if (!ec) return true;
    error = "cannot replace " + path_.string() + ": " + ec.message();
  } else {
    error = "cannot write " + temp.string();
  }
  // `error` is complete by now, so `ec` can be reused, and removing a file that was never created
  // does no harm.
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace truck
