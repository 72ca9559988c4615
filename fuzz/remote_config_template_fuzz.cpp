// libFuzzer main for the remote config template (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  truck::fuzz::RemoteConfigTemplate(data, size);
  return 0;
}
