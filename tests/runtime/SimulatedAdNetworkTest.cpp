/*
 * Exercises a simulated advert network inside a stepped runtime: load results, event order,
 * consent state and the parsing of its profile. Results come back through callbacks in later
 * frames, so a test makes a call, runs enough frames, and then compares the text its callbacks
 * collected. The network has to be added to the runtime before adverts are requested, which the
 * fixture does along with loading a small scene. The profile tests at the end need no runtime, as
 * they only parse text or a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestRuntime.h"
#include "platform/AdsSdk.h"
#include "runtime/ads/SimulatedAdNetwork.h"

namespace truck {
namespace {
using namespace AdsSdk;
using ads::NetworkProfile;
using ads::SimulatedAdNetwork;

// Twenty interstitial loads and the value of every shown advert, as one text.
std::string Transcript(std::uint64_t seed) {
  // A fresh runtime and network for each call, so that two runs share no state and the seed alone
  // can make their results differ.
  Runtime rt;
  NetworkProfile p;
  p.seed = seed;
  // Half the loads should fail, so the text records both which loads filled and what the filled
  // ones paid.
  for (auto& f : p.formats) f.fillRate = 0.5;
  auto& net = rt.AddSystem<SimulatedAdNetwork>(rt, p);
  rt.scenes().AddBuilt("S", [] { GameObject::Create("O"); });
  rt.LoadNow("S");
  std::string out;
  for (int i = 0; i < 20; ++i) {
    InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* e) {
      if (e) {
        out += "x";
        return;
      }
      // Subscribed before Show, so the payment event cannot be missed.
      ad->OnAdPaid.Subscribe([&](const AdValue& v) { out += std::to_string(v.valueMicros) + " "; });
      ad->Show();
    });
    rt.RunFrames(120);  // past the longest latency
    // A failed load leaves nothing on screen, hence the check. Closing the advert clears the
    // screen for the next round, and the two frames after it let the closing events arrive.
    if (net.OnScreen()) net.CloseShownAd();
    rt.RunFrames(2);
  }
  return out;
}

TEST(SimulatedAdNetwork, ASeedRepeatsExactlyAndAnotherSeedDiffers) {
  const std::string a = Transcript(42);
  EXPECT_EQ(a, Transcript(42));
  EXPECT_NE(a, Transcript(43));
  EXPECT_NE(a.find('x'), std::string::npos);  // some loads failed at this fill rate
}

class NetworkTest : public testing::RuntimeTest {
 protected:
  SimulatedAdNetwork& Install(NetworkProfile p) {
    auto& net = runtime.AddSystem<SimulatedAdNetwork>(runtime, std::move(p));
    LoadBuilt("S", [] { GameObject::Create("O"); });
    return net;
  }
  void Frames(int n) { runtime.RunFrames(n); }
};

TEST_F(NetworkTest, TestUnitsAlwaysFillAndForcedFailuresWinOverThem) {
  NetworkProfile p;
  // With a fill rate of zero an ordinary unit cannot fill, so an advert can only come from the
  // special treatment of test units.
  for (auto& f : p.formats) f.fillRate = 0;
  auto& net = Install(p);
  std::vector<std::string> results;
  auto load = [&](const std::string& unit) {
    RewardedAd::Load(unit, {}, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
      // A null advert means that the error is set, so the error is read only in that case.
      results.push_back(ad ? "ad" : e->ToString());
    });
    Frames(120);
  };
  load("ca-app-pub-3940256099942544/5224354917");
  load("live-unit");
  // Applies to one load: the test unit that filled a moment ago now fails, with the same code 3 as
  // a lack of fill.
  net.FailNextLoad(ads::Format::Rewarded);
  load("ca-app-pub-3940256099942544/5224354917");
  load("");
  EXPECT_EQ(results, (std::vector<std::string>{
                         "ad", "Code: 3, Domain: simulated.ads, Message: No fill.",
                         "Code: 3, Domain: simulated.ads, Message: No fill.",
                         "Code: 1, Domain: simulated.ads, Message: Invalid request: the advert "
                         "unit identifier is empty."}));
}

TEST_F(NetworkTest, EventsArriveAtAFrameInOrderAndNeverInsideTheCall) {
  NetworkProfile p;
  // The advert closes by itself after one second, well within the 90 frames (1.5 s) that follow
  // Show.
  p.formats[static_cast<int>(ads::Format::Rewarded)].displaySeconds = 1;
  auto& net = Install(p);
  std::vector<std::string> events;
  std::shared_ptr<RewardedAd> held;
  RewardedAd::Load("ca-app-pub-3940256099942544/5224354917", {},
                   [&](std::shared_ptr<RewardedAd> ad, const AdError*) { held = ad; });
  EXPECT_FALSE(held);
  Frames(120);
  ASSERT_TRUE(held && held->CanShowAd());
  held->OnAdFullScreenContentOpened.Subscribe([&] { events.push_back("opened"); });
  held->OnAdPaid.Subscribe([&](const AdValue&) { events.push_back("paid"); });
  held->OnAdFullScreenContentClosed.Subscribe([&] { events.push_back("closed"); });
  held->OnAdFullScreenContentFailed.Subscribe([&](const AdError&) { events.push_back("failed"); });
  held->Show([&](const Reward&) { events.push_back("reward"); });
  EXPECT_TRUE(events.empty());
  // Showing uses the advert up at once, before its opened event has arrived.
  EXPECT_FALSE(held->CanShowAd());
  Frames(90);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid", "reward", "closed"}));
  EXPECT_FALSE(net.OnScreen());
  // A used advert cannot show again.
  held->Show(nullptr);
  Frames(1);
  EXPECT_EQ(events.back(), "failed");
}

TEST_F(NetworkTest, ConsentFollowsTheProfileAndThePrivacyFormNeedsAChoiceFirst) {
  NetworkProfile p;
  p.consent.required = true;
  Install(p);
  using namespace Consent;
  std::vector<std::string> out;
  auto note = [&](const char* what) {
    // The callback holds a reference to the list but a copy of the label pointer, which stays
    // valid because the labels are string literals. A null error means success.
    return [&out, what](const FormError* e) { out.push_back(std::string(what) + (e ? ":" + e->message : ":ok")); };
  };
  ConsentForm::ShowPrivacyOptionsForm(note("privacy"));
  Frames(60);
  ConsentInformation::Update({}, note("update"));
  Frames(60);
  EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Required);
  // The update only learns that consent is required; adverts stay blocked until the form has been
  // answered.
  EXPECT_FALSE(ConsentInformation::CanRequestAds());
  ConsentForm::LoadAndShowConsentFormIfRequired(note("form"));
  Frames(60);
  EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Obtained);
  EXPECT_TRUE(ConsentInformation::CanRequestAds());
  ConsentInformation::Reset();
  // No frame runs in between, so the reset must take effect immediately.
  EXPECT_FALSE(ConsentInformation::CanRequestAds());
  EXPECT_EQ(out, (std::vector<std::string>{"privacy:The privacy options form is not required.",
                                           "update:ok", "form:ok"}));
}

TEST(NetworkProfileFile, RejectsMistakesNamingTheField) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text holds one mistake, paired with a fragment that the error message must contain, so
  // the wording around the fragment may change freely.
  for (Case c : {Case{R"({"defaults": {"fill_rate": 1.5}})", "defaults.fill_rate: out of range"},
                 Case{R"({"formats": {"video": {}}})", "unknown format 'video'"},
                 Case{R"({"formats": {"banner": {"ecpm": [3, 1]}}})", "formats.banner.ecpm: min is above max"},
                 Case{R"({"seeed": 1})", "unknown key 'seeed'"},
                 Case{R"({"consent": {"form_result": "maybe"}})", "consent.form_result"},
                 Case{R"({"seed": -1})", "seed: expected a whole number"},
                 Case{"{", "file:"}}) {
    SCOPED_TRACE(c.text);
    try {
      NetworkProfile::FromJson(c.text);
      // Reached only when the parser did not throw; it records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  NetworkProfile p = NetworkProfile::FromJson(
      R"({"defaults": {"fill_rate": 0.5}, "formats": {"rewarded": {"watched_to_end": false}}})");
  EXPECT_EQ(p.formats[static_cast<int>(ads::Format::Banner)].fillRate, 0.5);
  // The rewarded entry sets one key only, so its fill rate still comes from the defaults.
  EXPECT_EQ(p.formats[static_cast<int>(ads::Format::Rewarded)].fillRate, 0.5);
  // The setting is stored as a number, and false in the file becomes 0.
  EXPECT_EQ(p.formats[static_cast<int>(ads::Format::Rewarded)].watchedToEnd, 0.0);
}

TEST(NetworkProfileFile, TheShippedProfileLoads) {
  EXPECT_NO_THROW(NetworkProfile::FromFile(std::string(TRUCK_SOURCE_DIR) + "/content/ad_network.json"));
}

}  // namespace
}  // namespace truck
