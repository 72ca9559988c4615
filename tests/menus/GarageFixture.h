/*
 * A garage scene is built as JSON text and loaded through the runtime, so GarageManager runs on
 * real objects without the shipped menu scene. GarageScene writes the manager, the truck models
 * and the UI, and calls GarageSet for the two customisation panels. Components refer to objects by
 * path, so a renamed object has to be renamed in the paths as well. GarageTest registers the text
 * in its constructor and loads it in Open, which leaves a test room to store keys in between.
 */
#pragma once
// A small garage scene: three trucks (free, 1000 and 2500 coins), each with its body material;
// customisation sets for trucks 0 and 1 (colours free, free, 300; textures 0, 500), the buttons,
// the messages and the exit prompt.
#include <gtest/gtest.h>

#include <string>

#include "SceneText.h"
#include "TestRuntime.h"
#include "core/ProgressKeys.h"
#include "menus/GarageManager.h"
#include "platform/Device.h"
#include "platform/PrefsStore.h"

namespace truck::testing {

// Builds one panel object with its TruckCustomization. The prefix p is spliced into each
// reference, so t = 1 gives "UI/Custom1/C0" for the first colour button, and the result has to be
// placed under UI for those paths to resolve.
inline std::string GarageSet(int t) {
  const std::string p = "UI/Custom" + std::to_string(t);
  // Lock comes first and Mark second. Tests read them by position with GetChild(0) and
  // GetChild(1), so the order is fixed.
  auto item = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"Button": {}}], "children": [{"name": "Lock"}, {"name": "Mark"}]})";
  };
  auto button = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"Button": {}}], "children": [{"name": "Label", "components": [{"Text": {}}]}]})";
  };
  // Colours pair with colorPrices and textures with texturePrices by position: three and three,
  // two and two. The second colour has an alpha of 0.5, which lets a test see that alpha is scaled
  // too. The panel starts inactive.
  return R"({"name": "Custom)" + std::to_string(t) + R"(", "active": false,
    "components": [{"TruckCustomization": {
      "panel": ")" + p + R"(",
      "colorButtons": [")" + p + R"(/C0", ")" + p + R"(/C1", ")" + p + R"(/C2"],
      "textureButtons": [")" + p + R"(/X0", ")" + p + R"(/X1"],
      "watchAdButton": ")" + p + R"(/WatchAd", "buyButton": ")" + p + R"(/Buy",
      "selectButton": ")" + p + R"(/Select", "selectWithAdButton": ")" + p + R"(/SelectWithAd",
      "customizationPriceText": ")" + p + R"(/Price",
      "availableColors": [[0.9, 0.1, 0.1, 1], [0.1, 0.8, 0.2, 0.5], [0.1, 0.2, 0.9, 1]],
      "colorPrices": [0, 0, 300],
      "availableTextures": ["stripes_fixture", "camo_fixture"],
      "texturePrices": [0, 500],
      "textureAlbedoColor": [1, 1, 1, 1], "textureEmissionColor": [0.2, 0.2, 0.2, 1]}}],
    "children": [)" + item("C0") + "," + item("C1") + "," + item("C2") + "," + item("X0") + "," + item("X1") + "," +
         button("WatchAd") + "," + button("Buy") + "," + button("Select") + "," + button("SelectWithAd") +
         R"(, {"name": "Price", "components": [{"Text": {}}], "children": [{"name": "Coin", "active": false}]}]})";
}

inline std::string GarageScene() {
  auto button = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"Button": {}}], "children": [{"name": "Label", "components": [{"Text": {}}]}]})";
  };
  // Writes the active flag out, because Trucks starts open while the other panels made here start
  // closed.
  auto panel = [](const std::string& name, bool active) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + "}";
  };
  // Models, materials, prices, textures and sets are parallel lists indexed by truck. The third
  // set is null, so truck 2 can be shown and bought but has nothing to customise. The paint names
  // end in the truck's number, which Body relies on.
  return R"({"objects": [
  {"name": "Garage", "components": [{"GarageManager": {
    "coinsText": "UI/Coins", "notEnoughCoinsPanel": "UI/NotEnough", "purchaseSuccessPanel": "UI/Success",
    "noInternetPanel": "UI/NoInternet", "nextTruckButton": "UI/Next", "prevTruckButton": "UI/Prev",
    "selectTruckButton": "UI/Select", "buyTruckButton": "UI/Buy", "watchAdForTruckButton": "UI/WatchAd",
    "truckPriceText": "UI/Price", "truckLockedImage": "UI/Lock", "truckSpecPanels": [],
    "truckModels": ["Show/T0", "Show/T1", "Show/T2"],
    "truckMaterials": [
      {"name": "FixturePaint0", "shader": "Standard", "color": [0.7, 0.1, 0.1, 1], "colors": [{"name": "_EmissionColor", "value": [0.05, 0, 0, 1]}]},
      {"name": "FixturePaint1", "shader": "Standard", "color": [0.1, 0.1, 0.7, 1]},
      {"name": "FixturePaint2", "shader": "Standard", "color": [0.7, 0.7, 0.1, 1]}],
    "truckPrices": [0, 1000, 2500],
    "defaultTextures": ["factory_fixture", "factory_fixture", "factory_fixture"],
    "whiteTextures": ["plain_fixture", "plain_fixture", "plain_fixture"],
    "trucks": ["UI/Custom0", "UI/Custom1", null],
    "confirmPurchasePanel": "UI/Confirm", "MainMenuPanel": "UI/Main", "TruckSelectionPanel": "UI/Trucks",
    "CustomizationPanel": "UI/Customise", "confirmPurchaseText": "UI/Confirm/Text"}}]},
  {"name": "Show", "children": [
    {"name": "T0", "transform": {"position": [0, 0, 0]}},
    {"name": "T1", "transform": {"position": [0, 0, 0]}},
    {"name": "T2", "transform": {"position": [0, 0, 0]}}]},
  {"name": "UI", "children": [
    {"name": "Coins", "components": [{"Text": {}}]},
    {"name": "Price", "components": [{"Text": {}}]},
    {"name": "Lock"},
    {"name": "Confirm", "active": false, "children": [{"name": "Text", "components": [{"Text": {}}]}]},
    )" + panel("NotEnough", false) + "," + panel("Success", false) + "," + panel("NoInternet", false) + "," +
         panel("Main", false) + "," + panel("Trucks", true) + "," + panel("Customise", false) + "," +
         button("Next") + "," + button("Prev") + "," + button("Select") + "," + button("Buy") + "," +
         button("WatchAd") + "," + GarageSet(0) + "," + GarageSet(1) + "]}]}";
}

// The members are shortcuts by object path over the loaded scene, so they work only after Open.
// Obj underlies the path helpers, and a wrong path therefore fails in one place.
class GarageTest : public RuntimeTest {
 protected:
  GarageTest() {
    // The index is static and would otherwise carry the truck shown last from one test into the
    // next.
    GarageManager::currentTruckIndex = 0;
    // One test switches the connection off, so each test begins by setting it back.
    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    AddSceneText(runtime, "Garage", GarageScene(), "garage.json");
  }
  void Open() {
    // A failed assertion here returns from Open, not from the test that called it.
    ASSERT_TRUE(runtime.LoadNow("Garage"));
    runtime.Frame();
  }
  GarageManager& garage() { return *Obj("Garage").GetComponent<GarageManager>(); }
  GameObject& Obj(const std::string& path) {
    GameObject* o = GameObject::FindInList(runtime.roots(), path);
    // Throwing with the path names the missing object in the test's failure, where a null pointer
    // would only crash.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Parents count too: a button inside a customisation panel reads active only while the panel
  // itself is open. Tests that want an object's own flag use activeSelf.
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  std::string TextOf(const std::string& path) { return Obj(path).GetComponent<Text>()->text; }
  std::string Label(const std::string& path) { return TextOf(path + "/Label"); }
  bool Tap(const std::string& path) { return Obj(path).GetComponent<Button>()->Press(); }
  int Balance() { return PrefsStore::GetInt(keys::TotalCash); }
  // The material is looked up by name and not through the truck on show, so a body can be read or
  // repainted while another truck is displayed.
  Material& Body(int t) { return *Material::Named("FixturePaint" + std::to_string(t)); }
};

}  // namespace truck::testing
