#pragma once
// The fuzzed entry points: each takes one input as the named reader would get it from outside
// and must neither crash, nor throw, nor trip a sanitizer, whatever the bytes. The libFuzzer
// mains under fuzz/ call them, and so does the regression test, on every input once found
// to crash (fuzz/regressions/TARGET/) and on the seeds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace truck::fuzz {

struct Target {
  const char* name;   // also the folder name under fuzz/regressions/
  const char* seeds;  // a file or folder of the source tree (scripts/fuzz names the same)
  void (*run)(const std::uint8_t* data, std::size_t size);
};

void SceneLoader(const std::uint8_t* data, std::size_t size);
void RemoteConfigTemplate(const std::uint8_t* data, std::size_t size);
void AdNetworkProfile(const std::uint8_t* data, std::size_t size);
void ScriptParser(const std::uint8_t* data, std::size_t size);
void PrefsStoreFile(const std::uint8_t* data, std::size_t size);
// A recording's text: its header read as a replay reads it, then the command line it makes.
void RecordingHeader(const std::uint8_t* data, std::size_t size);
// A command line, its arguments separated by NUL bytes (`--set` values, `--flag=value`...).
void CommandLine(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& Targets();

}  // namespace truck::fuzz
