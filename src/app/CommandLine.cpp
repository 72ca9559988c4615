#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace truck {
namespace {
bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}
bool ToLong(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
std::map<std::string, FlagSpec>& Flags() {
  static std::map<std::string, FlagSpec> flags;
  return flags;
}
std::map<std::string, SubcommandSpec>& Subcommands() {
  static std::map<std::string, SubcommandSpec> commands;
  return commands;
}
}  // namespace

bool RegisterFlag(FlagSpec spec) {
  std::string name = spec.name;
  Flags()[name] = std::move(spec);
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
      "  --seconds S       stop after S seconds of (virtual) time\n"
      "  --frames N        stop after N frames\n"
      "  --frame-step S    virtual frame duration in headless runs (default 1/60)\n"
      "  --log-level L     lowest level printed to stderr: info, warning, error, off\n";
  for (const auto& [name, f] : Flags()) {
    std::string left = "  " + name + (f.valueName.empty() ? "" : " " + f.valueName);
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
  auto need = [&](std::size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") o.command = Options::Command::Help;
    else if (a == "--version") o.command = Options::Command::Version;
    else if (a == "--headless") o.headless = true;
    else if (a == "--scene") {
      if (auto* v = need(i, a)) o.scene = *v;
    } else if (a == "--seconds") {
      double s;
      if (auto* v = need(i, a)) {
        if (!ToDouble(*v, s) || s < 0) r.error = "--seconds needs a non-negative number";
        else o.seconds = s;
      }
    } else if (a == "--frames") {
      long long n;
      if (auto* v = need(i, a)) {
        if (!ToLong(*v, n) || n < 0) r.error = "--frames needs a non-negative whole number";
        else o.frames = n;
      }
    } else if (a == "--frame-step") {
      double s;
      if (auto* v = need(i, a)) {
        if (!ToDouble(*v, s) || s <= 0 || s > 1) r.error = "--frame-step needs a number in (0, 1]";
        else o.frameStep = s;
      }
    } else if (a == "--log-level") {
      if (auto* v = need(i, a))
        if (!Log::ParseLevel(*v, o.logLevel)) r.error = "unknown log level '" + *v + "'";
    } else if (auto it = Flags().find(a); it != Flags().end()) {
      const FlagSpec& f = it->second;
      if (!f.repeatable && o.flags.count(a)) {
        r.error = a + " given twice";
      } else if (f.valueName.empty()) {
        o.flags[a].push_back("1");
      } else if (auto* v = need(i, a)) {
        o.flags[a].push_back(*v);
      }
    } else {
      r.error = "unknown argument '" + a + "'";
    }
  }
  if (r.error.empty() && o.seconds && o.frames) r.error = "give --seconds or --frames, not both";
  return r;
}

}  // namespace truck
