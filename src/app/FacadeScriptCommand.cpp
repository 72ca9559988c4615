// `facade OPERATION [ARGS...] [no-failed]`: calls any operation of the ads facade by name, the
// ones that take overlay flags and callbacks included, so every operation can be tried from a
// script. Arguments are the slot and, where the operation takes them, the four overlay flags
// (showloadingbar showwhenloaded showbackground pausetimescale, as true/false). Operations with
// callbacks get a reward callback that logs "[Script] reward" and a failure callback that logs
// "[Script] failed"; `no-failed` picks the overload without the failure callback.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "platform/Log.h"
#include "runtime/Script.h"

namespace truck {
namespace {

// The parsed command line of one call, as the adapters below read it. It refers to the ScriptCall
// instead of copying it, so it must not outlive the command; the adapters use it only while they
// run.
struct Args {
  ScriptCall& call;
  std::vector<std::string> words;  // after the operation name, without `no-failed`
  // Stays true unless the command's last word was `no-failed`. Adapters for operations without
  // callbacks don't read it, so the word changes nothing there.
  bool withFailed = true;

  // Reads words[i] as a whole number. The sign and range are not checked here, so "-1" reaches the
  // facade as -1.
  int Slot(std::size_t i = 0) const {
    if (i >= words.size()) throw ScriptError(call.Arg(0) + " needs a slot number");
    try {
      std::size_t used = 0;
      // stoi stops at the first character it can't use, so the length it consumed must match the
      // word: "3x" gives v = 3 but used = 1 of 2, and falls through to the error below. Text
      // without a number, or one too large for an int, makes stoi throw; the empty catch leads
      // both to that same ScriptError.
      int v = std::stoi(words[i], &used);
      if (used == words[i].size()) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError("not a slot number: '" + words[i] + "'");
  }
  // The index counts from the slot, which is word 0, so the four overlay flags are words 1 to 4.
  // Spelling is strict and lower case: "True" or "yes" is an error and is not taken as false.
  bool Flag(std::size_t i) const {
    if (i >= words.size()) throw ScriptError(call.Arg(0) + " needs four overlay flags after the slot");
    if (words[i] == "true" || words[i] == "1") return true;
    if (words[i] == "false" || words[i] == "0") return false;
    throw ScriptError("not true or false: '" + words[i] + "'");
  }
  // Demands exactly n words, slot included and `no-failed` already removed. Adapters call it
  // before reading any word, so a surplus word is refused instead of ignored: `facade
  // ShowBanner_Max 0 1` fails with "takes 1 argument(s), got 2".
  void Count(std::size_t n) const {
    if (words.size() != n)
      throw ScriptError(call.Arg(0) + " takes " + std::to_string(n) + " argument(s), got " +
                        std::to_string(words.size()));
  }
};

// The callback captures nothing, so it stays valid however long after the script command the ad
// reports its reward.
AdCallback Reward() {
  return [] { Log::Info("[Script] reward"); };
}
// Captures nothing, for the same reason as Reward().
AdCallback Failed() {
  return [] { Log::Info("[Script] failed"); };
}

using Op = std::function<void(AdsController&, const Args&)>;

// Adapters by shape: (index), (), (index, 4 flags), (index, reward[, failed]),
// (index, 4 flags, reward[, failed]).
template <class F>
Op Slot(F f) {
  // The member pointer is captured by value because the Op is stored in the table and runs long
  // after this factory has returned. Inside the lambda, a.Slot() is the member of Args, not this
  // template.
  return [f](AdsController& c, const Args& a) {
    a.Count(1);
    (c.*f)(a.Slot());
  };
}
// For operations without parameters; even a slot number is refused.
template <class F>
Op None(F f) {
  return [f](AdsController& c, const Args& a) {
    a.Count(0);
    (c.*f)();
  };
}
template <class F>
Op Flags(F f) {
  // Slot and flags are all converted before the facade is entered, so a bad word means the
  // operation isn't called at all. C++ leaves the order of these conversions open, so with two bad
  // words either one may be the one reported.
  return [f](AdsController& c, const Args& a) {
    a.Count(5);
    (c.*f)(a.Slot(), a.Flag(1), a.Flag(2), a.Flag(3), a.Flag(4));
  };
}
// Operations that always take both callbacks.
template <class F>
Op Callbacks(F f) {
  // There is just one function to call here, so `no-failed` can't choose an overload; it passes a
  // default-constructed AdCallback in the failure position instead.
  return [f](AdsController& c, const Args& a) {
    a.Count(1);
    (c.*f)(a.Slot(), Reward(), a.withFailed ? Failed() : AdCallback{});
  };
}
// Joins the five-word form of Flags with the callback handling of Callbacks: slot, four flags, the
// reward callback, then the failure callback or a default-constructed one.
template <class F>
Op FlagsCallbacks(F f) {
  return [f](AdsController& c, const Args& a) {
    a.Count(5);
    (c.*f)(a.Slot(), a.Flag(1), a.Flag(2), a.Flag(3), a.Flag(4), Reward(),
           a.withFailed ? Failed() : AdCallback{});
  };
}
// Operations with an overload without the failure callback.
template <class F2, class F3>
Op Overloaded(F2 two, F3 three) {
  // Both member pointers are kept, and the choice falls when the command runs, since `no-failed`
  // is known only then. The overloads have different types, hence two template parameters and the
  // R2/R3 casts in the table, which tell the compiler which overload a name means.
  return [two, three](AdsController& c, const Args& a) {
    a.Count(1);
    if (a.withFailed) (c.*three)(a.Slot(), Reward(), Failed());
    else (c.*two)(a.Slot(), Reward());
  };
}
template <class F2, class F3>
Op FlagsOverloaded(F2 two, F3 three) {
  // For example, `facade ShowRewardedAd_Loading_Max_Custom 1 true 0 1 false no-failed` leaves five
  // words once `no-failed` is gone, so Count(5) passes and the shorter overload gets (1, true,
  // false, true, false, reward).
  return [two, three](AdsController& c, const Args& a) {
    a.Count(5);
    if (a.withFailed)
      (c.*three)(a.Slot(), a.Flag(1), a.Flag(2), a.Flag(3), a.Flag(4), Reward(), Failed());
    else
      (c.*two)(a.Slot(), a.Flag(1), a.Flag(2), a.Flag(3), a.Flag(4), Reward());
  };
}

using C = AdsController;
using Cb = AdCallback;
using R2 = void (C::*)(int, Cb);
using R3 = void (C::*)(int, Cb, Cb);
using FR2 = void (C::*)(int, bool, bool, bool, bool, Cb);
using FR3 = void (C::*)(int, bool, bool, bool, bool, Cb, Cb);

// The table is built on the first call and shared by later ones. Keys must match the typed name
// exactly, case included. A new operation needs an entry whose adapter fits its signature; a wrong
// shape fails to compile.
const std::map<std::string, Op>& Operations() {
  static const std::map<std::string, Op> ops = {
      // AdMob banners
      {"ShowBannerAd_Admob", Slot(&C::ShowBannerAd_Admob)},
      {"ShowBanner_Admob", Slot(&C::ShowBanner_Admob)},
      {"HideBannerAd_Admob", Slot(&C::HideBannerAd_Admob)},
      {"HideBanner_Admob", Slot(&C::HideBanner_Admob)},
      {"HideAllBanners_Admob", None(&C::HideAllBanners_Admob)},
      {"HideAllBanners_ALL", None(&C::HideAllBanners_ALL)},
      {"DestroyBannerAd_Admob", Slot(&C::DestroyBannerAd_Admob)},
      {"DestroyBanner_Admob", Slot(&C::DestroyBanner_Admob)},
      {"HideActiveBanners_All", None(&C::HideActiveBanners_All)},
      {"ShowActiveBanners_All", None(&C::ShowActiveBanners_All)},
      // AdMob interstitials
      {"ShowInterstitialAd_Admob", Slot(&C::ShowInterstitialAd_Admob)},
      {"ShowInterstitial_Admob", Slot(&C::ShowInterstitial_Admob)},
      {"ShowInterstitialAd_Loading_Admob", Slot(&C::ShowInterstitialAd_Loading_Admob)},
      {"ShowInterstitial_Loading_Admob", Slot(&C::ShowInterstitial_Loading_Admob)},
      {"ShowInterstitial_Loading_Admob_Custom", Flags(&C::ShowInterstitial_Loading_Admob_Custom)},
      {"ShowInterstitialAd_Loading_Admob_Custom", Flags(&C::ShowInterstitialAd_Loading_Admob_Custom)},
      // AdMob rewarded
      {"ShowRewardedAd_Admob", Overloaded(R2(&C::ShowRewardedAd_Admob), R3(&C::ShowRewardedAd_Admob))},
      {"ShowRewarded_Admob", Callbacks(&C::ShowRewarded_Admob)},
      {"ShowRewardedAd_Loading_Admob",
       Overloaded(R2(&C::ShowRewardedAd_Loading_Admob), R3(&C::ShowRewardedAd_Loading_Admob))},
      {"ShowRewarded_Loading_Admob", Callbacks(&C::ShowRewarded_Loading_Admob)},
      {"ShowRewardedAd_Loading_Admob_Custom",
       FlagsOverloaded(FR2(&C::ShowRewardedAd_Loading_Admob_Custom),
                       FR3(&C::ShowRewardedAd_Loading_Admob_Custom))},
      {"ShowRewarded_Loading_Admob_Custom", FlagsCallbacks(&C::ShowRewarded_Loading_Admob_Custom)},
      // AdMob rewarded interstitials
      {"ShowRewardedInterstitialAd_Admob",
       Overloaded(R2(&C::ShowRewardedInterstitialAd_Admob), R3(&C::ShowRewardedInterstitialAd_Admob))},
      {"ShowRewardedInterstitial_Admob", Callbacks(&C::ShowRewardedInterstitial_Admob)},
      {"ShowRewardedInterstitialAd_Loading_Admob",
       Overloaded(R2(&C::ShowRewardedInterstitialAd_Loading_Admob),
                  R3(&C::ShowRewardedInterstitialAd_Loading_Admob))},
      {"ShowRewardedInterstitial_Loading_Admob", Callbacks(&C::ShowRewardedInterstitial_Loading_Admob)},
      {"ShowRewardedInterstitial_Loading_Admob_Custom",
       FlagsCallbacks(&C::ShowRewardedInterstitial_Loading_Admob_Custom)},
      // priority list
      {"ShowInterstitialAd_All", Slot(&C::ShowInterstitialAd_All)},
      {"ShowInterstitialAd_Loading_All", Slot(&C::ShowInterstitialAd_Loading_All)},
      {"ShowInterstitialAd_Loading_All_Custom", Flags(&C::ShowInterstitialAd_Loading_All_Custom)},
      {"ShowRewardedAd_All", Overloaded(R2(&C::ShowRewardedAd_All), R3(&C::ShowRewardedAd_All))},
      {"ShowRewardedAd_Loading_All",
       Overloaded(R2(&C::ShowRewardedAd_Loading_All), R3(&C::ShowRewardedAd_Loading_All))},
      {"ShowRewardedAd_Loading_All_Custom",
       FlagsOverloaded(FR2(&C::ShowRewardedAd_Loading_All_Custom),
                       FR3(&C::ShowRewardedAd_Loading_All_Custom))},
      // MAX
      {"ShowBanner_Max", Slot(&C::ShowBanner_Max)},
      {"HideBanner_Max", Slot(&C::HideBanner_Max)},
      {"DestroyBanner_Max", Slot(&C::DestroyBanner_Max)},
      {"HideAllBanners_Max", None(&C::HideAllBanners_Max)},
      {"ShowInterstitial_Max", Slot(&C::ShowInterstitial_Max)},
      {"ShowInterstitial_Loading_Max", Slot(&C::ShowInterstitial_Loading_Max)},
      {"ShowInterstitialAd_Loading_Max_Custom", Flags(&C::ShowInterstitialAd_Loading_Max_Custom)},
      {"ShowRewarded_Max", Callbacks(&C::ShowRewarded_Max)},
      {"ShowRewarded_Loading_Max", Callbacks(&C::ShowRewarded_Loading_Max)},
      {"ShowRewarded_Loading_Max_Custom", FlagsCallbacks(&C::ShowRewarded_Loading_Max_Custom)},
      {"ShowBannerAd_Max", Slot(&C::ShowBannerAd_Max)},
      {"HideBannerAd_Max", Slot(&C::HideBannerAd_Max)},
      {"ShowInterstitialAd_Max", Slot(&C::ShowInterstitialAd_Max)},
      {"ShowInterstitialAd_Loading_Max", Slot(&C::ShowInterstitialAd_Loading_Max)},
      {"ShowRewardedAd_Max", Overloaded(R2(&C::ShowRewardedAd_Max), R3(&C::ShowRewardedAd_Max))},
      {"ShowRewardedAd_Loading_Max",
       Overloaded(R2(&C::ShowRewardedAd_Loading_Max), R3(&C::ShowRewardedAd_Loading_Max))},
      {"ShowRewardedAd_Loading_Max_Custom",
       FlagsOverloaded(FR2(&C::ShowRewardedAd_Loading_Max_Custom),
                       FR3(&C::ShowRewardedAd_Loading_Max_Custom))},
      {"ShowDebugger_Max", None(&C::ShowDebugger_Max)},
      // Tessel
      {"ShowBanner_TesselAds", Slot(&C::ShowBanner_TesselAds)},
      {"HideBanner_TesselAds", Slot(&C::HideBanner_TesselAds)},
      {"DestroyBanner_TesselAds", Slot(&C::DestroyBanner_TesselAds)},
      {"ShowBannerAd_TesselAds", Slot(&C::ShowBannerAd_TesselAds)},
      {"HideBannerAd_TesselAds", Slot(&C::HideBannerAd_TesselAds)},
      {"DestroyBannerAd_TesselAds", Slot(&C::DestroyBannerAd_TesselAds)},
      {"ShowInterstitial_TesselAds", Slot(&C::ShowInterstitial_TesselAds)},
      {"ShowInterstitial_Loading_TesselAds", Slot(&C::ShowInterstitial_Loading_TesselAds)},
      {"ShowRewarded_TesselAds", Callbacks(&C::ShowRewarded_TesselAds)},
      {"ShowRewarded_Loading_TesselAds", Callbacks(&C::ShowRewarded_Loading_TesselAds)},
      {"ShowInterstitialAd_TesselAds", Slot(&C::ShowInterstitialAd_TesselAds)},
      {"ShowInterstitialAd_Loading_TesselAds", Slot(&C::ShowInterstitialAd_Loading_TesselAds)},
      {"ShowRewardedAd_TesselAds",
       Overloaded(R2(&C::ShowRewardedAd_TesselAds), R3(&C::ShowRewardedAd_TesselAds))},
      {"ShowRewardedAd_Loading_TesselAds",
       [](C& c, const Args& a) {
         // This overload takes callbacks but no slot, which none of the adapters covers, so it is
         // written out by hand. A slot number here is an error.
         a.Count(0);
         c.ShowRewardedAd_Loading_TesselAds(Reward(), a.withFailed ? Failed() : Cb{});
       }},
      {"ShowInterstitial_Loading_TesselAds_Custom", Flags(&C::ShowInterstitial_Loading_TesselAds_Custom)},
      {"ShowRewarded_Loading_TesselAds_Custom", FlagsCallbacks(&C::ShowRewarded_Loading_TesselAds_Custom)},
      {"ShowInterstitialAd_Loading_TesselAds_Custom",
       Flags(&C::ShowInterstitialAd_Loading_TesselAds_Custom)},
      {"ShowRewardedAd_Loading_TesselAds_Custom",
       FlagsCallbacks(&C::ShowRewardedAd_Loading_TesselAds_Custom)},
      // diagnostics and tests
      {"SetDefaultLoadingValues", None(&C::SetDefaultLoadingValues)},
      {"Test_ShowReward_Admob", None(&C::Test_ShowReward_Admob)},
      {"Test_ShowRewardLoading_Admob", None(&C::Test_ShowRewardLoading_Admob)},
      {"Test_ShowRewardInter_Admob", None(&C::Test_ShowRewardInter_Admob)},
      {"Test_ShowRewardInterLoading_Admob", None(&C::Test_ShowRewardInterLoading_Admob)},
      {"Test_ShowReward_All", Slot(&C::Test_ShowReward_All)},
      {"Test_ShowRewardedAd_Loading_All", Slot(&C::Test_ShowRewardedAd_Loading_All)},
      {"Test_ShowReward_Max", None(&C::Test_ShowReward_Max)},
      {"Test_ShowRewardedAd_Loading_Max", None(&C::Test_ShowRewardedAd_Loading_Max)},
      {"Test_ShowReward_TesselAds", None(&C::Test_ShowReward_TesselAds)},
      {"Test_ShowRewardedAd_Loading_TesselAds", None(&C::Test_ShowRewardedAd_Loading_TesselAds)},
      {"Test_Reward", None(&C::Test_Reward)},
      {"Test_Reward_All", None(&C::Test_Reward_All)},
      {"Test_Reward_Max", None(&C::Test_Reward_Max)},
      {"Test_Reward_TesselAds", None(&C::Test_Reward_TesselAds)},
      {"scenechange", None(&C::scenechange)},
  };
  return ops;
}

// The constant exists for its initializer, which registers the command during static
// initialization.
const bool registered = RegisterScriptCommand(
    "facade", "facade OPERATION [SLOT] [FLAGS x4] [no-failed]", [](ScriptCall& call) {
      // At least the operation name is required, because the lookup reads argument 0 and the word
      // list starts one past it. How many words an operation really takes is checked later by its
      // adapter.
      call.ExpectArgs(1, 8);
      auto it = Operations().find(call.Arg(0));
      // The name is checked before the facade, so a misspelt operation is reported as such even in
      // a run without ads.
      if (it == Operations().end()) throw ScriptError("the ads facade has no operation '" + call.Arg(0) + "'");
      // Looked up again on each command, so no pointer to the facade is held between commands.
      AdsController* facade = AdsController::Instance.get();
      if (!facade) throw ScriptError("no ads facade in this run");
      // Copies the words after the operation name; withFailed isn't listed and keeps its default
      // of true.
      Args args{call, {call.args.begin() + 1, call.args.end()}};
      // Only the last word counts as the switch. Anywhere else `no-failed` remains an ordinary
      // word and fails the count or the parsing. The empty test must come first, since back() on
      // an empty vector is undefined.
      if (!args.words.empty() && args.words.back() == "no-failed") {
        args.withFailed = false;
        args.words.pop_back();
      }
      // A ScriptError from the adapter is not caught here; it passes to the caller of the command.
      it->second(*facade, args);
    });

}  // namespace
}  // namespace truck
