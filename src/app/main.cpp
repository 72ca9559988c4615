/*
 * Turns the process arguments into one run of the game. A first argument that names a subcommand
 * takes over with everything after it; otherwise the arguments are parsed as options and lead to
 * help, version, a window or a headless run. Exit code 2 means a rejected command line, 1 an
 * exception or a build without a window.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/SessionRecorder.h"
#include "runtime/Runtime.h"
#if TRUCK_WINDOW
#include "app/WindowRunner.h"
#endif

int main(int argc, char** argv) {
  using namespace truck;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty())
    if (const SubcommandSpec* sub = FindSubcommand(args[0])) {
      try {
        return sub->run(std::vector<std::string>(args.begin() + 1, args.end()));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "truckgame %s: %s\n", args[0].c_str(), e.what());
        return 1;
      }
    }
  ParseResult parsed = ParseCommandLine(args);
  std::string recordedFlags;
  // A recorded session starts in the scene, and with the game flags, it was recorded with.
  if (parsed.error.empty())
    if (auto script = parsed.options.Value("--script")) {
      std::vector<std::string> recorded = RecordedArguments(*script, parsed.options);
      if (!recorded.empty()) {
        for (const auto& a : recorded) recordedFlags += " " + a;
        // The typed arguments go after the recorded ones, and the joined list is parsed from
        // scratch, replacing the first result.
        recorded.insert(recorded.end(), args.begin(), args.end());
        parsed = ParseCommandLine(recorded);
      }
    }
  // Covers both parses: an error in the first skips the recording step, and one in the second
  // arrives here too.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "truckgame: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.command == Options::Command::Help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.command == Options::Command::Version) {
    std::printf("truckgame %s\n", TRUCK_VERSION);
    return 0;
  }
  // Set before the replay message, so that line already follows the requested level.
  Log::SetStderrLevel(o.logLevel);
  if (!recordedFlags.empty()) Log::Info("[Replay] flags from the recording:" + recordedFlags);
  // Ctrl-C or a termination request ends the run between frames, so unsaved progress is written.
  for (int sig : {SIGINT, SIGTERM}) std::signal(sig, [](int) { Runtime::RequestQuitFromSignal(); });
  try {
    if (!o.headless) {
#if TRUCK_WINDOW
      return RunWindowed(o);
#else
      std::fprintf(stderr, "truckgame: this build has no window; run with --headless\n");
      return 1;
#endif
    }
    return RunHeadless(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "truckgame: %s\n", e.what());
    return 1;
  }
}
