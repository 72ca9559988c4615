#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "platform/UI.h"

namespace truck {
namespace {

// A panel as the window lays it out (y down): PLAY and SHOP side by side, a volume slider
// below them, a toggle below that and the panel's BACK button at the bottom left.
class UIFocusTest : public testing::RuntimeTest {
 protected:
  void SetUp() override {
    LoadBuilt("Panel", [this] {
      auto root = GameObject::Create("Settings");
      play = Add<Button>(*root, "Play");
      shop = Add<Button>(*root, "Shop");
      volume = Add<Slider>(*root, "Volume");
      vsync = Add<Toggle>(*root, "Vsync");
      back = Add<Button>(*root, "BackButton");
    });
    runtime.Frame();
    play->onClick.AddListener([this] { pressed.push_back("play"); });
    shop->onClick.AddListener([this] { pressed.push_back("shop"); });
    back->onClick.AddListener([this] { pressed.push_back("back"); });
    focus.SetControls({{play, 100, 100, 200, 60},
                       {shop, 400, 100, 200, 60},
                       {volume, 100, 200, 500, 30},
                       {vsync, 100, 260, 40, 40},
                       {back, 20, 400, 120, 50}});
  }
  template <class T>
  T* Add(GameObject& parent, const std::string& name) {
    return &GameObject::Create(name, &parent)->AddComponent<T>();
  }
  std::string Focused() const { return focus.focused() ? focus.focused()->gameObject().name() : ""; }

  UIFocus focus;
  Button *play = nullptr, *shop = nullptr, *back = nullptr;
  Slider* volume = nullptr;
  Toggle* vsync = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(UIFocusTest, ArrowsAndTabMoveTheFocusInReadingOrderAndThroughSpace) {
  using S = UIFocus::Step;
  struct Case {
    S step;
    const char* focused;
  };
  const Case cases[] = {
      {S::Down, "Play"},      // the first move takes the focus: the first control in reading order
      {S::Right, "Shop"},     {S::Right, "Shop"},  // nothing further right: the focus stays
      {S::Down, "Volume"},    {S::Down, "Vsync"},  {S::Down, "BackButton"},
      {S::Next, "Play"},      // Tab wraps round
      {S::Previous, "BackButton"}, {S::Up, "Vsync"}, {S::Next, "BackButton"},
  };
  for (const Case& c : cases) {
    focus.Move(c.step);
    EXPECT_EQ(Focused(), c.focused);
  }
}

TEST_F(UIFocusTest, EnterPressesTheFocusedControlAndEscPressesTheBackButton) {
  EXPECT_FALSE(focus.Press());  // nothing focused yet
  focus.Move(UIFocus::Step::Next);
  focus.Move(UIFocus::Step::Right);
  EXPECT_TRUE(focus.Press());
  focus.Move(UIFocus::Step::Down);
  focus.Move(UIFocus::Step::Down);
  EXPECT_TRUE(focus.Press());
  EXPECT_TRUE(vsync->isOn());
  EXPECT_TRUE(focus.Back());
  EXPECT_EQ(pressed, (std::vector<std::string>{"shop", "back"}));
  // A panel without a back button leaves Esc to the game.
  focus.SetControls({{play, 100, 100, 200, 60}});
  EXPECT_FALSE(focus.Back());
}

TEST_F(UIFocusTest, AFocusedSliderStepsWithLeftAndRightAndAGoneControlLosesTheFocus) {
  focus.Move(UIFocus::Step::Next);
  focus.Move(UIFocus::Step::Down);
  ASSERT_EQ(Focused(), "Volume");
  focus.Move(UIFocus::Step::Right);
  focus.Move(UIFocus::Step::Right);
  EXPECT_NEAR(volume->value(), 0.2f, 1e-5f);
  focus.Move(UIFocus::Step::Left);
  EXPECT_NEAR(volume->value(), 0.1f, 1e-5f);
  // The panel closed: its controls are no longer reachable, and nothing is pressed.
  focus.SetControls({{shop, 400, 100, 200, 60}});
  EXPECT_EQ(focus.focused(), nullptr);
  EXPECT_FALSE(focus.Press());
}

}  // namespace
}  // namespace truck
