/*
 * Turns the argument list into an Options value or a single error text, and builds the usage text
 * from the same flag tables. Other source files add flags, value checks and subcommands during
 * static initialisation, so registration has to be finished before parsing or printing usage.
 * While parsing, each argument is looked up in the flag table, paired with its value, then either
 * stored in an Options field as a built-in or passed to its registered check. Accepted values also
 * go into the options' flag map, built-ins included.
 */
#include "app/CommandLine.h"

#include "runtime/NumberInput.h"
#include "runtime/Settings.h"

namespace truck {
namespace {
// Documented in the usage text; a run must end, so neither bound is open-ended.
constexpr NumberRange kSecondsRange{0, 1e6};          // s of (virtual) time
constexpr long long kMaxFrames = 1000000000;          // frames
// The lower bound stays above zero because a zero step would never advance the virtual clock, and
// a run limited by --seconds would not end. At 1e-4 one virtual second takes 10000 frames.
constexpr NumberRange kFrameStepRange{1e-4, 1};       // s per virtual frame
// A function-local static is constructed on first use, so a registration from another file's
// static initialiser finds a live map whatever the initialisation order.
std::map<std::string, FlagSpec>& Flags() {
  static std::map<std::string, FlagSpec> flags;
  return flags;
}
std::map<std::string, FlagCheck>& FlagChecks() {
  static std::map<std::string, FlagCheck> checks;
  return checks;
}
std::map<std::string, SubcommandSpec>& Subcommands() {
  static std::map<std::string, SubcommandSpec> commands;
  return commands;
}

// The options every run has; the parser fills the fields of Options for them.
const bool builtIn =
    Flags().insert({"--help", {"--help", "", "print this text and exit (also -h)", false, true}}).second &&
    Flags().insert({"--version", {"--version", "", "print the version and exit", false, true}}).second &&
    Flags().insert({"--log-level", {"--log-level", "L", "lowest level printed to stderr: debug, info, warning, error, off", false, true}}).second &&
    Flags().insert({"--headless", {"--headless", "", "run without a window on a virtual clock, as fast as the CPU allows"}}).second &&
    Flags().insert({"--scene", {"--scene", "NAME", "start in scene NAME instead of build position 0"}}).second &&
    Flags().insert({"--seconds", {"--seconds", "S", "stop after S seconds of (virtual) time (0 to 1e6)"}}).second &&
    Flags().insert({"--frames", {"--frames", "N", "stop after N frames (0 to 1000000000)"}}).second &&
    Flags().insert({"--frame-step", {"--frame-step", "S", "virtual frame duration in headless runs (1e-4 to 1, default 1/60)"}}).second;

// Sets the field of `o` for a built-in option; false when `name` is none.
bool ApplyBuiltIn(Options& o, const std::string& name, const std::string& value, std::string& error) {
  std::string why;
  if (name == "--help") o.command = Options::Command::Help;
  else if (name == "--version") o.command = Options::Command::Version;
  else if (name == "--headless") o.headless = true;
  else if (name == "--scene") o.scene = value;
  else if (name == "--log-level") {
    if (!Log::ParseLevel(value, o.logLevel)) error = "unknown log level '" + value + "'";
  } else if (name == "--seconds") {
    if (auto n = ParseNumber(value, kSecondsRange, why)) o.seconds = *n;
    else error = name + ": " + why;
  } else if (name == "--frame-step") {
    if (auto n = ParseNumber(value, kFrameStepRange, why)) o.frameStep = *n;
    else error = name + ": " + why;
  } else if (name == "--frames") {
    if (auto n = ParseWholeNumber(value, 0, kMaxFrames, why)) o.frames = *n;
    else error = name + ": " + why;
  } else {
    // False means only that the name is not built in. A built-in with a bad value still returns
    // true and reports through `error`, so the caller must look at both.
    return false;
  }
  return true;
}

std::string HelpLine(const FlagSpec& f) {
  std::string left = "  " + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
  // Help starts at column 20 when the left part fits: "  --seed N" is 10 characters and gets 10
  // spaces. "  --autoplay campaign" is 21, so it gets two spaces instead.
  if (left.size() < 20) left.resize(20, ' ');
  else left += "  ";
  return left + f.help + (f.repeatable ? " (repeatable)" : "") + "\n";
}
}  // namespace

// Registering a name again replaces the earlier entry. The constant true lets calls be chained
// with && in a namespace-scope initialiser.
bool RegisterFlag(FlagSpec spec) {
  std::string name = spec.name;
  Flags()[name] = std::move(spec);
  return true;
}

// The pointer stays valid as more flags are added, since map nodes do not move.
const FlagSpec* FindFlag(const std::string& name) {
  auto it = Flags().find(name);
  return it == Flags().end() ? nullptr : &it->second;
}

// A check returns an empty string to accept a value, else the error text. It is kept apart from
// the flag's spec, so the two can be registered in either order.
bool RegisterFlagCheck(std::string name, FlagCheck check) {
  FlagChecks()[std::move(name)] = std::move(check);
  return true;
}

bool RegisterSubcommand(SubcommandSpec spec) {
  std::string name = spec.name;
  Subcommands()[name] = std::move(spec);
  return true;
}

const SubcommandSpec* FindSubcommand(const std::string& name) {
  auto it = Subcommands().find(name);
  return it == Subcommands().end() ? nullptr : &it->second;
}

std::string UsageText() {
  std::string text =
      "usage: truckgame [OPTIONS]\n"
      "       truckgame --headless [--scene NAME] [--seconds S | --frames N] [OPTIONS]\n"
      "       truckgame COMMAND [ARGS]\n"
      "Each option takes its value as --flag VALUE or --flag=VALUE; only those marked\n"
      "(repeatable) may be given more than once.\n"
      "\noptions:\n";
  for (const auto& [name, f] : Flags())
    if (f.forPlayers) text += HelpLine(f);
  text += "\ntesting and tooling options:\n";
  for (const auto& [name, f] : Flags())
    if (!f.forPlayers) text += HelpLine(f);
  if (!Subcommands().empty()) {
    text += "\ncommands:\n";
    for (const auto& [name, c] : Subcommands()) text += "  " + c.usage + "\n";
  }
  return text;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    std::string name = args[i] == "-h" ? "--help" : args[i];
    std::optional<std::string> value;
    // Splits at the first '=': "--seed=5" becomes name "--seed" and value "5". "--scene=" carries
    // an empty value that still counts as given, so the next argument is not consumed.
    if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const FlagSpec* f = FindFlag(name);
    if (!f) {
      r.error = "unknown argument '" + args[i] + "'";
    } else if (++seen[name] > 1 && !f->repeatable) {
      r.error = name + " given twice";
    } else if (f->valueName.empty() && value) {
      r.error = name + " takes no value";
    } else if (!f->valueName.empty() && !value && i + 1 >= args.size()) {
      r.error = name + " needs a value";
    } else {
      // The next argument is taken as the value even if it starts with dashes; advancing `i` keeps
      // the loop from reading it again as a flag.
      if (!f->valueName.empty() && !value) value = args[++i];
      // A flag without a value is recorded as "1".
      const std::string v = value.value_or("1");
      if (!ApplyBuiltIn(o, name, v, r.error))
        if (auto c = FlagChecks().find(name); c != FlagChecks().end() && !f->valueName.empty()) r.error = c->second(v);
      if (r.error.empty()) o.flags[name].push_back(v);
    }
  }
  // Tested after the loop because the two options can come in either order.
  if (r.error.empty() && o.seconds && o.frames) r.error = "give --seconds or --frames, not both";
  // Settings from the environment are checked as strictly as those given with --set.
  if (r.error.empty() && o.command == Options::Command::Run) r.error = Settings::CheckAll();
  return r;
}

}  // namespace truck
