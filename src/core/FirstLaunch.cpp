#include "core/FirstLaunch.h"

#include "core/ProgressKeys.h"
#include "platform/PrefsStore.h"

namespace truck {

void RunFirstLaunchInitialisation() {
  if (PrefsStore::HasKey(keys::FirstTimeLaunch)) return;
  PrefsStore::SetInt(keys::FirstTimeLaunch, 1);
  // A stored balance is the player's: replacing it would take coins away (or hand out a second
  // grant after a restore).
  if (!PrefsStore::HasKey(keys::TotalCash)) PrefsStore::SetInt(keys::TotalCash, kFirstLaunchCoins);
  PrefsStore::Save();
}

}  // namespace truck
