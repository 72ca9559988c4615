// libFuzzer main for the ad network profile (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  truck::fuzz::AdNetworkProfile(data, size);
  return 0;
}
