// libFuzzer main for the recording header (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  truck::fuzz::RecordingHeader(data, size);
  return 0;
}
