/*
 * Runs the truck side of the garage: browsing, buying, unlocking by advert, selecting, and the
 * prompt on leaving an unpaid truck. Awake captures the factory state, publishes the looks and
 * shows the current truck; after that, button handlers drive the work. ShowTruck is the hub that
 * rebuilds body, panels and labels for one truck from stored values. Purchases are written to
 * PrefsStore first and read back by the UI helpers, so the store decides ownership. The leaving
 * prompts park their item in the currentPurchase members, which ApplyPurchase or RevertPurchase
 * settles, for colours and textures as well as trucks.
 */
#include "menus/GarageManager.h"

#include <algorithm>
#include <string>

#include "ads/AdsRemoteCheck.h"
#include "core/CashManager.h"
#include "core/FirstLaunch.h"
#include "core/ProgressKeys.h"
#include "menus/DrivenTruckLook.h"
#include "menus/MainMenu.h"
#include "menus/MenuUi.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Time.h"

namespace truck {

using menu_ui::Facade;

namespace {
// This spelling marks a pending truck purchase in currentPurchaseType, and it makes IsPurchased
// use the truck key, which takes no item index.
constexpr std::string_view kTruck = "Truck";
std::string N(int v) { return std::to_string(v); }
std::string B(bool v) { return v ? "True" : "False"; }
void SetLabel(const Ref<Button>& button, const std::string& text) {
  if (Text* label = button->Label()) label->SetText(text);
}
}  // namespace

// --- creation ---

void GarageManager::Awake() {
  // Goes before the reads below, so that they see whatever the first launch sets up.
  RunFirstLaunchInitialisation();
  coins = PrefsStore::GetInt(keys::TotalCash, 0);
  selectedTruckIndex = PrefsStore::GetInt(keys::SelectedTruck, -1);
  // The value -1 is accepted and means that no truck has been selected yet. With 5 trucks the
  // accepted range is -1 to 4, so a stored 7 is replaced. The search takes the first owned truck
  // and stops at truck 4 if none before it is owned.
  if (selectedTruckIndex < -1 || selectedTruckIndex >= TruckCount()) {
    // A selection the game never writes would label no truck and send the prompt's cancel
    // outside the catalogue; the first owned truck stands in.
    int owned = 0;
    while (owned < TruckCount() - 1 && !TruckOwned(owned)) ++owned;
    Log::Warning("[GarageManager] stored selected truck " + N(selectedTruckIndex) +
                 " is outside the catalogue; truck " + N(owned) + " stands in");
    // Only the member is corrected. The stored value stays as it is until SelectCurrentTruck,
    // ApplyPurchase or RevertPurchase writes a selection.
    selectedTruckIndex = owned;
  }
  UpdateCoinsUI();
  // Cleared on each Awake, so despite its name the flag covers one life of the garage. Until an
  // advert unlocks a look, UpdateCustomizationPriceText offers selectWithAdButton instead of the
  // plain select button for an owned preview.
  PrefsStore::SetInt(keys::HasEverWatchedCustomizationAd, 0);

  // The three per-truck arrays get one slot for each model, so that an index below TruckCount() is
  // valid in all of them. A truck without a paintable body keeps the clear colours.
  originalTruckPositions.assign(static_cast<std::size_t>(TruckCount()), Vec3{});
  defaultAlbedoColors.assign(static_cast<std::size_t>(TruckCount()), Color::Clear());
  defaultEmissionColors.assign(static_cast<std::size_t>(TruckCount()), Color::Clear());
  // The factory state has to be captured before ShowTruck runs at the end of Awake. ShowTruck
  // lifts the model for its drop and paints the saved look onto this same material, so a later
  // capture would record the lifted position and the paint as the originals.
  for (int t = 0; t < TruckCount(); ++t) {
    originalTruckPositions[static_cast<std::size_t>(t)] = truckModels[t]->transform().position();
    if (Material* body = Body(t)) {
      defaultAlbedoColors[static_cast<std::size_t>(t)] = body->color();
      // A material without the emission property keeps the clear colour from the assignment above.
      if (body->HasProperty("_EmissionColor"))
        defaultEmissionColors[static_cast<std::size_t>(t)] = body->GetColor("_EmissionColor");
    }
  }
  // Has to follow the loop, because it copies the default colours gathered there.
  RecordLooks();

  if (nextTruckButton) nextTruckButton->onClick.AddListener([this] { ChangeTruck(1); });
  if (prevTruckButton) prevTruckButton->onClick.AddListener([this] { ChangeTruck(-1); });
  if (selectTruckButton) selectTruckButton->onClick.AddListener([this] { SelectCurrentTruck(); });
  if (buyTruckButton) buyTruckButton->onClick.AddListener([this] { BuyCurrentTruck(); });
  if (watchAdForTruckButton)
    watchAdForTruckButton->onClick.AddListener([this] { UnlockCurrentTruckWithAd(); });
  LinkAllCustomizationButtons();
  // currentTruckIndex refers to the session's truck, so the garage opens on the truck the session
  // already holds and not on the stored selection.
  ShowTruck(currentTruckIndex);
  UpdateNavigationButtons();
}

// What the play scenes need to dress the driven truck as the garage shows it.
void GarageManager::RecordLooks() const {
  // Builds one entry per model, so the position in the catalogue is the truck index. Entries start
  // with their default values, and a truck with no material, texture or set simply leaves those
  // fields unset.
  std::vector<driven_look::TruckLooks> catalogue(static_cast<std::size_t>(TruckCount()));
  for (int t = 0; t < TruckCount(); ++t) {
    driven_look::TruckLooks& looks = catalogue[static_cast<std::size_t>(t)];
    // The scene arrays may be shorter than the model list, so each one is checked against its own
    // length.
    if (t < truckMaterials.Length()) looks.body = truckMaterials[t];
    if (t < whiteTextures.Length()) looks.plain = whiteTextures[t];
    if (t < defaultTextures.Length()) looks.factory = defaultTextures[t];
    looks.factoryAlbedo = defaultAlbedoColors[static_cast<std::size_t>(t)];
    looks.factoryEmission = defaultEmissionColors[static_cast<std::size_t>(t)];
    // The price lists are copied with the looks because the ownership rule needs them: a price of
    // 0 makes an item owned without a purchase key.
    if (TruckCustomization* set = SetOf(t)) {
      looks.hasSet = true;
      looks.colors = set->availableColors;
      looks.colorPrices = set->colorPrices;
      looks.textures = set->availableTextures;
      looks.texturePrices = set->texturePrices;
      looks.textureAlbedo = set->textureAlbedoColor;
      looks.textureEmission = set->textureEmissionColor;
    }
  }
  driven_look::Record(std::move(catalogue));
}

// --- helpers ---

int GarageManager::Balance() { return coins = PrefsStore::GetInt(keys::TotalCash, 0); }

// Returns a borrowed pointer, or null for an index out of range or an empty slot. Callers lean on
// the range check: RevertPreviewChanges may pass -1 when no truck has been previewed.
Material* GarageManager::Body(int truck) const {
  if (truck < 0 || truck >= truckMaterials.Length()) return nullptr;
  return truckMaterials[truck].get();
}

// Null covers both a bad index and a truck without a customisation set, so callers need one test
// only. The trucks array is checked on its own length, which need not equal the number of models.
TruckCustomization* GarageManager::SetOf(int truck) const {
  if (truck < 0 || truck >= trucks.Length()) return nullptr;
  return trucks[truck].get();
}

// Looks only at the purchase key and knows nothing of prices, so a free item without a key reads
// as not purchased. Use TruckOwned or ItemOwned when free items should count.
bool GarageManager::IsPurchased(std::string_view type, int truck, int index) const {
  const std::string key = type == kTruck ? keys::TruckPurchased(truck) : keys::LookPurchased(type, truck, index);
  return PrefsStore::GetInt(key, 0) == 1;
}

// A truck is owned when its key reads 1 or its listed price is 0. A truck beyond the price list
// has no price to be free by, so only the key can make it owned.
bool GarageManager::TruckOwned(int truck) const {
  if (IsPurchased(kTruck, truck, 0)) return true;
  return truck >= 0 && truck < truckPrices.Length() && truckPrices[truck] == 0;
}

// Opens the panel without checking ownership or closing other panels. Its callers have just
// recorded the truck as purchased.
void GarageManager::ShowCustomizationPanel(int truck) {
  if (TruckCustomization* set = SetOf(truck); set && set->panel) set->panel->SetActive(true);
}

// Balance() rereads the store and refreshes the coins member too, so call this after the new total
// has been written.
void GarageManager::UpdateCoinsUI() {
  if (coinsText) coinsText->SetText(N(Balance()));
}

// --- browsing ---

void GarageManager::ChangeTruck(int dir) {
  // The preview has to be undone first, while the preview members still name the old truck;
  // ShowTruck clears them.
  RevertPreviewChanges();
  // Browsing stops at the ends and does not wrap: with 4 trucks, index 3 plus 1 stays 3. From -1,
  // which RevertPurchase can leave behind, either direction ends on truck 0. The inner max keeps
  // the upper bound from falling below the lower one, which std::clamp requires.
  currentTruckIndex = std::clamp(currentTruckIndex + dir, 0, std::max(0, TruckCount() - 1));
  ShowTruck(currentTruckIndex);
  UpdateNavigationButtons();
}

// Follows the clamp in ChangeTruck: the previous button goes dead on truck 0 and the next button
// on the last one.
void GarageManager::UpdateNavigationButtons() {
  if (prevTruckButton) prevTruckButton->SetInteractable(currentTruckIndex > 0);
  if (nextTruckButton) nextTruckButton->SetInteractable(currentTruckIndex < TruckCount() - 1);
}

// Shows one truck and rebuilds everything that depends on it: spec panel, model, customisation
// panel, body look, buttons and price line. It does not change currentTruckIndex or the selection,
// so callers set those first. An index outside the catalogue leaves the scene untouched.
void GarageManager::ShowTruck(int index) {
  if (index < 0 || index >= TruckCount()) {
    Log::Info("Invalid truck index: " + N(index));
    return;
  }
  Log::Info("Showing truck " + N(index));
  if (!truckSpecPanels.empty()) {
    for (auto& spec : truckSpecPanels)
      if (spec) spec->SetActive(false);
    // Spec panels are optional per truck: a short list or an empty slot just shows none.
    if (index < truckSpecPanels.Length() && truckSpecPanels[index]) truckSpecPanels[index]->SetActive(true);
  }
  // Every model goes back to its recorded place, the hidden ones included, so a truck that was
  // left in the middle of its drop does not stay in the air.
  for (int t = 0; t < TruckCount(); ++t) {
    truckModels[t]->SetActive(t == index);
    truckModels[t]->transform().SetPosition(originalTruckPositions[static_cast<std::size_t>(t)]);
  }
  const Ref<GameObject>& shown = truckModels[index];
  // The model itself was activated just above, so a false result means that something above it in
  // the hierarchy is inactive. The truck then stands in its place without a drop.
  if (shown->activeInHierarchy()) {
    const Vec3 home = originalTruckPositions[static_cast<std::size_t>(index)];
    shown->transform().SetPosition(home + Vec3{0, truckDropHeight, 0});
    StartSequence(Drop(shown, home));
  }

  const bool owned = TruckOwned(index);
  Log::Info("Truck " + N(index) + " ownership status: " + B(owned) + ", selected: " +
            B(index == selectedTruckIndex));
  // All panels are closed before one is opened, so the panel of the truck shown before cannot stay
  // up beside the new one.
  for (int t = 0; t < trucks.Length(); ++t) {
    if (!trucks[t]) continue;
    if (trucks[t]->panel) trucks[t]->panel->SetActive(false);
    Log::Info("Hiding customization panel for truck " + N(t));
  }
  TruckCustomization* set = SetOf(index);
  if (owned && set && set->panel) {
    set->panel->SetActive(true);
    Log::Info("Activating customization panel for truck " + N(index));
  } else {
    Log::Info("Cannot activate panel for truck " + N(index) + ". Owned: " + B(owned) + ", " + "trucks[" +
              N(index) + "]: " + B(set != nullptr) + ", " + "panel: " + B(set && set->panel));
  }

  if (Body(index)) {
    currentAlbedoColor = defaultAlbedoColors[static_cast<std::size_t>(index)];
    currentEmissionColor = defaultEmissionColors[static_cast<std::size_t>(index)];
  }
  // -1 stands for nothing saved. Colour and texture have separate keys, so a truck can have both.
  const int c = PrefsStore::GetInt(keys::SelectedColor(index), -1);
  const int x = PrefsStore::GetInt(keys::SelectedTexture(index), -1);
  Log::Info("Saved customizations for truck " + N(index) + ": Color=" + N(c) + ", Texture=" + N(x));
  if (c != -1 || x != -1) {
    // A saved item is worn whenever it is owned, free ones included, as the levels wear it.
    if (c >= 0 && ItemOwned(ColorKind(), index, c)) {
      ApplyColor(index, c);
      Log::Info("Applied saved color " + N(c) + " for truck " + N(index));
    }
    // Applied after the colour, so that with both saved the texture is the last write to the body,
    // in the order driven_look::Dress describes.
    if (x >= 0 && ItemOwned(TextureKind(), index, x)) {
      ApplyTexture(index, x);
      Log::Info("Applied saved texture " + N(x) + " for truck " + N(index));
    }
  } else if (Body(index) && index < defaultTextures.Length() && defaultTextures[index]) {
    ApplyDefaultAppearance(index);
    Log::Info("Applied default appearance for truck " + N(index));
  }

  UpdateTruckUI(index);
  // This refresh can also write to the store: UpdateRow saves the first owned item of a row that
  // has no saved one.
  UpdateCustomizationButtonsUI(index);
  // No preview survives a change of truck. The price line is refreshed again below because it
  // reads these indices, and the call above still saw the old ones.
  previewColorIndex = previewTextureIndex = currentTruckForPreview = -1;
  isPreviewing = false;
  UpdateCustomizationPriceText(index);
  if (set && set->selectWithAdButton) set->selectWithAdButton->gameObject().SetActive(true);
  DebugTruckOwnership(index);
}

// Moves the truck in a straight line at constant speed from where it stands to its place, then
// plays the smoke. Both parameters are taken by value, so they stay valid across the waits after
// ShowTruck has returned. The caller must lift the truck before starting this, as the start point
// is read from the transform.
Sequence GarageManager::Drop(Ref<GameObject> truck, Vec3 target) {
  const Vec3 start = truck->transform().position();
  double elapsed = 0;
  while (elapsed < kDropTime) {
    // The fraction follows elapsed time and not frames. From 5 m up, 0.1 s gives 0.1 / 0.5 = 0.2,
    // which leaves the truck 4 m above its place.
    const float f = static_cast<float>(std::clamp(elapsed / kDropTime, 0.0, 1.0));
    truck->transform().SetPosition(start + (target - start) * f);
    elapsed += Time::deltaTime();
    co_await NextFrame{};
  }
  // The loop ends once the time is up, without drawing the fraction 1, so the exact place is set
  // here.
  truck->transform().SetPosition(target);
  co_await Wait(smokeEffectDelay);
  if (smokeParticleEffect) smokeParticleEffect->Play();
  if (smokeParticleEffect2) smokeParticleEffect2->Play();
}

// Writes the parts of the ownership rule to the log one by one, so that a truck owned by price can
// be told from one owned by key. It changes nothing.
void GarageManager::DebugTruckOwnership(int truckIndex) {
  const bool key = PrefsStore::GetInt(keys::TruckPurchased(truckIndex), 0) == 1;
  const bool free = truckIndex >= 0 && truckIndex < truckPrices.Length() && truckPrices[truckIndex] == 0;
  Log::Info("Truck " + N(truckIndex) + " ownership: purchase key " + B(key) + ", free " + B(free) +
            ", IsPurchased " + B(IsPurchased(kTruck, truckIndex, 0)));
}

// Select and buy exclude each other: an owned truck shows the select button, any other shows buy,
// advert and lock. An unowned truck priced 5000 reads "BUY - 5000" on the button and "5000" on the
// price text.
void GarageManager::UpdateTruckUI(int index) {
  // Checked against the price list because the labels below index it.
  if (index < 0 || index >= truckPrices.Length()) {
    Log::Info("Invalid truck index for UI update: " + N(index));
    return;
  }
  const bool owned = TruckOwned(index);
  const bool selected = index == selectedTruckIndex;
  if (selectTruckButton) {
    selectTruckButton->gameObject().SetActive(owned);
    if (owned) SetLabel(selectTruckButton, selected ? "SELECTED" : "SELECT");
  }
  if (buyTruckButton) {
    buyTruckButton->gameObject().SetActive(!owned);
    if (!owned) SetLabel(buyTruckButton, "BUY - " + N(truckPrices[index]));
  }
  if (watchAdForTruckButton) watchAdForTruckButton->gameObject().SetActive(!owned);
  if (truckLockedImage) truckLockedImage->SetActive(!owned);
  if (truckPriceText)
    truckPriceText->SetText(!owned ? N(truckPrices[index]) : selected ? "SELECTED" : "OWNED");
}

// --- buying and selecting ---

void GarageManager::BuyCurrentTruck() {
  // Buys the truck on show but does not select it, unlike ApplyPurchase, which does both.
  const int t = currentTruckIndex;
  if (t < 0 || t >= truckPrices.Length()) {
    Log::Info("Invalid current truck index: " + N(t));
    return;
  }
  if (TruckOwned(t)) {
    // A second tap or a stale button: the truck is paid for already.
    Log::Info("[GarageManager] truck " + N(t) + " is already owned; nothing charged");
    UpdateTruckUI(t);
    return;
  }
  const int balance = Balance();
  const int price = truckPrices[t];
  if (balance < price) {
    Log::Info("Not enough coins to purchase truck " + N(t) + ". Needed: " + N(price) + ", Have: " + N(balance));
    ShowNotEnoughCoins();
    return;
  }
  // The price is widened before it is negated, so the negation cannot overflow an int. The new
  // balance and the purchase key are both written before the single Save, so the charge and the
  // truck are saved together.
  PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(balance, -static_cast<long long>(price)));
  PrefsStore::SetInt(keys::TruckPurchased(t), 1);
  PrefsStore::Save();
  Log::Info("Truck " + N(t) + " purchased successfully for " + N(price) + " coins.");
  ShowPurchaseSuccess();
  UpdateTruckUI(t);
  // Has to follow the write of the new total, which it reads back from the store.
  UpdateCoinsUI();
  ShowCustomizationPanel(t);
}

// Chooses the advert by remote settings, rewarded first. With neither kind allowed, or with no ads
// facade, the tap does nothing.
void GarageManager::UnlockCurrentTruckWithAd() {
  if (!Device::IsInternetReachable()) {
    noInternetPanel->SetActive(true);
    return;
  }
  if (!Facade()) return;
  if (AdsRemoteCheck::CanShowRewardedTrucksUnlock()) {
    // The unlock is handed over as a callback here, whereas the interstitial branch calls it
    // directly after the show call.
    Facade()->ShowRewardedAd_Admob(0, menu_ui::Later(*this, &GarageManager::UnlockTruckWithAd));
  } else if (AdsRemoteCheck::CanShowInterstitialTrucksUnlock()) {
    Facade()->ShowInterstitialAd_Admob(0);
    UnlockTruckWithAd();
  }
}

// Grants the truck that is on show when this runs, without touching the coins. Running it twice
// only writes the same key again.
void GarageManager::UnlockTruckWithAd() {
  PrefsStore::SetInt(keys::TruckPurchased(currentTruckIndex), 1);
  PrefsStore::Save();
  Log::Info("Truck " + N(currentTruckIndex) + " unlocked via ad.");
  ShowPurchaseSuccess();
  UpdateTruckUI(currentTruckIndex);
  noInternetPanel->SetActive(false);
  ShowCustomizationPanel(currentTruckIndex);
}

// Expects an owned truck: UpdateTruckUI shows the select button for owned trucks only, and
// ownership is not tested again here.
void GarageManager::SelectCurrentTruck() {
  selectedTruckIndex = currentTruckIndex;
  PrefsStore::SetInt(keys::SelectedTruck, selectedTruckIndex);
  PrefsStore::Save();
  Log::Info("Truck " + N(currentTruckIndex) + " selected.");
  UpdateTruckUI(currentTruckIndex);
  ApplyCustomizationPanelForSelectedTruck();
  if (selectTruckButton) selectTruckButton->gameObject().SetActive(true);
}

// Closes every panel and then opens the selected truck's one, so at most one is up. It follows
// selectedTruckIndex and not the truck on show; the two agree when SelectCurrentTruck calls it.
void GarageManager::ApplyCustomizationPanelForSelectedTruck() {
  const int s = selectedTruckIndex;
  if (s < 0 || s >= trucks.Length()) {
    Log::Info("Invalid selected truck index: " + N(s));
    return;
  }
  Log::Info("ApplyCustomizationPanelForSelectedTruck called. Selected truck: " + N(s));
  for (int t = 0; t < trucks.Length(); ++t) {
    if (!trucks[t]) continue;
    if (trucks[t]->panel) trucks[t]->panel->SetActive(false);
    Log::Info("Hiding customization panel for truck " + N(t));
  }
  const bool owned = TruckOwned(s);
  Log::Info("Truck " + N(s) + " ownership status: " + B(owned));
  TruckCustomization* set = SetOf(s);
  if (owned && set && set->panel) {
    set->panel->SetActive(true);
    Log::Info("Showing customization panel for truck " + N(s));
  } else {
    Log::Info("Cannot show panel for truck " + N(s) + ". Owned: " + B(owned) + ", " + "trucks[" + N(s) +
              "]: " + B(set != nullptr) + ", " + "panel: " + B(set && set->panel));
  }
}

// --- leaving the truck selection ---

void GarageManager::OnExitCheckTruckPurchase() {
  // The index can be -1 here after a cancelled prompt with no earlier selection, so it is put back
  // in range before it indexes the prices. With 5 prices, an index of 5 becomes 4.
  if (currentTruckIndex < 0) {
    Log::Warning("currentTruckIndex was " + N(currentTruckIndex) + ", resetting to 0");
    currentTruckIndex = 0;
  }
  if (currentTruckIndex >= truckPrices.Length()) {
    Log::Warning("currentTruckIndex was " + N(currentTruckIndex) + ", resetting to " + N(truckPrices.Length() - 1));
    currentTruckIndex = truckPrices.Length() - 1;
  }
  const int t = currentTruckIndex;
  if (truckPrices[t] == 0 || IsPurchased(kTruck, t, 0)) {
    Log::Info("Truck already owned or free, exiting selection");
    ExitTruckSelection();
    return;
  }
  // Records what the prompt is about. The answer arrives later through ApplyPurchase or
  // RevertPurchase, which rely on these members and not on the truck then on show.
  currentPurchaseTruckIndex = t;
  currentPurchaseItemIndex = 0;
  currentPurchaseType = std::string(kTruck);
  if (confirmPurchaseText)
    confirmPurchaseText->SetText("UnApplied Changed!! Do You Want to Buy this truck for " + N(truckPrices[t]) +
                                 " Cash Or Want To Cancel?");
  if (confirmPurchasePanel) confirmPurchasePanel->SetActive(true);
}

void GarageManager::ExitTruckSelection() {
  MainMenuPanel->SetActive(true);
  TruckSelectionPanel->SetActive(false);
  if (MainMenu* menu = MainMenu::instance.get()) menu->Canvasexpand();
}

// The yes answer for all three prompts; the pending type picks the path. For a truck it buys if
// necessary and then selects.
void GarageManager::ApplyPurchase() {
  if (currentPurchaseType == keys::KindColor || currentPurchaseType == keys::KindTexture) {
    ApplyPurchaseOfLook(currentPurchaseType == keys::KindColor ? ColorKind() : TextureKind());
    return;
  }
  // No prompt was ever opened: nothing is pending.
  if (currentPurchaseType != kTruck) return;
  const int t = currentPurchaseTruckIndex;
  const int balance = Balance();
  const int price = truckPrices[t];
  // A repeated answer finds the truck paid for: it is only selected.
  const bool owned = TruckOwned(t);
  // On too few coins the prompt stays open, so the player can still cancel.
  if (!owned && balance < price) {
    ShowNotEnoughCoins();
    return;
  }
  if (!owned) PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(balance, -static_cast<long long>(price)));
  // Written for an owned truck too, so a free truck also gets its key.
  PrefsStore::SetInt(keys::TruckPurchased(t), 1);
  PrefsStore::SetInt(keys::SelectedTruck, t);
  PrefsStore::Save();
  selectedTruckIndex = t;
  UpdateCoinsUI();
  UpdateTruckUI(t);
  ShowPurchaseSuccess();
  ShowCustomizationPanel(t);
  if (confirmPurchasePanel) confirmPurchasePanel->SetActive(false);
  RevertPreviewChanges();
}

// The no answer. For a colour or texture it restores the saved look and leaves the truck on show.
// For a truck it goes back to the selected one. Neither path clears the pending type.
void GarageManager::RevertPurchase() {
  if (currentPurchaseType != kTruck) {
    RevertPreviewChanges();
    UpdateCustomizationButtonsUI(currentPurchaseTruckIndex);
    UpdateCustomizationPriceText(currentPurchaseTruckIndex);
    if (confirmPurchasePanel) confirmPurchasePanel->SetActive(false);
    return;
  }
  // With no earlier selection this leaves the index at -1; the next exit check puts it back.
  currentTruckIndex = selectedTruckIndex;
  PrefsStore::SetInt(keys::SelectedTruck, selectedTruckIndex);
  PrefsStore::Save();
  ShowTruck(selectedTruckIndex);
  UpdateTruckUI(selectedTruckIndex);
  if (confirmPurchasePanel) confirmPurchasePanel->SetActive(false);
  RevertPreviewChanges();
}

// --- messages ---

void GarageManager::ShowPurchaseSuccess() {
  // Without a panel there is nothing to show, so no hide is scheduled either. The string given to
  // Invoke is the name registered for the hide method below.
  if (!purchaseSuccessPanel) return;
  purchaseSuccessPanel->SetActive(true);
  Invoke("HidePurchaseSuccess", kMessageTime);
}
void GarageManager::ShowNotEnoughCoins() {
  if (!notEnoughCoinsPanel) return;
  notEnoughCoinsPanel->SetActive(true);
  Invoke("HideNotEnoughCoins", kMessageTime);
}
void GarageManager::HidePurchaseSuccess() {
  if (purchaseSuccessPanel) purchaseSuccessPanel->SetActive(false);
}
void GarageManager::HideNotEnoughCoins() {
  if (notEnoughCoinsPanel) notEnoughCoinsPanel->SetActive(false);
}

// Registers scene fields and callable methods under strings equal to their member names, so a
// rename has to change both. currentPurchaseType is the one state member among the fields.
// ShowTruck and the private helpers are not registered.
TRUCK_REGISTER_COMPONENT(GarageManager, [](auto& c) {
  c.Field("coinsText", &GarageManager::coinsText);
  c.Field("notEnoughCoinsPanel", &GarageManager::notEnoughCoinsPanel);
  c.Field("purchaseSuccessPanel", &GarageManager::purchaseSuccessPanel);
  c.Field("noInternetPanel", &GarageManager::noInternetPanel);
  c.Field("nextTruckButton", &GarageManager::nextTruckButton);
  c.Field("prevTruckButton", &GarageManager::prevTruckButton);
  c.Field("selectTruckButton", &GarageManager::selectTruckButton);
  c.Field("buyTruckButton", &GarageManager::buyTruckButton);
  c.Field("watchAdForTruckButton", &GarageManager::watchAdForTruckButton);
  c.Field("truckPriceText", &GarageManager::truckPriceText);
  c.Field("truckLockedImage", &GarageManager::truckLockedImage);
  c.Field("truckSpecPanels", &GarageManager::truckSpecPanels);
  c.Field("truckModels", &GarageManager::truckModels);
  c.Field("truckMaterials", &GarageManager::truckMaterials);
  c.Field("truckPrices", &GarageManager::truckPrices);
  c.Field("defaultTextures", &GarageManager::defaultTextures);
  c.Field("whiteTextures", &GarageManager::whiteTextures);
  c.Field("trucks", &GarageManager::trucks);
  c.Field("truckDropHeight", &GarageManager::truckDropHeight);
  c.Field("smokeEffectDelay", &GarageManager::smokeEffectDelay);
  c.Field("smokeParticleEffect", &GarageManager::smokeParticleEffect);
  c.Field("smokeParticleEffect2", &GarageManager::smokeParticleEffect2);
  c.Field("confirmPurchasePanel", &GarageManager::confirmPurchasePanel);
  c.Field("MainMenuPanel", &GarageManager::MainMenuPanel);
  c.Field("TruckSelectionPanel", &GarageManager::TruckSelectionPanel);
  c.Field("CustomizationPanel", &GarageManager::CustomizationPanel);
  c.Field("confirmPurchaseText", &GarageManager::confirmPurchaseText);
  c.Field("currentPurchaseType", &GarageManager::currentPurchaseType);
  c.Op("BuyCurrentTruck", &GarageManager::BuyCurrentTruck);
  c.Op("UnlockCurrentTruckWithAd", &GarageManager::UnlockCurrentTruckWithAd);
  c.Op("UnlockTruckWithAd", &GarageManager::UnlockTruckWithAd);
  c.Op("SelectCurrentTruck", &GarageManager::SelectCurrentTruck);
  c.Op("ChangeTruck", &GarageManager::ChangeTruck);
  c.Op("ApplyCustomizationPanelForSelectedTruck", &GarageManager::ApplyCustomizationPanelForSelectedTruck);
  c.Op("OnExitCheckTruckPurchase", &GarageManager::OnExitCheckTruckPurchase);
  c.Op("ApplyPurchase", &GarageManager::ApplyPurchase);
  c.Op("RevertPurchase", &GarageManager::RevertPurchase);
  c.Op("HidePurchaseSuccess", &GarageManager::HidePurchaseSuccess);
  c.Op("HideNotEnoughCoins", &GarageManager::HideNotEnoughCoins);
  c.Op("SelectCustomization", &GarageManager::SelectCustomization);
  c.Op("TryBuyCustomization", &GarageManager::TryBuyCustomization);
  c.Op("UnlockCurrentCustomizationAd", &GarageManager::UnlockCurrentCustomizationAd);
  c.Op("CustomizationUnlockwithAd", &GarageManager::CustomizationUnlockwithAd);
  c.Op("UnlockCurrentColorWithAd", &GarageManager::UnlockCurrentColorWithAd);
  c.Op("UnlockCurrentTextureWithAd", &GarageManager::UnlockCurrentTextureWithAd);
  c.Op("OnExitCheckCustomizationPurchase", &GarageManager::OnExitCheckCustomizationPurchase);
});

}  // namespace truck
