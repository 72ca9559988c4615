// The garage, customisation and companion panels of the shipped menu scene, and the look and
// companion they send into the shipped city scene.
#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "core/ProgressKeys.h"
#include "level/GamePlay.h"
#include "menus/CompanionManager.h"
#include "menus/GarageManager.h"
#include "menus/MenuScenePaths.h"
#include "platform/Rendering.h"

namespace truck {
namespace {
using testing::MenuTest;

// The first test checks the shipped catalogue against rules that hold whatever the exact prices
// are: lists of matching length, a free first item and something to sell. The second makes
// purchases and selections in the menu, loads the shipped city scene in the same runtime and looks
// for them on the driven truck. The constructor resets the static truck index and stores the
// privacy key before a test opens the menu.
class GarageMenuTest : public MenuTest {
 protected:
  GarageMenuTest() {
    GarageManager::currentTruckIndex = 0;
    PrefsStore::SetInt(keys::Privacy, 1);
  }
  GarageManager& garage() { return *Obj("Garage").GetComponent<GarageManager>(); }
  CompanionManager& companions() { return *CompanionManager::instance; }
};

TEST_F(GarageMenuTest, TheShowroomOffersTheCatalogueWithItsLooksAndTheCompanions) {
  Open(false);
  GarageManager& g = garage();
  ASSERT_EQ(g.truckModels.Length(), 3);
  // A set drops duplicates, so three entries prove that no two trucks cost the same.
  std::set<int> prices(g.truckPrices.begin(), g.truckPrices.end());
  EXPECT_EQ(prices.size(), 3u) << "different prices";
  EXPECT_EQ(g.truckPrices[0], 0) << "the first truck is free";
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    // The play scene's body uses the same material name, as the next test finds with TruckPaint1,
    // so a rename has to be made in both scenes.
    EXPECT_EQ(g.truckMaterials[t]->name, "TruckPaint" + std::to_string(t)) << "the play scenes' body";
    ASSERT_TRUE(g.trucks[t]);
    const TruckCustomization& set = *g.trucks[t];
    // Buttons and items are paired by position, so a missing button would leave an item that
    // cannot be chosen.
    EXPECT_EQ(set.colorButtons.Length(), set.availableColors.Length());
    EXPECT_EQ(set.textureButtons.Length(), set.availableTextures.Length());
    EXPECT_EQ(set.colorPrices[0], 0) << "the factory paint is free";
    // At least one colour must have a price, or the row would offer nothing to buy.
    EXPECT_GT(*std::max_element(set.colorPrices.begin(), set.colorPrices.end()), 0);
    for (const auto& tex : set.availableTextures) EXPECT_FALSE(tex->file.empty()) << tex->name;
  }
  CompanionManager& c = companions();
  ASSERT_EQ(c.companionModels.Length(), 3);
  EXPECT_EQ(c.companionPrices[0], 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(c.companionVoices[i]) << i;
    EXPECT_FALSE(c.companionVoices[i]->file().empty()) << "a generated voice line";
    EXPECT_TRUE(c.companionCameraPositions[i]) << i;
  }
  EXPECT_TRUE(Active("Showroom/Trucks/Truck0"));
  EXPECT_EQ(TextOf(menuscene::kTruckPrice), "OWNED");
}

TEST_F(GarageMenuTest, TheCityLevelWearsTheKeptColourAndSeatsTheSelectedCompanion) {
  Open(false);
  garage().ChangeTruck(1);
  garage().BuyCurrentTruck();  // 3000 of the 5000 granted
  garage().SelectCurrentTruck();
  garage().PreviewColor(1, 3);
  // The argument is the truck, not the colour; the colour is the one on preview. The balance goes
  // 5000 - 3000 - 800 = 1200.
  garage().TryBuyCustomization(1);  // 800
  EXPECT_EQ(PrefsStore::GetInt(keys::TotalCash), 1200);
  // Copied by value before the scene changes, so the later comparison does not go through the
  // menu's garage.
  const Color kept = garage().trucks[1]->availableColors[3];
  companions().CompanionSelection();
  companions().ChangeCompanion(1);
  // The unlock is called directly, without an advert being shown, and the selection follows once
  // the companion is owned.
  companions().UnlockCompanionWithAd();
  companions().SelectCurrentCompanion();

  // The city scene is added to the same runtime, so the stored selections pass from the menu to it
  // as they do in play.
  runtime.scenes().Add("GamePlay", SceneFilePreparation(std::string(TRUCK_SOURCE_DIR) + "/content/scenes/GamePlay.json"));
  ASSERT_TRUE(runtime.LoadNow("GamePlay"));
  runtime.Frame();
  ASSERT_TRUE(GamePlay::gamePlayInstance);
  GameObject& cab = Obj("Trucks/Truck1/Cab");
  const Material& body = *cab.GetComponent<Renderer>()->sharedMaterial();
  EXPECT_EQ(body.name, "TruckPaint1");
  EXPECT_EQ(body.color(), kept);
  // A bare paint sits on the plain texture; a patterned one here would mean that a texture had
  // been put on over the kept colour.
  EXPECT_EQ(body.mainTexture()->name, "truck_plain");
  EXPECT_TRUE(Obj("Trucks/Truck1/SittingCompanions/Companion1").activeSelf());
  // The first companion must be off as well, or two would share the seat.
  EXPECT_FALSE(Obj("Trucks/Truck1/SittingCompanions/Companion0").activeSelf());
}

}  // namespace
}  // namespace truck
