#pragma once
// The mission scripts react to a trigger by its tag: a table of rows, one handler per tag.
// Tags are distinct, so at most one row runs.
#include <string_view>

#include "platform/GameObject.h"

namespace truck::missions {

template <class Script>
struct TagHandler {
  std::string_view tag;
  void (*enter)(Script& script, GameObject& trigger);
};

// Runs the row of `trigger`'s tag; false when no row has it.
template <class Script, std::size_t N>
bool DispatchByTag(const TagHandler<Script> (&rows)[N], Script& script, GameObject& trigger) {
  for (const TagHandler<Script>& row : rows) {
    if (!trigger.CompareTag(row.tag)) continue;
    row.enter(script, trigger);
    return true;
  }
  return false;
}

}  // namespace truck::missions
