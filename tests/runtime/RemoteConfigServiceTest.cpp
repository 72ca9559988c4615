/*
 * Takes remote configuration from raw text to served value: strings read as booleans and numbers,
 * template documents are parsed, and fetches run against files, a loopback HTTP server and
 * injected faults. Most service tests follow one path: install the service with a source, load a
 * scene, start a fetch, run frames, then read the task together with the static RemoteConfig
 * state. The order matters, since a fetch ends during a frame, not inside the call, and its values
 * show only after activation. Cases that need their own options build a local Runtime in an inner
 * scope, so each starts with a new service.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "LoopbackHttpServer.h"
#include "RemoteConfigFixture.h"
#include "platform/RemoteConfig.h"
#include "runtime/TaskQueue.h"
#include "runtime/remoteconfig/Template.h"

namespace truck {
namespace {
using testing::LoopbackHttpServer;
using testing::RemoteConfigTest;
using RemoteConfig::FetchFailureReason;
using RemoteConfig::LastFetchStatus;

// True takes one of a few words in any letter case, and the word must be the whole text: " true"
// with its leading space, "01" and "tru" all read false. Unknown text is false, not an error. Each
// text goes through both ReadsTrue and BooleanValue, so the two cannot drift apart.
TEST(RemoteConfigValue, BooleanReadingRule) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"1", true},      {"true", true},   {"TRUE", true},  {"True", true}, {"t", true},  {"T", true},
      {"yes", true},    {"YeS", true},    {"y", true},     {"Y", true},    {"on", true}, {"ON", true},
      {"0", false},     {"false", false}, {"f", false},    {"no", false},  {"n", false}, {"off", false},
      {"", false},      {" true", false}, {"true ", false}, {"2", false},  {"01", false}, {"yes!", false},
      {"tru", false},   {"enabled", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoteConfig::ReadsTrue(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(RemoteConfig::ConfigValue(c.text, RemoteConfig::ValueSource::Remote).BooleanValue(), c.expected)
        << '"' << c.text << '"';
  }
}

// Spaces around a number are allowed, unlike around a boolean, but trailing letters turn the whole
// reading to 0. The integer reading drops the fraction, so "2.5" gives 2. The largest 64-bit value
// must come back exactly, which rules out going through a double: that would round it up to
// 9223372036854775808, one past the range.
TEST(RemoteConfigValue, NumbersReadZeroUnlessTheWholeTextIsANumber) {
  const struct {
    const char* text;
    double d;
    long long l;
  } cases[] = {
      {"2.5", 2.5, 2},   {"-3", -3, -3},      {" 42 ", 42, 42}, {"1e3", 1000, 1000},
      {"abc", 0, 0},     {"12abc", 0, 0},     {"", 0, 0},       {"9223372036854775807", 9.223372036854775807e18, 9223372036854775807LL},
      {"true", 0, 0},    {"nan", 0, 0},
  };
  for (const auto& c : cases) {
    RemoteConfig::ConfigValue v(c.text, RemoteConfig::ValueSource::Remote);
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.d) << c.text;
    EXPECT_EQ(v.LongValue(), c.l) << c.text;
  }
}

// Only default values are taken. "ads_enabled" stays "true" although its beta condition says
// "false", and "unit_0" comes out of its group as a plain key. "local" asks for the in-app
// default, so it appears neither among the values nor among the errors. A JSON true is refused for
// "bad_bool" because values must be strings, even for a BOOLEAN parameter.
TEST(RemoteConfigTemplate, AnExportedTemplateIsReadAsItIs) {
  const char* exported = R"({
    "conditions": [{"name": "beta", "expression": "app.version > '2'", "tagColor": "BLUE"}],
    "parameters": {
      "ads_enabled": {"defaultValue": {"value": "true"}, "valueType": "BOOLEAN",
                      "conditionalValues": {"beta": {"value": "false"}}, "description": "master"},
      "title": {"defaultValue": {"value": "Trucks"}, "valueType": "STRING"},
      "ratio": {"defaultValue": {"value": "0.5"}, "valueType": "NUMBER"},
      "blob": {"defaultValue": {"value": "{\"a\":1}"}, "valueType": "JSON"},
      "local": {"defaultValue": {"useInAppDefault": true}, "valueType": "STRING"},
      "bad_bool": {"defaultValue": {"value": true}, "valueType": "BOOLEAN"},
      "bad_shape": "yes"
    },
    "parameterGroups": {"units": {"parameters": {"unit_0": {"defaultValue": {"value": "u0"}}}}},
    "version": {"versionNumber": "7", "updateTime": "2026-01-01T00:00:00Z"}
  })";
  remoteconfig::ParsedTemplate t;
  std::string error;
  ASSERT_TRUE(remoteconfig::ParseTemplate(exported, t, error)) << error;
  EXPECT_EQ(t.values, (std::map<std::string, std::string>{{"ads_enabled", "true"},
                                                          {"title", "Trucks"},
                                                          {"ratio", "0.5"},
                                                          {"blob", "{\"a\":1}"},
                                                          {"unit_0", "u0"}}));
  // The malformed keys are reported one by one; the rest of the template still serves.
  ASSERT_EQ(t.keyErrors.size(), 2u);
  // The indexes rely on the order of the errors, which here is both document order and
  // alphabetical order.
  EXPECT_NE(t.keyErrors[0].find("'bad_bool'"), std::string::npos);
  EXPECT_NE(t.keyErrors[0].find("not a string"), std::string::npos);
  EXPECT_NE(t.keyErrors[1].find("'bad_shape'"), std::string::npos);
}

// The root must be an object and "parameters", when present, must be one too. Each refusal has to
// explain itself in the error text. A missing "parameters" is different from a malformed one: it
// gives an empty template that still counts as read.
TEST(RemoteConfigTemplate, UnusableDocumentsAreRejected) {
  for (const char* text : {"", "{", "[1, 2]", "\"text\"", "{\"parameters\": []}", "{\"parameters\": 3}"}) {
    // A new error string for each text keeps one case's message from satisfying the check of the
    // next.
    remoteconfig::ParsedTemplate t;
    std::string error;
    EXPECT_FALSE(remoteconfig::ParseTemplate(text, t, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  remoteconfig::ParsedTemplate t;
  std::string error;
  EXPECT_TRUE(remoteconfig::ParseTemplate("{}", t, error));  // no parameters at all
  EXPECT_TRUE(t.values.empty());
}

// One frame carries the whole chain: 21 is set, the first continuation returns 42, and the second
// sees 42 and throws. The exception does not escape the frame; it faults the task that the second
// ContinueWithOnMainThread returned, and its text goes to both that task and the log.
TEST_F(RemoteConfigTest, ContinuationsRunAtAFrameAndChainInOrder) {
  LoadEmpty();
  std::vector<std::string> order;
  TaskCompletionSource<int> source;
  Task<int> doubled = source.task().ContinueWithOnMainThread([&](Task<int> t) {
    order.push_back("first");
    return t.Result() * 2;
  });
  Task<> failed = doubled.ContinueWithOnMainThread([&](Task<int> t) {
    order.push_back("second " + std::to_string(t.Result()));
    throw std::runtime_error("boom");
  });
  source.SetResult(21);
  EXPECT_TRUE(order.empty());  // never inline
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second 42"}));
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_EQ(failed.Exception(), "boom");
  EXPECT_TRUE(Log::Contains("task continuation failed: boom"));
  // A continuation added to a finished task still waits for a frame.
  bool ran = false;
  doubled.ContinueWithOnMainThread([&](Task<int>) { ran = true; });
  EXPECT_FALSE(ran);
  Frames(1);
  EXPECT_TRUE(ran);
}

TEST_F(RemoteConfigTest, FetchedValuesShowOnlyAfterActivationAndOverrideDefaults) {
  Install(WriteTemplate({{"served", "remote"}, {"both", "from server"}}));
  LoadEmpty();
  // "both" exists here and in the template, to show which side wins; "flag" and "ratio" exist only
  // here, and "served" only on the server.
  RemoteConfig::SetDefaultsAsync({{"both", std::string("in app")}, {"flag", true}, {"ratio", 0.25}});
  auto fetch = RemoteConfig::FetchAsync(0);
  // The status turns to Pending within the call itself, before any frame has run.
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
  Frames(1);
  ASSERT_TRUE(fetch.IsCompletedSuccessfully());
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(RemoteConfig::Info().fetchTime, runtime.clock().LocalNow());

  // The fetch has succeeded, yet readers still get the old picture: "both" gives its default, and
  // "served", which has no default, reports Static.
  EXPECT_EQ(RemoteConfig::GetValue("both").StringValue(), "in app");
  EXPECT_EQ(RemoteConfig::GetValue("served").Source(), RemoteConfig::ValueSource::Static);
  auto activated = RemoteConfig::ActivateAsync();
  // Activation needs no frame here: its result is read right after the call. It is true only when
  // fetched values were waiting, so a second call gives false.
  EXPECT_TRUE(activated.Result());
  EXPECT_FALSE(RemoteConfig::ActivateAsync().Result());  // nothing new

  EXPECT_EQ(RemoteConfig::GetValue("both").StringValue(), "from server");
  EXPECT_EQ(RemoteConfig::GetValue("served").Source(), RemoteConfig::ValueSource::Remote);
  EXPECT_TRUE(RemoteConfig::GetValue("flag").BooleanValue());
  EXPECT_EQ(RemoteConfig::GetValue("flag").Source(), RemoteConfig::ValueSource::Default);
  EXPECT_DOUBLE_EQ(RemoteConfig::GetValue("ratio").DoubleValue(), 0.25);
  // An unknown key reads as empty text instead of failing.
  EXPECT_EQ(RemoteConfig::GetValue("nowhere").StringValue(), "");
  // Keys are the union of defaults and activated values, sorted, with "both" listed once.
  EXPECT_EQ(RemoteConfig::Keys(), (std::vector<std::string>{"both", "flag", "ratio", "served"}));
}

// Whatever is wrong with the source, the outcome has the same shape: the task faults, the status
// is Failure with reason Error, the last log entry is an error naming the cause, and no keys are
// served.
TEST_F(RemoteConfigTest, UnusableSourcesAreFetchFailuresWithAClearError) {
  const std::string notJson = WriteFile("{\"parameters\": {");
  const struct {
    std::string source;
    const char* logged;
  } cases[] = {
      {::testing::TempDir() + "no_such_template.json", "cannot read template file"},
      {notJson, "not valid JSON"},
      // Beyond a double: the parser's out_of_range, not a parse_error.
      {WriteFile("{\"parameters\": {\"a\": {\"defaultValue\": {\"value\": 1e999}}}}"),
       "number overflow"},
      {::testing::TempDir(), "is a directory"},
      {"/dev/zero", "not a regular file"},  // never read whole
  };
  for (const auto& c : cases) {
    Runtime rt;
    rt.AddSystem<RemoteConfigService>(rt, RemoteConfigOptions{c.source});
    rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
    ASSERT_TRUE(rt.LoadNow("S"));
    // Dropping what setup logged means the checks on the log below see only the fetch.
    Log::ClearCapture();
    auto fetch = RemoteConfig::FetchAsync(0);
    rt.RunFrames(1);
    EXPECT_TRUE(fetch.IsFaulted()) << c.source;
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(Log::Contains(c.logged)) << c.source;
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);
    EXPECT_TRUE(RemoteConfig::Keys().empty());
  }
}

TEST_F(RemoteConfigTest, CacheExpirationServesARecentFetchWithoutAskingTheServer) {
  const std::string path = WriteTemplate({{"k", "one"}});
  Install(path);
  LoadEmpty();
  RemoteConfig::FetchAsync(0);
  Frames(1);
  // The file now holds text that cannot parse, so the next fetch can succeed only if it never
  // reads the file. The temporary stream closes at the end of the statement, which puts the text
  // on disk before that fetch starts.
  std::ofstream(path, std::ios::trunc) << "not json";
  // Far less than 3600 seconds have passed since the first fetch, so its result still counts as
  // recent.
  auto cached = RemoteConfig::FetchAsync(3600);
  Frames(1);
  EXPECT_TRUE(cached.IsCompletedSuccessfully());
  auto fresh = RemoteConfig::FetchAsync(0);  // zero always asks
  Frames(1);
  EXPECT_TRUE(fresh.IsFaulted());
}

// The template is valid in all three blocks, so a failure can come only from the injected fault.
// The blocks share one options object and change it as they go, so what an earlier block set stays
// in force unless it is overwritten.
TEST_F(RemoteConfigTest, InjectedFaults) {
  RemoteConfigOptions o;
  o.source = WriteTemplate({{"k", "v"}});
  o.fetchFault = RemoteConfigOptions::FetchFault::Throttle;
  o.throttleSeconds = 60;
  {
    Runtime rt;
    rt.AddSystem<RemoteConfigService>(rt, o);
    rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
    ASSERT_TRUE(rt.LoadNow("S"));
    // Read before the fetch, because the throttle's end is counted from the moment of the call:
    // exactly 60 seconds after this, even though a frame runs in between.
    const DateTime start = rt.clock().LocalNow();
    auto fetch = RemoteConfig::FetchAsync(0);
    rt.RunFrames(1);
    EXPECT_TRUE(fetch.IsFaulted());
    const auto info = RemoteConfig::Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, start.AddSeconds(60));
  }
  o.fetchFault = RemoteConfigOptions::FetchFault::Pending;
  {
    Runtime rt;
    auto& s = rt.AddSystem<RemoteConfigService>(rt, o);
    rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
    ASSERT_TRUE(rt.LoadNow("S"));
    auto fetch = RemoteConfig::FetchAsync(0);
    // These 600 frames have to stay short of the fetch timeout, and together with the 50.5 seconds
    // below they have to pass it. Changing the frame step or the default timeout can break either
    // half.
    rt.RunFrames(600);
    EXPECT_FALSE(fetch.IsCompleted());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_EQ(s.FetchesInFlight(), 1u);
    // The fetch timeout (60 s by default) ends it as a failure.
    rt.RunSeconds(50.5);
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(Log::Contains("fetch timed out after 60 s"));
    EXPECT_EQ(s.FetchesInFlight(), 0u);
  }
  // With frames of 0.1 s and a latency of 2 s, 19 frames reach 1.9 s and nothing is done; two more
  // reach 2.1 s, past the mark even if the summed steps round a little low. The latency delays the
  // dependency check as well as the fetch, and a missing dependency does not make the fetch fail.
  o.fetchFault = RemoteConfigOptions::FetchFault::None;
  o.latencySeconds = 2;
  o.dependencies = DependencyStatus::UnavailableMissing;
  {
    Runtime rt(std::make_unique<VirtualClock>(0.1));
    rt.AddSystem<RemoteConfigService>(rt, o);
    rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
    ASSERT_TRUE(rt.LoadNow("S"));
    auto check = App::CheckAndFixDependenciesAsync();
    auto fetch = RemoteConfig::FetchAsync(0);
    rt.RunFrames(19);
    EXPECT_FALSE(check.IsCompleted());
    EXPECT_FALSE(fetch.IsCompleted());
    rt.RunFrames(2);
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
  }
}

TEST_F(RemoteConfigTest, SettingsChooseSourceAndFaults) {
  Settings::Set("remote-config.source", "http://127.0.0.1:9/x.json");
  Settings::Set("remote-config.dependencies", "unavailable");
  Settings::Set("remote-config.fetch", "throttle");
  Settings::Set("remote-config.latency", "1.5");
  std::string error;
  RemoteConfigOptions o = RemoteConfigOptions::FromSettings(error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(o.source, "http://127.0.0.1:9/x.json");
  // Only "not Available" is required, which leaves open which of the unavailable states the word
  // selects.
  EXPECT_NE(o.dependencies, DependencyStatus::Available);
  EXPECT_EQ(o.fetchFault, RemoteConfigOptions::FetchFault::Throttle);
  EXPECT_DOUBLE_EQ(o.latencySeconds, 1.5);
  for (auto [name, value] : {std::pair{"remote-config.fetch", "sometimes"}, {"remote-config.dependencies", "maybe"},
                             {"remote-config.latency", "-1"}}) {
    // Clearing first leaves one bad setting at a time, so the name found in the error must belong
    // to this case.
    Settings::ClearAll();
    Settings::Set(name, value);
    error.clear();
    RemoteConfigOptions::FromSettings(error);
    EXPECT_NE(error.find(name), std::string::npos) << name;
  }
}

TEST_F(RemoteConfigTest, HttpSourceServedFromLoopback) {
  LoopbackHttpServer server(200, R"({"parameters": {"ads_enabled": {"defaultValue": {"value": "false"}}}})");
  Install(server.Url());
  LoadEmpty();
  auto fetch = RemoteConfig::FetchAsync(0);
  Frames(1);  // a virtual-clock frame waits for the answer
  ASSERT_TRUE(fetch.IsCompletedSuccessfully()) << fetch.Exception();
  RemoteConfig::ActivateAsync();
  EXPECT_EQ(RemoteConfig::GetValue("ads_enabled").StringValue(), "false");
  // One request in total shows that activation uses the fetched copy and does not ask the server
  // again.
  EXPECT_EQ(server.requests(), 1);
}

// The three servers fail at different stages: a bad status, a good status with a body that is not
// a template, and no answer at all. Callers see the same failure reason for each and only the log
// tells them apart.
TEST_F(RemoteConfigTest, HttpFailuresAreFetchFailures) {
  LoopbackHttpServer missing(404, "not here");
  LoopbackHttpServer garbage(200, "<html>");
  LoopbackHttpServer silent(200, "", /*silent=*/true);
  const struct {
    std::string url;
    const char* logged;
  } cases[] = {
      {missing.Url(), "status 404"},
      {garbage.Url(), "not valid JSON"},
      {silent.Url(), "failed"},  // timed out
  };
  for (const auto& c : cases) {
    Runtime rt;
    RemoteConfigOptions o;
    o.source = c.url;
    // Short, because the silent server makes its case last until the timeout.
    o.timeoutSeconds = 0.3;
    rt.AddSystem<RemoteConfigService>(rt, o);
    rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
    ASSERT_TRUE(rt.LoadNow("S"));
    Log::ClearCapture();
    auto fetch = RemoteConfig::FetchAsync(0);
    rt.RunFrames(2);
    EXPECT_TRUE(fetch.IsFaulted()) << c.url;
    EXPECT_EQ(RemoteConfig::Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(Log::Contains(c.logged)) << c.url;
  }
}

// The system clock is used so that the frame does not wait for the answer, as a virtual-clock
// frame would; the request is then still open when the runtime is destroyed. The server is
// declared outside the inner scope and so outlives the runtime. The limit of 20 seconds lies far
// below the 120-second timeout, so a slow machine passes but waiting out the request does not.
TEST_F(RemoteConfigTest, ARuntimeEndingWithAFetchInFlightDoesNotWaitOutItsTimeout) {
  LoopbackHttpServer silent(200, "", /*silent=*/true);
  const auto start = std::chrono::steady_clock::now();
  {
    Runtime rt(std::make_unique<SystemClock>());
    RemoteConfigOptions o;
    o.source = silent.Url();
    o.timeoutSeconds = 120;
    rt.AddSystem<RemoteConfigService>(rt, o);
    rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
    ASSERT_TRUE(rt.LoadNow("S"));
    RemoteConfig::FetchAsync(0);
    rt.RunFrames(1);
    // Destroying the runtime now must neither crash, leak the request thread, nor wait for it.
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace truck
