/*
 * Plays a list of clips through one audio source, from the first track whenever the component is
 * enabled. Enabling switches the source on, picks the list, starts track 0 and links each button
 * to its position. PlayTrack is the one place a clip starts, reached from clicks, from enabling
 * and from PlayNextTrack, which Update calls once the source falls silent. PlayTrack sets
 * currentTrackIndex, and the step to the next track counts from there.
 */
#include "menus/MusicList.h"

#include "core/ProgressKeys.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace truck {

bool MusicList::SourceReady() const {
  const AudioSource* s = audioSource.get();
  return s && s->IsActiveAndEnabled();
}

void MusicList::OnEnable() {
  Guarded([this] {
    isPlaying = true;
    audioSource->SetEnabled(true);
    LoadMusicPreference();
    // A list enabled again relinks its buttons instead of stacking a second handler on each.
    for (auto& [button, id] : listeners_)
      if (Button* b = button.get()) b->onClick.RemoveListener(id);
    listeners_.clear();
    // The handler holds a weak pointer, so a button that outlives this list neither keeps it alive
    // nor calls into a destroyed one.
    std::weak_ptr<MusicList> weak = std::static_pointer_cast<MusicList>(shared_from_this());
    for (int i = 0; i < trackButtons.Length(); ++i) {
      Button& b = *trackButtons[i];
      listeners_.emplace_back(trackButtons[i], b.onClick.AddListener([weak, i] {
        if (auto m = weak.lock(); m && !m->IsDestroyed()) m->PlayTrack(i);
      }));
    }
  });
}

void MusicList::OnDisable() {
  Guarded([this] { audioSource->SetEnabled(false); });
}

void MusicList::LoadMusicPreference() {
  // Any other stored value leaves musicTracks as it was; the buttons and track 0 are then set from
  // that list.
  if (PrefsStore::GetInt(keys::SelectedMusic, 0) == 0) musicTracks = hindiTracks;
  else Log::Error("Invalid music selection");
  for (int i = 0; i < trackButtons.Length(); ++i)
    trackButtons[i]->SetInteractable(i < musicTracks.Length());
  PlayTrack(0);
}

void MusicList::PlayTrack(int index) {
  if (index < 0 || index >= musicTracks.Length()) {
    Log::Error("Invalid track index");
    return;
  }
  if (isPlaying && SourceReady()) audioSource->Stop();
  // With the source off, nothing changes and currentTrackIndex keeps its old value, so a click
  // after OnDisable has no effect.
  if (!SourceReady()) return;
  audioSource->clip = musicTracks[index];
  audioSource->Play();
  currentTrackIndex = index;
  isPlaying = true;
}

void MusicList::Update() {
  // An empty list has nothing to go on to; asking for the next track every frame would only
  // repeat its error line.
  if (musicTracks.empty()) return;
  if (isPlaying && SourceReady() && !audioSource->isPlaying()) PlayNextTrack();
}

void MusicList::PlayNextTrack() {
  if (musicTracks.empty()) return;
  int next = currentTrackIndex + 1;
  // Wraps round: with three tracks, 2 leads to 3 and so back to 0, and a single track repeats.
  if (next >= musicTracks.Length()) next = 0;
  PlayTrack(next);
}

TRUCK_REGISTER_COMPONENT(MusicList, [](auto& c) {
  c.Field("audioSource", &MusicList::audioSource);
  c.Field("hindiTracks", &MusicList::hindiTracks);
  c.Field("trackButtons", &MusicList::trackButtons);
  c.Field("currentTrackIndex", &MusicList::currentTrackIndex);
  c.Field("isPlaying", &MusicList::isPlaying);
  c.Op("LoadMusicPreference", &MusicList::LoadMusicPreference);
  c.Op("PlayTrack", &MusicList::PlayTrack);
  c.Op("PlayNextTrack", &MusicList::PlayNextTrack);
  c.Op("UpdateImageDisplay", &MusicList::UpdateImageDisplay);
});

}  // namespace truck
