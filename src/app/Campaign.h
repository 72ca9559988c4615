#pragma once
// The campaign autoplay: a fresh install played through the whole game as a person would, from
// build position 0 — the privacy notice, the profile, free coins, the garage, a companion, the
// five city levels on the mission autopilot (some intros skipped, pauses, a weather change), the
// menu, the offroad mode and its five levels, the daily rewards. It presses the game's own
// buttons and operations (the script commands `tap` and `call`), never writes stored keys.
//
// On a data directory that already holds progress it goes on from there: the first level not yet
// completed. Every coin change is booked against the step that caused it; the run is good only
// when all ten levels were completed and the balance read back from disk equals that ledger.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/CampaignFaults.h"
#include "app/CommandLine.h"

namespace truck {

class Runtime;

class Campaign {
 public:
  struct Settings {
    std::uint64_t seed = 1;
    std::string faults;  // the fault list (CampaignFaults.h); empty for none
    bool progressLines = true;  // a stdout line as each level completes
    // Runs one frame of the game; empty: the runtime's own frame. A window passes its frame
    // (events, the game's frame, drawing), so the campaign plays on screen in real time.
    std::function<void()> frame;
  };

  struct LevelResult {
    std::string name;        // "city 1", "offroad 3"
    bool completed = false;
    double gameSeconds = 0;  // from the level scene's load to its complete panel
    double wallSeconds = 0;
    std::string note;        // why it could not be completed
  };

  struct AdvertCount {
    int requested = 0, filled = 0, shown = 0;
    double revenue = 0;  // currency units
  };

  Campaign(Runtime& runtime, Settings settings);

  // Plays the whole campaign; false when play could not go on (see stuck()).
  bool Play();

  const std::vector<LevelResult>& levels() const { return levels_; }
  int levelsCompleted() const;
  const std::string& stuck() const { return stuck_; }
  // Coins by cause: positive earned, negative spent.
  const std::map<std::string, long long>& ledger() const { return ledger_; }
  long long LedgerBalance() const;
  // The balance as stored on disk after the final save.
  int StoredBalance() const;
  // The network's loads and paid impressions by format, and the game's shows by placement
  // (ads/AdPlacements.h); both count the same paid impressions.
  std::map<std::string, AdvertCount> AdvertsByFormat() const;
  std::map<std::string, AdvertCount> AdvertsByPlacement() const;
  const std::vector<std::string>& notes() const { return notes_; }
  const CampaignFaults& faults() const { return faults_; }

  // What does not hold together in the stored progress (empty when it is consistent).
  std::vector<std::string> Inconsistencies() const;
  // The report on stdout; returns the exit code (0 only for ten levels and a matching ledger).
  int Report();

 private:
  // Runs frames, booking coin changes and injecting faults, until `done` holds or `seconds` of
  // game clock pass. False on time-out.
  bool WaitFor(const std::function<bool()>& done, double seconds);
  void Wait(double seconds);
  void Frame();
  void Book();  // books the balance's change since the last look against the current cause
  // One script line through the game's script commands; false (and noted) when it failed.
  bool Do(const std::string& line);
  bool Active(const std::string& path) const;
  bool AdvertOnScreen() const;
  void WaitAdvertsClosed();
  void Cause(std::string cause);  // coin changes from now on are booked against this
  void Note(std::string text);
  bool Stuck(std::string where);

  bool ToMenu();
  void BackToMainMenu();
  void FirstRun();
  void FreeCoins();
  void DailyReward(bool nextDay);
  void Garage();
  bool ToModePanel();
  void Tap(const std::string& path);  // when shown; then a look
  bool PlayMode(bool offroad);
  bool PlayLevel(bool offroad, int k);
  void SkipWhenShown(bool offroad, int k, double& shownAt, bool& skipped);
  void PauseAndResume(bool offroad);
  void ChangeWeather();
  int NextLevel(bool offroad) const;  // first not completed, 5 when all are

  Runtime& runtime_;
  Settings settings_;
  CampaignFaults faults_;
  std::vector<LevelResult> levels_;
  std::map<std::string, long long> ledger_;
  std::string cause_ = "opening balance";
  int lastBalance_ = 0;
  std::string stuck_;
  std::vector<std::string> notes_;
};

// `truckgame --headless --autoplay campaign [--seed N] [--faults SPEC]`: plays the campaign on the
// loaded runtime and prints its report. Returns the exit code.
int RunCampaign(Runtime& runtime, const Options& options, std::function<void()> frame = {});
std::uint64_t CampaignSeed(const Options& options);

}  // namespace truck
