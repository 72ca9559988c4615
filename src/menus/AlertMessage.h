#pragma once
// The one alert box of a scene: a title and a message with an OK button, with Yes and No
// buttons that call back the caller, or without buttons, closing on a tap on the panel or after
// a given time. The component sits on an object that stays active; `alertPanel` is what shows.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class AlertMessage : public Component {
 public:
  // --- scene data ---
  Ref<GameObject> alertPanel;
  Ref<UIRect> titleBoxRect;  // no operation uses it
  Ref<Text> titleText;       // its parent object is the title box, hidden for an empty title
  Ref<UIRect> dialogueBoxRect;  // the message box, sized to the message
  Ref<Text> messageText;
  int paddingPercentageHorizontal = 20;  // % of the canvas width left free beside the box
  Ref<Button> yesButton;
  Ref<Button> noButton;
  Ref<Button> okayButton;
  Ref<UIRect> canvasRect;  // its width is the canvas width
  Ref<Text> tempText;      // no operation uses it

  // --- state ---
  std::function<void()> Yes;
  std::function<void()> No;
  bool showAlertCalled = false;  // a buttoned or tap-to-close alert is up

  static inline Ref<AlertMessage> Instance;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ShowAlert_Ok(const std::string& title, const std::string& message);
  void ShowAlert_YesNo(const std::string& title, const std::string& message,
                       std::function<void()> yes, std::function<void()> no);
  void ShowAlert_AutoHide(const std::string& title, const std::string& message,
                          float maxDisplayTime);
  void HideAlert();
  void OnClick_YesButton();
  void OnClick_NoButton();

  // The widest the message box may grow: the canvas width less the padding.
  float GetCanvasMaxWidth() const;

 private:
  void ShowAlert(const std::string& title, const std::string& message);
  void ShowAlertPanel();
  void SetAlertPanelTexts(const std::string& title, const std::string& message);
  void SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton);
  void Display(const std::string& title, const std::string& message, bool yes, bool no, bool ok);
  void RegisterCloseEvent();
  void UnregisterCloseEvent();
  Sequence ShowAndHideAlert(float displayTime);

  SequenceHandle autoHide_;  // the running auto-hide count, none before the first
};

}  // namespace truck
