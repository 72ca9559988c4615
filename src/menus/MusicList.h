#pragma once
// A small music player: track buttons over one audio source, playing the chosen track and then
// the following ones, round the list, from enable to disable.
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class MusicList : public Component {
 public:
  // --- scene data ---
  Ref<AudioSource> audioSource;
  Array<std::shared_ptr<AudioClip>> hindiTracks;  // the built-in track list
  Array<Ref<Button>> trackButtons;                // one per track position

  // --- state ---
  Array<std::shared_ptr<AudioClip>> musicTracks;  // the list in use
  int currentTrackIndex = 0;
  bool isPlaying = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void LoadMusicPreference();
  void PlayTrack(int index);
  void PlayNextTrack();
  void UpdateImageDisplay() {}

 private:
  bool SourceReady() const;
  std::vector<std::pair<Ref<Button>, int>> listeners_;  // the click handlers this list added
};

}  // namespace truck
