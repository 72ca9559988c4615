/*
 * Runs one alert at a time on a shared panel. A show operation first settles whether a tap on the
 * panel closes it, then fills in the texts and buttons, and last opens the panel and sizes the box
 * to the message. showAlertCalled links the timed alerts with the others: a running auto-hide
 * count reads it to stop without hiding the alert that took its place.
 */
#include "menus/AlertMessage.h"

#include "platform/Time.h"

namespace truck {

void AlertMessage::Awake() { KeepFirstInstance(*this, Instance, /*persistent=*/false); }

void AlertMessage::OnDestroy() {
  // Only the box that holds the slot clears it, so destroying a second one leaves the first
  // reachable.
  if (Instance.get() == this) Instance.Reset();
}

void AlertMessage::Start() {
  auto self = std::static_pointer_cast<AlertMessage>(shared_from_this());
  // The listeners hold a weak reference: they do not keep the box alive, and a click after its
  // destruction does nothing.
  std::weak_ptr<AlertMessage> weak = self;
  auto bind = [weak](const Ref<Button>& b, void (AlertMessage::*op)()) {
    if (b) b->onClick.AddListener([weak, op] {
        if (auto a = weak.lock(); a && !a->IsDestroyed()) (a.get()->*op)();
      });
  };
  bind(yesButton, &AlertMessage::OnClick_YesButton);
  bind(noButton, &AlertMessage::OnClick_NoButton);
  bind(okayButton, &AlertMessage::HideAlert);
}

// The panel starts out closing on a tap; each show operation then changes this to suit its kind of
// alert.
void AlertMessage::OnEnable() { RegisterCloseEvent(); }
void AlertMessage::OnDisable() { UnregisterCloseEvent(); }

void AlertMessage::RegisterCloseEvent() {
  if (!alertPanel) return;
  auto* events = alertPanel->GetComponent<PointerEvents>();
  if (!events) events = &alertPanel->AddComponent<PointerEvents>();
  auto& click = events->EntryFor(PointerEvents::Kind::PointerClick).callback;
  // One close handler is enough however often an alert asks for it.
  if (click.RuntimeListenerCount() > 0) return;
  std::weak_ptr<AlertMessage> weak = std::static_pointer_cast<AlertMessage>(shared_from_this());
  click.AddListener([weak] {
    if (auto a = weak.lock(); a && !a->IsDestroyed()) a->HideAlert();
  });
}

void AlertMessage::UnregisterCloseEvent() {
  if (!alertPanel) return;
  if (auto* events = alertPanel->GetComponent<PointerEvents>()) {
    // The entries go first, so the close handler is gone whatever the moment at which Destroy
    // takes effect.
    events->entries.clear();
    Destroy(*events);
  }
}

void AlertMessage::SetAlertPanelTexts(const std::string& title, const std::string& message) {
  titleText->SetText(title);
  messageText->SetText(message);
}

void AlertMessage::SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton) {
  yesButton->gameObject().SetActive(showYesButton);
  noButton->gameObject().SetActive(showNoButton);
  okayButton->gameObject().SetActive(showOkayButton);
}

void AlertMessage::Display(const std::string& title, const std::string& message, bool yes, bool no,
                           bool ok) {
  SetAlertPanelTexts(title, message);
  SetAlertPanelButtons(yes, no, ok);
  if (GameObject* titleBox = titleText->gameObject().parent()) titleBox->SetActive(!title.empty());
}

void AlertMessage::ShowAlert_Ok(const std::string& title, const std::string& message) {
  showAlertCalled = true;
  // Without the tap handler, a stray touch on the panel cannot dismiss the alert before OK is
  // pressed.
  UnregisterCloseEvent();
  Display(title, message, false, false, true);
  ShowAlertPanel();
}

void AlertMessage::ShowAlert_YesNo(const std::string& title, const std::string& message,
                                   std::function<void()> yes, std::function<void()> no) {
  showAlertCalled = true;
  UnregisterCloseEvent();
  Display(title, message, true, true, false);
  // Both callbacks are replaced together, so none is left over from an earlier question. Either
  // may be empty; its button then just closes the box.
  Yes = std::move(yes);
  No = std::move(no);
  ShowAlertPanel();
}

void AlertMessage::ShowAlert(const std::string& title, const std::string& message) {
  showAlertCalled = true;
  RegisterCloseEvent();
  Display(title, message, false, false, false);
  ShowAlertPanel();
}

void AlertMessage::ShowAlert_AutoHide(const std::string& title, const std::string& message,
                                      float maxDisplayTime) {
  // Cleared because the count started below would otherwise end at once on the flag of the alert
  // that this one replaces.
  showAlertCalled = false;
  RegisterCloseEvent();
  Display(title, message, false, false, false);
  // An earlier count left running would close this alert at its own, sooner time.
  if (autoHide_) StopSequence(autoHide_);
  autoHide_ = StartSequence(ShowAndHideAlert(maxDisplayTime));
}

Sequence AlertMessage::ShowAndHideAlert(float displayTime) {
  ShowAlertPanel();
  double elapsed = 0;
  // Adds up frame times, so the alert ends on the first frame at or past the limit: 2 s at 0.5 s a
  // frame takes four frames. A limit of 0 or less skips the loop and hides the panel right away.
  while (elapsed < displayTime && !showAlertCalled) {
    co_await NextFrame();
    elapsed += Time::deltaTime();
  }
  // A buttoned or tap-to-close alert shown meanwhile stays up.
  if (!showAlertCalled) HideAlert();
}

void AlertMessage::ShowAlertPanel() {
  alertPanel->SetActive(true);
  messageText->wordWrap = true;
  messageText->overflow = Text::VerticalOverflow::Overflow;
  // The text wraps at the width it is given, so one pass finds the wrapped height.
  const float width = GetCanvasMaxWidth();
  // Only the height follows the message; the box takes the full permitted width even for a short
  // text.
  dialogueBoxRect->size = {width, messageText->PreferredHeight(width)};
}

float AlertMessage::GetCanvasMaxWidth() const {
  // With the default padding of 20, a canvas 1000 wide gives 1000 * (1 - 0.2) = 800.
  return canvasRect->size.x * (1.0f - static_cast<float>(paddingPercentageHorizontal) / 100.0f);
}

void AlertMessage::HideAlert() {
  showAlertCalled = false;
  alertPanel->SetActive(false);
}

void AlertMessage::OnClick_YesButton() {
  if (Yes) Yes();
  HideAlert();
}

void AlertMessage::OnClick_NoButton() {
  if (No) No();
  HideAlert();
}

TRUCK_REGISTER_COMPONENT(AlertMessage, [](auto& c) {
  c.Field("alertPanel", &AlertMessage::alertPanel);
  c.Field("titleBoxRect", &AlertMessage::titleBoxRect);
  c.Field("titleText", &AlertMessage::titleText);
  c.Field("dialogueBoxRect", &AlertMessage::dialogueBoxRect);
  c.Field("messageText", &AlertMessage::messageText);
  c.Field("paddingPercentageHorizontal", &AlertMessage::paddingPercentageHorizontal);
  c.Field("yesButton", &AlertMessage::yesButton);
  c.Field("noButton", &AlertMessage::noButton);
  c.Field("okayButton", &AlertMessage::okayButton);
  c.Field("canvasRect", &AlertMessage::canvasRect);
  c.Field("tempText", &AlertMessage::tempText);
  c.Field("showAlertCalled", &AlertMessage::showAlertCalled);
  c.Instance(&AlertMessage::Instance);
  c.Op("HideAlert", &AlertMessage::HideAlert);
  c.Op("OnClick_YesButton", &AlertMessage::OnClick_YesButton);
  c.Op("OnClick_NoButton", &AlertMessage::OnClick_NoButton);
});

}  // namespace truck
