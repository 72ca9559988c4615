#pragma once
// The settings file of this run. Windowed runs read the player's own file
// (SettingsFile::DefaultPath); headless runs, which are tests and tools, read only the file the
// engine setting "settings.file" names, so that a player's settings never change their outcome.
#include "app/SettingsFile.h"

namespace truck {

// Loads it on the first call (later calls return the same); nullptr when the run has none.
SettingsFile* LoadPlayerSettings(bool windowed);
SettingsFile* PlayerSettings();
// What the game reads from the settings while it runs (the camera's sensitivity); the window
// reads its own (size, gains, keys) each time it uses them.
void ApplyPlayerSettings();
// After a change made in the game (F11): written at once; a failure is logged.
void SavePlayerSettings();
// Counts the saves of this run, so that the window notices a change of display settings.
int PlayerSettingsSaves();

}  // namespace truck
