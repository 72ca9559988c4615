#pragma once
// Shows which of a set of choices is the chosen one: the mark (a lit bar, frame or tick) of the
// choice whose index the store holds under `key` shows, the others hide. It reads the store when
// its panel opens and every frame while it shows, so it follows a choice made there too.
#include <string>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ref.h"

namespace truck {

class ChoiceMark : public Component {
 public:
  std::string key;               // the stored int holding the chosen index
  int defaultIndex = 0;          // the choice when nothing is stored
  Array<Ref<GameObject>> marks;  // the mark of each choice, in index order; entries may be missing

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace truck
