// libFuzzer main for the prefs store file (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  truck::fuzz::PrefsStoreFile(data, size);
  return 0;
}
