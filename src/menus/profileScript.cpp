/*
 * Walks the player through a first-run form, stores the name and avatar, then leads on to the
 * company choice and the main menu. Start reads what was stored, attaches the listeners and
 * launches a sequence that polls the fields and unlocks the next control as each is filled. The
 * listeners run beside it: they write gender and selectedProfileImageIndex, the state that
 * sequence waits on, and the name, gender and age ones also re-evaluate the save button. Saving
 * swaps the profile panel for the company panel, and Load covers the screen before the main panel
 * appears.
 */
#include "menus/profileScript.h"

#include <charconv>

#include "core/DrivingStats.h"
#include "core/ProgressKeys.h"
#include "menus/MainMenu.h"
#include "platform/PrefsStore.h"

namespace truck {
namespace {
// An index outside the array, such as -1 while nothing is chosen, leaves every picture hidden.
void ShowOnly(Array<Ref<GameObject>>& pictures, int index) {
  for (auto& p : pictures) p->SetActive(false);
  if (index >= 0 && index < pictures.Length()) pictures[index]->SetActive(true);
}
}  // namespace

// from_chars accepts neither leading blanks nor a plus sign, so both are stripped first: " +18 "
// is narrowed to "+18", then to "18", and passes. Text of blanks alone has no first character to
// start from and is refused early.
bool profileScript::IsValidAge(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const auto last = text.find_last_not_of(" \t\r\n");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+') ++begin;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Requiring ptr == end refuses trailing characters, so "12a" fails although 12 was parsed. A
  // number too large for int or a lone "+" sets ec, and "0" or "-5" fails the last test.
  return ec == std::errc() && ptr == end && value > 0;
}

void profileScript::Start() {
  Guarded([this] {
    // Comes before the sequence starts, so that a stored avatar index is already in place when the
    // sequence reaches its avatar wait.
    LoadSavedData();
    maleButton->SetInteractable(false);
    femaleButton->SetInteractable(false);
    ageInputField->SetInteractable(false);
    saveButton->gameObject().SetActive(true);
    UpdateSaveButton();

    // The listeners hold only a weak pointer, so a button does not keep this component alive. It
    // can also be marked destroyed while something still owns it, hence the second test in alive;
    // a late event then does nothing.
    std::weak_ptr<profileScript> weak = std::static_pointer_cast<profileScript>(shared_from_this());
    auto alive = [weak]() -> profileScript* {
      auto p = weak.lock();
      return p && !p->IsDestroyed() ? p.get() : nullptr;
    };
    maleButton->onClick.AddListener([alive] { if (auto* p = alive()) p->OnMaleButtonClicked(); });
    femaleButton->onClick.AddListener([alive] { if (auto* p = alive()) p->OnFemaleButtonClicked(); });
    saveButton->onClick.AddListener([alive] { if (auto* p = alive()) p->OnSaveButtonClicked(); });
    nameInputField->onValueChanged.AddListener(
        [alive](std::string v) { if (auto* p = alive()) p->OnNameInputChanged(v); });
    ageInputField->onValueChanged.AddListener(
        [alive](std::string v) { if (auto* p = alive()) p->OnInputFieldChanged(v); });
    for (int i = 0; i < profileImageButtons.Length(); ++i)
      profileImageButtons[i]->onClick.AddListener(
          [alive, i] { if (auto* p = alive()) p->OnProfileImageSelected(i); });
    StartSequence(EnableFieldsInSequence());
  });
}

// The stored name goes to the label only, not into the input field, so the sequence still waits
// for a name there. Without a stored avatar the index keeps its default of -1, which holds the
// avatar wait.
void profileScript::LoadSavedData() {
  if (Text* stats = statsText.get()) stats->SetText(DrivingStats::Describe(DrivingStats::Read()));
  if (PrefsStore::HasKey(keys::SavedName))
    nameText->SetText(" " + PrefsStore::GetString(keys::SavedName));
  if (PrefsStore::HasKey(keys::SelectedMainMenuProfileImageIndex)) {
    selectedProfileImageIndex = PrefsStore::GetInt(keys::SelectedMainMenuProfileImageIndex);
    DisplayMainMenuProfileImage();
  }
}

void profileScript::DisplaySelectedProfileImage() {
  ShowOnly(profileImages, selectedProfileImageIndex);
}

// Switches one picture on and hides none, unlike ShowOnly. A stored index beyond the array is
// ignored.
void profileScript::DisplayMainMenuProfileImage() {
  if (selectedProfileImageIndex >= 0 && selectedProfileImageIndex < mainMenuPimage.Length())
    mainMenuPimage[selectedProfileImageIndex]->SetActive(true);
}

// Each wait is a one-way gate: clearing the name later does not lock the other controls again,
// which is why the save button checks every required field itself. Entries 0 to 3 of Hand_Images
// are used, so the scene must supply at least four.
Sequence profileScript::EnableFieldsInSequence() {
  co_await WaitUntil([this] { return !nameInputField->text().empty(); });
  maleButton->SetInteractable(true);
  femaleButton->SetInteractable(true);
  Hand_Images[0]->SetActive(false);
  Hand_Images[1]->SetActive(true);
  co_await WaitUntil([this] { return !gender.empty(); });
  ageInputField->SetInteractable(true);
  Hand_Images[0]->SetActive(false);
  Hand_Images[1]->SetActive(false);
  Hand_Images[2]->SetActive(true);
  // This is the same test the save button uses, so the age hand goes away only once the age would
  // be accepted for saving.
  co_await WaitUntil([this] { return IsValidAge(ageInputField->text()); });
  for (int i = 0; i < 3; ++i) Hand_Images[i]->SetActive(false);
  co_await NextFrame();
  Hand_Images[3]->SetActive(true);
  for (auto& b : profileImageButtons) b->SetInteractable(true);
  co_await WaitUntil([this] { return selectedProfileImageIndex >= 0; });
  // A stored avatar passes the wait at once; its hint must not stay up beside it.
  Hand_Images[3]->SetActive(false);
  saveButton->gameObject().SetActive(true);
}

void profileScript::OnNameInputChanged(const std::string& value) {
  // Unlocks the gender buttons as soon as the first character arrives, without waiting for the
  // sequence to poll the field. The IsInteractable test skips this once they are open.
  if (!nameInputField->text().empty() && !maleButton->IsInteractable()) {
    maleButton->SetInteractable(true);
    femaleButton->SetInteractable(true);
  }
  UpdateSaveButton();
}

void profileScript::OnMaleButtonClicked() {
  gender = "Male";
  UpdateSaveButton();
}

void profileScript::OnFemaleButtonClicked() {
  gender = "Female";
  UpdateSaveButton();
}

void profileScript::OnInputFieldChanged(const std::string&) { UpdateSaveButton(); }

// Every field change decides the save button, so clearing the name after the age was typed
// cannot store an empty name.
void profileScript::UpdateSaveButton() {
  // The avatar is not part of the condition, so a profile can be saved with none chosen.
  saveButton->SetInteractable(!nameInputField->text().empty() && !gender.empty() &&
                              IsValidAge(ageInputField->text()));
}

// Only the name is written here; the avatar was already stored when it was tapped.
void profileScript::OnSaveButtonClicked() {
  const std::string name = nameInputField->text();
  PrefsStore::SetString(keys::SavedName, name);
  PrefsStore::Save();
  nameText->SetText(" " + name);
  genderText->SetText(" " + gender);
  main->ProfilePanel->SetActive(false);
  main->CompanyPanel->SetActive(true);
}

void profileScript::OnProfileImageSelected(int index) {
  selectedProfileImageIndex = index;
  // The index is kept under two keys. LoadSavedData restores from the main-menu one, so that is
  // the write which brings the avatar back at the next start.
  PrefsStore::SetInt(keys::SelectedProfileImageIndex, index);
  PrefsStore::Save();
  PrefsStore::SetInt(keys::SelectedMainMenuProfileImageIndex, index);
  PrefsStore::Save();
  DisplaySelectedProfileImage();
  // The sequence hides this hand too once its wait sees the new index; whichever comes first, the
  // result is the same.
  Hand_Images[3]->SetActive(false);
  ShowOnly(mainMenuPimage, index);
}

void profileScript::CompanySelection(int index) {
  // All highlights go off first so that a new choice replaces the last: index 2 leaves only
  // CompanyImages[2] lit.
  for (auto& c : CompanyImages) c->SetActive(false);
  companyindex = index;
  if (index >= 0 && index < CompanyImages.Length()) CompanyImages[index]->SetActive(true);
  CompanySave->SetActive(true);
}

void profileScript::Load() {
  main->Loadingscreen->SetActive(true);
  StartSequence(LoadingCover());
}

// After the wait the cover and the panels change in one step with no further wait between them, so
// the order of these calls is not seen on screen.
Sequence profileScript::LoadingCover() {
  co_await Wait(kLoadingCoverTime);
  main->Loadingscreen->SetActive(false);
  main->ProfilePanel->SetActive(false);
  // The company panel is the one on screen at this point; leaving it up would cover the menu.
  main->CompanyPanel->SetActive(false);
  main->MainMenup->SetActive(true);
}

TRUCK_REGISTER_COMPONENT(profileScript, [](auto& c) {
  c.Field("main", &profileScript::main);
  c.Field("nameInputField", &profileScript::nameInputField);
  c.Field("maleButton", &profileScript::maleButton);
  c.Field("femaleButton", &profileScript::femaleButton);
  c.Field("ageInputField", &profileScript::ageInputField);
  c.Field("saveButton", &profileScript::saveButton);
  c.Field("CompanySave", &profileScript::CompanySave);
  c.Field("Hand_Images", &profileScript::Hand_Images);
  c.Field("nameText", &profileScript::nameText);
  c.Field("genderText", &profileScript::genderText);
  c.Field("ageText", &profileScript::ageText);
  c.Field("statsText", &profileScript::statsText);
  c.Field("profileImageButtons", &profileScript::profileImageButtons);
  c.Field("CompanyImagebuttons", &profileScript::CompanyImagebuttons);
  c.Field("profileImages", &profileScript::profileImages);
  c.Field("CompanyImages", &profileScript::CompanyImages);
  c.Field("mainMenuPimage", &profileScript::mainMenuPimage);
  c.Field("gender", &profileScript::gender);
  c.Field("selectedProfileImageIndex", &profileScript::selectedProfileImageIndex);
  c.Field("companyindex", &profileScript::companyindex);
  c.Op("OnMaleButtonClicked", &profileScript::OnMaleButtonClicked);
  c.Op("OnFemaleButtonClicked", &profileScript::OnFemaleButtonClicked);
  c.Op("OnSaveButtonClicked", &profileScript::OnSaveButtonClicked);
  c.Op("OnProfileImageSelected", &profileScript::OnProfileImageSelected);
  // CompanySelection and Load get no listener in Start; they are reached through the names
  // registered here, so a renamed string breaks whatever is bound to it.
  c.Op("CompanySelection", &profileScript::CompanySelection);
  c.Op("Load", &profileScript::Load);
});

}  // namespace truck
