#pragma once
// The player profile of the first run: name, gender, age and avatar, guided field by field by
// pointing hands, then the company; the name and the avatar are stored and shown on the main
// panel. Gender, age and company live only as long as the menu.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class MainMenu;

class profileScript : public Component {
 public:
  // --- scene data ---
  Ref<MainMenu> main;
  Ref<InputField> nameInputField;
  Ref<Button> maleButton;
  Ref<Button> femaleButton;
  Ref<InputField> ageInputField;
  Ref<Button> saveButton;
  Ref<GameObject> CompanySave;         // the company panel's continue button
  Array<Ref<GameObject>> Hand_Images;  // 0 name, 1 gender, 2 age, 3 avatar row
  Ref<Text> nameText;
  Ref<Text> genderText;
  Ref<Text> ageText;  // no operation uses it
  Ref<Text> statsText;  // the driving statistics on the profile panel; may be missing
  Array<Ref<Button>> profileImageButtons;  // by avatar index
  Array<Ref<Button>> CompanyImagebuttons;  // bound in the scene data to CompanySelection
  Array<Ref<GameObject>> profileImages;    // by avatar index, on the profile panel
  Array<Ref<GameObject>> CompanyImages;    // the highlight of each company
  Array<Ref<GameObject>> mainMenuPimage;   // by avatar index, on the main panel

  // --- state ---
  std::string gender;  // "Male" or "Female" once chosen
  int selectedProfileImageIndex = -1;
  int companyindex = -1;

  static constexpr double kLoadingCoverTime = 5.0;  // s of the loading cover after the company

  void Start() override;

  void OnMaleButtonClicked();
  void OnFemaleButtonClicked();
  void OnNameInputChanged(const std::string& value);
  void OnInputFieldChanged(const std::string& value);
  void OnSaveButtonClicked();
  void OnProfileImageSelected(int index);
  void CompanySelection(int index);
  void Load();

  // A whole number above 0 that fits 32 bits, with surrounding spaces and a leading + allowed.
  static bool IsValidAge(const std::string& text);

 private:
  void LoadSavedData();
  void DisplaySelectedProfileImage();
  void DisplayMainMenuProfileImage();
  void UpdateSaveButton();
  Sequence EnableFieldsInSequence();
  Sequence LoadingCover();
};

}  // namespace truck
