// The alert box of the shipped menu in its three styles: which buttons show, what a tap on the
// panel does, the callbacks, the auto-hide count and its restart, and the box's size.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "core/ProgressKeys.h"
#include "menus/AlertMessage.h"
#include "menus/MenuScenePaths.h"

namespace truck {
namespace {

// Shows alerts through the AlertMessage instance, acts on them by tapping buttons or clicking the
// panel, and reads the outcome from the active state and texts of the scene's objects. The steps
// of a test share one box, so callbacks, texts and a running count can carry over from one alert
// to the next, and several tests rely on that. The timed checks sit just before and just after the
// moment a count should end.
constexpr const char* kPanel = menuscene::kAlertPanel;

class AlertTest : public testing::MenuTest {
 protected:
  // The constructor runs before SetUp, so the setting is already stored when the menu opens.
  AlertTest() { PrefsStore::SetInt(keys::Privacy, 1); }
  void SetUp() override { Open(false); }

  AlertMessage& alert() { return *AlertMessage::Instance; }
  std::string Part(const std::string& p) { return std::string(kPanel) + "/Dialogue/" + p; }
  bool Up() { return Active(kPanel); }
  // A tap on the panel beside the buttons.
  void TapPanel() {
    // Fires the click at the panel itself, not at a button. Without a PointerEvents component the
    // tap does nothing and the alert stays up.
    if (auto* events = Obj(kPanel).GetComponent<PointerEvents>()) events->Fire(PointerEvents::Kind::PointerClick);
  }
};

TEST_F(AlertTest, EachStyleShowsItsButtonsAndOnlyTheButtonlessOnesCloseOnATapBesideThem) {
  struct Case {
    const char* style;
    bool yes, no, ok, closesOnTap;
  } cases[] = {{"ok", false, false, true, false},
               {"yesno", true, true, false, false},
               {"autohide", false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const std::string style = c.style;
    if (style == "ok") alert().ShowAlert_Ok("Title", "Message");
    if (style == "yesno") alert().ShowAlert_YesNo("Title", "Message", {}, {});
    // No time is run in this loop, so the tap closes the box, not the count of 30.
    if (style == "autohide") alert().ShowAlert_AutoHide("Title", "Message", 30);
    ASSERT_TRUE(Up());
    EXPECT_EQ(TextOf(Part("TitleBox/Title")), "Title");
    EXPECT_EQ(TextOf(Part("Message")), "Message");
    EXPECT_EQ(Active(Part("Yes")), c.yes);
    EXPECT_EQ(Active(Part("No")), c.no);
    EXPECT_EQ(Active(Part("Ok")), c.ok);
    TapPanel();
    EXPECT_EQ(Up(), !c.closesOnTap);
    // Takes down the alerts that ignored the tap, so that each style starts from a hidden panel.
    alert().HideAlert();
  }
  // Hiding takes down the panel only; the box object around it stays active for the next alert.
  ASSERT_TRUE(Active(menuscene::kAlertBox));
  alert().ShowAlert_Ok("Title", "Message");
  ASSERT_TRUE(Tap(Part("Ok")));
  EXPECT_FALSE(Up());
}

TEST_F(AlertTest, YesAndNoCallTheirCallbackOnceAndTheCallbacksStayUntilTheNextQuestion) {
  int yes = 0, no = 0;
  alert().ShowAlert_YesNo("Quit?", "Leave the yard?", [&] { ++yes; }, [&] { ++no; });
  ASSERT_TRUE(Tap(Part("Yes")));
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_FALSE(Up());
  // Called directly because the button is hidden along with the panel by now.
  alert().OnClick_NoButton();  // stored from the last question
  EXPECT_EQ(no, 1);

  int second = 0;
  alert().ShowAlert_YesNo("Again?", "", [&] { ++second; }, nullptr);
  ASSERT_TRUE(Tap(Part("No")));  // no callback for no: only closes
  EXPECT_FALSE(Up());
  EXPECT_EQ(second, 0);
  EXPECT_EQ(yes, 1);
}

TEST_F(AlertTest, AnEmptyTitleHidesTheTitleBox) {
  alert().ShowAlert_Ok("", "Only a message");
  // activeSelf reads the title box's own flag, whatever its parents' state. The second alert shows
  // that a title brings the box back.
  EXPECT_FALSE(Obj(Part("TitleBox")).activeSelf());
  alert().ShowAlert_Ok("Notice", "A message");
  EXPECT_TRUE(Obj(Part("TitleBox")).activeSelf());
}

TEST_F(AlertTest, AutoHideClosesAfterItsTimeRestartsOnANewOneAndLeavesAButtonedAlertUp) {
  alert().ShowAlert_AutoHide("Saved", "", 2);
  Run(1.9);
  EXPECT_TRUE(Up());
  Run(0.2);
  EXPECT_FALSE(Up());

  // A second one while the first counts starts the count again with its own time.
  alert().ShowAlert_AutoHide("One", "", 2);
  // The first count would end at 2.0 and the second, begun at 1.5, ends at 3.5. The check at 2.5
  // lies between them, and the one at 3.6 comes after both.
  Run(1.5);
  alert().ShowAlert_AutoHide("Two", "", 2);
  Run(1.0);
  EXPECT_TRUE(Up());
  EXPECT_EQ(TextOf(Part("TitleBox/Title")), "Two");
  Run(1.1);
  EXPECT_FALSE(Up());

  // A buttoned alert shown meanwhile is not closed by the count.
  alert().ShowAlert_AutoHide("Short", "", 1);
  // The count would end at 1.0, half a second after the buttoned alert appears; the check comes at
  // 1.5.
  Run(0.5);
  alert().ShowAlert_Ok("Important", "Read this");
  Run(1.0);
  EXPECT_TRUE(Up());
  EXPECT_EQ(TextOf(Part("TitleBox/Title")), "Important");
}

TEST_F(AlertTest, TheMessageBoxTakesTheCanvasWidthLessThePaddingAndTheWrappedHeight) {
  const std::string message(400, 'm');
  alert().ShowAlert_Ok("Long", message);
  const UIRect& box = *Obj(std::string(kPanel) + "/Dialogue").GetComponent<UIRect>();
  // 1920 less the padding leaves 1536, and the height below must be measured at that same width.
  const float width = 1920 * 0.8f;
  EXPECT_FLOAT_EQ(alert().GetCanvasMaxWidth(), width);
  EXPECT_FLOAT_EQ(box.size.x, width);
  const Text& text = *Obj(Part("Message")).GetComponent<Text>();
  EXPECT_FLOAT_EQ(box.size.y, text.PreferredHeight(width));
  EXPECT_GT(text.Lines(width).size(), 1u);
  EXPECT_EQ(text.overflow, Text::VerticalOverflow::Overflow);
}

TEST_F(AlertTest, ASecondAlertBoxGivesWayToTheFirst) {
  // Taken before the second box exists, so the last check compares against the original.
  AlertMessage* first = AlertMessage::Instance.get();
  auto second = GameObject::Create("SecondAlert");
  second->AddComponent<AlertMessage>();
  // The second box is checked after a frame has run; its handle then tests false because the
  // object is gone.
  runtime.Frame();
  EXPECT_FALSE(second);  // destroyed
  EXPECT_EQ(AlertMessage::Instance.get(), first);
}

}  // namespace
}  // namespace truck
