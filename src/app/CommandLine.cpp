/*
 * Parses the arguments into Options and builds the usage text, from built-in flags plus registries
 * that other source files fill during static initialisation. ParseCommandLine tries the built-in
 * names first, then the registered flags, and checks the settings last. The first error ends the
 * loop and is returned beside whatever options were parsed by then. Sub-commands are only stored,
 * listed and looked up here; the parser does not consult them.
 */
#include "app/CommandLine.h"

#include "runtime/NumberInput.h"
#include "runtime/Settings.h"

namespace truck {
namespace {
// Documented in the usage text; a run must end, so neither bound is open-ended.
constexpr NumberRange kSecondsRange{0, 1e6};          // s of (virtual) time
constexpr NumberRange kFramesRange{0, 1e9, true};     // frames
constexpr NumberRange kFrameStepRange{1e-4, 1};       // s per virtual frame
// A function-local static is built on first use, so another file's static initialiser can register
// a flag whatever order the files are initialised in. The map also sorts the usage text by name.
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
}  // namespace

// A second registration under the same name replaces the first. The result is always true, so
// calls can be chained with && in one static initialiser.
bool RegisterFlag(FlagSpec spec) {
  std::string name = spec.name;
  Flags()[name] = std::move(spec);
  return true;
}

// The pointer stays valid as more flags are registered, since std::map does not move its elements.
const FlagSpec* FindFlag(const std::string& name) {
  auto it = Flags().find(name);
  return it == Flags().end() ? nullptr : &it->second;
}

// Checks are kept apart from the specs, so a flag and its check may be registered in either order.
// A check runs only for a registered flag that takes a value.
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
      "usage: truckgame [--headless] [--scene NAME] [--seconds S | --frames N] [OPTIONS]\n"
      "       truckgame COMMAND [ARGS]\n"
      "       truckgame --help | --version\n"
      "\n"
      "  --headless        run without a window on a virtual clock, as fast as the CPU allows\n"
      "  --scene NAME      start in scene NAME instead of build position 0\n"
      "  --seconds S       stop after S seconds of (virtual) time (0 to 1e6)\n"
      "  --frames N        stop after N frames (0 to 1e9)\n"
      "  --frame-step S    virtual frame duration in headless runs (1e-4 to 1, default 1/60)\n"
      "  --log-level L     lowest level printed to stderr: debug, info, warning, error, off\n";
  for (const auto& [name, f] : Flags()) {
    std::string left = "  " + name + (f.valueName.empty() ? "" : " " + f.valueName);
    // Help starts at column 20 when the flag fits: "  --seed N" is padded from 10 characters. "
    // --autoplay campaign" has 21, so it gets two spaces instead.
    if (left.size() < 20) left.resize(20, ' ');
    else left += "  ";
    text += left + f.help + (f.repeatable ? " (repeatable)" : "") + "\n";
  }
  if (!Subcommands().empty()) {
    text += "\ncommands:\n";
    for (const auto& [name, c] : Subcommands()) text += "  " + c.usage + "\n";
  }
  return text;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Advances the caller's index, so the loop's own ++i steps past the value. The next argument is
  // taken as it stands, even if it begins with "--".
  auto need = [&](std::size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    // Parsing goes on after --help or --version, so a later bad argument is still an error, and
    // the last of the two wins.
    if (a == "--help" || a == "-h") o.command = Options::Command::Help;
    else if (a == "--version") o.command = Options::Command::Version;
    else if (a == "--headless") o.headless = true;
    else if (a == "--scene") {
      if (auto* v = need(i, a)) o.scene = *v;
    } else if (a == "--seconds" || a == "--frames" || a == "--frame-step") {
      if (auto* v = need(i, a)) {
        const NumberRange& range = a == "--seconds" ? kSecondsRange
                                   : a == "--frames" ? kFramesRange
                                                     : kFrameStepRange;
        std::string why;
        if (auto n = ParseNumber(*v, range, why)) {
          if (a == "--seconds") o.seconds = *n;
          else if (a == "--frames") o.frames = static_cast<long long>(*n);
          else o.frameStep = *n;
        } else {
          r.error = a + ": " + why;
        }
      }
    } else if (a == "--log-level") {
      if (auto* v = need(i, a))
        if (!Log::ParseLevel(*v, o.logLevel)) r.error = "unknown log level '" + *v + "'";
    } else if (auto it = Flags().find(a); it != Flags().end()) {
      const FlagSpec& f = it->second;
      // Only registered flags are refused when repeated; a repeated built-in value flag keeps its
      // last value.
      if (!f.repeatable && o.flags.count(a)) {
        r.error = a + " given twice";
      } else if (f.valueName.empty()) {
        o.flags[a].push_back("1");
      } else if (auto* v = need(i, a)) {
        if (auto c = FlagChecks().find(a); c != FlagChecks().end()) r.error = c->second(*v);
        if (r.error.empty()) o.flags[a].push_back(*v);
      }
    } else {
      r.error = "unknown argument '" + a + "'";
    }
  }
  // These test whether each option was given, not its value, so "--seconds 0 --frames 0" is
  // refused too.
  if (r.error.empty() && o.seconds && o.frames) r.error = "give --seconds or --frames, not both";
  // Settings from the environment are checked as strictly as those given with --set.
  if (r.error.empty() && o.command == Options::Command::Run) r.error = Settings::CheckAll();
  return r;
}

}  // namespace truck
