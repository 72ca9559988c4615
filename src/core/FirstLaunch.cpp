#include "core/FirstLaunch.h"

#include "core/ProgressKeys.h"
#include "platform/PrefsStore.h"

namespace truck {

void RunFirstLaunchInitialisation() {
  if (PrefsStore::HasKey(keys::FirstTimeLaunch)) return;
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  PrefsStore::SetInt(keys::TotalCash, kFirstLaunchCoins);
  PrefsStore::Save();
}

}  // namespace truck
