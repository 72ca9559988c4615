// The customisation half of the garage: each truck's paint colours and body textures.
#include <string>

#include "ads/AdsRemoteCheck.h"
#include "core/CashManager.h"
#include "core/ProgressKeys.h"
#include "menus/DrivenTruckLook.h"
#include "menus/GarageManager.h"
#include "menus/MenuUi.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace truck {

using menu_ui::Facade;

namespace {
std::string N(int v) { return std::to_string(v); }
}  // namespace

// What differs between the colour row and the texture row.
struct GarageManager::LookKind {
  // Used to build store keys and compared with keys::KindColor, so its spelling must stay equal to
  // the one in the keys.
  std::string_view type;  // "Color" or "Texture", as the keys spell it
  const char* word;       // "color" or "texture", as the log lines spell it
  // The preview index this row owns, -1 when none of its items is on preview.
  int GarageManager::*preview;
  // The other row's preview index, which Preview resets so that the two rows never both hold an
  // item.
  int GarageManager::*otherPreview;
  Array<Ref<Button>> TruckCustomization::*buttons;
  Array<int> TruckCustomization::*prices;
  // Number of looks that exist, which need not match the number of buttons or prices.
  int (*count)(const TruckCustomization&);
  // Paints one item on the body without storing anything.
  void (GarageManager::*apply)(int, int);
};

// The description is a function-local static, so there is one instance with a fixed address. The
// button handlers keep pointers to it, and UpdateCustomizationPriceText tells the rows apart by
// comparing addresses.
const GarageManager::LookKind& GarageManager::ColorKind() {
  static const LookKind kind{keys::KindColor,
                             "color",
                             &GarageManager::previewColorIndex,
                             &GarageManager::previewTextureIndex,
                             &TruckCustomization::colorButtons,
                             &TruckCustomization::colorPrices,
                             [](const TruckCustomization& s) { return s.availableColors.Length(); },
                             &GarageManager::ApplyColor};
  return kind;
}

const GarageManager::LookKind& GarageManager::TextureKind() {
  static const LookKind kind{keys::KindTexture,
                             "texture",
                             &GarageManager::previewTextureIndex,
                             &GarageManager::previewColorIndex,
                             &TruckCustomization::textureButtons,
                             &TruckCustomization::texturePrices,
                             [](const TruckCustomization& s) { return s.availableTextures.Length(); },
                             &GarageManager::ApplyTexture};
  return kind;
}

// Hands the row's price list to the shared rule, so the garage and the play scenes agree on what
// is owned. A truck without a set passes an empty list, which leaves only the purchase key to
// decide.
bool GarageManager::ItemOwned(const LookKind& kind, int truck, int index) const {
  const TruckCustomization* set = SetOf(truck);
  // Static so that the conditional below can choose between two existing arrays without copying
  // the prices.
  static const Array<int> none;
  return driven_look::Owned(kind.type, truck, index, set ? set->*kind.prices : none);
}

// --- linking ---

void GarageManager::LinkAllCustomizationButtons() {
  // Wires the buttons of every truck once, hidden panels included. Each handler captures its own
  // truck and item numbers by value, so it does not depend on the truck on show.
  for (int t = 0; t < trucks.Length(); ++t) {
    TruckCustomization* set = trucks[t].get();
    if (!set) continue;
    for (const LookKind* kind : {&ColorKind(), &TextureKind()}) {
      const Array<Ref<Button>>& row = set->*kind->buttons;
      for (int i = 0; i < row.Length(); ++i) {
        if (!row[i]) continue;
        // Old listeners go first, so that linking again cannot make one tap run the handler twice.
        row[i]->onClick.RemoveAllListeners();
        row[i]->onClick.AddListener([this, kind, t, i] { Preview(*kind, t, i); });
      }
    }
    if (set->selectButton) {
      set->selectButton->onClick.RemoveAllListeners();
      set->selectButton->onClick.AddListener([this, t] { SelectCustomization(t); });
    }
    if (set->buyButton) {
      set->buyButton->onClick.RemoveAllListeners();
      set->buyButton->onClick.AddListener([this, t] { TryBuyCustomization(t); });
    }
    if (set->watchAdButton) {
      set->watchAdButton->onClick.RemoveAllListeners();
      set->watchAdButton->onClick.AddListener([this, t] { UnlockCurrentCustomizationAd(t); });
    }
  }
}

// --- looks on the body ---

void GarageManager::ApplyColor(int truck, int index) {
  // Writes to the material only; the saved choice and the preview members stay as they are. A
  // missing body or set, or an index outside the colours, leaves the body alone.
  Material* body = Body(truck);
  TruckCustomization* set = SetOf(truck);
  if (!body || !set || index < 0 || index >= set->availableColors.Length()) return;
  // Body() was not null, so truck cannot be negative and only the upper bound needs a check.
  // Without a plain texture a null is passed in its place.
  const bool plain = truck < whiteTextures.Length() && whiteTextures[truck];
  body_look::PaintColor(*body, set->availableColors[index], plain ? whiteTextures[truck] : nullptr);
}

void GarageManager::ApplyTexture(int truck, int index) {
  Material* body = Body(truck);
  TruckCustomization* set = SetOf(truck);
  // Besides the range, the slot itself may be empty, and then the body keeps its present look.
  if (!body || !set || index < 0 || index >= set->availableTextures.Length() || !set->availableTextures[index])
    return;
  body_look::PaintTexture(*body, set->availableTextures[index], set->textureAlbedoColor, set->textureEmissionColor);
}

void GarageManager::ApplyColorPreview(int truck, int index) { ApplyColor(truck, index); }
void GarageManager::ApplyTexturePreview(int truck, int index) { ApplyTexture(truck, index); }

// Needs the default colours that Awake gathers: the at() calls throw if those arrays are too
// short. A truck without a factory texture is left as it is, and a negative index is stopped by
// Body().
void GarageManager::ApplyDefaultAppearance(int index) {
  Material* body = Body(index);
  if (!body || index >= defaultTextures.Length() || !defaultTextures[index]) return;
  const Color albedo = defaultAlbedoColors.at(static_cast<std::size_t>(index));
  const Color emission = defaultEmissionColors.at(static_cast<std::size_t>(index));
  body_look::PaintFactory(*body, defaultTextures[index], albedo, emission);
  currentAlbedoColor = albedo;
  currentEmissionColor = emission;
}

// --- preview, revert, keep ---

void GarageManager::PreviewColor(int truckIndex, int colIndex) { Preview(ColorKind(), truckIndex, colIndex); }
void GarageManager::PreviewTexture(int truckIndex, int texIndex) { Preview(TextureKind(), truckIndex, texIndex); }

// Tries an item on without paying or saving. The item is painted, its index recorded and the other
// row cleared: with colour 2 on preview, tapping texture 1 leaves previewColorIndex at -1 and
// previewTextureIndex at 1. The price line comes last because it reads those indices.
void GarageManager::Preview(const LookKind& kind, int truck, int index) {
  if (!SetOf(truck)) {
    Log::Info(std::string("Invalid truck index for ") + kind.word + " preview: " + N(truck));
    return;
  }
  (this->*kind.apply)(truck, index);
  this->*kind.preview = index;
  this->*kind.otherPreview = -1;
  isPreviewing = true;
  // Remembered separately so that RevertPreviewChanges repaints the truck that was painted,
  // whichever truck is on show by then.
  currentTruckForPreview = truck;
  UpdateCustomizationPriceText(truck);
}

// Forgets the previewed item without repainting. currentTruckForPreview is kept, so a caller that
// wants the old look back has to go through RevertPreviewChanges.
void GarageManager::EndPreview() {
  isPreviewing = false;
  previewColorIndex = -1;
  previewTextureIndex = -1;
}

// Repaints the previewed truck from the store and ends the preview. With no preview running, the
// repaint is skipped, but the indices are still cleared and the price line refreshed, so it can be
// called at any time.
void GarageManager::RevertPreviewChanges() {
  const int p = currentTruckForPreview;
  if (isPreviewing && Body(p)) {
    const int c = PrefsStore::GetInt(keys::SelectedColor(p), -1);
    const int x = PrefsStore::GetInt(keys::SelectedTexture(p), -1);
    // Saved free items count as owned here too, as when the truck is shown.
    if (c >= 0 && ItemOwned(ColorKind(), p, c))
      ApplyColor(p, c);
    else if (x >= 0 && ItemOwned(TextureKind(), p, x))
      ApplyTexture(p, x);
    else
      ApplyDefaultAppearance(p);
  }
  EndPreview();
  // The offer of the item no longer on preview goes with it.
  if (SetOf(p)) UpdateCustomizationPriceText(p);
}

// Keeps the previewed item as the saved one. Ownership is not tested here: the price line shows
// the select buttons for owned items only. The indices are read before EndPreview clears them, and
// the price line is refreshed afterwards so that it goes blank.
void GarageManager::SelectCustomization(int truckIndex) {
  if (previewColorIndex >= 0) {
    SaveSelection(keys::KindColor, truckIndex, previewColorIndex);
    UpdateCustomizationButtonsUI(truckIndex);
  } else if (previewTextureIndex >= 0) {
    SaveSelection(keys::KindTexture, truckIndex, previewTextureIndex);
    UpdateCustomizationButtonsUI(truckIndex);
  }
  EndPreview();
  UpdateCustomizationPriceText(truckIndex);
}

// Each truck has one key per kind, so saving a texture does not overwrite the saved colour.
void GarageManager::SaveSelection(std::string_view type, int truck, int index) {
  PrefsStore::SetInt(keys::SelectedLook(type, truck), index);
  PrefsStore::Save();
  Log::Info("Saved selection: " + std::string(type) + " " + N(index) + " for truck " + N(truck));
}

// --- button states and the price line ---

void GarageManager::UpdateCustomizationButtonsUI(int truckIndex) {
  // Refreshes both rows and then the price line. Call it after any change to ownership or to the
  // saved item.
  TruckCustomization* set = SetOf(truckIndex);
  if (!set) {
    Log::Info("Invalid truck index for customization UI update: " + N(truckIndex));
    return;
  }
  UpdateRow(ColorKind(), *set, truckIndex);
  UpdateRow(TextureKind(), *set, truckIndex);
  // These two states last only when the set has no price text. Otherwise
  // UpdateCustomizationPriceText, called below, sets both buttons again from the preview.
  if (set->selectButton) set->selectButton->gameObject().SetActive(false);
  if (set->selectWithAdButton)
    set->selectWithAdButton->gameObject().SetActive(TruckOwned(truckIndex) && set->panel && set->panel->activeSelf());
  UpdateCustomizationPriceText(truckIndex);
}

// Sets the marks on one row of item buttons and, if the row has no saved item yet, chooses one and
// stores it.
void GarageManager::UpdateRow(const LookKind& kind, TruckCustomization& set, int truck) {
  const Array<Ref<Button>>& row = set.*kind.buttons;
  const Array<int>& prices = set.*kind.prices;
  const std::string savedKey = keys::SelectedLook(kind.type, truck);
  for (int i = 0; i < row.Length(); ++i) {
    if (!row[i]) continue;
    const bool owned = ItemOwned(kind, truck, i);
    // Read again for each button because the branch below may have just stored a value. With
    // nothing saved and prices 500, 0, 0, item 0 is not owned, item 1 is stored, and item 2 then
    // reads 1 and leaves it.
    int saved = PrefsStore::GetInt(savedKey, -1);
    if (saved == -1 && owned) {
      // Nothing saved yet: the first owned item of the row becomes the saved one.
      PrefsStore::SetInt(savedKey, i);
      PrefsStore::Save();
      saved = i;
    }
    // The button's children are found by position: the first is shown on an item still to be paid
    // for, the second on the saved item. Reordering them in the scene would swap these marks.
    GameObject& button = row[i]->gameObject();
    if (button.childCount() >= 1)
      button.GetChild(0).SetActive(!owned && i < prices.Length() && prices[i] > 0);
    if (button.childCount() >= 2) {
      // A saved item that is not owned gets no mark, in line with ShowTruck, which does not wear
      // it either.
      button.GetChild(1).SetActive(i == saved && owned);
      row[i]->SetInteractable(true);
    }
  }
}

// Derives the whole offer from the preview indices, ownership and price. An unowned colour at 500
// shows "500" with the coin icon, buy and advert buttons. An owned one shows "OWNED" and one of
// the two select buttons. With no preview the text is empty and all these buttons are hidden.
void GarageManager::UpdateCustomizationPriceText(int truckIndex) {
  TruckCustomization* set = SetOf(truckIndex);
  if (!set) {
    Log::Info("Invalid truck index for price text update: " + N(truckIndex));
    return;
  }
  if (!set->customizationPriceText) return;
  // At most one index is set after Preview, so the order of these tests decides nothing then. A
  // null kind means no preview and is tested before each use below.
  const LookKind* kind = previewColorIndex >= 0 ? &ColorKind() : previewTextureIndex >= 0 ? &TextureKind() : nullptr;
  const int item = kind ? this->*kind->preview : -1;
  const bool owned = kind && ItemOwned(*kind, truckIndex, item);
  const int price = !kind ? 0 : kind == &ColorKind() ? set->ColorPrice(item) : set->TexturePrice(item);
  set->customizationPriceText->SetText(!kind ? "" : owned ? "OWNED" : N(price));
  // Picks between the select buttons: once an advert has unlocked a look, the plain one replaces
  // the advert one.
  const bool watched = PrefsStore::GetInt(keys::HasEverWatchedCustomizationAd, 0) == 1;
  if (set->selectButton) set->selectButton->gameObject().SetActive(kind && owned && watched);
  if (set->selectWithAdButton) set->selectWithAdButton->gameObject().SetActive(kind && owned && !watched);
  // An unowned item whose price comes back as 0 gets no offer, so no button ever proposes a
  // purchase for nothing.
  const bool offer = kind && !owned && price > 0;
  // The price line's coin icon stands beside a price only, never beside OWNED or nothing.
  GameObject& priceLine = set->customizationPriceText->gameObject();
  if (priceLine.childCount() >= 1) priceLine.GetChild(0).SetActive(offer);
  if (set->buyButton) set->buyButton->gameObject().SetActive(offer);
  if (set->watchAdButton) set->watchAdButton->gameObject().SetActive(offer);
}

// --- buying ---

void GarageManager::TryBuyCustomization(int truckIndex) {
  // Buys the item on preview; the preview indices are the only record of what the player picked.
  Log::Info("TryBuyCustomization called for truck " + N(truckIndex) + ", previewColorIndex: " +
            N(previewColorIndex) + ", previewTextureIndex: " + N(previewTextureIndex));
  if (previewColorIndex >= 0)
    TryBuyColor(truckIndex, previewColorIndex);
  else if (previewTextureIndex >= 0)
    TryBuyTexture(truckIndex, previewTextureIndex);
  else
    Log::Info("No customization item selected for purchase.");
}

void GarageManager::TryBuyColor(int truck, int index) { TryBuy(ColorKind(), truck, index); }
void GarageManager::TryBuyTexture(int truck, int index) { TryBuy(TextureKind(), truck, index); }

// Shared purchase path for both rows. A successful purchase also saves the item as the truck's
// look, so it needs no separate select step.
void GarageManager::TryBuy(const LookKind& kind, int truck, int index) {
  const std::string word = kind.word;
  const std::string Word = std::string(kind.type);
  TruckCustomization* set = SetOf(truck);
  if (!set) {
    Log::Info("Invalid truck index for " + word + " purchase: " + N(truck));
    return;
  }
  const Array<int>& prices = set->*kind.prices;
  // Checked against the prices and not the looks, because the price is read by this index next.
  if (index < 0 || index >= prices.Length()) {
    Log::Info("Invalid " + word + " index: " + N(index));
    return;
  }
  const int price = prices[index];
  Log::Info("Trying to buy " + word + " " + N(index) + " for truck " + N(truck) + ", price: " + N(price) +
            ", coins: " + N(Balance()));
  // A free or already bought item costs nothing, so the tap acts as a selection. The preview is
  // left running, and the price line then reads "OWNED".
  if (price == 0 || IsPurchased(kind.type, truck, index)) {
    Log::Info(Word + " " + N(index) + " for truck " + N(truck) + " is already purchased.");
    (this->*kind.apply)(truck, index);
    SaveSelection(kind.type, truck, index);
    UpdateCustomizationButtonsUI(truck);
    UpdateCustomizationPriceText(truck);
    return;
  }
  const int balance = Balance();
  if (balance < price) {
    Log::Info("Not enough coins to purchase " + word + " " + N(index) + " for truck " + N(truck) +
              ". Needed: " + N(price) + ", Have: " + N(balance));
    ShowNotEnoughCoins();
    // Takes the unpaid item off the body and ends the preview, which also withdraws the offer.
    RevertPreviewChanges();
    return;
  }
  // The charge and the purchase key are written before the one Save, so neither is saved without
  // the other. Painting and selecting follow only then.
  PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(balance, -static_cast<long long>(price)));
  PrefsStore::SetInt(keys::LookPurchased(kind.type, truck, index), 1);
  PrefsStore::Save();
  Log::Info(Word + " " + N(index) + " for truck " + N(truck) + " purchased successfully for " + N(price) + " coins.");
  (this->*kind.apply)(truck, index);
  SaveSelection(kind.type, truck, index);
  ShowPurchaseSuccess();
  UpdateCustomizationButtonsUI(truck);
  // The preview ends without a repaint, because the body already wears the bought item. The other
  // row's index needs no reset, since Preview cleared it.
  isPreviewing = false;
  this->*kind.preview = -1;
  // Refreshed after the preview ends, so the panel no longer offers the item just bought.
  UpdateCustomizationPriceText(truck);
  UpdateCoinsUI();
}

// --- advert unlock ---

void GarageManager::UnlockCurrentCustomizationAd(int) {
  // The item comes from the preview indices and the truck from currentTruckIndex. Nothing is
  // granted before the connection, facade and remote checks have passed.
  if (!Device::IsInternetReachable()) {
    noInternetPanel->SetActive(true);
    return;
  }
  if (!Facade()) return;
  if (AdsRemoteCheck::CanShowRewardedCustomizationUnlock()) {
    // The rewarded advert gets the grant as a callback, while the interstitial branch runs it
    // directly after the show call.
    Facade()->ShowRewardedAd_Admob(0, menu_ui::Later(*this, &GarageManager::CustomizationUnlockwithAd));
  } else if (AdsRemoteCheck::CanShowInterstitialCustomizationUnlock()) {
    Facade()->ShowInterstitialAd_Admob(0);
    CustomizationUnlockwithAd();
  }
}

// Finds which row has the preview and unlocks that item. If the preview has ended by the time this
// runs, nothing is granted.
void GarageManager::CustomizationUnlockwithAd() {
  noInternetPanel->SetActive(false);
  if (previewColorIndex >= 0)
    UnlockCurrentColorWithAd();
  else if (previewTextureIndex >= 0)
    UnlockCurrentTextureWithAd();
}

void GarageManager::UnlockCurrentColorWithAd() { UnlockPreviewedWithAd(ColorKind()); }
void GarageManager::UnlockCurrentTextureWithAd() { UnlockPreviewedWithAd(TextureKind()); }

// The advert was watched to its end: the reward is granted even if the connection dropped
// meanwhile, as the grant itself needs none.
void GarageManager::UnlockPreviewedWithAd(const LookKind& kind) {
  // A registered operation can call this with no item on preview, so the index is tested before
  // any key is written.
  const int i = this->*kind.preview;
  if (i < 0) {
    Log::Info(std::string("No ") + kind.word + " selected for ad unlock");
    return;
  }
  const int c = currentTruckIndex;
  // Set before the refresh below, which reads it: the unlocked item then shows the plain select
  // button at once.
  PrefsStore::SetInt(keys::HasEverWatchedCustomizationAd, 1);
  PrefsStore::SetInt(keys::LookPurchased(kind.type, c, i), 1);
  (this->*kind.apply)(c, i);
  SaveSelection(kind.type, c, i);
  Log::Info(std::string(kind.type) + " " + N(i) + " for truck " + N(c) + " unlocked via ad.");
  // The preview index is still set here, so the price line changes from the price to "OWNED"
  // instead of going blank.
  UpdateCustomizationButtonsUI(c);
  UpdateCustomizationPriceText(c);
  ShowPurchaseSuccess();
  noInternetPanel->SetActive(false);
  PrefsStore::Save();
}

// --- leaving the panel ---

void GarageManager::OnExitCheckCustomizationPurchase() {
  // With neither row on preview there is nothing unpaid, so the panel closes without a question.
  if (previewColorIndex >= 0)
    CheckColorPurchase();
  else if (previewTextureIndex < 0)
    ExitCustomizationSelection();
  else
    CheckTexturePurchase();
}

void GarageManager::CheckColorPurchase() { CheckPurchase(ColorKind()); }
void GarageManager::CheckTexturePurchase() { CheckPurchase(TextureKind()); }

// Closes the panel at once for a free or bought item, otherwise opens the prompt and leaves the
// panel up until it is answered. The price test lets free items pass, as IsPurchased alone would
// not count them.
void GarageManager::CheckPurchase(const LookKind& kind) {
  const int t = currentTruckIndex;
  const int i = this->*kind.preview;
  TruckCustomization* set = SetOf(t);
  const int price = !set ? 0 : kind.type == keys::KindColor ? set->ColorPrice(i) : set->TexturePrice(i);
  if (price == 0 || IsPurchased(kind.type, t, i)) {
    ExitCustomizationSelection();
    return;
  }
  // Kept for the answer, which ApplyPurchase and RevertPurchase take. The kind's type is stored as
  // text, and ApplyPurchase turns it back into a row.
  currentPurchaseTruckIndex = t;
  currentPurchaseItemIndex = i;
  currentPurchaseType = std::string(kind.type);
  if (confirmPurchaseText)
    confirmPurchaseText->SetText("UnApplied Changed!! Do You Want to Buy this " + std::string(kind.word) + " for " +
                                 N(price) + " Cash Or Want To Cancel?");
  if (confirmPurchasePanel) confirmPurchasePanel->SetActive(true);
}

// Goes back one level, to the truck selection and not to the main menu. It changes panels only and
// leaves the preview members alone.
void GarageManager::ExitCustomizationSelection() {
  TruckSelectionPanel->SetActive(true);
  CustomizationPanel->SetActive(false);
}

// The yes answer for a colour or texture. It works from the pending truck and item, not from the
// preview, so it still knows its item if the preview has ended.
void GarageManager::ApplyPurchaseOfLook(const LookKind& kind) {
  const int t = currentPurchaseTruckIndex;
  const int i = currentPurchaseItemIndex;
  TruckCustomization* set = SetOf(t);
  // Guards against a pending item that has no look to paint, so that nothing is charged for it.
  if (!set || i < 0 || i >= kind.count(*set)) return;
  const int price = kind.type == keys::KindColor ? set->ColorPrice(i) : set->TexturePrice(i);
  const int balance = Balance();
  // A repeated answer finds the key already written and skips the charge; the item is then only
  // painted and saved.
  if (!ItemOwned(kind, t, i)) {
    if (balance < price) {
      // The prompt stays open here, which leaves the player the choice to cancel.
      ShowNotEnoughCoins();
      return;
    }
    PrefsStore::SetInt(keys::TotalCash, CashManager::Moved(balance, -static_cast<long long>(price)));
    PrefsStore::SetInt(keys::LookPurchased(kind.type, t, i), 1);
    PrefsStore::Save();
    ShowPurchaseSuccess();
  }
  (this->*kind.apply)(t, i);
  SaveSelection(kind.type, t, i);
  UpdateCustomizationButtonsUI(t);
  UpdateCustomizationPriceText(t);
  UpdateCoinsUI();
  if (confirmPurchasePanel) confirmPurchasePanel->SetActive(false);
  // Comes after SaveSelection, so the store already names the new item when the preview is undone.
  // It also clears the preview indices, which takes the offer off the panel.
  RevertPreviewChanges();
}

}  // namespace truck
