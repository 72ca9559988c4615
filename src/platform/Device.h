#pragma once
// What the game asks of the device: memory size, network reachability, vibration, screen sleep
// and opening web pages. Quitting is Application::Quit; focus and pause arrive as component
// callbacks.
#include <string_view>

namespace truck {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

namespace Device {

// Total memory of the machine in MB (the setting `device.memory_mb` overrides it, to try tiers).
int SystemMemorySize();

// Local area network when the machine has a network interface other than loopback up, else not
// reachable. The setting `device.reachability` (none, carrier, lan or 0..2) overrides the
// detection, and SetInternetReachability overrides both for the rest of the run.
NetworkReachability InternetReachability();
void SetInternetReachability(NetworkReachability reachability);
// Carrier data or local area network: the game's internet check.
bool IsInternetReachable();

void Vibrate();

bool ScreenNeverSleeps();
void SetScreenNeverSleeps(bool never);

// Logged; the windowed build also hands the address to the system browser.
void OpenURL(std::string_view url);

}  // namespace Device
}  // namespace truck
