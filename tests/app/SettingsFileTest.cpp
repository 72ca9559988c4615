// The player's settings file: what a person writes by hand is read, kept and checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SettingsFile.h"

namespace fs = std::filesystem;

namespace truck {
namespace {

TEST(SettingsFile, AFreshFileIsCommentedHoldsEverySettingAndReadsBackAsTheDefaults) {
  SettingsFile file("settings.ini");
  // Empty text stands for a file with nothing in it, so what Text writes comes from the defaults.
  // The second argument is the name that warnings begin with.
  file.Parse("", "settings.ini");
  const std::string text = file.Text();
  // Each entry is searched for with a line break on both sides, so it must be a whole line:
  // `master = 1` does not match `master = 10`.
  for (const char* line : {"[window]", "size = 1280x720", "fullscreen = off", "vsync = on", "[display]", "minimap = heading-up", "[sound]", "master = 1",
                           "effects = 1", "music = 1", "[controls]", "camera_sensitivity = 1", "rumble = on", "gearbox = automatic", "[keys]",
                           "throttle = W", "shift_up = G", "shift_down = V", "handbrake = Space", "pause = Escape", "[privacy]", "analytics = on"})
    EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << text;
  // rfind with position 0 only tests the start of the text, so the file must open with a comment.
  EXPECT_EQ(text.rfind("# ", 0), 0u) << text;

  SettingsFile again("settings.ini");
  again.Parse(text, "settings.ini");
  EXPECT_TRUE(again.warnings().empty());
  EXPECT_EQ(again.values, GameSettings{});
  // Reading and writing again changes no byte, so repeated saves do not make the file grow.
  EXPECT_EQ(again.Text(), text);
}

TEST(SettingsFile, AValueItCannotUseKeepsTheDefaultWithAWarningNamingTheLine) {
  struct Case {
    const char* text;
    const char* named;
  };
  const Case cases[] = {
      {"[sound]\nmaster = 7\n", "s.ini:2: [sound] master = '7'"},
      {"[window]\nsize = 0x0\n", "s.ini:2: [window] size = '0x0'"},
      {"[window]\nsize = big\n", "s.ini:2: [window] size = 'big'"},
      {"# mine\n[controls]\ncamera_sensitivity = fast\n", "s.ini:3: [controls] camera_sensitivity = 'fast'"},
      {"[window]\n\nfullscreen = maybe\n", "s.ini:3: [window] fullscreen = 'maybe'"},
      {"[keys]\nhorn =\n", "s.ini:2: [keys] horn = ''"},
      {"[sound]\nmusic 0.5\n", "s.ini:2: not a 'key = value' line"},
      {"[display]\nminimap = sideways\n", "s.ini:2: [display] minimap = 'sideways'"},
      {"[controls]\nrumble = loud\n", "s.ini:2: [controls] rumble = 'loud'"},
      {"[controls]\ngearbox = sequential\n", "s.ini:2: [controls] gearbox = 'sequential'"},
  };
  for (const Case& c : cases) {
    SettingsFile file("s.ini");
    file.Parse(c.text, "s.ini");
    // The whole struct is compared, so a bad value must not disturb any other setting either.
    EXPECT_EQ(file.values, GameSettings{}) << c.text;
    // An assertion rather than an expectation, because the next line indexes the first warning.
    ASSERT_EQ(file.warnings().size(), 1u) << c.text;
    // Only the start of the warning is fixed; the wording after the quoted value is free.
    EXPECT_EQ(file.warnings()[0].rfind(c.named, 0), 0u) << file.warnings()[0];
  }
}

TEST(SettingsFile, AnEditedFileKeepsItsCommentsAndUnknownKeysAndGainsWhatItLacks) {
  // The text mixes trailing spaces, an equals sign without spaces, `yes` for on, an unknown key in
  // a known section and a wholly unknown section.
  const std::string edited =
      "; my own notes\n"
      "[window]\n"
      "size = 1920x1080   \n"
      "fullscreen=yes\n"
      "monitor = 2\n"
      "\n"
      "[sound]\n"
      "music = 0.25\n"
      "[mods]\n"
      "trailer_skin = red\n";
  SettingsFile file("s.ini");
  file.Parse(edited, "s.ini");
  // Unknown keys and sections are no mistake and raise no warning.
  EXPECT_TRUE(file.warnings().empty());
  EXPECT_EQ(file.values.windowWidth, 1920);
  EXPECT_EQ(file.values.windowHeight, 1080);
  EXPECT_TRUE(file.values.fullscreen);
  EXPECT_DOUBLE_EQ(file.values.musicVolume, 0.25);
  SettingsFile manual("s.ini");
  manual.Parse("[controls]\ngearbox = manual\n", "s.ini");
  EXPECT_TRUE(manual.warnings().empty());
  EXPECT_EQ(manual.values.gearbox, "manual");

  // One change replaces a value the file has, the other sets a key whose section it lacks. Text
  // must merge both into the player's lines: `fullscreen=yes` becomes `fullscreen = off` in its
  // old place, and the comment above stays.
  file.values.fullscreen = false;
  file.values.keys["horn"] = "Left Shift";
  const std::string text = file.Text();
  for (const char* kept : {"; my own notes\n[window]\nsize = 1920x1080\nfullscreen = off\nmonitor = 2\n",
                           "[mods]\ntrailer_skin = red\n", "horn = Left Shift\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  // What the file lacked goes into its own section: vsync after the window lines, before [sound].
  EXPECT_LT(text.find("vsync = on"), text.find("[sound]")) << text;
  EXPECT_GT(text.find("vsync = on"), text.find("monitor = 2")) << text;
  // The missing `master` joins the player's [sound] section, which ends where [mods] begins,
  // instead of going to the end of the file.
  EXPECT_LT(text.find("master = 1"), text.find("[mods]")) << text;

  SettingsFile again("s.ini");
  again.Parse(text, "s.ini");
  EXPECT_TRUE(again.warnings().empty());
  EXPECT_EQ(again.values, file.values);
}

TEST(SettingsFile, SavingReplacesTheFileWholeOrLeavesItAsItWas) {
  const fs::path dir = fs::temp_directory_path() / ("truck-settings-" + std::to_string(getpid()));
  fs::remove_all(dir);
  // The `truckgame` directory does not exist yet, so Load finds nothing and Save has to create the
  // directory as well.
  SettingsFile file(dir / "truckgame" / "settings.ini");
  EXPECT_FALSE(file.Load());
  file.values.analytics = false;
  std::string error;
  ASSERT_TRUE(file.Save(error)) << error;
  SettingsFile read(dir / "truckgame" / "settings.ini");
  EXPECT_TRUE(read.Load());
  EXPECT_FALSE(read.values.analytics);
  // The settings file is the only entry, so saving left no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "truckgame"), fs::directory_iterator()), 1);

  // A directory where the file should be: nothing can replace it, and the failure is reported.
  SettingsFile blocked(dir / "blocked");
  // With something inside, the directory cannot be removed as an empty one could, and its content
  // must survive the failed save.
  fs::create_directories(dir / "blocked" / "inside");
  EXPECT_FALSE(blocked.Save(error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir / "blocked" / "inside"));
  // Just `truckgame` and `blocked` remain; a temporary file left by the failed save would be a
  // third entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace truck
