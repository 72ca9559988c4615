/*
 * Simulates an advert SDK inside the program, with outcomes drawn from a profile and a seeded
 * random generator. The SDK entry points find the current runtime's network, and most of them
 * queue their answer in its Core. OnFrameEnd runs the answers that are due, so with a network
 * present callbacks arrive at the end of a frame and not inside the call. Adverts and queued
 * callbacks refer to Core weakly, so they can outlive the network. Core has no lock, so calls must
 * come from one thread.
 */
#include "runtime/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "runtime/Runtime.h"

namespace truck::ads {

using namespace truck::AdsSdk;

// The table must follow the order of the Format enum. ParseFormat searches the same names, which
// are also the keys under "formats" in the profile.
const char* FormatName(Format f) {
  static const char* kNames[] = {"banner", "interstitial", "rewarded", "rewarded_interstitial",
                                 "app_open"};
  return kNames[static_cast<int>(f)];
}

// `out` is left untouched when the name is unknown.
bool ParseFormat(const std::string& name, Format& out) {
  for (int i = 0; i < kFormatCount; ++i)
    if (name == FormatName(static_cast<Format>(i))) {
      out = static_cast<Format>(i);
      return true;
    }
  return false;
}

// Units in this list fill without a random draw and are not subject to the random show failure.
// Forced failures still apply to them.
const std::vector<std::string>& PublishedTestUnits() {
  static const std::vector<std::string> units = {
      "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
      "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/5354046379",
      "ca-app-pub-3940256099942544/9257395921"};
  return units;
}

// ---------------------------------------------------------------------------------------------
// Shared state. Advert objects hold it weakly: an advert kept past its runtime goes quiet.

class SimFullScreen;
class SimBanner;

struct SimulatedAdNetwork::Core {
  // Set to null when the network is destroyed, so code that still holds a locked Core can tell
  // that it is gone.
  Runtime* runtime = nullptr;
  NetworkProfile profile;
  std::mt19937_64 rng;

  struct Task {
    // Seconds on the runtime clock. `seq` orders tasks that fall due at the same moment by when
    // they were posted.
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Task> queue;
  std::uint64_t nextSeq = 0;

  bool raiseOnMainThread = false;
  bool initialized = false;
  RequestConfiguration requestConfig;

  // Counters and not flags, so asking for a failure twice makes the next two loads fail.
  std::array<int, kFormatCount> failNext{};
  int failNextAny = 0;
  int failNextShow = 0;
  bool interactive = false;
  std::array<int, kFormatCount> loadsStarted{};
  std::array<int, kFormatCount> loadsFilled{};
  std::array<int, kFormatCount> impressions{};
  std::array<long long, kFormatCount> revenueMicros{};

  std::weak_ptr<SimFullScreen> onScreen;
  // Dead and destroyed banners stay in this list until Banners() removes them.
  std::vector<std::weak_ptr<SimBanner>> banners;
  Signal<AppState> appState;

  Consent::ConsentStatus consentStatus = Consent::ConsentStatus::Unknown;

  double Now() const { return runtime ? runtime->clock().Seconds() : 0.0; }
  void Post(double delay, std::function<void()> fn) {
    // A negative delay counts as zero, so a task is not due before the moment it was posted.
    queue.push_back({Now() + std::max(0.0, delay), nextSeq++, std::move(fn)});
  }
  // Portable across standard libraries, unlike std::uniform_real_distribution.
  double Uniform01() { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }
  // Uniform01 scales the top 53 bits of a draw into 0 up to but excluding 1. One draw is taken
  // even when lo equals hi, so the width of a range does not shift the results that follow.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform01(); }
  // A probability of 0 or less, or 1 or more, is decided without a draw. Changing a rate from 1 to
  // 0.9 therefore shifts later random results.
  bool Chance(double p) { return p >= 1.0 || (p > 0.0 && Uniform01() < p); }
  bool IsTestUnit(const std::string& unit) const {
    const auto& pub = PublishedTestUnits();
    return std::find(pub.begin(), pub.end(), unit) != pub.end() ||
           std::find(profile.testUnits.begin(), profile.testUnits.end(), unit) !=
               profile.testUnits.end();
  }
  const FormatProfile& Of(Format f) const { return profile.formats[static_cast<int>(f)]; }

  AdValue DrawPaidValue(Format f) {
    // Updates the statistics as it draws, so call it once per impression. An eCPM of 2.5 gives
    // 2500 micros, or 0.0025 currency units.
    const FormatProfile& fp = Of(f);
    double ecpm = Uniform(fp.ecpmMin, fp.ecpmMax);
    // A single impression is worth eCPM / 1000 currency units, i.e. eCPM * 1000 micros.
    const long long micros = std::llround(ecpm * 1000.0);
    ++impressions[static_cast<int>(f)];
    revenueMicros[static_cast<int>(f)] += micros;
    return {micros, profile.currency, 3};
  }

  // Decides a load now (so the draw order follows the call order) and returns the error, if any.
  std::optional<AdError> DecideLoad(Format f, const std::string& unit) {
    // The load counts as started whatever the outcome. The tests then run in a fixed order: empty
    // unit, forced failure for this format, forced failure for any format, and last the fill rate.
    ++loadsStarted[static_cast<int>(f)];
    AdError err = profile.loadFailure;
    err.responseInfo = ResponseInfo(unit);
    if (unit.empty()) {
      // Returning here leaves the forced-failure counters alone, so an invalid request does not
      // use one up.
      return AdError{1, err.domain, "Invalid request: the advert unit identifier is empty.",
                     err.responseInfo};
    }
    // The counter for this format is spent before the general one, and a load spends at most one
    // of them.
    int& forced = failNext[static_cast<int>(f)];
    if (forced > 0) {
      --forced;
      return err;
    }
    if (failNextAny > 0) {
      --failNextAny;
      return err;
    }
    // A test unit short-circuits the test, so it takes no random draw.
    if (!IsTestUnit(unit) && !Chance(Of(f).fillRate)) return err;
    ++loadsFilled[static_cast<int>(f)];
    return std::nullopt;
  }

  std::string ResponseInfo(const std::string& unit) const {
    // Reflects the consent status at the moment of the call, so the text for an earlier load does
    // not change when consent does.
    const bool personalised = consentStatus == Consent::ConsentStatus::Obtained ||
                              consentStatus == Consent::ConsentStatus::NotRequired;
    return std::string("{ \"adapter\": \"SimulatedNetwork\", \"unit\": \"") + unit +
           "\", \"personalised\": " + (personalised ? "true" : "false") + " }";
  }

  double Latency(Format f) { return Uniform(Of(f).latencyMin, Of(f).latencyMax); }

  void RunDue() {
    if (queue.empty()) return;
    // The small margin lets a task due exactly at this time run despite rounding in the addition
    // of delay and clock.
    const double now = Now() + 1e-9;
    // Only tasks due now and already queued: a handler that posts with no delay runs next frame,
    // so a chain of instant callbacks can never spin inside one frame.
    std::vector<Task> due;
    std::vector<Task> later;
    for (auto& t : queue) (t.due <= now ? due : later).push_back(std::move(t));
    // The queue is rebuilt before the first handler runs, because handlers post new tasks and
    // would otherwise change the vector being walked.
    queue = std::move(later);
    // std::sort does not keep the order of equal elements, so ties are settled by seq. Tasks due
    // at 2.0, 1.5 and 2.0 with seq 4, 5 and 6 run as 5, 4, 6.
    std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& t : due) {
      try {
        // An exception is caught per task, so one failing handler does not cost the others their
        // events.
        t.fn();
      } catch (const std::exception& e) {
        Log::Error(std::string("[AdNetwork] an advert event handler failed: ") + e.what());
      }
    }
  }
};

namespace {
using Core = SimulatedAdNetwork::Core;
}

// ---------------------------------------------------------------------------------------------
// Full-screen adverts.

class SimFullScreen : public std::enable_shared_from_this<SimFullScreen> {
 public:
  SimFullScreen(Format f, std::string unit, std::weak_ptr<Core> core)
      : format_(f), unit_(std::move(unit)), core_(std::move(core)) {}
  virtual ~SimFullScreen() = default;
  // Gives this shared base access to the events, which belong to the public advert type that the
  // derived class also inherits.
  virtual FullScreenAd& api() = 0;

  Format format() const { return format_; }
  const std::string& unit() const { return unit_; }
  bool rewardedKind() const {
    return format_ == Format::Rewarded || format_ == Format::RewardedInterstitial;
  }
  bool CanShow() const {
    auto c = core_.lock();
    return c && c->runtime && state_ == State::Loaded && !destroyed_;
  }
  void DoDestroy() {
    // Frees the screen only if this advert holds it, so destroying a loaded or finished advert
    // does not remove another one from view.
    if (auto c = core_.lock(); c && state_ == State::Showing && c->onScreen.lock().get() == this)
      c->onScreen.reset();
    destroyed_ = true;
  }

  // Problems are reported later through the failed event. With the network gone, or after Destroy,
  // the call does nothing.
  void DoShow(std::function<void(const Reward&)> earned) {
    auto c = core_.lock();
    if (!c || !c->runtime || destroyed_) return;
    // The queued closures hold this pointer, so the advert lives until its events have run even if
    // the caller drops it.
    auto self = shared_from_this();
    auto fail = [&](AdError e) {
      e.responseInfo = c->ResponseInfo(unit_);
      c->Post(0, [self, e] {
        if (!self->destroyed_) self->api().OnAdFullScreenContentFailed.Raise(e);
      });
    };
    // The state is left alone here. A second Show on an advert still on screen reports a failure
    // and the first show goes on.
    if (state_ != State::Loaded) {
      fail({4, "simulated.ads", "The ad has already been shown.", ""});
      return;
    }
    if (c->onScreen.lock()) {
      // The advert is used up although it was not displayed; a later Show fails as already shown.
      state_ = State::Done;
      fail({3, "simulated.ads", "Another full-screen ad is already showing.", ""});
      return;
    }
    bool forced = c->failNextShow > 0;
    // Spent only by an advert that got past the checks above, so a blocked show leaves the forced
    // failure for the next one.
    if (forced) --c->failNextShow;
    if (forced || (!c->IsTestUnit(unit_) && c->Chance(c->Of(format_).showFailureRate))) {
      state_ = State::Done;
      fail(c->profile.showFailure);
      return;
    }
    state_ = State::Showing;
    earned_ = std::move(earned);
    since_ = c->Now();
    c->onScreen = self;
    // Drawn and counted now, so the statistics include this impression even if the advert is
    // destroyed before the paid event is raised.
    const AdValue value = c->DrawPaidValue(format_);
    c->Post(0, [self, value] {
      if (self->destroyed_) return;
      self->api().OnAdFullScreenContentOpened.Raise();
      // Checked again because the opened handler may have destroyed the advert.
      if (!self->destroyed_) self->api().OnAdPaid.Raise(value);
    });
    const std::uint64_t show = ++showCount_;
    // The timer carries the number of its show, and DisplayEnded ignores a number that is not the
    // current one.
    c->Post(c->Of(format_).displaySeconds, [self, show] { self->DisplayEnded(show); });
  }

  bool showing() const { return state_ == State::Showing && !destroyed_; }
  double since() const { return since_; }
  bool rewardGiven() const { return rewardGiven_; }
  bool closeAvailable() const { return closeAvailable_; }

  // Ends the show: `reward` earns the reward first (rewarded kinds).
  void Finish(bool reward) {
    auto c = core_.lock();
    // The first call to finish wins. If the player closes the advert before the display time is
    // over, the timer later finds the state Done and does nothing.
    if (!c || state_ != State::Showing) return;
    // The state and the screen are released at once, while the events wait in the queue, so
    // another advert can be shown before the closed event arrives.
    state_ = State::Done;
    if (c->onScreen.lock().get() == this) c->onScreen.reset();
    auto self = shared_from_this();
    const bool giveReward = reward && rewardedKind() && !rewardGiven_;
    if (giveReward) rewardGiven_ = true;
    c->Post(0, [self, giveReward] {
      if (self->destroyed_) return;
      // The reward comes before the closed event. The reward handler may destroy the advert, hence
      // the second check afterwards.
      if (giveReward && self->earned_) self->earned_(Reward{"coins", 1});
      if (!self->destroyed_) self->api().OnAdFullScreenContentClosed.Raise();
    });
  }

  // Without interactive mode, closing counts as having watched to the end, so a rewarded advert
  // pays out. In interactive mode it does so only after the display time has passed.
  void Close() {
    auto c = core_.lock();
    // In the window a close before the end of the advert forfeits the reward.
    Finish(!(c && c->interactive && !closeAvailable_));
  }

 private:
  // Moves forward and not back: Loaded to Showing to Done, or straight to Done when the show
  // fails. Each advert can thus be shown once.
  enum class State { Loaded, Showing, Done };

  void DisplayEnded(std::uint64_t show) {
    auto c = core_.lock();
    if (!c || show != showCount_ || state_ != State::Showing || destroyed_) return;
    // Set before the interactive return, because Close reads it to decide whether the reward is
    // earned.
    closeAvailable_ = true;
    if (c->interactive) return;  // the close button decides
    // Formats without a reward skip the random draw. Rewarded ones pay out with the probability
    // watchedToEnd.
    Finish(!rewardedKind() || c->Chance(c->Of(format_).watchedToEnd));
  }

  Format format_;
  std::string unit_;
  std::weak_ptr<Core> core_;
  State state_ = State::Loaded;
  bool destroyed_ = false;
  bool rewardGiven_ = false;
  bool closeAvailable_ = false;
  double since_ = 0;
  std::uint64_t showCount_ = 0;
  std::function<void(const Reward&)> earned_;
};

namespace {
// Joins a public advert interface to the shared show logic, so the concrete classes below differ
// only in the interface and the form of Show.
template <class Api>
class SimAd : public Api, public SimFullScreen {
 public:
  using SimFullScreen::SimFullScreen;
  FullScreenAd& api() override { return *this; }
  bool CanShowAd() const override { return CanShow(); }
  void Destroy() override { DoDestroy(); }
  const std::string& AdUnitId() const override { return unit(); }
  std::string ResponseInfo() const override {
    return std::string("{ \"adapter\": \"SimulatedNetwork\", \"unit\": \"") + unit() + "\" }";
  }
};

class SimInterstitial final : public SimAd<InterstitialAd> {
 public:
  using SimAd::SimAd;
  // No reward callback is needed here; Finish tests for an empty one before calling it.
  void Show() override { DoShow(nullptr); }
};
class SimRewarded final : public SimAd<RewardedAd> {
 public:
  using SimAd::SimAd;
  void Show(std::function<void(const Reward&)> earned) override { DoShow(std::move(earned)); }
};
class SimRewardedInterstitial final : public SimAd<RewardedInterstitialAd> {
 public:
  using SimAd::SimAd;
  void Show(std::function<void(const Reward&)> earned) override { DoShow(std::move(earned)); }
};
class SimAppOpen final : public SimAd<AppOpenAd> {
 public:
  using SimAd::SimAd;
  void Show() override { DoShow(nullptr); }
};

// Loads through the current runtime's network; without one the load fails at once.
template <class Impl, class Api>
void LoadFullScreen(Format f, const std::string& unit, LoadCallback<Api> done) {
  auto* net = SimulatedAdNetwork::Current();
  if (!net) {
    // Here the callback runs inside the call, unlike the queued answers below, so callers must be
    // ready for both.
    AdError e{0, "simulated.ads", "No advert network in this runtime.", ""};
    if (done) done(nullptr, &e);
    return;
  }
  Core& c = net->core();
  // The outcome and the latency are drawn now and in this order. A failed load waits for its
  // latency just as a filled one does.
  std::optional<AdError> error = c.DecideLoad(f, unit);
  std::weak_ptr<Core> weak = net->coreHandle();
  c.Post(c.Latency(f), [weak, f, unit, error, done = std::move(done)] {
    if (!done) return;
    if (error) {
      // The error lives in the queued closure, so the pointer is valid only during the callback.
      done(nullptr, &*error);
      return;
    }
    // The advert object is created when the answer is delivered; until then there is nothing for
    // the caller to destroy or cancel.
    done(std::make_shared<Impl>(f, unit, weak), nullptr);
  });
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Banner views.

class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(std::string unit, AdSize size, AdPosition pos, std::weak_ptr<Core> core)
      : unit_(std::move(unit)), size_(size), position_(pos), core_(std::move(core)) {}

  void LoadAd(const AdRequest&) override {
    auto c = core_.lock();
    if (!c || !c->runtime || destroyed_) return;
    // A newer load replaces a pending one. After two calls the first answer carries 1, finds
    // loadGen_ at 2 and raises nothing, though both loads count in the statistics.
    const std::uint64_t gen = ++loadGen_;
    std::optional<AdError> error = c->DecideLoad(Format::Banner, unit_);
    auto self = shared_from_this();
    c->Post(c->Latency(Format::Banner), [self, gen, error] {
      if (self->destroyed_ || gen != self->loadGen_) return;
      if (error) {
        // A failed reload also clears an earlier fill, so the banner reports itself as not loaded.
        self->loaded_ = false;
        self->OnBannerAdLoadFailed.Raise(*error);
        return;
      }
      self->loaded_ = true;
      // A new fill may be paid again, once.
      self->paid_ = false;
      self->OnBannerAdLoaded.Raise();
      // A visible banner is paid right after its loaded event. A hidden one stays unpaid until
      // Show.
      self->PayIfSeen();
    });
  }
  void Show() override {
    if (destroyed_) return;
    visible_ = true;
    if (auto c = core_.lock(); c && loaded_ && !paid_) {
      auto self = shared_from_this();
      // Goes through the queue so that the paid event is not raised inside Show. PayIfSeen checks
      // again, since the banner may be hidden or destroyed by then.
      c->Post(0, [self] { self->PayIfSeen(); });
    }
  }
  void Hide() override { visible_ = false; }
  void Destroy() override {
    destroyed_ = true;
    visible_ = false;
  }
  const std::string& AdUnitId() const override { return unit_; }
  std::string ResponseInfo() const override {
    return std::string("{ \"adapter\": \"SimulatedNetwork\", \"unit\": \"") + unit_ + "\" }";
  }
  std::string ToString() const override {
    return "BannerView(" + unit_ + ", " + std::to_string(size_.width) + "x" +
           std::to_string(size_.height) + ", " + AdsSdk::ToString(position_) + ")";
  }

  bool destroyed() const { return destroyed_; }
  SimulatedAdNetwork::BannerState State() const {
    return {unit_, size_, position_, visible_, loaded_};
  }

 private:
  // One paid impression per filled load, the first time it is on screen.
  void PayIfSeen() {
    auto c = core_.lock();
    if (!c || destroyed_ || !visible_ || !loaded_ || paid_) return;
    // Set before the event is raised, so a handler that calls Show does not queue a second
    // payment.
    paid_ = true;
    OnAdPaid.Raise(c->DrawPaidValue(Format::Banner));
  }

  std::string unit_;
  AdSize size_;
  AdPosition position_;
  std::weak_ptr<Core> core_;
  // Banners start visible, so a caller that wants one hidden must call Hide before the load is
  // answered.
  bool visible_ = true;
  bool loaded_ = false;
  bool paid_ = false;
  bool destroyed_ = false;
  std::uint64_t loadGen_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The system.

SimulatedAdNetwork::SimulatedAdNetwork(Runtime& runtime, NetworkProfile profile)
    : core_(std::make_shared<Core>()) {
  core_->runtime = &runtime;
  core_->profile = std::move(profile);
  // The same seed, profile and order of calls give the same random results.
  core_->rng.seed(core_->profile.seed);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  core_->runtime = nullptr;
  // Pending callbacks are dropped and do not run. Clearing them also releases the adverts that the
  // closures keep alive.
  core_->queue.clear();
}

SimulatedAdNetwork* SimulatedAdNetwork::Of(Runtime& runtime) {
  return runtime.GetSystem<SimulatedAdNetwork>();
}

SimulatedAdNetwork* SimulatedAdNetwork::Current() {
  // Null both when there is no current runtime and when that runtime has no network installed.
  Runtime* rt = Runtime::Current();
  return rt ? Of(*rt) : nullptr;
}

std::weak_ptr<SimulatedAdNetwork::Core> SimulatedAdNetwork::coreHandle() const { return core_; }

void SimulatedAdNetwork::OnFrameEnd(double) { core_->RunDue(); }

void SimulatedAdNetwork::OnApplicationPause(bool paused) {
  std::weak_ptr<Core> weak = core_;
  // Queued like the advert events, so subscribers hear of a pause at the next end of frame and not
  // inside this call.
  core_->Post(0, [weak, paused] {
    if (auto c = weak.lock()) c->appState.Raise(paused ? AppState::Background : AppState::Foreground);
  });
}

const NetworkProfile& SimulatedAdNetwork::profile() const { return core_->profile; }

bool SimulatedAdNetwork::CloseShownAd() {
  auto ad = core_->onScreen.lock();
  if (!ad) return false;
  // Close decides about the reward; the return value tells only that an advert was on screen.
  ad->Close();
  return true;
}

bool SimulatedAdNetwork::SkipShownAd() {
  auto ad = core_->onScreen.lock();
  if (!ad) return false;
  // Unlike CloseShownAd, this withholds the reward in every mode.
  ad->Finish(false);
  return true;
}

void SimulatedAdNetwork::FailNextLoad(std::optional<Format> format) {
  if (format) ++core_->failNext[static_cast<int>(*format)];
  else ++core_->failNextAny;
}

void SimulatedAdNetwork::FailNextShow() { ++core_->failNextShow; }
void SimulatedAdNetwork::SetInteractive(bool on) { core_->interactive = on; }

std::optional<SimulatedAdNetwork::ShownAd> SimulatedAdNetwork::OnScreen() const {
  auto ad = core_->onScreen.lock();
  if (!ad || !ad->showing()) return std::nullopt;
  return ShownAd{ad->format(), ad->unit(), ad->since(), ad->rewardGiven(), ad->closeAvailable()};
}

std::vector<SimulatedAdNetwork::BannerState> SimulatedAdNetwork::Banners() const {
  std::vector<BannerState> out;
  // Removes dead and destroyed banners first, so each lock() in the loop below yields a live
  // object. The method is const, but the shared Core behind the pointer may still change.
  std::erase_if(core_->banners, [](const std::weak_ptr<SimBanner>& w) {
    auto b = w.lock();
    return !b || b->destroyed();
  });
  for (const auto& w : core_->banners) out.push_back(w.lock()->State());
  return out;
}

int SimulatedAdNetwork::LoadsStarted(Format f) const {
  return core_->loadsStarted[static_cast<int>(f)];
}

SimulatedAdNetwork::FormatStats SimulatedAdNetwork::Stats(Format f) const {
  const int i = static_cast<int>(f);
  return {core_->loadsStarted[i], core_->loadsFilled[i], core_->impressions[i],
          core_->revenueMicros[i]};
}

Consent::ConsentStatus SimulatedAdNetwork::ConsentStatus() const { return core_->consentStatus; }

}  // namespace truck::ads

// =============================================================================================
// The SDK layer's entry points, answered by the current runtime's network.

namespace truck::AdsSdk {
namespace {
using truck::ads::Format;
using truck::ads::SimulatedAdNetwork;
// The raw pointer is for use within the current call. Code that runs later takes coreHandle and
// locks it.
SimulatedAdNetwork::Core* NetCore() {
  auto* net = SimulatedAdNetwork::Current();
  return net ? &net->core() : nullptr;
}
}  // namespace

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

const char* ToString(AdPosition p) {
  static const char* kNames[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft",
                                 "BottomRight", "Center"};
  int i = static_cast<int>(p);
  // The bound must match the number of names in the table; a value outside it gives "Unknown".
  return i >= 0 && i < 7 ? kNames[i] : "Unknown";
}

const char* ToString(AppState s) { return s == AppState::Background ? "Background" : "Foreground"; }

AdSize AdSize::AnchoredAdaptive(int width) {
  if (width == kFullWidth) {
    auto* c = NetCore();
    // Without a network there is no profile to ask, so a fixed width stands in for the screen.
    width = c ? c->profile.screenWidth : 1280;
  }
  width = std::max(1, width);
  // Anchored adaptive banners keep roughly the standard aspect, between 50 and 90 dp tall.
  int height = std::clamp(static_cast<int>(std::lround(width / 6.4)), 50, 90);
  return {width, height, true};
}

namespace MobileAds {
void SetRaiseAdEventsOnMainThread(bool on) {
  if (auto* c = NetCore()) c->raiseOnMainThread = on;
}
bool RaiseAdEventsOnMainThread() {
  auto* c = NetCore();
  return c && c->raiseOnMainThread;
}
void Initialize(std::function<void(const InitializationStatus*)> done) {
  auto* net = SimulatedAdNetwork::Current();
  if (!net) {
    if (done) done(nullptr);
    return;
  }
  auto& c = net->core();
  std::weak_ptr<SimulatedAdNetwork::Core> weak = net->coreHandle();
  c.Post(c.profile.initSeconds, [weak, done = std::move(done)] {
    auto core = weak.lock();
    // If the network is destroyed before the delay ends, `done` is not called.
    if (!core) return;
    // A failed start is reported as a null status, the same answer as when there is no network.
    // The initialized flag is then left as it was.
    if (core->profile.initFails) {
      if (done) done(nullptr);
      return;
    }
    // Set before the callback, so IsInitialized is already true inside it.
    core->initialized = true;
    // A local object; the callback must copy what it wants to keep from the pointer.
    InitializationStatus status;
    for (const auto& [name, ready] : core->profile.adapters)
      status.adapters.push_back(
          {name, {ready ? AdapterState::Ready : AdapterState::NotReady,
                  ready ? "Ready" : "Adapter failed to start", ready ? 120 : 0}});
    if (done) done(&status);
  });
}
bool IsInitialized() {
  auto* c = NetCore();
  return c && c->initialized;
}
void SetRequestConfiguration(const RequestConfiguration& config) {
  if (auto* c = NetCore()) c->requestConfig = config;
}
RequestConfiguration GetRequestConfiguration() {
  auto* c = NetCore();
  return c ? c->requestConfig : RequestConfiguration{};
}
}  // namespace MobileAds

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
  auto* net = SimulatedAdNetwork::Current();
  // Without a network the handle stays empty. The caller still gets a usable view, but LoadAd on
  // it returns without raising an event.
  std::weak_ptr<SimulatedAdNetwork::Core> weak;
  if (net) weak = net->coreHandle();
  auto view = std::make_shared<ads::SimBanner>(adUnitId, size, position, weak);
  if (net) net->core().banners.push_back(view);
  return view;
}

void InterstitialAd::Load(const std::string& unit, const AdRequest&,
                          LoadCallback<InterstitialAd> done) {
  ads::LoadFullScreen<ads::SimInterstitial>(Format::Interstitial, unit, std::move(done));
}
void RewardedAd::Load(const std::string& unit, const AdRequest&, LoadCallback<RewardedAd> done) {
  ads::LoadFullScreen<ads::SimRewarded>(Format::Rewarded, unit, std::move(done));
}
void RewardedInterstitialAd::Load(const std::string& unit, const AdRequest&,
                                  LoadCallback<RewardedInterstitialAd> done) {
  ads::LoadFullScreen<ads::SimRewardedInterstitial>(Format::RewardedInterstitial, unit,
                                                    std::move(done));
}
void AppOpenAd::Load(const std::string& unit, const AdRequest&, LoadCallback<AppOpenAd> done) {
  ads::LoadFullScreen<ads::SimAppOpen>(Format::AppOpen, unit, std::move(done));
}

namespace AppStateNotifier {
Token Subscribe(std::function<void(AppState)> handler) {
  auto* c = NetCore();
  // Without a network the handler is discarded and the token is 0; it is not attached to a network
  // installed later.
  return c ? c->appState.Subscribe(std::move(handler)) : 0;
}
void Unsubscribe(Token token) {
  if (auto* c = NetCore()) c->appState.Unsubscribe(token);
}
}  // namespace AppStateNotifier

namespace Consent {
const char* ToString(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    default: return "Unknown";
  }
}

namespace {
// Runs `fn` with the live core after the consent latency; without a network, fails at once.
void AfterConsentLatency(FormCallback done,
                         std::function<void(SimulatedAdNetwork::Core&, FormCallback&)> fn) {
  auto* net = SimulatedAdNetwork::Current();
  if (!net) {
    FormError e{0, "No consent module in this runtime."};
    if (done) done(&e);
    return;
  }
  std::weak_ptr<SimulatedAdNetwork::Core> weak = net->coreHandle();
  // The latency is the same for each consent call, so answers arrive in the order of the calls.
  net->core().Post(net->core().profile.consent.latency,
                   [weak, done = std::move(done), fn = std::move(fn)]() mutable {
                     // The callback is not run if the network has gone by then.
                     if (auto c = weak.lock()) fn(*c, done);
                   });
}
void Call(FormCallback& done, const FormError* e) {
  if (done) done(e);
}
}  // namespace

namespace ConsentInformation {
bool CanRequestAds() {
  auto* c = NetCore();
  // Required is not enough: adverts may be requested once consent is obtained or the update finds
  // it unnecessary.
  return c && (c->consentStatus == ConsentStatus::Obtained ||
               c->consentStatus == ConsentStatus::NotRequired);
}
ConsentStatus Status() {
  auto* c = NetCore();
  return c ? c->consentStatus : ConsentStatus::Unknown;
}
bool PrivacyOptionsRequired() {
  auto s = Status();
  // Derived from the current status, so it is false until an update has established that consent
  // matters here.
  return s == ConsentStatus::Obtained || s == ConsentStatus::Required;
}
void Update(const ConsentRequestParameters& parameters, FormCallback done) {
  // The profile's region decides whether consent is needed; a debug geography is only noted,
  // so that test builds can try both paths through the profile alone.
  const DebugGeography geo =
      parameters.debugSettings ? parameters.debugSettings->geography : DebugGeography::Disabled;
  Log::Info(std::string("[AdNetwork] consent update: under age of consent ") +
            (parameters.tagForUnderAgeOfConsent ? "true" : "false") + ", debug geography " +
            (geo == DebugGeography::EEA ? "EEA" : geo == DebugGeography::NotEEA ? "not EEA" : "off"));
  AfterConsentLatency(std::move(done), [](SimulatedAdNetwork::Core& c, FormCallback& cb) {
    // An update error leaves the consent status as it was.
    if (c.profile.consent.updateError) {
      Call(cb, &*c.profile.consent.updateError);
      return;
    }
    const bool required = c.profile.consent.required;
    // Consent already obtained survives a repeated update while the profile still requires it. If
    // the profile does not, the status becomes NotRequired.
    if (c.consentStatus != ConsentStatus::Obtained || !required)
      c.consentStatus = required ? ConsentStatus::Required : ConsentStatus::NotRequired;
    Call(cb, nullptr);
  });
}
void Reset() {
  // Back to Unknown, so CanRequestAds is false and the form reports an error until Update has run
  // again.
  if (auto* c = NetCore()) c->consentStatus = ConsentStatus::Unknown;
}
}  // namespace ConsentInformation

namespace ConsentForm {
namespace {
void AnswerForm(SimulatedAdNetwork::Core& c, FormCallback& cb) {
  const std::string& result = c.profile.consent.formResult;
  if (result == "error") {
    FormError e{7, "The consent form could not be shown."};
    Call(cb, &e);
    return;
  }
  // A "dismissed" result leaves the status unchanged and reports no error, so callers must check
  // the status and not just the error.
  if (result == "obtained") c.consentStatus = ConsentStatus::Obtained;
  Call(cb, nullptr);
}
}  // namespace

void LoadAndShowConsentFormIfRequired(FormCallback done) {
  AfterConsentLatency(std::move(done), [](SimulatedAdNetwork::Core& c, FormCallback& cb) {
    // Checked after the delay. An Update called just before this has the same latency and an
    // earlier place in the queue, so its result is already in.
    if (c.consentStatus == ConsentStatus::Unknown) {
      FormError e{1, "Consent information has not been updated."};
      Call(cb, &e);
      return;
    }
    if (c.consentStatus != ConsentStatus::Required) {
      // Not required or already obtained: nothing is shown and the call counts as a success.
      Call(cb, nullptr);
      return;
    }
    AnswerForm(c, cb);
  });
}

void ShowPrivacyOptionsForm(FormCallback done) {
  AfterConsentLatency(std::move(done), [](SimulatedAdNetwork::Core& c, FormCallback& cb) {
    // Allowed after consent was obtained too, so the form can be opened again. Dismissing it then
    // keeps the consent.
    if (c.consentStatus != ConsentStatus::Obtained && c.consentStatus != ConsentStatus::Required) {
      FormError e{5, "The privacy options form is not required."};
      Call(cb, &e);
      return;
    }
    AnswerForm(c, cb);
  });
}
}  // namespace ConsentForm
}  // namespace Consent

}  // namespace truck::AdsSdk
