// The music list: the first track at enable, the next ones round the list, the track buttons,
// an empty list, an unknown selection and a source that cannot play; and the shipped menu's
// list of real clips.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.h"
#include "TestRuntime.h"
#include "core/ProgressKeys.h"
#include "menus/MenuScenePaths.h"
#include "menus/MusicList.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace truck {
namespace {

class MusicTest : public testing::RuntimeTest {
 protected:
  // A player with `tracks` clips of 1, 2, 3 ... s and three buttons.
  void Build(int tracks) {
    LoadBuilt("Music", [this, tracks] {
      auto root = GameObject::Create("Player");
      source = &root->AddComponent<AudioSource>();
      source->playOnAwake = false;
      list = &root->AddComponent<MusicList>();
      list->audioSource = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(source->shared_from_this()));
      for (int i = 0; i < tracks; ++i)
        list->hindiTracks.push_back(AudioClip::Register("track" + std::to_string(i), i + 1.0));
      for (int i = 0; i < 3; ++i) {
        auto& b = GameObject::Create("Button" + std::to_string(i), root.get())->AddComponent<Button>();
        list->trackButtons.push_back(Ref<Button>(std::static_pointer_cast<Button>(b.shared_from_this())));
      }
    });
    runtime.Frame();
  }
  std::string Playing() { return source->clip ? source->clip->name() : ""; }
  void Run(double s) { RunUntilTime(runtime.time().time + s); }

  AudioSource* source = nullptr;
  MusicList* list = nullptr;
};

TEST_F(MusicTest, TheFirstTrackPlaysAtEnableThenEachNextOneRoundTheList) {
  Build(2);
  EXPECT_EQ(Playing(), "track0");
  EXPECT_TRUE(source->isPlaying());
  Run(1.1);
  EXPECT_EQ(Playing(), "track1");
  EXPECT_EQ(list->currentTrackIndex, 1);
  Run(2.1);
  EXPECT_EQ(Playing(), "track0");  // round again

  // A track button plays its own track; a button past the list is off.
  EXPECT_TRUE(list->trackButtons[1]->interactable);
  EXPECT_FALSE(list->trackButtons[2]->interactable);
  ASSERT_TRUE(list->trackButtons[1]->Press());
  EXPECT_EQ(Playing(), "track1");

  // Enabled again, each button still has one handler.
  list->SetEnabled(false);
  EXPECT_FALSE(source->enabled());
  list->SetEnabled(true);
  EXPECT_EQ(list->trackButtons[0]->onClick.RuntimeListenerCount(), 1);
  EXPECT_EQ(Playing(), "track0");
}

TEST_F(MusicTest, AnEmptyListDisablesEveryButtonAndLogsItsErrorOnceAtEnable) {
  Build(0);
  for (auto& b : list->trackButtons) EXPECT_FALSE(b->interactable);
  Run(2);
  EXPECT_EQ(Log::Count("Invalid track index"), 1u);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MusicTest, AnUnknownSelectionKeepsTheListInUseAndLogsItsError) {
  PrefsStore::SetInt(keys::SelectedMusic, 1);
  Build(2);
  EXPECT_TRUE(Log::Contains("Invalid music selection"));
  EXPECT_TRUE(list->musicTracks.empty());
  EXPECT_TRUE(Log::Contains("Invalid track index"));
  PrefsStore::SetInt(keys::SelectedMusic, 0);
}

TEST_F(MusicTest, ASourceThatIsOffOrInactiveChangesNeitherClipNorTrack) {
  Build(3);
  for (int off = 0; off < 2; ++off) {
    SCOPED_TRACE(off);
    if (off == 0) source->SetEnabled(false);
    else {
      source->SetEnabled(true);
      list->PlayTrack(0);
      GameObject& holder = *GameObject::Create("Holder");
      source = &holder.AddComponent<AudioSource>();
      holder.SetActive(false);
      list->audioSource = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(source->shared_from_this()));
    }
    const auto clipBefore = source->clip;
    list->PlayTrack(2);
    EXPECT_EQ(source->clip, clipBefore);
    EXPECT_EQ(list->currentTrackIndex, 0);
  }
  list->PlayTrack(-1);
  list->PlayTrack(3);
  EXPECT_EQ(Log::Count("Invalid track index"), 2u);
}

// The shipped menu plays its music through the list, from real clips.
class MenuMusicTest : public testing::MenuTest {};

TEST_F(MenuMusicTest, TheMenuMusicIsTheFirstOfThreeRecordedTracksAndItsButtonsPlayTheOthers) {
  PrefsStore::SetInt(keys::Privacy, 1);
  Open(false);
  MusicList& music = *Obj("Music").GetComponent<MusicList>();
  ASSERT_EQ(music.musicTracks.Length(), 3);
  for (const auto& clip : music.musicTracks) {
    ASSERT_TRUE(clip);
    EXPECT_TRUE(std::filesystem::exists(clip->file())) << clip->name();
    EXPECT_GT(clip->length(), 5.0) << clip->name();
  }
  AudioSource& source = *Obj("Music").GetComponent<AudioSource>();
  EXPECT_EQ(source.clip->name(), "menu_music");
  EXPECT_TRUE(source.isPlaying());

  ASSERT_TRUE(Tap(menuscene::kSettingsButton));
  ASSERT_TRUE(Tap(menuscene::kSettingsMusic));
  ASSERT_TRUE(Tap(menuscene::MusicTrack(3)));
  EXPECT_EQ(source.clip->name(), "track_night_drive");
  Run(source.clip->length() + 0.1);
  EXPECT_EQ(source.clip->name(), "menu_music");  // round the list
  ASSERT_TRUE(Tap(menuscene::kMusicListBack));
  EXPECT_FALSE(Active(menuscene::kMusicList));
}

}  // namespace
}  // namespace truck
