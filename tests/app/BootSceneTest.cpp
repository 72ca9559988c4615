// The boot scene's order and advert settings, as the scene file gives them: the facade must
// exist before the remote-config registry (whose creation line goes through the facade's debug
// switch), and the advert manager needs an application identifier for its impression reports.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

namespace truck {
namespace {

TEST(BootScene, TheFacadeComesBeforeTheRegistryAndTheAdvertManagerHasAnAppIdentifier) {
  std::ifstream in(std::string(TRUCK_SOURCE_DIR) + "/content/scenes/Boot.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  int facade = -1, registry = -1;
  const auto& objects = scene.at("objects");
  for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
    if (objects[i].value("template", "") == "AdsFacade") facade = i;
    if (objects[i].value("name", "") == "FirebaseRemoteConfigHandler") registry = i;
  }
  ASSERT_GE(facade, 0);
  ASSERT_GE(registry, 0);
  EXPECT_LT(facade, registry);
  const auto& manager = scene.at("templates").at("AdsFacade").at("components").at(0).at("AdmobManager");
  EXPECT_FALSE(manager.value("Android_AppId", "").empty());
  EXPECT_FALSE(manager.value("IOS_AppId", "").empty());
}

}  // namespace
}  // namespace truck
