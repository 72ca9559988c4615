#pragma once
// Runs the game binary as a player or a tool would, for end-to-end tests.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace truck::testing {

// Runs `truckgame ARGS`; returns its exit code (-1 when it did not exit normally) and, when
// `output` is given, what it wrote to stdout and stderr.
inline int RunBinary(const std::string& args, std::string* output = nullptr) {
  const std::string cmd = std::string(TRUCK_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  const int status = pclose(p);
  if (output) *output = std::move(text);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace truck::testing
