// The companion panel: browsing with the camera flight and the voices, buying, the advert
// unlock and selection, and the orbit control handed back.
#include <gtest/gtest.h>

#include "SceneText.h"
#include "TestRuntime.h"
#include "core/ProgressKeys.h"
#include "menus/CompanionManager.h"
#include "menus/RG_RotateAround.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace truck {
namespace {

// Three companions, each covering a different case: A is free with a voice and a viewpoint, B
// costs 800 and has a viewpoint but no voice, and C costs 1500 and has a voice but no viewpoint.
// The three lists are matched by index, so the nulls must stay in place. Only the select button
// has its onClick written in the scene; the others are known to the manager through its button
// fields.
constexpr const char* kScene = R"({"objects": [
  {"name": "Target"},
  {"name": "Camera", "transform": {"position": [0, 2, -10]},
   "components": [{"Camera": {}}, {"RG_RotateAround": {"target": "Target", "dragArea": null, "rotationSpeed": 0}}]},
  {"name": "Companions", "components": [{"CompanionManager": {
    "coinsText": "UI/Coins", "notEnoughCoinsPanel": "UI/NotEnough", "purchaseSuccessPanel": "UI/Success",
    "noInternetPanel": "UI/NoInternet", "nextCompanionButton": "UI/Next", "prevCompanionButton": "UI/Prev",
    "selectCompanionButton": "UI/Select", "buyCompanionButton": "UI/Buy", "watchAdForCompanionButton": "UI/WatchAd",
    "companionPriceText": "UI/Price", "companionLockedImage": "UI/Lock",
    "companionModels": ["Models/A", "Models/B", "Models/C"],
    "companionPrices": [0, 800, 1500],
    "companionVoices": [{"name": "voice_a_fixture", "length": 1.0}, null, {"name": "voice_c_fixture", "length": 1.0}],
    "mainCamera": "Camera",
    "companionCameraPositions": ["Views/A", "Views/B", null]}}]},
  {"name": "Models", "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C", "active": false}]},
  {"name": "Views", "children": [
    {"name": "A", "transform": {"position": [3, 1.6, 2], "rotation": [5, 200, 0]}},
    {"name": "B", "transform": {"position": [6, 1.6, 2], "rotation": [5, 160, 0]}}]},
  {"name": "UI", "children": [
    {"name": "Coins", "components": [{"Text": {}}]}, {"name": "Price", "components": [{"Text": {}}]},
    {"name": "Lock"}, {"name": "NotEnough", "active": false}, {"name": "Success", "active": false},
    {"name": "NoInternet", "active": false},
    {"name": "Next", "components": [{"Button": {}}]}, {"name": "Prev", "components": [{"Button": {}}]},
    {"name": "Select", "components": [{"Button": {"onClick": [{"target": "Companions#CompanionManager", "op": "SelectCurrentCompanion"}]}}], "children": [{"name": "Label", "components": [{"Text": {}}]}]},
    {"name": "Buy", "components": [{"Button": {}}], "children": [{"name": "Label", "components": [{"Text": {}}]}]},
    {"name": "WatchAd", "components": [{"Button": {}}]}]}]})";

// The constructor registers the scene text, Open loads it and usually opens the panel, and the
// tests then tap buttons or call the manager directly. Results are read back from the object tree,
// the stored preferences and the log.
class CompanionTest : public testing::RuntimeTest {
 protected:
  CompanionTest() {
    // The index is static and would otherwise carry over from an earlier test.
    CompanionManager::currentCompanionIndex = 0;
    // Online by default, as the advert test switches the connection off and the setting isn't part
    // of the scene.
    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    testing::AddSceneText(runtime, "Companions", kScene, "companions.json");
  }
  // The frame between loading and CompanionSelection lets the components start before the panel is
  // used. The ASSERT leaves only this helper, not the calling test. Loading again within a test
  // gives fresh panels and buttons, while stored preferences stay.
  void Open(bool panel = true) {
    ASSERT_TRUE(runtime.LoadNow("Companions"));
    runtime.Frame();
    if (panel) companions().CompanionSelection();
  }
  CompanionManager& companions() { return *CompanionManager::instance; }
  GameObject& Obj(const std::string& path) { return *GameObject::FindInList(runtime.roots(), path); }
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  std::string TextOf(const std::string& path) { return Obj(path).GetComponent<Text>()->text; }
  // Returns what Press reports, which is false for a button that can't be pressed; tests use this
  // to check that browsing stops at the end.
  bool Tap(const std::string& path) { return Obj(path).GetComponent<Button>()->Press(); }
  int Balance() { return PrefsStore::GetInt(keys::TotalCash); }
  RG_RotateAround& orbit() { return *Obj("Camera").GetComponent<RG_RotateAround>(); }
  Transform& camera() { return Obj("Camera").transform(); }
  // The number of voices held by the manager's audio source, used to tell whether a companion's
  // line was started.
  int Voices() { return static_cast<int>(companions().audioSource->voices().size()); }
};

// Being shown, owned and selected are three separate states. A is shown and owned because its
// price is 0, but it reads SELECTED only after the tap has stored the choice.
TEST_F(CompanionTest, WithNothingSelectedThePanelOpensOnTheFirstFreeCompanionNotLabelledSelected) {
  Open();
  EXPECT_EQ(CompanionManager::currentCompanionIndex, 0);
  EXPECT_TRUE(Active("Models/A"));
  EXPECT_EQ(TextOf("UI/Price"), "OWNED");
  EXPECT_EQ(TextOf("UI/Select/Label"), "SELECT");
  EXPECT_FALSE(orbit().enabled()) << "the flight takes the camera from its orbit";
  EXPECT_EQ(Voices(), 1);
  ASSERT_TRUE(Tap("UI/Select"));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedCompanion, -1), 0);
  EXPECT_EQ(TextOf("UI/Price"), "SELECTED");
  companions().turnoffCamera();
  EXPECT_TRUE(orbit().enabled());
}

// Follows the flight frame by frame, so that it proves both that the camera arrives and that it
// doesn't go on after arriving. It then browses to B and C for the missing voice and the missing
// viewpoint.
TEST_F(CompanionTest, TheCameraFliesToEachViewpointAndStopsWithinATenthOfAMetreAndADegree) {
  Open();
  EXPECT_TRUE(companions().isCameraMoving);
  const Transform& view = Obj("Views/A").transform();
  int frames = 0;
  // The limit of 2000 frames turns a flight that never ends into a failure at the check after the
  // loop instead of a hang.
  while (companions().isCameraMoving && frames < 2000) {
    runtime.Frame();
    ++frames;
    if (companions().isCameraMoving) {
      // Both limits must hold at once. At 0.05 m and 3 degrees the flight may go on; at 0.05 m and
      // 0.5 degrees it must have stopped within the same frame.
      const bool arrived = Distance(camera().position(), view.position()) < 0.1f &&
                           AngleBetween(camera().rotation(), view.rotation()) < 1.0f;
      ASSERT_FALSE(arrived) << "kept flying after arriving, frame " << frames;
    }
  }
  EXPECT_FALSE(companions().isCameraMoving);
  EXPECT_LT(Distance(camera().position(), view.position()), 0.1f);
  EXPECT_LT(AngleBetween(camera().rotation(), view.rotation()), 1.0f);

  ASSERT_TRUE(Tap("UI/Next"));
  EXPECT_TRUE(companions().isCameraMoving);
  // A's line had been playing, so a count of 0 also shows that browsing clears the previous voice.
  EXPECT_EQ(Voices(), 0) << "companion B has no voice line";
  for (int i = 0; i < 2000 && companions().isCameraMoving; ++i) runtime.Frame();
  EXPECT_LT(Distance(camera().position(), Obj("Views/B").transform().position()), 0.1f);

  ASSERT_TRUE(Tap("UI/Next"));  // C has no viewpoint: the camera stays
  const Vec3 before = camera().position();
  runtime.Frame();
  EXPECT_FALSE(companions().isCameraMoving);
  EXPECT_EQ(camera().position(), before);
  EXPECT_FALSE(Tap("UI/Next")) << "the last companion";
  // Called directly to get past the button: the index itself must stay at 2, the last entry, and
  // not wrap round to 0.
  companions().ChangeCompanion(1);
  EXPECT_EQ(CompanionManager::currentCompanionIndex, 2);
}

// Tests both sides of the price limit: exactly 800 buys and leaves 0, while 799 is refused and
// stays whole. In neither case may a selection be stored.
TEST_F(CompanionTest, BuyingChargesThePriceOnceAndDoesNotSelect) {
  struct Case {
    int balance;
    bool bought;
  };
  for (const Case c : {Case{800, true}, Case{799, false}}) {
    SCOPED_TRACE(c.balance);
    PrefsStore::SetInt(keys::TotalCash, c.balance);
    // Both cases share one set of preferences, so the purchase made by the first has to be cleared
    // before the second.
    PrefsStore::SetInt(keys::CompanionPurchased(1), 0);
    Open();
    companions().ChangeCompanion(1);
    EXPECT_EQ(TextOf("UI/Buy/Label"), "BUY - 800");
    ASSERT_TRUE(Tap("UI/Buy"));
    EXPECT_EQ(Balance(), c.bought ? 0 : 799);
    EXPECT_EQ(Active("UI/Success"), c.bought);
    EXPECT_EQ(Active("UI/NotEnough"), !c.bought);
    EXPECT_FALSE(PrefsStore::HasKey(keys::SelectedCompanion));
    if (c.bought) {
      PrefsStore::SetInt(keys::TotalCash, 500);
      companions().BuyCurrentCompanion();  // a stale second buy
      EXPECT_EQ(Balance(), 500);
      EXPECT_EQ(TextOf("UI/Price"), "OWNED");
    } else {
      EXPECT_TRUE(Log::Contains("Not enough coins to purchase companion 1. Needed: 800, Have: 799"));
    }
  }
}

TEST_F(CompanionTest, TheAdvertRewardUnlocksTheCompanionOnShowAndNoConnectionShowsThePanel) {
  Open();
  companions().ChangeCompanion(2);
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  ASSERT_TRUE(Tap("UI/WatchAd"));
  EXPECT_TRUE(Active("UI/NoInternet"));
  // The reward is called directly while the device is still offline: once earned, it has to unlock
  // without asking for a connection, and it also closes the panel left by the failed tap.
  companions().UnlockCompanionWithAd();
  EXPECT_EQ(PrefsStore::GetInt(keys::CompanionPurchased(2)), 1);
  EXPECT_FALSE(Active("UI/NoInternet"));
  EXPECT_EQ(TextOf("UI/Price"), "OWNED");
}

TEST_F(CompanionTest, AStoredCompanionOutsideTheListFallsBackToTheFirstOwnedWithAWarning) {
  // One value below and one above the valid range of 0 to 2.
  for (int stored : {-3, 9}) {
    SCOPED_TRACE(stored);
    PrefsStore::SetInt(keys::SelectedCompanion, stored);
    PrefsStore::SetInt(keys::CompanionPurchased(0), 5);  // a value the game never writes
    Open();
    EXPECT_EQ(CompanionManager::currentCompanionIndex, 0);
    EXPECT_TRUE(Active("Models/A"));
    EXPECT_TRUE(Log::Contains("is outside the list"));
    // The stored 5 doesn't count as a purchase, yet the companion is owned, because CompanionOwned
    // also accepts a price of 0. The fallback therefore finds A.
    EXPECT_FALSE(companions().IsPurchased("Companion", 0, 0));
    EXPECT_TRUE(companions().CompanionOwned(0)) << "free by its price";
  }
}

}  // namespace
}  // namespace truck
