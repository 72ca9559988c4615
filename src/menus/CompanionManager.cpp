/*
 * Runs the panel along one path: CompanionSelection picks the index to open on, ChangeCompanion
 * steps it, and both hand it to Present, which swaps the model, sets the buttons, starts the
 * camera flight and plays the voice. Update carries the flight out over the following frames. The
 * store holds balance, purchases and selection, so buying, unlocking by advert and selecting write
 * there, save, and then redraw through UpdateCompanionUI. The orbit component is off from
 * CompanionSelection until turnoffCamera.
 */
#include "menus/CompanionManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsRemoteCheck.h"
#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "menus/MenuUi.h"
#include "menus/RG_RotateAround.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Time.h"

namespace truck {

using menu_ui::Facade;

namespace {
constexpr std::string_view kCompanion = "Companion";
std::string N(int v) { return std::to_string(v); }
void SetLabel(const Ref<Button>& button, const std::string& text) {
  if (Text* label = button->Label()) label->SetText(text);
}

// Spherical interpolation between unit rotations, the short way round.
Quat Slerp(Quat a, Quat b, float t) {
  float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  // A rotation and its negated quaternion are the same orientation; flipping one when the dot
  // product is negative picks the shorter arc.
  if (d < 0) {
    b = {-b.w, -b.x, -b.y, -b.z};
    d = -d;
  }
  // Nearly equal rotations are blended linearly and normalized, since the sine that the general
  // case divides by goes to 0 with the angle.
  if (d > 0.9995f)
    return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}
        .Normalized();
  const float theta = std::acos(d), s = std::sin(theta);
  // The two weights run from 1 and 0 at t = 0 to 0 and 1 at t = 1, so the turn advances evenly
  // along the arc.
  const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}.Normalized();
}
}  // namespace

void CompanionManager::Awake() {
  // The reference shares ownership data with the object itself, so the component must already be
  // held by a shared pointer when Awake runs.
  instance = Ref<CompanionManager>(std::static_pointer_cast<CompanionManager>(shared_from_this()));
  if (nextCompanionButton) nextCompanionButton->onClick.AddListener([this] { ChangeCompanion(1); });
  if (prevCompanionButton) prevCompanionButton->onClick.AddListener([this] { ChangeCompanion(-1); });
  if (buyCompanionButton) buyCompanionButton->onClick.AddListener([this] { BuyCurrentCompanion(); });
  if (watchAdForCompanionButton)
    watchAdForCompanionButton->onClick.AddListener([this] { UnlockCurrentCompanionWithAd(); });
  // An audio source already on the object is used with its own settings; only one added here has
  // playOnAwake cleared. PlayCompanionVoice relies on `audioSource` being set.
  AudioSource* source = gameObject().GetComponent<AudioSource>();
  if (!source) {
    source = &gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
  }
  audioSource = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(source->shared_from_this()));
  coins = PrefsStore::GetInt(keys::TotalCash, 0);
  // The fallback of -1 matches no companion, so nothing is labelled as selected until a choice is
  // stored. CompanionSelection falls back to 0 instead, because the panel needs a companion to
  // show.
  selectedCompanionIndex = PrefsStore::GetInt(keys::SelectedCompanion, -1);
  UpdateCoinsUI();
}

void CompanionManager::OnDestroy() {
  // Cleared only when it still points here, so a controller that has already taken over the slot
  // keeps it.
  if (instance.get() == this) instance.Reset();
}

// Reads the store afresh on each call and refreshes `coins` with the result, so a balance changed
// elsewhere is seen before a price is compared with it.
int CompanionManager::Balance() { return coins = PrefsStore::GetInt(keys::TotalCash, 0); }

void CompanionManager::UpdateCoinsUI() {
  if (coinsText) coinsText->SetText(N(Balance()));
}

// For the type "Companion" the key depends on the companion alone and `index` is ignored; other
// types use all three values. Only a stored 1 counts as bought.
bool CompanionManager::IsPurchased(std::string_view type, int companion, int index) const {
  const std::string key =
      type == kCompanion ? keys::CompanionPurchased(companion) : keys::LookPurchased(type, companion, index);
  return PrefsStore::GetInt(key, 0) == 1;
}

// Owned means bought or priced at 0. A companion beyond the end of the price list is not free, so
// only a stored purchase makes it owned.
bool CompanionManager::CompanionOwned(int companion) const {
  if (IsPurchased(kCompanion, companion, 0)) return true;
  return companion >= 0 && companion < companionPrices.Length() && companionPrices[companion] == 0;
}

// --- the panel ---

void CompanionManager::SetOrbitEnabled(bool on) {
  if (!mainCamera) return;
  if (auto* orbit = mainCamera->gameObject().GetComponent<RG_RotateAround>()) orbit->SetEnabled(on);
}

void CompanionManager::CompanionSelection() {
  currentCompanionIndex = PrefsStore::GetInt(keys::SelectedCompanion, 0);
  // The scan's bound keeps it inside the list: with four models and none owned it stops at index
  // 3, the last one. With an empty list it stays at 0, which ShowCompanion then refuses.
  if (currentCompanionIndex < 0 || currentCompanionIndex >= Count()) {
    // A stored companion the game never writes would open an empty panel: the first owned one
    // stands in (the store keeps its value; the levels seat nobody for it).
    int owned = 0;
    while (owned < Count() - 1 && !CompanionOwned(owned)) ++owned;
    Log::Warning("[CompanionManager] stored companion " + N(currentCompanionIndex) +
                 " is outside the list; companion " + N(owned) + " is shown");
    currentCompanionIndex = owned;
  }
  SetOrbitEnabled(false);
  Present(currentCompanionIndex);
}

void CompanionManager::Present(int c) {
  ShowCompanion(c);
  UpdateNavigationButtons();
  MoveCameraToCompanion(c);
  PlayCompanionVoice(c);
}

void CompanionManager::ChangeCompanion(int dir) {
  // The ends do not wrap: at index 0 a step of -1 stays at 0. The inner max keeps the upper limit
  // from falling below the lower one for an empty list, which std::clamp does not allow.
  currentCompanionIndex = std::clamp(currentCompanionIndex + dir, 0, std::max(0, Count() - 1));
  Log::Info("Switching to " + N(currentCompanionIndex));
  Present(currentCompanionIndex);
}

void CompanionManager::ShowCompanion(int c) {
  if (c < 0 || c >= Count()) {
    Log::Error("Invalid companion index: " + N(c));
    return;
  }
  // All models go off first, so whichever one was showing before, exactly one is left on.
  for (auto& model : companionModels) model->SetActive(false);
  companionModels[c]->SetActive(true);
  UpdateCompanionUI(c);
}

void CompanionManager::UpdateNavigationButtons() {
  if (prevCompanionButton) prevCompanionButton->SetInteractable(currentCompanionIndex > 0);
  if (nextCompanionButton) nextCompanionButton->SetInteractable(currentCompanionIndex < Count() - 1);
}

// Only sets the goal; Update does the moving. A companion without a viewpoint leaves the camera
// and any running flight as they are.
void CompanionManager::MoveCameraToCompanion(int c) {
  if (c < 0 || c >= companionCameraPositions.Length() || !companionCameraPositions[c] || !mainCamera) return;
  targetCameraTransform = companionCameraPositions[c];
  isCameraMoving = true;
}

void CompanionManager::Update() {
  if (!isCameraMoving || !targetCameraTransform || !mainCamera) return;
  Transform& cam = mainCamera->transform();
  const Transform& target = targetCameraTransform->transform();
  const float dt = static_cast<float>(Time::deltaTime());
  const Vec3 p = cam.position();
  // Each frame covers a share of the remaining way, so the flight slows as it nears: at speed 2 a
  // 0.02 s frame covers 4%. The clamp stops a long frame, such as 0.6 s giving 1.2, from
  // overshooting the viewpoint.
  cam.SetPosition(p + (target.position() - p) * std::clamp(dt * cameraMoveSpeed, 0.0f, 1.0f));
  cam.SetRotation(Slerp(cam.rotation(), target.rotation(), std::clamp(dt * cameraRotationSpeed, 0.0f, 1.0f)));
  // The easing only approaches its goal, so the flight ends by tolerance, and both position and
  // angle must be within theirs.
  if (Distance(cam.position(), target.position()) < kCameraArrivedDistance &&
      AngleBetween(cam.rotation(), target.rotation()) < kCameraArrivedAngle)
    isCameraMoving = false;
}

void CompanionManager::PlayCompanionVoice(int c) {
  if (c < 0 || c >= companionVoices.Length() || !companionVoices[c]) return;
  audioSource->PlayOneShot(companionVoices[c]);
}

// Select shows for an owned companion, buy and advert for one that is not. With a price of 500 the
// text reads "500" until it is owned, then "OWNED", or "SELECTED" if it is also the selected one.
void CompanionManager::UpdateCompanionUI(int c) {
  if (c < 0 || c >= companionPrices.Length()) {
    Log::Info("Invalid companion index for UI update: " + N(c));
    return;
  }
  const bool owned = CompanionOwned(c);
  const bool selected = c == selectedCompanionIndex;
  if (selectCompanionButton) {
    selectCompanionButton->gameObject().SetActive(owned);
    if (owned) {
      SetLabel(selectCompanionButton, selected ? "SELECTED" : "SELECT");
      selectCompanionButton->SetInteractable(true);
    }
  }
  if (buyCompanionButton) {
    buyCompanionButton->gameObject().SetActive(!owned);
    if (!owned) SetLabel(buyCompanionButton, "BUY - " + N(companionPrices[c]));
  }
  if (watchAdForCompanionButton) watchAdForCompanionButton->gameObject().SetActive(!owned);
  if (companionLockedImage) companionLockedImage->SetActive(!owned);
  if (companionPriceText)
    companionPriceText->SetText(!owned ? N(companionPrices[c]) : selected ? "SELECTED" : "OWNED");
}

// --- buying and selecting ---

void CompanionManager::BuyCurrentCompanion() {
  const int c = currentCompanionIndex;
  if (c < 0 || c >= companionPrices.Length()) {
    Log::Info("Invalid current companion index: " + N(c));
    return;
  }
  if (CompanionOwned(c)) {
    // A second tap or a stale button: the companion is paid for already.
    Log::Info("[CompanionManager] companion " + N(c) + " is already owned; nothing charged");
    UpdateCompanionUI(c);
    return;
  }
  // The balance comes from the store here, not from the label or an earlier read. A balance equal
  // to the price is enough.
  const int balance = Balance();
  const int price = companionPrices[c];
  if (balance < price) {
    Log::Info("Not enough coins to purchase companion " + N(c) + ". Needed: " + N(price) + ", Have: " + N(balance));
    ShowNotEnoughCoins();
    return;
  }
  // The charge and the purchase flag are both set before the one Save. The price is widened before
  // its sign is flipped, so the negation cannot overflow an int.
  PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(balance, -static_cast<long long>(price)));
  PrefsStore::SetInt(keys::CompanionPurchased(c), 1);
  PrefsStore::Save();
  Log::Info("Companion " + N(c) + " purchased successfully for " + N(price) + " coins.");
  ShowPurchaseSuccess();
  UpdateCompanionUI(c);
  UpdateCoinsUI();
}

// A rewarded advert is tried first and passes the unlock along as its callback. The interstitial
// takes no callback, so there the unlock follows directly after the show call. If neither is
// allowed, nothing happens.
void CompanionManager::UnlockCurrentCompanionWithAd() {
  if (!Device::IsInternetReachable()) {
    noInternetPanel->SetActive(true);
    return;
  }
  if (!Facade()) return;
  if (AdsRemoteCheck::CanShowRewardedCompanionUnlock()) {
    Facade()->ShowRewardedAd_Admob(0, menu_ui::Later(*this, &CompanionManager::UnlockCompanionWithAd));
  } else if (AdsRemoteCheck::CanShowInterstitialCompanionUnlock()) {
    Facade()->ShowInterstitialAd_Admob(0);
    UnlockCompanionWithAd();
  }
}

// Sets the same flag as a purchase but leaves the coins alone, so ownership afterwards does not
// depend on how it was gained.
void CompanionManager::UnlockCompanionWithAd() {
  PrefsStore::SetInt(keys::CompanionPurchased(currentCompanionIndex), 1);
  PrefsStore::Save();
  Log::Info("Companion " + N(currentCompanionIndex) + " unlocked via ad.");
  ShowPurchaseSuccess();
  UpdateCompanionUI(currentCompanionIndex);
  noInternetPanel->SetActive(false);
}

void CompanionManager::SelectCurrentCompanion() {
  // Must be set before UpdateCompanionUI runs, which compares against it to choose "SELECTED" over
  // "SELECT".
  selectedCompanionIndex = currentCompanionIndex;
  PrefsStore::SetInt(keys::SelectedCompanion, selectedCompanionIndex);
  PrefsStore::Save();
  Log::Info("Companion " + N(currentCompanionIndex) + " selected.");
  UpdateCompanionUI(currentCompanionIndex);
  PlayCompanionVoice(currentCompanionIndex);
  if (selectCompanionButton) selectCompanionButton->gameObject().SetActive(true);
}

// Despite the name, no camera is switched off: this gives the orbit back after CompanionSelection
// disabled it.
void CompanionManager::turnoffCamera() { SetOrbitEnabled(true); }

// --- messages ---

void CompanionManager::ShowPurchaseSuccess() {
  if (!purchaseSuccessPanel) return;
  purchaseSuccessPanel->SetActive(true);
  // The method is named by text, so renaming it means changing this string too.
  Invoke("HidePurchaseSuccess", kMessageTime);
}
void CompanionManager::ShowNotEnoughCoins() {
  if (!notEnoughCoinsPanel) return;
  notEnoughCoinsPanel->SetActive(true);
  Invoke("HideNotEnoughCoins", kMessageTime);
}
void CompanionManager::HidePurchaseSuccess() {
  if (purchaseSuccessPanel) purchaseSuccessPanel->SetActive(false);
}
void CompanionManager::HideNotEnoughCoins() {
  if (notEnoughCoinsPanel) notEnoughCoinsPanel->SetActive(false);
}

TRUCK_REGISTER_COMPONENT(CompanionManager, [](auto& c) {
  c.Field("coinsText", &CompanionManager::coinsText);
  c.Field("notEnoughCoinsPanel", &CompanionManager::notEnoughCoinsPanel);
  c.Field("purchaseSuccessPanel", &CompanionManager::purchaseSuccessPanel);
  c.Field("noInternetPanel", &CompanionManager::noInternetPanel);
  c.Field("nextCompanionButton", &CompanionManager::nextCompanionButton);
  c.Field("prevCompanionButton", &CompanionManager::prevCompanionButton);
  c.Field("selectCompanionButton", &CompanionManager::selectCompanionButton);
  c.Field("buyCompanionButton", &CompanionManager::buyCompanionButton);
  c.Field("watchAdForCompanionButton", &CompanionManager::watchAdForCompanionButton);
  c.Field("companionPriceText", &CompanionManager::companionPriceText);
  c.Field("companionLockedImage", &CompanionManager::companionLockedImage);
  c.Field("companionModels", &CompanionManager::companionModels);
  c.Field("companionPrices", &CompanionManager::companionPrices);
  c.Field("companionVoices", &CompanionManager::companionVoices);
  c.Field("mainCamera", &CompanionManager::mainCamera);
  c.Field("companionCameraPositions", &CompanionManager::companionCameraPositions);
  c.Field("cameraMoveSpeed", &CompanionManager::cameraMoveSpeed);
  c.Field("cameraRotationSpeed", &CompanionManager::cameraRotationSpeed);
  c.Instance(&CompanionManager::instance);
  c.Op("CompanionSelection", &CompanionManager::CompanionSelection);
  c.Op("ChangeCompanion", &CompanionManager::ChangeCompanion);
  c.Op("BuyCurrentCompanion", &CompanionManager::BuyCurrentCompanion);
  c.Op("UnlockCurrentCompanionWithAd", &CompanionManager::UnlockCurrentCompanionWithAd);
  c.Op("UnlockCompanionWithAd", &CompanionManager::UnlockCompanionWithAd);
  c.Op("SelectCurrentCompanion", &CompanionManager::SelectCurrentCompanion);
  c.Op("turnoffCamera", &CompanionManager::turnoffCamera);
  c.Op("HidePurchaseSuccess", &CompanionManager::HidePurchaseSuccess);
  c.Op("HideNotEnoughCoins", &CompanionManager::HideNotEnoughCoins);
});

}  // namespace truck
