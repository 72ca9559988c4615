// The player profile and the company in the shipped menu: the guided fields, the save button,
// the avatar, the company and the way back to the menu; names a player may type that a program
// handles badly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "MenuFixture.h"
#include "core/ProgressKeys.h"
#include "menus/MenuScenePaths.h"
#include "menus/profileScript.h"
#include "runtime/SqlitePrefs.h"

namespace truck {
namespace {

class ProfileTest : public testing::MenuTest {
 protected:
  ProfileTest() { PrefsStore::SetInt(keys::Privacy, 1); }

  void OpenProfile() {
    Open(false);
    ASSERT_TRUE(Tap(menuscene::kProfileButton));
    runtime.Frame();
  }
  profileScript& profile() { return *Obj("PlayerProfile").GetComponent<profileScript>(); }
  InputField& Input(const std::string& name) {
    return *Obj(menuscene::ProfilePart(name)).GetComponent<InputField>();
  }
  bool Hint(const std::string& name) { return Obj(menuscene::ProfilePart(name + "Hand")).activeSelf(); }
  bool CanSave() { return Interactable(menuscene::kProfileSave); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame();
  }
  // Name, gender and age, each followed by the frames the guide needs to move on.
  void FillIn(const std::string& name, const std::string& age = "25") {
    Input("NameInput").Type(name);
    Frames(2);
    ASSERT_TRUE(Tap(menuscene::kProfileMale));
    Frames(2);
    Input("AgeInput").Type(age);
    Frames(3);
  }
};

TEST_F(ProfileTest, TheGuideOpensOneFieldAfterAnotherAndTheAvatarAndCompanyLeadBackToTheMenu) {
  OpenProfile();
  EXPECT_TRUE(Hint("Name"));
  EXPECT_FALSE(Interactable(menuscene::kProfileMale));
  EXPECT_FALSE(Input("AgeInput").IsInteractable());
  EXPECT_FALSE(CanSave());

  // The name opens the gender buttons at once, before the guide's next frame.
  Input("NameInput").Type("Ann");
  EXPECT_TRUE(Interactable(menuscene::kProfileMale));
  EXPECT_TRUE(Interactable(menuscene::kProfileFemale));
  Frames(2);
  EXPECT_FALSE(Hint("Name"));
  EXPECT_TRUE(Hint("Gender"));
  EXPECT_FALSE(Input("AgeInput").IsInteractable());

  ASSERT_TRUE(Tap(menuscene::kProfileFemale));
  Frames(2);
  EXPECT_TRUE(Input("AgeInput").IsInteractable());
  EXPECT_TRUE(Hint("Age"));

  // Only a whole number above 0 is an age; anything else holds the guide at the age.
  for (const char* age : {"", "0", "-3", "abc", "2.5", "1e3"}) {
    SCOPED_TRACE(age);
    Input("AgeInput").Type(age);
    Frames(3);
    EXPECT_FALSE(CanSave());
    EXPECT_TRUE(Hint("Age"));
    EXPECT_FALSE(Interactable(menuscene::ProfileAvatar(1)));
  }
  Input("AgeInput").Type("25");
  EXPECT_TRUE(CanSave());
  Frames(3);
  EXPECT_FALSE(Hint("Age"));
  EXPECT_TRUE(Hint("Avatar"));
  EXPECT_TRUE(Interactable(menuscene::ProfileAvatar(4)));

  ASSERT_TRUE(Tap(menuscene::ProfileAvatar(3)));
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedProfileImageIndex, -1), 2);
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedMainMenuProfileImageIndex, -1), 2);
  EXPECT_FALSE(Hint("Avatar"));
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(Obj(menuscene::kProfileChosenAvatar + n).activeSelf(), i == 2) << i;
    EXPECT_EQ(Obj(menuscene::kPlayerAvatar + n).activeSelf(), i == 2) << i;
  }

  // Clearing the name after the age took the save button away again.
  Input("NameInput").Type("");
  EXPECT_FALSE(CanSave());
  Input("NameInput").Type("Ann");
  ASSERT_TRUE(Tap(menuscene::kProfileSave));
  EXPECT_EQ(PrefsStore::GetString(keys::SavedName), "Ann");
  EXPECT_EQ(TextOf(menuscene::kPlayerName), " Ann");
  EXPECT_EQ(TextOf(menuscene::kPlayerGender), " Female");
  EXPECT_FALSE(Active(menuscene::kProfilePanel));
  EXPECT_TRUE(Active(menuscene::kCompanyPanel));

  EXPECT_FALSE(Active(menuscene::kCompanyContinue));
  ASSERT_TRUE(Tap(menuscene::CompanyButton(2)));
  ASSERT_TRUE(Tap(menuscene::CompanyButton(3)));
  EXPECT_EQ(profile().companyindex, 2);
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(Obj(menuscene::CompanyButton(1) + std::to_string(c + 1) + "/Highlight").activeSelf(), c == 2);
  ASSERT_TRUE(Tap(menuscene::kCompanyContinue));
  EXPECT_TRUE(Active(menuscene::kLoadingScreen));
  Run(4.9);
  EXPECT_TRUE(Active(menuscene::kLoadingScreen));
  Run(0.2);
  EXPECT_FALSE(Active(menuscene::kLoadingScreen));
  EXPECT_FALSE(Active(menuscene::kCompanyPanel));  // not left over the menu
  EXPECT_FALSE(Active(menuscene::kProfilePanel));
  EXPECT_TRUE(Active(menuscene::kMainMenu));
  EXPECT_FALSE(PrefsStore::HasKey("Gender"));
}

TEST_F(ProfileTest, AStoredNameAndAvatarShowOnTheMenuAndTheAvatarNeedsNoNewChoice) {
  PrefsStore::SetString(keys::SavedName, "Bo");
  PrefsStore::SetInt(keys::SelectedMainMenuProfileImageIndex, 1);
  OpenProfile();
  EXPECT_EQ(TextOf(menuscene::kPlayerName), " Bo");
  EXPECT_TRUE(Obj(menuscene::PlayerAvatar(2)).activeSelf());
  FillIn("Bo");
  Frames(2);
  EXPECT_FALSE(Hint("Avatar"));  // nothing left to point at
  EXPECT_TRUE(Active(menuscene::kProfileSave));
  EXPECT_TRUE(CanSave());

  // A stored index outside the pictures shows none.
  PrefsStore::SetInt(keys::SelectedMainMenuProfileImageIndex, 9);
  Reopen();
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Obj(menuscene::kPlayerAvatar + std::to_string(i)).activeSelf());
}

TEST_F(ProfileTest, TheAgeIsAWholeNumberAboveZeroThatFitsThirtyTwoBits) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"25", true},  {" 25 ", true}, {"+25", true}, {"2147483647", true},
               {"0", false},  {"-1", false},  {"", false},   {"  ", false},
               {"abc", false}, {"25y", false}, {"2.5", false}, {"2147483648", false},
               {"++1", false}, {"0x10", false}};
  for (const Case& c : cases) EXPECT_EQ(profileScript::IsValidAge(c.text), c.valid) << '"' << c.text << '"';
}

// Names a player may type: quotes, emoji, a very long one and control characters (a NUL among
// them). Each is stored as typed, shown with its leading space in a one-line label, and comes
// back from the file store byte for byte.
TEST_F(ProfileTest, ANameWithQuotesEmojiTenThousandCharactersOrControlCharactersIsStoredAndShownIntact) {
  const std::string names[] = {
      "Ann \"The Hauler\" O'Neil; DROP TABLE prefs;--",
      "\xF0\x9F\x9A\x9A Trucker \xF0\x9F\x8E\x84",  // truck and tree emoji
      std::string(10000, 'x'),
      std::string("A\tB\nC\x01\x1b[2J\x7f", 12) + std::string(1, '\0') + "D",
  };
  OpenProfile();
  const std::string file = ::testing::TempDir() + "truck-profile-" + std::to_string(getpid()) + ".db";
  for (const std::string& name : names) {
    SCOPED_TRACE(name.substr(0, 40));
    Input("NameInput").Type("x");
    Frames(2);
    ASSERT_TRUE(Tap(menuscene::kProfileMale));
    Input("AgeInput").Type("30");
    Frames(3);
    ASSERT_TRUE(Tap(menuscene::ProfileAvatar(1)));
    Input("NameInput").Type(name);
    EXPECT_EQ(Input("NameInput").text(), name);  // no limit applies to the name
    ASSERT_TRUE(Tap(menuscene::kProfileSave));
    EXPECT_EQ(PrefsStore::GetString(keys::SavedName), name);
    const Text& shown = *Obj(menuscene::kPlayerName).GetComponent<Text>();
    EXPECT_EQ(shown.text, " " + name);
    const UIRect& box = *Obj(menuscene::kPlayerName).GetComponent<UIRect>();
    EXPECT_LE(shown.VisibleLines(box.size.x, box.size.y).size(), 1u);  // the label keeps its height
    // The company panel is next; the profile opens again from the menu.
    EXPECT_TRUE(Active(menuscene::kCompanyPanel));
    menu().SetActivePanelNamed("ProfilePanel");

    std::filesystem::remove(file);
    {
      SqlitePrefs store(file);
      store.SetString(keys::SavedName, name);
      ASSERT_TRUE(store.Save());
    }
    SqlitePrefs again(file);
    EXPECT_EQ(again.GetString(keys::SavedName, "?"), name);
  }
  std::filesystem::remove(file);
  Reopen();  // a new menu reads the last one back
  EXPECT_EQ(TextOf(menuscene::kPlayerName), " " + names[3]);
}

}  // namespace
}  // namespace truck
