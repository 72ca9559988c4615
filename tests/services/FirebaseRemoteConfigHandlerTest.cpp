/*
 * Tests the registry that fetches remote configuration, mirrors it as text into its entries and
 * raises an updated or a failed event. The fixture installs a fake set of advert facts and counts
 * both events, while each test picks a template or a fault, loads a scene holding the registry and
 * runs frames so the asynchronous check and fetch can finish. Events, facts and the captured log
 * are reached statically, so tests that build several runtimes reset the counters and the capture
 * for each case. Checks then read the mirrored texts, the counters and the order of log lines.
 */
#include <gtest/gtest.h>

#include "RemoteConfigFixture.h"
#include "platform/RemoteConfig.h"
#include "runtime/SceneLoader.h"
#include "services/AdsRegistryFacts.h"
#include "services/FirebaseRemoteConfigHandler.h"

namespace truck {
namespace {
using H = FirebaseRemoteConfigHandler;
using Entry = H::remoteData;

// The defaults let a registry start at once and log its diagnostics: debug is on, and with
// useRemote off there are no advert keys to wait for. Tests change the fields before loading a
// scene.
struct FakeFacade : AdsRegistryFacts {
  bool debug = true, useRemote = false, dictUpdated = false;
  bool DebugMode() const override { return debug; }
  bool UseRemoteConfig() const override { return useRemote; }
  bool DictUpdated() const override { return dictUpdated; }
};

class RegistryTest : public testing::RemoteConfigTest {
 protected:
  RegistryTest() {
    AdsRegistryFacts::Install(facade);
    updatedSub = H::RemoteConfigUpdated.Add([this] { ++updated; });
    failedSub = H::RemoteConfigureFailed.Add([this] { ++failed; });
  }
  // Both events are static and the handlers capture this, so leaving them subscribed would call
  // into a destroyed fixture from the next test.
  ~RegistryTest() override {
    H::RemoteConfigUpdated.Remove(updatedSub);
    H::RemoteConfigureFailed.Remove(failedSub);
  }

  // A scene with one registry carrying `entries` and `dict`.
  H& LoadRegistry(std::vector<Entry> entries = {}, std::map<std::string, RemoteConfig::DefaultValue> dict = {}) {
    // The lambda holds the parameters by reference, which works because the scene is built before
    // LoadBuilt returns; the lookup below relies on that too. Entries and defaults are set right
    // after AddComponent, before any frame runs.
    LoadBuilt("Boot", [&] {
      auto& h = GameObject::Create("Registry")->AddComponent<H>();
      h.RemoteData = Array<Entry>(entries);
      h.dict = dict;
    });
    return *runtime.Find("Registry")->GetComponent<H>();
  }
  // Index of the first captured line equal to `text`, or -1.
  int LineIndex(const std::string& text) const {
    const auto& lines = Log::Captured();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text == text) return static_cast<int>(i);
    return -1;
  }

  // Owned here for the whole test, since a weak pointer handed to Install does not keep the fake
  // alive.
  std::shared_ptr<FakeFacade> facade = std::make_shared<FakeFacade>();
  int updated = 0, failed = 0;
  Event::Id updatedSub = 0, failedSub = 0;
};

TEST_F(RegistryTest, StartFetchesActivatesAndMirrorsTheConfiguredKeys) {
  Install(WriteTemplate({{"flag", "yes"}, {"ratio", "2.50"}, {"name", "Truck"}}));
  H& h = LoadRegistry({{"flag", "", "", H::Type::Bool},
                       {"ratio", "", "", H::Type::Number},
                       {"name", "", "", H::Type::String},
                       {"unit", "", "", H::Type::String},
                       {"absent", "stale", "", H::Type::Bool},
                       {"odd", "stale", "", static_cast<H::Type>(7)},
                       {"flag", "", "", H::Type::String}},
                      {{"unit", std::string("ca-unit-7")}});
  EXPECT_EQ(H::Instance.get(), &h);
  EXPECT_TRUE(h.gameObject().IsPersistent());
  Frames(5);

  EXPECT_TRUE(h.initialized);
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(failed, 0);
  // One text per entry, in order: "yes" reads as True for a Bool, "2.50" is normalised to 2.5,
  // "unit" is not served and falls back to its default, and "absent" has neither and becomes
  // False. The type 7 entry ends up empty, so "stale" is overwritten in both cases. The second
  // "flag" entry has type String and keeps the raw "yes".
  const std::vector<std::string> texts = {"True", "2.5", "Truck", "ca-unit-7", "False", "", "yes"};
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) EXPECT_EQ(h.GetRemoteDataValueByIndex(i), texts[i]) << i;
  // Indexes just outside 0 to 6 give no value at all, which differs from the empty text held by
  // entry 5.
  EXPECT_EQ(h.GetRemoteDataValueByIndex(-1), std::nullopt);
  EXPECT_EQ(h.GetRemoteDataValueByIndex(static_cast<int>(texts.size())), std::nullopt);
  EXPECT_EQ(h.GetRemoteDataValueByString("flag"), "True");  // the first entry of the key
  EXPECT_EQ(h.GetRemoteDataValueByString("nothing"), std::nullopt);

  // The update event and the direct call both refresh the texts.
  EXPECT_EQ(Log::Count("LoadManual_RemoteData Called"), 2u);
  // One entry of unknown type, met once in each of the two refreshes.
  EXPECT_EQ(Log::Count("Unknown value type."), 2u);
  EXPECT_TRUE(Log::Contains("Fetched value for key ratio: 2.5"));
  // Built after the frames have run, so it carries the fetch time this run recorded.
  const std::string ready =
      "Remote data loaded and ready (last fetch time " + RemoteConfig::Info().fetchTime.ToString() + ").";
  const std::vector<std::string> order = {"FirebaseRemoteConfigHandler Awake called",
                                          "FirebaseRemoteConfigHandler Start called",
                                          "Fetching data...",
                                          "Fetch completed successfully!",
                                          ready,
                                          "LoadManual_RemoteData Called"};
  // LineIndex gives -1 for a missing line, and -1 is not greater than -1, so even an absent first
  // line fails. Each later line must first appear after the one before it.
  int last = -1;
  for (const auto& line : order) {
    const int at = LineIndex(line);
    EXPECT_GT(at, last) << line;
    last = at;
  }
  EXPECT_GE(LineIndex("Resolved all Firebase dependencies RemoteConfig: Available"), 0);
}

TEST_F(RegistryTest, NumbersAreMirroredInTheDefaultDecimalForm) {
  // The pairs sit on both sides of the switch to exponents: 0.0001 stays plain while 0.00001
  // becomes 1E-05, and fifteen digits stay plain while 1e15, which needs sixteen, becomes 1E+15.
  // Text that is no number reads as 0.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2.50", "2.5"},     {"100000", "100000"}, {"-3", "-3"},        {"0.0001", "0.0001"}, {"0.00001", "1E-05"},
      {"1e15", "1E+15"},   {"123456789012345", "123456789012345"},   {"abc", "0"},         {"0.1", "0.1"},
  };
  std::map<std::string, std::string> served;
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Case i is served under key "n" plus i and entered at position i, so the same index finds its
    // result below.
    served["n" + std::to_string(i)] = cases[i].first;
    entries.push_back({"n" + std::to_string(i), "", "", H::Type::Number});
  }
  Install(WriteTemplate(served));
  H& h = LoadRegistry(entries);
  Frames(5);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(h.GetRemoteDataValueByIndex(static_cast<int>(i)), cases[i].second) << cases[i].first;
}

TEST_F(RegistryTest, FetchOutcomesRaiseTheirEvent) {
  using F = RemoteConfigOptions::FetchFault;
  const struct {
    F fault;
    bool brokenTemplate;
    int failed;
    std::string task, info;
  } cases[] = {
      {F::Fail, false, 1, "Fetch encountered an error.", "Fetch failed for unknown reason"},
      {F::None, true, 1, "Fetch encountered an error.", "Fetch failed for unknown reason"},
      {F::Throttle, false, 1, "Fetch encountered an error.", "Fetch throttled until "},
      {F::Pending, false, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    // A separate runtime and service for each case, so a fault or a finished fetch does not carry
    // over to the next.
    Runtime rt;
    RemoteConfigOptions o;
    o.source = c.brokenTemplate ? WriteFile("{\"parameters\": 5}") : WriteTemplate({{"k", "v"}});
    o.fetchFault = c.fault;
    rt.AddSystem<RemoteConfigService>(rt, o);
    rt.scenes().AddBuilt("Boot", [] { GameObject::Create("Registry")->AddComponent<H>(); });
    // The subscriptions belong to the fixture and see events from every runtime built here, so the
    // counts must restart for each case.
    updated = failed = 0;
    Log::ClearCapture();
    ASSERT_TRUE(rt.LoadNow("Boot"));
    // Far more frames than the five that suffice elsewhere, so the pending case shows a fetch that
    // stays open and not one that is merely slow.
    rt.RunFrames(60);
    H& h = *rt.Find("Registry")->GetComponent<H>();
    EXPECT_EQ(updated, 0);
    EXPECT_EQ(failed, c.failed);
    // A fetch that does not end raises neither event and leaves the registry uninitialised; its
    // two expected texts are empty, so the text checks are skipped.
    if (c.fault == F::Pending) {
      EXPECT_FALSE(h.initialized);
      EXPECT_FALSE(Log::Contains("Resolved all Firebase dependencies"));
      continue;
    }
    EXPECT_TRUE(Log::Contains(c.task));
    EXPECT_TRUE(Log::Contains(c.info));
    if (c.fault == F::Throttle) {
      // The table holds just the beginning of this line; here the whole line must match, including
      // the end time.
      EXPECT_GE(LineIndex("Fetch throttled until " + RemoteConfig::Info().throttledEndTime.ToString()), 0);
    }
    // The first fetch has been handled, whatever its outcome.
    EXPECT_TRUE(h.initialized);
    EXPECT_TRUE(Log::Contains("Resolved all Firebase dependencies RemoteConfig: Available"));
  }
}

TEST_F(RegistryTest, UnavailableDependenciesRaiseNoEvent) {
  RemoteConfigOptions o;
  o.source = WriteTemplate({{"k", "v"}});
  o.dependencies = DependencyStatus::UnavailableMissing;
  auto& service = Install(o);
  H& h = LoadRegistry();
  Frames(30);
  EXPECT_GE(LineIndex("Could not resolve all Firebase dependencies RemoteConfig: UnavailableMissing"), 0);
  // Neither counter can go below zero, so a zero sum means that both are zero.
  EXPECT_EQ(updated + failed, 0);
  EXPECT_FALSE(h.initialized);
  EXPECT_FALSE(Log::Contains("Fetching data..."));
  EXPECT_EQ(service.FetchesInFlight(), 0u);
}

// The one combination that holds the registry back is useRemote on with dictUpdated still off.
TEST_F(RegistryTest, StartCheckWaitsForTheAdvertManagersKeys) {
  const struct {
    bool facadePresent, useRemote, dictUpdated, initialises;
  } cases[] = {
      {true, false, false, true},
      {true, true, false, false},
      {true, true, true, true},
      {false, false, false, true},  // no advert manager: nothing to wait for
  };
  for (const auto& c : cases) {
    // Reads as three digits in field order, such as 110 for the row that must not initialise.
    SCOPED_TRACE(std::to_string(c.facadePresent) + std::to_string(c.useRemote) + std::to_string(c.dictUpdated));
    Runtime rt;
    rt.AddSystem<RemoteConfigService>(rt, RemoteConfigOptions{WriteTemplate({{"k", "v"}})});
    rt.scenes().AddBuilt("Boot", [] { GameObject::Create("Registry")->AddComponent<H>(); });
    // Set before the scene loads, because the start check reads the facts while the frames below
    // run.
    facade->useRemote = c.useRemote;
    facade->dictUpdated = c.dictUpdated;
    AdsRegistryFacts::Install(c.facadePresent ? std::weak_ptr<AdsRegistryFacts>(facade) : std::weak_ptr<AdsRegistryFacts>());
    Log::ClearCapture();
    updated = 0;
    ASSERT_TRUE(rt.LoadNow("Boot"));
    rt.RunFrames(10);
    EXPECT_EQ(rt.Find("Registry")->GetComponent<H>()->initialized, c.initialises);
    EXPECT_EQ(updated, c.initialises ? 1 : 0);
    // Diagnostics only with a facade in debug mode; the two plain lines always.
    EXPECT_EQ(Log::Contains("FirebaseRemoteConfigHandler Start called"), c.facadePresent);
    EXPECT_EQ(Log::Contains("Resolved all Firebase dependencies RemoteConfig: Available"), c.initialises);
  }
  // The last row left no facade installed, so it is put back; otherwise the silence would come
  // from its absence and not from debug being off. Its other flags are still false from that row,
  // so the registry is not held back.
  facade->debug = false;
  AdsRegistryFacts::Install(facade);
  Runtime rt;
  rt.AddSystem<RemoteConfigService>(rt, RemoteConfigOptions{WriteTemplate({{"k", "v"}})});
  rt.scenes().AddBuilt("Boot", [] { GameObject::Create("Registry")->AddComponent<H>(); });
  Log::ClearCapture();
  ASSERT_TRUE(rt.LoadNow("Boot"));
  rt.RunFrames(10);
  EXPECT_FALSE(Log::Contains("FirebaseRemoteConfigHandler"));
}

TEST_F(RegistryTest, AddOrUpdateKeyReturnsKnownValuesAndAddsUnknownKeysInTheBackground) {
  Install(WriteTemplate({{"served", "remote"}, {"ratio", "2.5"}, {"flag", "on"}}));
  H& h = LoadRegistry({}, {{"unit", std::string("default-unit")}});
  // Lets the registry's own fetch finish first, so that the in-flight counts below cover just the
  // keys added here.
  Frames(5);
  ASSERT_TRUE(h.initialized);
  Log::ClearCapture();

  // Known as an installed default only: its text, and no fetch.
  EXPECT_EQ(h.AddOrUpdateKey("unit", "working", std::string("other")), "default-unit");
  EXPECT_EQ(service().FetchesInFlight(), 0u);
  EXPECT_TRUE(Log::Contains("Already have this key: unit"));
  EXPECT_EQ(h.AddOrUpdateKey("served", "working", std::string("other")), "remote");
  EXPECT_DOUBLE_EQ(h.AddOrUpdateKey_Number("ratio", 9, 1), 2.5);
  // Both the passed value and the default are false, so true can come only from the served "on".
  // In the same way 2.5 above is neither 9 nor 1.
  EXPECT_TRUE(h.AddOrUpdateKey_Bool("flag", false, false));
  EXPECT_EQ(Log::Count("Already have this key: "), 2u);  // the typed forms do not log it
  EXPECT_EQ(service().FetchesInFlight(), 0u);

  // Unknown: the value passed in at once; the default after the background fetch.
  EXPECT_EQ(h.AddOrUpdateKey("fresh", "passed", std::string("fresh-default")), "passed");
  EXPECT_DOUBLE_EQ(h.AddOrUpdateKey_Number("count", 7, 3), 7);
  EXPECT_TRUE(h.AddOrUpdateKey_Bool("toggle", true, false));
  // One fetch for each new key, all still open because no frame has run since the calls; that is
  // also why no "Key added" line exists yet.
  EXPECT_EQ(service().FetchesInFlight(), 3u);
  EXPECT_FALSE(Log::Contains("Key added to Remote Config: "));
  Frames(3);
  for (const char* key : {"fresh", "count", "toggle"})
    EXPECT_TRUE(Log::Contains(std::string("Key added to Remote Config: ") + key)) << key;
  EXPECT_EQ(RemoteConfig::GetValue("fresh").StringValue(), "fresh-default");
  EXPECT_DOUBLE_EQ(RemoteConfig::GetValue("count").DoubleValue(), 3);
  EXPECT_FALSE(RemoteConfig::GetValue("toggle").BooleanValue());
  // Adding keys keeps the defaults installed before.
  EXPECT_EQ(RemoteConfig::GetValue("unit").StringValue(), "default-unit");
  // The key is known by now, so its installed default wins over both arguments.
  EXPECT_EQ(h.AddOrUpdateKey("fresh", "again", std::string("x")), "fresh-default");
}

TEST_F(RegistryTest, AFailedBackgroundFetchIsDroppedSilently) {
  RemoteConfigOptions o;
  o.source = WriteTemplate({{"k", "v"}});
  o.fetchFault = RemoteConfigOptions::FetchFault::Fail;
  Install(o);
  facade->useRemote = true;  // keeps the registry from its own fetch
  H& h = LoadRegistry();
  EXPECT_EQ(h.AddOrUpdateKey("fresh", "passed", std::string("d")), "passed");
  Frames(5);
  EXPECT_FALSE(Log::Contains("Key added to Remote Config: "));
  // A background fetch does not raise the failure event, which the outcome test above sees for the
  // registry's own fetch.
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(RemoteConfig::GetValue("fresh").StringValue(), "d");  // the default stays installed
}

TEST_F(RegistryTest, ASecondRegistryStaysInertAndTheFirstPersists) {
  Install(WriteTemplate({{"k", "v"}}));
  LoadBuilt("Boot", [] {
    GameObject::Create("First")->AddComponent<H>();
    // Given an entry that the template could fill, so the empty text checked below shows that no
    // refresh reached this registry.
    GameObject::Create("Second")->AddComponent<H>().RemoteData = Array<Entry>({{"k", "", "", H::Type::String}});
  });
  H* first = runtime.Find("First")->GetComponent<H>();
  H* second = runtime.Find("Second")->GetComponent<H>();
  EXPECT_EQ(H::Instance.get(), first);
  EXPECT_TRUE(first->IsLive());
  EXPECT_FALSE(second->IsLive());
  Frames(5);
  EXPECT_EQ(Log::Count("FirebaseRemoteConfigHandler Awake called"), 1u);
  // Two registries in the scene but a single fetch: the second neither logs its Awake nor starts
  // one of its own.
  EXPECT_EQ(Log::Count("Fetching data..."), 1u);
  EXPECT_FALSE(second->initialized);
  EXPECT_EQ(second->GetRemoteDataValueByIndex(0), "");  // not subscribed to the update
  EXPECT_EQ(updated, 1);

  // Loading another scene removes what belongs to the old one. The first registry made itself
  // persistent and stays the instance, while the second goes with its scene.
  LoadBuilt("Menu", [] { GameObject::Create("Menu"); });
  EXPECT_EQ(H::Instance.get(), first);
  EXPECT_EQ(runtime.Find("Second"), nullptr);
}

}  // namespace
}  // namespace truck

namespace truck {
namespace {

TEST_F(RegistryTest, TheCheckSceneFileMirrorsItsKeysFromTheBundledTemplate) {
  Install(BundledTemplatePath());
  runtime.scenes().Add("RemoteConfigCheck", SceneFilePreparation(ContentDir() / "scenes" / "RemoteConfigCheck.json"));
  ASSERT_TRUE(runtime.LoadNow("RemoteConfigCheck"));
  Frames(5);
  // Reached through the instance, so the test does not depend on the object name used in the scene
  // file.
  H* h = H::Instance.get();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->RemoteData.Length(), 3);
  EXPECT_EQ(h->GetRemoteDataValueByString("ads_enabled"), "True");
  EXPECT_EQ(h->GetRemoteDataValueByString("interstitial_ad_trucks_unlock"), "False");
  // The check component ran the switch update beside it.
  EXPECT_TRUE(AdsRemoteCheck::configFetchedSuccessfully);
  EXPECT_EQ(Log::Count("✅ Remote Config fetched successfully:"), 1u);
}

}  // namespace
}  // namespace truck
