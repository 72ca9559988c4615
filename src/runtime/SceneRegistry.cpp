/*
 * Keeps scenes in a vector whose index is the build position; adding a known name again replaces
 * its preparation and keeps its position.
 */
#include "runtime/SceneRegistry.h"

namespace truck {

int SceneRegistry::Add(std::string name, Prepare prepare) {
  int i = IndexOf(name);
  if (i >= 0) {
    entries_[i].prepare = std::move(prepare);
    return i;
  }
  entries_.push_back({std::move(name), std::move(prepare)});
  return Count() - 1;
}

int SceneRegistry::IndexOf(std::string_view name) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[i].name == name) return i;
  return -1;
}

// Points into the vector, so a later Add of a new name or a Clear can invalidate it.
const std::string* SceneRegistry::NameAt(int index) const {
  return index >= 0 && index < Count() ? &entries_[index].name : nullptr;
}

const SceneRegistry::Prepare* SceneRegistry::PrepareOf(int index) const {
  return index >= 0 && index < Count() ? &entries_[index].prepare : nullptr;
}

}  // namespace truck
