// The settings panel's part that lives in the player's settings file: sound, display, the
// camera and the key list. It shows the file's values when it opens and writes them on SAVE;
// the window takes display changes from the file (WindowRunner), the game the rest.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "app/PlayerSettings.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {
namespace {

struct Size {
  int width, height;  // px
};
// The sizes WINDOW steps through; a size edited into the file by hand shows until changed.
constexpr Size kWindowSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// "steer_left" -> "STEER LEFT"
std::string ActionLabel(std::string action) {
  for (char& c : action) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return action;
}

class PlayerSettingsPanel : public Component {
 public:
  Ref<Slider> effectsVolume, musicVolume, cameraSensitivity;
  Ref<Toggle> fullscreen, vsync;
  Ref<Text> windowSize, keyList;

  void OnEnable() override { Show(); }

  void NextWindowSize() {
    const auto at = std::find_if(std::begin(kWindowSizes), std::end(kWindowSizes),
                                 [&](const Size& s) { return s.width == width_ && s.height == height_; });
    const Size next = at == std::end(kWindowSizes) || at + 1 == std::end(kWindowSizes) ? kWindowSizes[0] : *(at + 1);
    width_ = next.width;
    height_ = next.height;
    if (Text* t = windowSize.get()) t->SetText(SizeText(width_, height_));
  }

  void Save() {
    SettingsFile* file = PlayerSettings();
    if (!file) return;  // a headless run without a settings file: nothing to keep
    GameSettings& s = file->values;
    if (Slider* v = effectsVolume.get()) s.effectsVolume = v->value();
    if (Slider* v = musicVolume.get()) s.musicVolume = v->value();
    if (Slider* v = cameraSensitivity.get()) s.cameraSensitivity = v->value();
    if (Toggle* t = fullscreen.get()) s.fullscreen = t->isOn();
    if (Toggle* t = vsync.get()) s.vsync = t->isOn();
    s.windowWidth = width_;
    s.windowHeight = height_;
    SavePlayerSettings();
    ApplyPlayerSettings();
  }

 private:
  void Show() {
    const GameSettings defaults;
    const SettingsFile* file = PlayerSettings();
    const GameSettings& s = file ? file->values : defaults;
    if (Slider* v = effectsVolume.get()) v->SetValueWithoutNotify(static_cast<float>(s.effectsVolume));
    if (Slider* v = musicVolume.get()) v->SetValueWithoutNotify(static_cast<float>(s.musicVolume));
    if (Slider* v = cameraSensitivity.get()) v->SetValueWithoutNotify(static_cast<float>(s.cameraSensitivity));
    if (Toggle* t = fullscreen.get()) t->SetIsOnWithoutNotify(s.fullscreen);
    if (Toggle* t = vsync.get()) t->SetIsOnWithoutNotify(s.vsync);
    width_ = s.windowWidth;
    height_ = s.windowHeight;
    if (Text* t = windowSize.get()) t->SetText(SizeText(width_, height_));
    if (Text* t = keyList.get()) {
      std::string list;
      for (const auto& [action, key] : s.keys) list += ActionLabel(action) + ": " + key + "    ";
      t->SetText(list + "(change them in settings.ini, [keys])");
    }
  }

  int width_ = 1280, height_ = 720;  // px, the size SAVE keeps
};

TRUCK_REGISTER_COMPONENT(PlayerSettingsPanel, [](auto& c) {
  c.Field("effectsVolume", &PlayerSettingsPanel::effectsVolume);
  c.Field("musicVolume", &PlayerSettingsPanel::musicVolume);
  c.Field("cameraSensitivity", &PlayerSettingsPanel::cameraSensitivity);
  c.Field("fullscreen", &PlayerSettingsPanel::fullscreen);
  c.Field("vsync", &PlayerSettingsPanel::vsync);
  c.Field("windowSize", &PlayerSettingsPanel::windowSize);
  c.Field("keyList", &PlayerSettingsPanel::keyList);
  c.Op("NextWindowSize", &PlayerSettingsPanel::NextWindowSize);
  c.Op("Save", &PlayerSettingsPanel::Save);
});

}  // namespace
}  // namespace truck
