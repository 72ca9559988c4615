// libFuzzer main for the scene loader (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  truck::fuzz::SceneLoader(data, size);
  return 0;
}
