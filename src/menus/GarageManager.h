#pragma once
// The garage controller. It shows the truck catalogue one truck at a time in the showroom (each
// truck drops in with a puff of smoke), sells trucks for coins or an advert, selects one, and
// owns each truck's paint colours and body textures (preview, keep, buy, advert unlock, and the
// prompt on leaving with an unpaid item on show).
//
// `currentTruckIndex` is the truck shown in the garage and the one driven in the levels: it
// indexes every per-truck array of the play scenes. It names the run's session (core/Session.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Session.h"
#include "menus/TruckCustomization.h"
#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace truck {

class GarageManager : public Component {
 public:
  static inline int& currentTruckIndex = session.truck;

  static constexpr double kMessageTime = 2.0;  // s a purchase message stays up
  static constexpr double kDropTime = 0.5;     // s a truck takes to drop into its place

  // --- scene data ---
  Ref<Text> coinsText;
  Ref<GameObject> notEnoughCoinsPanel;
  Ref<GameObject> purchaseSuccessPanel;
  Ref<GameObject> noInternetPanel;
  Ref<Button> nextTruckButton, prevTruckButton;
  Ref<Button> selectTruckButton;  // label "SELECT" or "SELECTED"
  Ref<Button> buyTruckButton;     // label "BUY - {price}"
  Ref<Button> watchAdForTruckButton;
  Ref<Text> truckPriceText;
  Ref<GameObject> truckLockedImage;
  Array<Ref<GameObject>> truckSpecPanels;
  Array<Ref<GameObject>> truckModels;  // its length is the catalogue's size
  Array<std::shared_ptr<Material>> truckMaterials;  // paintable body of each truck
  Array<int> truckPrices;  // coins; 0 = free
  Array<std::shared_ptr<Texture>> defaultTextures;  // factory body textures
  Array<std::shared_ptr<Texture>> whiteTextures;    // plain body textures under a paint colour
  Array<Ref<TruckCustomization>> trucks;
  float truckDropHeight = 5;     // m above its place a truck drops from
  float smokeEffectDelay = 0.5;  // s between landing and the smoke
  Ref<ParticleSystem> smokeParticleEffect, smokeParticleEffect2;
  Ref<GameObject> confirmPurchasePanel;
  Ref<GameObject> MainMenuPanel, TruckSelectionPanel, CustomizationPanel;
  Ref<Text> confirmPurchaseText;

  // --- state ---
  int coins = 0;  // the balance as last read, for log lines
  int selectedTruckIndex = -1;
  Color currentEmissionColor{0, 0, 0, 0}, currentAlbedoColor{0, 0, 0, 0};
  int previewColorIndex = -1, previewTextureIndex = -1, currentTruckForPreview = -1;
  bool isPreviewing = false;
  std::vector<Vec3> originalTruckPositions;
  std::vector<Color> defaultAlbedoColors, defaultEmissionColors;
  int currentPurchaseTruckIndex = -1, currentPurchaseItemIndex = -1;
  std::string currentPurchaseType;  // "Truck", "Color" or "Texture"

  void Awake() override;

  // --- trucks ---
  void ChangeTruck(int dir);
  void ShowTruck(int index);
  void UpdateNavigationButtons();
  void UpdateTruckUI(int index);
  void UpdateCoinsUI();
  bool IsPurchased(std::string_view type, int truck, int index) const;
  bool TruckOwned(int truck) const;  // the ownership rule
  void BuyCurrentTruck();
  void UnlockCurrentTruckWithAd();
  void UnlockTruckWithAd();
  void SelectCurrentTruck();
  void ApplyCustomizationPanelForSelectedTruck();
  void OnExitCheckTruckPurchase();
  void ApplyPurchase();
  void RevertPurchase();
  void ShowPurchaseSuccess();
  void ShowNotEnoughCoins();
  void HidePurchaseSuccess();
  void HideNotEnoughCoins();
  void DebugTruckOwnership(int truckIndex);

  // --- customisation ---
  void LinkAllCustomizationButtons();
  void PreviewColor(int truckIndex, int colIndex);
  void PreviewTexture(int truckIndex, int texIndex);
  void ApplyColorPreview(int truck, int index);
  void ApplyTexturePreview(int truck, int index);
  void ApplyColor(int truck, int index);
  void ApplyTexture(int truck, int index);
  void ApplyDefaultAppearance(int index);
  void SelectCustomization(int truckIndex);
  void SaveSelection(std::string_view type, int truck, int index);
  void TryBuyCustomization(int truckIndex);
  void TryBuyColor(int truck, int index);
  void TryBuyTexture(int truck, int index);
  void UnlockCurrentCustomizationAd(int truckIndex);
  void CustomizationUnlockwithAd();
  void UnlockCurrentColorWithAd();
  void UnlockCurrentTextureWithAd();
  void RevertPreviewChanges();
  void UpdateCustomizationButtonsUI(int truckIndex);
  void UpdateCustomizationPriceText(int truckIndex);
  void OnExitCheckCustomizationPurchase();
  void CheckColorPurchase();
  void CheckTexturePurchase();
  void ExitCustomizationSelection();

 private:
  struct LookKind;  // what differs between the colour and the texture row
  static const LookKind& ColorKind();
  static const LookKind& TextureKind();
  int TruckCount() const { return truckModels.Length(); }
  int Balance();  // reads the stored balance into `coins`
  Material* Body(int truck) const;
  TruckCustomization* SetOf(int truck) const;
  bool ItemOwned(const LookKind& kind, int truck, int index) const;
  void ShowCustomizationPanel(int truck);
  void ExitTruckSelection();
  void RecordLooks() const;
  void Preview(const LookKind& kind, int truck, int index);
  void TryBuy(const LookKind& kind, int truck, int index);
  void UnlockPreviewedWithAd(const LookKind& kind);
  void CheckPurchase(const LookKind& kind);
  void UpdateRow(const LookKind& kind, TruckCustomization& set, int truck);
  void ApplyPurchaseOfLook(const LookKind& kind);
  void EndPreview();
  Sequence Drop(Ref<GameObject> truck, Vec3 target);
};

}  // namespace truck
