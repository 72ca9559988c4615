// `inspect Splash`: the device memory the splash read and the tier it chose.
#include "core/Splash.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "runtime/Script.h"

namespace truck {
namespace {
const bool registered = RegisterInspector<Splash>([](const Splash&, Inspection& out) {
  out.Add("memoryMB", Device::SystemMemorySize());
  out.Add("targetFrameRate", Application::targetFrameRate());
  out.Add("qualityLevel", QualitySettings::GetQualityLevel());
});
}  // namespace
}  // namespace truck
