#pragma once
// The companion panel controller: shows the companions one at a time, flies the menu camera to
// a viewpoint in front of each, plays the companion's voice line, sells companions for coins or
// an advert and selects one. The selection travels to the levels through "SelectedCompanion";
// the level set-up seats the selected companion in the driven truck's cab.
//
// `currentCompanionIndex` is the companion shown in the panel; it names the run's session
// (core/Session.h), never stored.
#include <memory>
#include <string_view>

#include "core/Session.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Rendering.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class CompanionManager : public Component {
 public:
  static inline int& currentCompanionIndex = session.companion;
  // The controller of the loaded menu scene, set when it is created; empty until then.
  static inline Ref<CompanionManager> instance;

  static constexpr double kMessageTime = 2.0;       // s a purchase message stays up
  static constexpr float kCameraArrivedDistance = 0.1f;  // m: the flight ends this close ...
  static constexpr float kCameraArrivedAngle = 1.0f;     // ... and within this many degrees

  // --- scene data ---
  Ref<Text> coinsText;
  Ref<GameObject> notEnoughCoinsPanel, purchaseSuccessPanel;
  Ref<GameObject> noInternetPanel;
  Ref<Button> nextCompanionButton, prevCompanionButton;
  Ref<Button> selectCompanionButton;  // label "SELECT" or "SELECTED"
  Ref<Button> buyCompanionButton;     // label "BUY - {price}"
  Ref<Button> watchAdForCompanionButton;
  Ref<Text> companionPriceText;
  Ref<GameObject> companionLockedImage;
  Array<Ref<GameObject>> companionModels;  // its length is the number of companions
  Array<int> companionPrices;              // coins; 0 = free
  Array<std::shared_ptr<AudioClip>> companionVoices;
  Ref<Camera> mainCamera;
  Array<Ref<GameObject>> companionCameraPositions;  // a viewpoint per companion
  float cameraMoveSpeed = 2;      // 1/s: share of the remaining way covered per second
  float cameraRotationSpeed = 2;  // 1/s: the same for the rotation

  // --- state ---
  int coins = 0;  // the balance as last read, for log lines
  int selectedCompanionIndex = -1;
  Ref<AudioSource> audioSource;
  bool isCameraMoving = false;
  Ref<GameObject> targetCameraTransform;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void CompanionSelection();
  void ChangeCompanion(int dir);
  void ShowCompanion(int c);
  void UpdateCompanionUI(int c);
  void MoveCameraToCompanion(int c);
  void PlayCompanionVoice(int c);
  void UpdateNavigationButtons();
  void UpdateCoinsUI();
  bool IsPurchased(std::string_view type, int companion, int index) const;
  bool CompanionOwned(int companion) const;  // the ownership rule
  void BuyCurrentCompanion();
  void UnlockCurrentCompanionWithAd();
  void UnlockCompanionWithAd();
  void SelectCurrentCompanion();
  void turnoffCamera();
  void ShowPurchaseSuccess();
  void ShowNotEnoughCoins();
  void HidePurchaseSuccess();
  void HideNotEnoughCoins();

 private:
  int Count() const { return companionModels.Length(); }
  int Balance();
  void SetOrbitEnabled(bool on);
  void Present(int c);
};

}  // namespace truck
