// `ads ...` script commands: drive the advert manager of the loaded scene and stand in for the
// player in front of the simulated network (close or skip the advert on screen, make loads fail).
//
//   ads load FORMAT [SLOT]          request a load (banner: create and load the view)
//   ads show FORMAT [SLOT]          show; rewarded kinds count their rewards
//   ads hide banner SLOT            hide a banner slot
//   ads close                       close the full-screen advert on screen (rewarded: earned)
//   ads skip                        close it before the reward
//   ads fail-next-load [FORMAT]     the next load (of FORMAT) fails with the profile's failure
//   ads fail-next-show              the next show of a loaded advert fails to open
//   ads wait-initialized            wait until the SDK has started
//   ads wait-loaded FORMAT [SLOT]   wait until the slot holds an advert (banner: has loaded)
//   ads wait-closed                 wait until no full-screen advert is on screen
//   ads expect-on-screen FORMAT|none
//   ads expect-rewards N            rewards earned through `ads show` so far
//   ads background | ads foreground the application leaves or returns to the foreground
//   ads status                      print the network's state
// FORMAT is banner, interstitial, rewarded, rewarded_interstitial or app_open.
#include <string>

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "platform/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"
#include "runtime/ads/SimulatedAdNetwork.h"

namespace truck {
namespace {
using ads::Format;

// Rewards earned through `ads show` in this process (scripts run one per process).
int g_rewards = 0;

ads::SimulatedAdNetwork& Network(ScriptCall& call) {
  auto* net = ads::SimulatedAdNetwork::Of(call.runtime);
  if (!net) throw ScriptError("no simulated advert network in this run");
  return *net;
}

AdmobManager& Manager(ScriptCall& call) {
  if (auto* facade = AdsController::Instance.get())
    if (auto* m = facade->_admobManager.get()) return *m;
  auto all = call.runtime.FindComponents<AdmobManager>(true);
  if (all.empty()) throw ScriptError("no AdmobManager in the scene");
  return *all.front();
}

Format ParseFormatArg(const ScriptCall& call, std::size_t i) {
  Format f;
  if (!ads::ParseFormat(call.Arg(i), f))
    throw ScriptError("unknown advert format '" + call.Arg(i) +
                      "' (banner, interstitial, rewarded, rewarded_interstitial, app_open)");
  return f;
}

int Slot(const ScriptCall& call, std::size_t i) {
  if (call.args.size() <= i) return 0;
  double v = call.Number(i);
  if (v < 0 || v != static_cast<int>(v)) throw ScriptError("a slot is a whole number >= 0");
  return static_cast<int>(v);
}

bool Holds(AdmobManager& m, Format f, int slot) {
  auto held = [slot](const auto& arr) {
    return slot < arr.Length() && arr[slot] && arr[slot]->CanShowAd();
  };
  switch (f) {
    case Format::Banner: return slot < m._bannerLoaded.Length() && m._bannerLoaded[slot];
    case Format::Interstitial: return held(m._interstitialAd);
    case Format::Rewarded: return held(m._rewardedAd);
    case Format::RewardedInterstitial: return held(m._rewardedInterstitialAd);
    case Format::AppOpen: return held(m._appOpenAd);
  }
  return false;
}

void Load(ScriptCall& call) {
  call.ExpectArgs(2, 3);
  AdmobManager& m = Manager(call);
  const int slot = Slot(call, 2);
  switch (ParseFormatArg(call, 1)) {
    case Format::Banner: m.LoadAndShow_BannerAd(slot); break;
    case Format::Interstitial: m.RequestAndLoadInterstitialAd(slot); break;
    case Format::Rewarded: m.RequestAndLoadRewardedAd(slot); break;
    case Format::RewardedInterstitial: m.RequestAndLoadRewarded_InterstitalAd(slot); break;
    case Format::AppOpen: m.LoadAppOpenAd(slot); break;
  }
}

void Show(ScriptCall& call) {
  call.ExpectArgs(2, 3);
  AdmobManager& m = Manager(call);
  const int slot = Slot(call, 2);
  auto reward = [] {
    ++g_rewards;
    Log::Info("[Script] reward earned");
  };
  auto failed = [] { Log::Info("[Script] advert not shown"); };
  switch (ParseFormatArg(call, 1)) {
    case Format::Banner: m.Show_BannerAd(slot); break;
    case Format::Interstitial: m.ShowInterstitialAd(slot); break;
    case Format::Rewarded: m.ShowRewardedAd(slot, reward, failed); break;
    case Format::RewardedInterstitial: m.ShowRewardedInterstitalAd(slot, reward, failed); break;
    case Format::AppOpen: m.ShowAppOpenAdIfAvailable(slot); break;
  }
}

void Status(ScriptCall& call) {
  auto& net = Network(call);
  std::string line = "ads on-screen=";
  if (auto s = net.OnScreen()) line += ads::FormatName(s->format);
  else line += "none";
  line += " banners=[";
  bool first = true;
  for (const auto& b : net.Banners()) {
    line += (first ? "" : ", ") + std::string(AdsSdk::ToString(b.position)) +
            (b.visible ? " visible" : " hidden") + (b.loaded ? " loaded" : " empty");
    first = false;
  }
  line += "] consent=" + std::string(AdsSdk::Consent::ToString(net.ConsentStatus()));
  if (call.print) call.print(line);
}

void Ads(ScriptCall& call) {
  const std::string& verb = call.Arg(0);
  if (verb == "load") return Load(call);
  if (verb == "show") return Show(call);
  if (verb == "hide") {
    call.ExpectArgs(3, 3);
    if (ParseFormatArg(call, 1) != Format::Banner) throw ScriptError("only banners hide");
    Manager(call).Hide_BannerAd(Slot(call, 2));
    return;
  }
  if (verb == "close" || verb == "skip") {
    call.ExpectArgs(1, 1);
    auto& net = Network(call);
    if (!(verb == "close" ? net.CloseShownAd() : net.SkipShownAd()))
      throw ScriptError("no full-screen advert on screen");
    return;
  }
  if (verb == "interactive") {
    // As in the window: a full-screen advert stays up until `ads close`. A run without the
    // simulated network has nothing to change.
    call.ExpectArgs(2, 2);
    const std::string& on = call.Arg(1);
    if (on != "on" && on != "off") throw ScriptError("ads interactive on|off");
    if (auto* net = ads::SimulatedAdNetwork::Of(call.runtime)) net->SetInteractive(on == "on");
    return;
  }
  if (verb == "fail-next-load") {
    call.ExpectArgs(1, 2);
    if (call.args.size() == 2) Network(call).FailNextLoad(ParseFormatArg(call, 1));
    else Network(call).FailNextLoad();
    return;
  }
  if (verb == "fail-next-show") {
    call.ExpectArgs(1, 1);
    Network(call).FailNextShow();
    return;
  }
  if (verb == "wait-initialized") {
    call.ExpectArgs(1, 1);
    Network(call);
    call.waitUntil = [] { return AdsSdk::MobileAds::IsInitialized(); };
    call.waitingFor = "the advert SDK to initialize";
    return;
  }
  if (verb == "wait-loaded") {
    call.ExpectArgs(2, 3);
    AdmobManager* m = &Manager(call);
    std::weak_ptr<Component> weak = m->weak_from_this();
    const Format f = ParseFormatArg(call, 1);
    const int slot = Slot(call, 2);
    call.waitUntil = [weak, m, f, slot] {
      auto alive = weak.lock();
      return alive && !alive->IsDestroyed() && Holds(*m, f, slot);
    };
    call.waitingFor = std::string("a ") + ads::FormatName(f) + " advert to load";
    return;
  }
  if (verb == "wait-closed") {
    call.ExpectArgs(1, 1);
    auto* net = &Network(call);
    call.waitUntil = [net] { return !net->OnScreen(); };
    call.waitingFor = "the advert on screen to close";
    return;
  }
  if (verb == "expect-on-screen") {
    call.ExpectArgs(2, 2);
    auto shown = Network(call).OnScreen();
    const std::string want = call.Arg(1);
    const std::string have = shown ? ads::FormatName(shown->format) : "none";
    if (want != "none") ParseFormatArg(call, 1);
    if (want != have) throw ScriptError("expected " + want + " on screen, found " + have);
    return;
  }
  if (verb == "expect-rewards") {
    call.ExpectArgs(2, 2);
    const int want = call.Int(1);
    if (g_rewards != want)
      throw ScriptError("expected " + std::to_string(want) + " rewards, counted " +
                        std::to_string(g_rewards));
    return;
  }
  if (verb == "background" || verb == "foreground") {
    call.ExpectArgs(1, 1);
    call.runtime.SendApplicationPause(verb == "background");
    return;
  }
  if (verb == "status") {
    call.ExpectArgs(1, 1);
    return Status(call);
  }
  throw ScriptError("unknown ads command '" + verb + "'");
}

// `inspect` of the manager: the switches and what each full-screen slot 0 holds.
const bool inspector = RegisterInspector<AdmobManager>([](const AdmobManager& m, Inspection& out) {
  out.Add("lowRam", m.lowRam);
  out.Add("testMode", m._TestMode);
  out.Add("canShowAppOpen", m.CanShowAppOpen);
  out.Add("showingAppOpen", m.isShowingAppopen);
  auto held = [](const auto& arr) { return !arr.empty() && arr.front() != nullptr; };
  out.Add("interstitial", held(m._interstitialAd));
  out.Add("rewarded", held(m._rewardedAd));
  out.Add("rewardedInterstitial", held(m._rewardedInterstitialAd));
  out.Add("appOpen", held(m._appOpenAd));
  std::string banners;
  for (std::size_t i = 0; i < m._bannerShowing.size(); ++i)
    banners += std::string(i ? "," : "") + (m._bannerShowing.at(i) ? "showing" : "hidden");
  out.AddRaw("banners", "[" + banners + "]");
});

const bool registered = RegisterScriptCommand(
    "ads",
    "ads load|show FORMAT [SLOT] | hide banner SLOT | close | skip | fail-next-load [FORMAT] | "
    "fail-next-show | interactive on|off | wait-initialized | wait-loaded FORMAT [SLOT] | wait-closed | "
    "expect-on-screen FORMAT|none | expect-rewards N | background | foreground | status",
    Ads);
}  // namespace
}  // namespace truck
