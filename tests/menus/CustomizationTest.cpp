// Paint colours and body textures in the garage: preview, keep, buy, the advert unlock, the
// exit check, the saved look on showing a truck and the look the play scenes put on.
#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "menus/DrivenTruckLook.h"
#include "platform/Log.h"

namespace truck {
namespace {
using testing::GarageTest;

// The tests drive GarageManager on the small garage scene, mostly with calls on the manager and in
// places with taps on the buttons. Results are read from three sides: the stored keys, the labels
// and buttons of the customisation panel, and the body material found by name. Keys that stand for
// an earlier session are written before Open, because the garage reads them as it loads. The last
// test chains purchases in one session and follows the balance through them.
class CustomizationTest : public GarageTest {
 protected:
  // P builds paths inside the panel of truck 0, so the checks that use it concern that truck
  // alone.
  static constexpr const char* kPanel = "UI/Custom0";
  std::string P(const std::string& child) { return std::string(kPanel) + "/" + child; }
  std::string MainTexture(int t) {
    // A body without a main texture gives an empty name, so a comparison fails cleanly instead of
    // following a null pointer.
    auto tex = Body(t).mainTexture();
    return tex ? tex->name : "";
  }
};

TEST_F(CustomizationTest, NothingSavedMakesTheFirstOwnedItemOfEachRowTheSavedOne) {
  Open();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedColor(0), -1), 0);
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedTexture(0), -1), 0);
  // Child 1 of an item is its Mark and child 0 its Lock, in the order GarageSet writes them.
  EXPECT_TRUE(Obj(P("C0")).GetChild(1).activeSelf()) << "the saved mark";
  EXPECT_FALSE(Obj(P("C1")).GetChild(1).activeSelf());
  EXPECT_FALSE(Obj(P("C1")).GetChild(0).activeSelf()) << "a free colour has no lock";
  EXPECT_TRUE(Obj(P("C2")).GetChild(0).activeSelf());
  EXPECT_TRUE(Obj(P("X1")).GetChild(0).activeSelf());
  EXPECT_EQ(TextOf(P("Price")), "");
}

TEST_F(CustomizationTest, AFreeColourReadsOwnedAndBuyingItOnlySavesIt) {
  // With this key stored the garage leaves the seeded 100 coins alone. Tests that do not store it
  // start from a balance of 5000.
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  PrefsStore::SetInt(keys::TotalCash, 100);
  Open();
  ASSERT_TRUE(Tap(P("C1")));
  EXPECT_EQ(TextOf(P("Price")), "OWNED");
  EXPECT_FALSE(Active(P("Price/Coin"))) << "no coin beside OWNED";
  EXPECT_TRUE(Active(P("SelectWithAd"))) << "no advert watched since the garage opened";
  EXPECT_FALSE(Active(P("Select")));
  EXPECT_FALSE(Active(P("Buy")));
  // The buy path for an item priced 0 stores the selection but charges nothing and writes no
  // purchase key, so a free colour is owned through its price and not through a key.
  garage().TryBuyCustomization(0);
  EXPECT_EQ(Balance(), 100);
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedColor(0)), 1);
  EXPECT_FALSE(PrefsStore::HasKey(keys::ColorPurchased(0, 1)));
}

TEST_F(CustomizationTest, APaintColourGlowsAtOneFifthOfItselfAlphaIncluded) {
  Open();
  garage().PreviewColor(0, 1);  // (0.1, 0.8, 0.2, 0.5)
  // The paint (0.1, 0.8, 0.2, 0.5) times 0.2 gives (0.02, 0.16, 0.04, 0.1), alpha being scaled
  // like the other channels. The body colour itself keeps the full values.
  const Color e = Body(0).GetColor("_EmissionColor");
  EXPECT_FLOAT_EQ(e.r, 0.02f);
  EXPECT_FLOAT_EQ(e.g, 0.16f);
  EXPECT_FLOAT_EQ(e.b, 0.04f);
  EXPECT_FLOAT_EQ(e.a, 0.1f);
  EXPECT_EQ(Body(0).color(), (Color{0.1f, 0.8f, 0.2f, 0.5f}));
  EXPECT_EQ(MainTexture(0), "plain_fixture");
  EXPECT_TRUE(Body(0).IsKeywordEnabled("_EMISSION"));
}

TEST_F(CustomizationTest, AFreeColourKeptWithoutAKeyIsWornWhenTheTruckIsShownAgain) {
  PrefsStore::SetInt(keys::SelectedTexture(0), 1);  // a texture not owned: not worn
  Open();
  garage().PreviewColor(0, 1);
  garage().SelectCustomization(0);
  garage().ChangeTruck(1);
  // Black is painted on while truck 1 is on show, so the green found afterwards can only come from
  // showing truck 0 again.
  Body(0).SetColor({0, 0, 0, 1});
  garage().ChangeTruck(-1);
  EXPECT_EQ(Body(0).color(), (Color{0.1f, 0.8f, 0.2f, 0.5f}));
  EXPECT_EQ(MainTexture(0), "plain_fixture");
}

TEST_F(CustomizationTest, ShowingATruckPutsOnTheSavedColourAndThenTheSavedTextureOverIt) {
  // Both items carry a price, 300 and 500, so each needs its purchase key beside the selection in
  // order to be worn.
  PrefsStore::SetInt(keys::SelectedColor(0), 2);
  PrefsStore::SetInt(keys::ColorPurchased(0, 2), 1);
  PrefsStore::SetInt(keys::SelectedTexture(0), 1);
  PrefsStore::SetInt(keys::TexturePurchased(0, 1), 1);
  Open();
  EXPECT_EQ(MainTexture(0), "camo_fixture");
  // White is the textureAlbedoColor of the set. Had the colour been put on last, the body would
  // read (0.1, 0.2, 0.9, 1).
  EXPECT_EQ(Body(0).color(), Color::White()) << "the texture's main colour covers the paint";
  EXPECT_TRUE(Log::Contains("Applied saved color 2 for truck 0"));
  EXPECT_TRUE(Log::Contains("Applied saved texture 1 for truck 0"));
}

TEST_F(CustomizationTest, BuyingAColourChargesOnceAndTheOfferGoesWithThePreview) {
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  // The balance equals the price exactly, which must be enough and leave 0. The next test starts
  // one coin lower and must be refused.
  PrefsStore::SetInt(keys::TotalCash, 300);
  Open();
  ASSERT_TRUE(Tap(P("C2")));
  EXPECT_EQ(TextOf(P("Price")), "300");
  EXPECT_TRUE(Active(P("Price/Coin"))) << "a price stands with its coin";
  EXPECT_TRUE(Active(P("Buy")));
  EXPECT_TRUE(Active(P("WatchAd")));
  ASSERT_TRUE(Tap(P("Buy")));
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(PrefsStore::GetInt(keys::ColorPurchased(0, 2)), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedColor(0)), 2);
  // The coins text is read without another frame, so the purchase itself has to refresh it.
  EXPECT_EQ(TextOf("UI/Coins"), "0");
  EXPECT_EQ(TextOf(P("Price")), "") << "nothing on preview any more";
  EXPECT_FALSE(Active(P("Price/Coin")));
  EXPECT_FALSE(Active(P("Buy")));
  EXPECT_FALSE(Active(P("WatchAd")));
  EXPECT_TRUE(Obj(P("C2")).GetChild(1).activeSelf());
}

TEST_F(CustomizationTest, NotEnoughCoinsRevertsTheLookAndWithdrawsTheOffer) {
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  PrefsStore::SetInt(keys::TotalCash, 299);
  PrefsStore::SetInt(keys::SelectedColor(0), 0);
  PrefsStore::SetInt(keys::ColorPurchased(0, 0), 1);
  Open();
  garage().PreviewColor(0, 2);
  garage().TryBuyCustomization(0);
  EXPECT_EQ(Balance(), 299);
  EXPECT_TRUE(Active("UI/NotEnough"));
  // The scene gives this body a red of 0.7, so 0.9 shows that the saved colour was put on and not
  // the material's loaded one.
  EXPECT_EQ(Body(0).color(), (Color{0.9f, 0.1f, 0.1f, 1})) << "back to the saved colour";
  EXPECT_FALSE(Active(P("Buy")));
  EXPECT_FALSE(Active(P("WatchAd")));
  EXPECT_EQ(TextOf(P("Price")), "");
  EXPECT_TRUE(Log::Contains("Not enough coins to purchase color 2 for truck 0. Needed: 300, Have: 299"));
}

TEST_F(CustomizationTest, AnEarnedAdvertRewardUnlocksEvenIfTheConnectionDroppedMeanwhile) {
  Open();
  garage().PreviewTexture(0, 1);
  // The connection goes after the preview and before the reward, so an unlock that asked for a
  // connection at this point would lose an advert already watched.
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  garage().CustomizationUnlockwithAd();  // the reward callback
  EXPECT_EQ(PrefsStore::GetInt(keys::TexturePurchased(0, 1)), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::SelectedTexture(0)), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::HasEverWatchedCustomizationAd), 1);
  // Unlike a purchase with coins, which clears the price text, the advert unlock leaves the item
  // on preview and now reads it as owned.
  EXPECT_EQ(TextOf(P("Price")), "OWNED") << "the preview stays";
  EXPECT_TRUE(Active(P("Select"))) << "after an advert the plain select button";
  EXPECT_FALSE(Active(P("SelectWithAd")));
  EXPECT_FALSE(Active("UI/NoInternet"));
}

TEST_F(CustomizationTest, AnUnpaidPreviewRevertsOnBrowsingAndPromptsOnLeaving) {
  Open();
  garage().PreviewColor(0, 2);
  // Stepping to another truck ends the preview without a prompt; the prompt belongs to the exit
  // check further down.
  garage().ChangeTruck(1);
  EXPECT_EQ(Body(0).color(), (Color{0.9f, 0.1f, 0.1f, 1})) << "the saved colour is back";
  EXPECT_FALSE(garage().isPreviewing);
  garage().ChangeTruck(-1);
  garage().PreviewColor(0, 2);
  garage().OnExitCheckCustomizationPurchase();
  EXPECT_TRUE(Active("UI/Confirm"));
  // The message names the kind of item and its price, here a colour at 300, so both have to come
  // from the pending preview.
  EXPECT_EQ(TextOf("UI/Confirm/Text"),
            "UnApplied Changed!! Do You Want to Buy this color for 300 Cash Or Want To Cancel?");
  garage().RevertPurchase();
  EXPECT_FALSE(Active("UI/Confirm"));
  EXPECT_EQ(Body(0).color(), (Color{0.9f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(Balance(), 5000);
  // Colour 1 costs 0 and so has nothing to settle: the exit check goes straight to the truck panel
  // instead of asking.
  garage().PreviewColor(0, 1);  // owned: leaves at once, still on the body
  garage().OnExitCheckCustomizationPurchase();
  EXPECT_TRUE(Active("UI/Trucks"));
  EXPECT_EQ(Body(0).color(), (Color{0.1f, 0.8f, 0.2f, 0.5f}));
}

TEST_F(CustomizationTest, ThePlaySceneDressesTheDrivenTruckFromTheStoredSelection) {
  // Colour 1 is free and needs no purchase key, while texture 1 costs 500 and is passed over until
  // its key is written below.
  PrefsStore::SetInt(keys::SelectedColor(1), 1);
  PrefsStore::SetInt(keys::SelectedTexture(1), 1);  // not owned: not worn
  Open();
  // Colour and texture are both overwritten, so what is read after Dress must have been put there
  // by Dress.
  Body(1).SetColor({0.1f, 0.1f, 0.7f, 1});  // as a play scene's load leaves it
  Body(1).SetMainTexture(nullptr);
  EXPECT_TRUE(driven_look::Dress(1));
  EXPECT_EQ(Body(1).color(), (Color{0.1f, 0.8f, 0.2f, 0.5f}));
  EXPECT_EQ(MainTexture(1), "plain_fixture");
  PrefsStore::SetInt(keys::TexturePurchased(1, 1), 1);
  EXPECT_TRUE(driven_look::Dress(1));
  EXPECT_EQ(MainTexture(1), "camo_fixture");
  // The catalogue holds trucks 0 to 2, so index 3 is the first one past its end.
  EXPECT_FALSE(driven_look::Dress(3)) << "outside the catalogue";
}

// The balance after any run of purchases and advert unlocks is the start less what was paid.
TEST_F(CustomizationTest, CoinLedger) {
  // The what text is the trace label and is also searched for the word "short" in the loop, so
  // rewording a step can change how it is checked.
  struct Step {
    const char* what;
    std::function<void(GarageManager&)> act;
    int paid;
  };
  // Steps build on one another: the truck on show, the owned items and the balance carry over.
  // From 5000 the charges give 4000, then 3700 after the colour for truck 1, then 3400 after the
  // prompt, with the free and advert steps leaving the balance alone.
  const std::vector<Step> steps = {
      {"buy truck 1", [](GarageManager& g) { g.ChangeTruck(1); g.BuyCurrentTruck(); }, 1000},
      {"buy truck 1 again", [](GarageManager& g) { g.BuyCurrentTruck(); }, 0},
      {"buy colour 2", [](GarageManager& g) { g.PreviewColor(1, 2); g.TryBuyCustomization(1); }, 300},
      {"free colour 1", [](GarageManager& g) { g.PreviewColor(1, 1); g.TryBuyCustomization(1); }, 0},
      {"advert texture 1", [](GarageManager& g) { g.PreviewTexture(1, 1); g.CustomizationUnlockwithAd(); }, 0},
      {"bought texture again", [](GarageManager& g) { g.TryBuyTexture(1, 1); }, 0},
      {"advert truck 2", [](GarageManager& g) { g.ChangeTruck(1); g.UnlockTruckWithAd(); }, 0},
      {"buy truck 2 owned", [](GarageManager& g) { g.BuyCurrentTruck(); }, 0},
      {"prompt colour 2 of truck 0",
       [](GarageManager& g) {
         // The advert step left truck 2 on show, so two steps back reach truck 0.
         g.ChangeTruck(-1);
         g.ChangeTruck(-1);
         g.PreviewColor(0, 2);
         g.OnExitCheckCustomizationPurchase();
         g.ApplyPurchase();
         // The second call must find nothing pending; the step pays 300 once, not 600.
         g.ApplyPurchase();
       },
       300},
      {"texture 1 of truck 0, short of coins", [](GarageManager& g) {
         // One coin below the texture's price of 500.
         PrefsStore::SetInt(keys::TotalCash, 499);
         g.PreviewTexture(0, 1);
         g.TryBuyCustomization(0);
       }, 0},
  };
  Open();
  int expected = Balance();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The short step overwrites the balance itself, so the expectation is set to the same 499
    // before the step runs and nothing may be taken from it.
    if (std::string(s.what).find("short") != std::string::npos) expected = 499;
    s.act(garage());
    expected -= s.paid;
    EXPECT_EQ(Balance(), expected);
  }
}

}  // namespace
}  // namespace truck
