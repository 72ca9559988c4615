/*
 * Turns the stored index into one lit mark, touching an object only when its state differs, so the
 * refresh in each frame is cheap.
 */
#include "menus/ChoiceMark.h"

#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace truck {

void ChoiceMark::Refresh() {
  if (key.empty()) return;
  const int chosen = PrefsStore::GetInt(key, defaultIndex);
  int i = 0;
  for (const auto& mark : marks) {
    if (GameObject* m = mark.get(); m && m->activeSelf() != (i == chosen)) m->SetActive(i == chosen);
    // A missing entry still uses up its index.
    ++i;
  }
}

TRUCK_REGISTER_COMPONENT(ChoiceMark, [](auto& c) {
  c.Field("key", &ChoiceMark::key);
  c.Field("defaultIndex", &ChoiceMark::defaultIndex);
  c.Field("marks", &ChoiceMark::marks);
});

}  // namespace truck
