// libFuzzer main for the script parser (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  truck::fuzz::ScriptParser(data, size);
  return 0;
}
