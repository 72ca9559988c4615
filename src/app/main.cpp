/*
 * Turns the command line into a subcommand or a run of the game, and its outcome into an exit
 * code. A first argument that names a subcommand bypasses everything else. Otherwise the options
 * are parsed, and a script's recorded header can cause a second parse before any option takes
 * effect. Help and version return before the log is opened; the signal handlers are in place
 * before a runner starts. Exceptions caught here give 1, a bad command line gives 2.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/LogFile.h"
#include "app/SessionRecorder.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"
#if TRUCK_WINDOW
#include "app/WindowRunner.h"
#endif

int main(int argc, char** argv) {
  using namespace truck;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty())
    if (const SubcommandSpec* sub = FindSubcommand(args[0])) {
      try {
        // The subcommand gets only the arguments after its own name, and its result becomes the
        // exit code.
        return sub->run(std::vector<std::string>(args.begin() + 1, args.end()));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "truckgame %s: %s\n", args[0].c_str(), e.what());
        return 1;
      }
    }
  ParseResult parsed = ParseCommandLine(args);
  std::string recordedFlags, ignoredFlags;
  // A recorded session starts in the scene, and with the game flags, it was recorded with.
  if (parsed.error.empty() && parsed.options.command == Options::Command::Run)
    if (auto script = parsed.options.Value("--script")) {
      std::string text;
      try {
        text = ReadScriptFile(*script);
      } catch (const ScriptError& e) {
        std::fprintf(stderr, "truckgame: %s\n", e.what());
        return 1;
      }
      RecordedHeader header = ReadRecordedHeader(text, parsed.options);
      for (const auto& a : header.ignored) ignoredFlags += (ignoredFlags.empty() ? " " : ", ") + a;
      if (!header.arguments.empty()) {
        for (const auto& a : header.arguments) recordedFlags += " " + a;
        // The typed arguments follow the recorded ones and the joined list is parsed from scratch,
        // so an error in either half reaches the check below.
        header.arguments.insert(header.arguments.end(), args.begin(), args.end());
        parsed = ParseCommandLine(header.arguments);
      }
    }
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
  Log::SetStderrLevel(o.logLevel);
  if (std::string error = OpenRunLog(o); !error.empty()) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    return 1;
  }
  // Both texts were gathered before the log was open, so they are reported only now, once the
  // level is set and the run log exists.
  if (!recordedFlags.empty()) Log::Info("[Replay] flags from the recording:" + recordedFlags);
  if (!ignoredFlags.empty())
    Log::Warning("[Replay] ignored from the recording (a recording sets only the scene, level, truck, "
                 "companion, seed, frame step and settings that name no place):" + ignoredFlags);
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
