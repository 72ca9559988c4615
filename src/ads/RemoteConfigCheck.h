#pragma once
// A stand-in for the boot sequence's remote-config steps, for headless checks of a
// configuration: dependency check, fetch, activation and the switch update, with the boot
// sequence's log lines, then one status line.
#include "platform/Component.h"
#include "platform/Task.h"

namespace truck {

class RemoteConfigCheck : public Component {
 public:
  void Start() override;

  void InitializeFirebase();
  void FetchRemoteConfig();

 private:
  void FetchComplete(const Task<>& fetch);
  void Report();
};

}  // namespace truck
