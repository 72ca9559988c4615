// Each choice panel marks the stored choice when it opens and follows a choice made in it.
#include <gtest/gtest.h>

#include <string>

#include "core/ProgressKeys.h"
#include "menus/GarageManager.h"
#include "menus/MenuFixture.h"

namespace truck {
namespace {

using namespace menuscene;

// Stored settings are written straight to PrefsStore, a panel is opened, a frame runs, and the
// active mark objects are then compared with what was stored. One test moves the choice by tapping
// an option, the other by writing the stored truck and stepping the garage. A frame has to pass
// between each change and the reading of its mark.
class ChoiceMarkTest : public testing::MenuTest {
 protected:
  // The names of the options whose mark shows.
  std::string Marked(const std::vector<std::string>& options) {
    std::string out;
    // Names are joined with a space, so two marks showing at once would read "Steering Touch" and
    // fail a comparison with a single name.
    for (const std::string& o : options)
      if (Obj(o + "/Mark").activeSelf()) out += (out.empty() ? "" : " ") + o.substr(o.rfind('/') + 1);
    return out;
  }
};

TEST_F(ChoiceMarkTest, TheControlTypeAndTheAvatarShowTheStoredChoice) {
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  PrefsStore::SetInt(keys::Privacy, 1);
  // Control 1 is the Touch option. The avatar index below counts from zero while the avatar
  // objects count from one, so index 2 expects Avatar3.
  PrefsStore::SetInt(keys::Control, 1);
  PrefsStore::SetInt(keys::SelectedProfileImageIndex, 2);
  Open();
  const std::vector<std::string> controls = {kSettingsSteering, kSettingsTouch};
  Obj(kSettings).SetActive(true);
  runtime.Frame();
  EXPECT_EQ(Marked(controls), "Touch");
  ASSERT_TRUE(Tap(kSettingsSteering));
  runtime.Frame();
  EXPECT_EQ(Marked(controls), "Steering") << "the mark follows the choice made in the panel";

  Obj(kProfilePanel).SetActive(true);
  runtime.Frame();
  EXPECT_EQ(Marked({ProfileAvatar(1), ProfileAvatar(2), ProfileAvatar(3), ProfileAvatar(4)}), "Avatar3");
}

// The garage marks the selected truck while it is the one on show.
TEST_F(ChoiceMarkTest, TheGarageMarksTheSelectedTruckWhenItIsShown) {
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  PrefsStore::SetInt(keys::Privacy, 1);
  Open();
  Obj(kTruckSelectionPanel).SetActive(true);
  runtime.Frame();
  // activeInHierarchy also needs the Spec panel around the badge to be active, so the badge of a
  // truck that is not on show reads false.
  auto badge = [&](int t) { return Obj(std::string(kTruckSelectionPanel) + "/Spec" + std::to_string(t) + "/Selected").activeInHierarchy(); };
  EXPECT_FALSE(badge(0)) << "nothing selected yet on a first run";
  PrefsStore::SetInt(keys::SelectedTruck, 0);
  GarageManager& garage = *Obj("Garage").GetComponent<GarageManager>();
  runtime.Frame();
  EXPECT_TRUE(badge(0));
  garage.ChangeTruck(1);
  runtime.Frame();
  EXPECT_FALSE(badge(0));
  EXPECT_FALSE(badge(1)) << "another truck on show is not the selected one";
  // The selection is changed in storage alone while truck 1 is already on show, so the badge has
  // to follow on the next frame without a ChangeTruck call.
  PrefsStore::SetInt(keys::SelectedTruck, 1);
  runtime.Frame();
  EXPECT_TRUE(badge(1));
}

}  // namespace
}  // namespace truck
