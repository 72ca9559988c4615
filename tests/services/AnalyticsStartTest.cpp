/*
 * Drives analytics and attribution start-up against a chosen dependency result and reads the
 * outcome back from the written event lines and the captured log. Each test calls Boot first,
 * which registers the service, builds the three components on one object and caches the handler.
 * Start-up finishes over later frames, so RunFor must pass before initialised state can be
 * expected.
 */
#include <gtest/gtest.h>

#include "../ads/AdsFixture.h"
#include "runtime/remoteconfig/RemoteConfigService.h"
#include "services/AttributionInitializer.h"
#include "services/FireBaseInitializer.h"
#include "services/FirebaseAnalyticsHandler.h"

namespace truck {
namespace {
using testing::AdsTest;

class AnalyticsStartTest : public AdsTest {
 protected:
  // The service goes in before Start, so the chosen dependency result is in place when the
  // callback creates the components.
  void Boot(DependencyStatus dependencies, bool debugMode = true) {
    RemoteConfigOptions o;
    o.dependencies = dependencies;
    runtime.AddSystem<RemoteConfigService>(runtime, o);
    Start(testing::QuickProfile(), [debugMode](AdsController& facade, AdmobManager&) {
      facade.DebugMode = debugMode;
      auto o = GameObject::Create("Analytics");
      o->AddComponent<FireBaseInitializer>();
      o->AddComponent<FirebaseAnalyticsHandler>();
      o->AddComponent<AttributionInitializer>().appKey = "key-1";
    });
    handler = FirebaseAnalyticsHandler::Instance.get();
    ASSERT_NE(handler, nullptr);
  }
  // Drops user_property and other lines and keeps writing order, so tests can compare against an
  // exact list.
  std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    for (const auto& j : AnalyticsLines())
      if (j["type"] == "event") out.push_back(j["name"]);
    return out;
  }
  FirebaseAnalyticsHandler* handler = nullptr;
};

TEST_F(AnalyticsStartTest, LoggingWaitsForStartUpAndThenWritesOneLinePerEvent) {
  Boot(DependencyStatus::Available);
  handler->LogFirebaseEvent("early");  // before the dependency check answers
  EXPECT_FALSE(handler->isInitialized);
  int fired = 0;
  auto token = FirebaseAnalyticsHandler::OnFireEvent.Subscribe([&] { ++fired; });
  RunFor(0.2);
  // OnFireEvent is static and the lambda refers to the local counter, so a subscription left
  // behind would outlive what it writes to.
  FirebaseAnalyticsHandler::OnFireEvent.Unsubscribe(token);
  EXPECT_TRUE(handler->isInitialized);
  EXPECT_TRUE(FireBaseInitializer::Instance->_firebaseInitialized);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(sinks->sessionTimeout, 1800);

  handler->LogFirebaseEvent("level_start", "level", "3");
  // Two entries against three: a pairs with 1, b with 2, and 3 is left over, hence the size of 2
  // below.
  handler->LogFirebaseEvent_Group("group", 5, {"a", "b"}, {"1", "2", "3"});
  // The exact list also shows that "early" was dropped and not queued, since replaying it would
  // add a third name.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_start", "group"}));
  const auto lines = AnalyticsLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["type"], "user_property");
  EXPECT_EQ(lines.front()["value"], "Google");
  EXPECT_EQ(lines.back()["params"].size(), 2u);  // only the pairs both arrays hold

  bool init = false;
  for (const auto& j : AttributionLines()) init |= j["type"] == "init";
  EXPECT_TRUE(init);
  EXPECT_TRUE(Log::Contains("[AttributionInitializer] init result code 0"));
}

TEST_F(AnalyticsStartTest, ASecondAttributionInitializerGivesWayToTheFirst) {
  Boot(DependencyStatus::Available);
  auto copy = GameObject::Create("AnalyticsAgain");
  // A different key lets the last check tell which of the two initializers is the surviving
  // instance.
  copy->AddComponent<AttributionInitializer>().appKey = "key-2";
  RunFor(0.2);
  int inits = 0;
  for (const auto& j : AttributionLines()) inits += j["type"] == "init";
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(Log::Count("[AttributionInitializer] init result code"), 1u);
  EXPECT_EQ(AttributionInitializer::instance->appKey, "key-1");
}

TEST_F(AnalyticsStartTest, StartUpLinesAreWrittenWithoutTheAdvertDebugSwitch) {
  Boot(DependencyStatus::Available, /*debugMode=*/false);
  RunFor(0.2);
  ASSERT_TRUE(handler->isInitialized);
  // Starting at -1 makes a missing line fail: without the first, enabling stays below 0; without
  // the second, properties cannot exceed enabling.
  int enabling = -1, properties = -1;
  const auto& lines = Log::Captured();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text == "Enabling data collection.") enabling = static_cast<int>(i);
    if (lines[i].text == "Set user properties.") properties = static_cast<int>(i);
  }
  EXPECT_GE(enabling, 0);
  EXPECT_GT(properties, enabling);
}

TEST_F(AnalyticsStartTest, UnavailableDependenciesLeaveLoggingSilentForTheRun) {
  Boot(DependencyStatus::UnavailableMissing);
  // Longer than the 0.2 seconds that suffice for a successful start, so a false flag means
  // refused, not still waiting.
  RunFor(0.5);
  EXPECT_FALSE(handler->isInitialized);
  EXPECT_TRUE(Log::Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  handler->LogFirebaseEvent("ignored", {{"k", "v"}});
  EXPECT_TRUE(EventNames().empty());
}

}  // namespace
}  // namespace truck
