// The campaign's driver: frames, script lines, waiting, the coin ledger and the report.
#include "app/Campaign.h"

#include <chrono>
#include <cstdio>

#include "ads/AdPlacements.h"
#include "core/DrivingStats.h"
#include "core/ProgressKeys.h"
#include "level/CitySceneSlots.h"
#include "platform/PrefsStore.h"
#include "runtime/DataDir.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"
#include "runtime/SqlitePrefs.h"
#include "runtime/ads/SimulatedAdNetwork.h"

namespace truck {
namespace {
// Valid indices run from 0 to 2. Inconsistencies checks ownership for 1 and 2 only, so index 0
// never counts as unowned.
constexpr int kCatalogue = 3;  // trucks, and companions, the menu sells

void PrintAdverts(const char* title, const std::map<std::string, Campaign::AdvertCount>& table) {
  std::printf("\n%-38s requested  filled  shown  revenue\n", title);
  for (const auto& [name, a] : table)
    std::printf("  %-40s %5d %7d %6d %8.4f\n", name.c_str(), a.requested, a.filled, a.shown, a.revenue);
}

// Report compares this sum for the placement table with the one for the format table; an empty
// table gives 0.
int Impressions(const std::map<std::string, Campaign::AdvertCount>& table) {
  int n = 0;
  for (const auto& [name, a] : table) n += a.shown;
  return n;
}
}  // namespace

// faults_ reads settings_ after the argument has been moved into it, so settings_ must stay
// declared before faults_ in the class.
Campaign::Campaign(Runtime& runtime, Settings settings)
    : runtime_(runtime), settings_(std::move(settings)), faults_(settings_.faults, settings_.seed) {
  // Coins already in the store are booked under the initial cause, so the ledger's sum equals the
  // balance from the start. A zero balance adds no row.
  lastBalance_ = PrefsStore::GetInt(keys::TotalCash);
  if (lastBalance_ != 0) ledger_[cause_] += lastBalance_;
}

// Advances the run by one frame, through the caller's frame function if there is one, otherwise
// through the runtime. A due fault line runs through Do, which calls Frame again while the line
// waits, so this method can be re-entered.
void Campaign::Frame() {
  if (settings_.frame) {
    settings_.frame();
    // On screen a full-screen advert waits for its close button, which a person presses.
    auto* net = ads::SimulatedAdNetwork::Of(runtime_);
    // Without a simulated network the optional is empty and nothing is closed.
    if (const auto shown = net ? net->OnScreen() : std::nullopt; shown && shown->closeAvailable) net->CloseShownAd();
  } else {
    runtime_.Frame();
  }
  // Booked before the faults run, so coins changed by this frame are entered before a fault line
  // can alter the balance.
  Book();
  for (const std::string& line : faults_.Due(runtime_.clock().Seconds())) Do(line);
}

// Enters the net change since the last booking under the current cause. Several changes between
// two bookings merge: +500 and -200 become one +300. Cause does not book by itself, so a change
// still pending when the cause switches goes to the new one.
void Campaign::Book() {
  const int balance = PrefsStore::GetInt(keys::TotalCash);
  if (balance != lastBalance_) {
    // Widened before subtracting: a step from 2,000,000,000 to -2,000,000,000 is -4,000,000,000,
    // which a 32-bit int cannot hold.
    ledger_[cause_] += static_cast<long long>(balance) - lastBalance_;
    lastBalance_ = balance;
  }
}

// The condition is tested before the deadline, so one that already holds returns true without
// running a frame, and one met by the last frame still counts. False means the time ran out on the
// runtime's clock or a quit was requested.
bool Campaign::WaitFor(const std::function<bool()>& done, double seconds) {
  const double until = runtime_.clock().Seconds() + seconds;
  while (!done()) {
    if (runtime_.QuitRequested() || runtime_.clock().Seconds() >= until) return false;
    Frame();
  }
  return true;
}

void Campaign::Wait(double seconds) {
  // The condition never holds, so this runs frames until the time is up or the run quits.
  WaitFor([] { return false; }, seconds);
}

// Runs script text to its end and returns whether it succeeded. Parse errors and failed commands
// become notes in the report instead of ending the campaign; a quit during a wait returns false
// without a note.
bool Campaign::Do(const std::string& line) {
  try {
    ScriptRunner runner(runtime_, ParseScript(line, "campaign"));
    runner.print = [](const std::string&) {};
    // The line's own wait (if any) runs through our frames, so the ledger keeps up.
    while (true) {
      // Stepping comes before the finished check, so a line that needs no waiting completes
      // without advancing a frame.
      runner.Step();
      if (runner.Finished()) break;
      Frame();
      if (runtime_.QuitRequested()) return false;
    }
    if (runner.Failed()) {
      Note(line + ": " + runner.error());
      return false;
    }
    return true;
  } catch (const ScriptError& e) {
    Note(line + ": " + e.what());
    return false;
  }
}

bool Campaign::Active(const std::string& path) const {
  const GameObject* o = runtime_.FindAny(path);
  return o && o->activeInHierarchy();
}

bool Campaign::AdvertOnScreen() const {
  const auto* net = ads::SimulatedAdNetwork::Of(runtime_);
  return net && net->OnScreen().has_value();
}

// A person looks at a full-screen advert until it closes by itself (headless: its display time).
void Campaign::WaitAdvertsClosed() {
  // The result is dropped: after 120 seconds the caller goes on even if the advert is still up.
  WaitFor([&] { return !AdvertOnScreen(); }, 120);
}

void Campaign::Cause(std::string cause) { cause_ = std::move(cause); }
void Campaign::Note(std::string text) { notes_.push_back(std::move(text)); }

// Keeps only the first reason, since later ones may just follow from it. The constant false lets a
// caller report and fail in one return statement.
bool Campaign::Stuck(std::string where) {
  if (stuck_.empty()) stuck_ = std::move(where);
  return false;
}

int Campaign::levelsCompleted() const {
  int n = 0;
  for (const auto& l : levels_) n += l.completed;
  return n;
}

// Equals the balance last booked, because the constructor and Book enter every difference: 100 at
// the start, then +50 and -30, gives 120.
long long Campaign::LedgerBalance() const {
  long long sum = 0;
  for (const auto& [cause, amount] : ledger_) sum += amount;
  return sum;
}

// Saves first, then reads the database file back, so the report checks what reached the disk and
// not the values in memory. An unreadable file gives -1, which Report lists as a negative balance;
// a missing or text entry gives 0.
int Campaign::StoredBalance() const {
  PrefsStore::Save();
  std::vector<SqlitePrefs::Entry> entries;
  std::string error;
  if (!SqlitePrefs::ReadFile(SqlitePrefs::DefaultFile(), entries, error)) return -1;
  for (const auto& e : entries)
    if (e.key == keys::TotalCash && !e.isString) return e.number;
  return 0;
}

std::map<std::string, Campaign::AdvertCount> Campaign::AdvertsByPlacement() const {
  std::map<std::string, AdvertCount> out;
  for (const auto& [placement, c] : AdPlacements::Counts())
    out[placement] = {c.requested, c.filled, c.shown, c.revenueMicros / 1e6};
  return out;
}

std::map<std::string, Campaign::AdvertCount> Campaign::AdvertsByFormat() const {
  std::map<std::string, AdvertCount> out;
  const auto* net = ads::SimulatedAdNetwork::Of(runtime_);
  if (!net) return out;
  // Each format gets a row, even one with no requests.
  for (int f = 0; f < ads::kFormatCount; ++f) {
    const auto format = static_cast<ads::Format>(f);
    const auto s = net->Stats(format);
    out[ads::FormatName(format)] = {s.requested, s.filled, s.shown, s.revenueMicros / 1e6};
  }
  return out;
}

// What the stored progress must hold together after any run: levels opened in order, the
// offroad mode open once it was played, the selected truck and companion owned (an index out of
// the catalogue is a value the game never wrote, which it reads as none).
std::vector<std::string> Campaign::Inconsistencies() const {
  std::vector<std::string> out;
  // Keys count from 0 and messages from 1. With levels 1 and 3 completed but not 2, k = 2 reports
  // "city level 3 completed before level 2".
  for (int k = 1; k < 5; ++k) {
    if (PrefsStore::GetInt(keys::CityLevel(k)) == 1 && PrefsStore::GetInt(keys::CityLevel(k - 1)) != 1)
      out.push_back("city level " + std::to_string(k + 1) + " completed before level " + std::to_string(k));
    if (PrefsStore::GetInt(keys::OffroadLevel(k)) == 1 && PrefsStore::GetInt(keys::OffroadLevel(k - 1)) != 1)
      out.push_back("offroad level " + std::to_string(k + 1) + " completed before level " + std::to_string(k));
  }
  if (PrefsStore::GetInt(keys::OffroadLevel(0)) == 1 && PrefsStore::GetInt(keys::Modes) != 1)
    out.push_back("offroad levels completed with the mode locked");
  const int truck = PrefsStore::GetInt(keys::SelectedTruck);
  if (truck > 0 && truck < kCatalogue && PrefsStore::GetInt(keys::TruckPurchased(truck)) != 1)
    out.push_back("selected truck " + std::to_string(truck) + " is not owned");
  const int companion = PrefsStore::GetInt(keys::SelectedCompanion);
  if (companion > 0 && companion < kCatalogue && PrefsStore::GetInt(keys::CompanionPurchased(companion)) != 1)
    out.push_back("selected companion " + std::to_string(companion) + " is not owned");
  return out;
}

// The stored statistics the play added up, and each level's best time.
static void PrintDrivingStats() {
  std::printf("\ndriving statistics\n  %s\n", DrivingStats::Describe(DrivingStats::Read()).c_str());
  // A negative time means there is no best time to print, so that level gets no row.
  for (int k = 0; k < cityscene::kLevelCount; ++k)
    for (const auto& [mode, key] : {std::pair{"city", keys::CityBestTime(k)}, std::pair{"offroad", keys::OffroadBestTime(k)}})
      if (const int ms = DrivingStats::BestTimeMs(key); ms >= 0)
        std::printf("  best %-8s %d  %s\n", mode, k + 1, DrivingStats::FormatTime(ms).c_str());
}

// Prints the whole report and returns the exit code: 0 only when 10 levels are completed and no
// problem was found.
int Campaign::Report() {
  Book();  // a change made by the last step, with no frame after it
  const int stored = StoredBalance();
  std::printf("campaign seed %llu%s%s\n", static_cast<unsigned long long>(settings_.seed),
              settings_.faults.empty() ? "" : " faults ", settings_.faults.c_str());
  std::printf("\nlevels                game s     wall s\n");
  for (const auto& l : levels_) {
    std::printf("  %-12s %s %9.1f %10.3f%s%s\n", l.name.c_str(), l.completed ? "done" : "FAIL",
                l.gameSeconds, l.wallSeconds, l.note.empty() ? "" : "  ", l.note.c_str());
  }
  PrintDrivingStats();
  std::printf("\ncoins by cause\n");
  for (const auto& [cause, amount] : ledger_)
    std::printf("  %-34s %+lld\n", cause.c_str(), amount);
  std::printf("  %-34s %lld\n", "ledger balance", LedgerBalance());
  std::printf("  %-34s %d\n", "stored balance", stored);
  // Requested and filled are shows asked for and shows that had an advert ready; the network
  // table counts loads. Shown is paid impressions in both.
  PrintAdverts("adverts by placement", AdvertsByPlacement());
  PrintAdverts("adverts by format (network loads)", AdvertsByFormat());
  if (faults_.any()) {
    std::printf("\nfaults injected\n");
    for (const auto& [kind, n] : faults_.injected()) std::printf("  %-12s %d\n", kind.c_str(), n);
  }
  if (!notes_.empty()) {
    std::printf("\nnotes\n");
    for (const auto& n : notes_) std::printf("  %s\n", n.c_str());
  }
  std::printf("\nstored progress\n");
  // Flushed so that the text buffered so far comes out before the subcommand's own output.
  std::fflush(stdout);
  if (const SubcommandSpec* prefs = FindSubcommand("prefs"))
    prefs->run({"show", "--data-dir", DataDir::Get().string()});
  std::vector<std::string> problems = Inconsistencies();
  // The ledger sums in 64 bits what the steps changed; the store's 32-bit balance must agree.
  const bool balanced = stored == LedgerBalance();
  if (!balanced)
    problems.push_back("the ledger's balance (" + std::to_string(LedgerBalance()) + ") differs from the stored balance (" +
                       std::to_string(stored) + ")");
  if (stored < 0) problems.push_back("the stored balance is negative (" + std::to_string(stored) + ")");
  const int byPlacement = Impressions(AdvertsByPlacement()), byFormat = Impressions(AdvertsByFormat());
  if (byPlacement != byFormat)
    problems.push_back("adverts shown by placement (" + std::to_string(byPlacement) +
                       ") differ from the network's paid impressions (" + std::to_string(byFormat) + ")");
  std::printf("\nstate %s", problems.empty() ? "consistent\n" : "inconsistent:\n");
  for (const auto& p : problems) std::printf("  %s\n", p.c_str());
  const bool all = levelsCompleted() == 10 && problems.empty();
  std::printf("\nresult: %d of 10 levels completed%s%s; ledger %s\n", levelsCompleted(),
              stuck_.empty() ? "" : "; play could not go on: ", stuck_.c_str(),
              balanced ? "matches the stored balance" : "DOES NOT match the stored balance");
  std::fflush(stdout);
  // A ledger mismatch is already among the problems, so it fails the run through both conditions.
  return all && balanced ? 0 : 1;
}

// An empty frame function makes Campaign::Frame drive the runtime directly. The report is made
// however far Play got, and its result is the exit code.
int RunCampaign(Runtime& runtime, const Options& options, std::function<void()> frame) {
  Campaign campaign(runtime, {CampaignSeed(options), options.Value("--faults").value_or(""), true, std::move(frame)});
  campaign.Play();
  return campaign.Report();
}

}  // namespace truck
