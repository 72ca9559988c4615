#pragma once
// Registers a scene written as JSON text, loaded the way scene files are.
#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"

namespace truck::testing {

inline void AddSceneText(Runtime& runtime, const std::string& name, std::string text,
                         const std::string& file = "test.json") {
  runtime.scenes().Add(name, [text = std::move(text), file](std::string& error)
                                 -> SceneRegistry::Instantiate {
    std::vector<SceneError> errors;
    auto scene = PrepareSceneText(text, file, errors);
    if (!scene) {
      error = errors.at(0).ToString();
      return nullptr;
    }
    return [scene] { InstantiateScene(Runtime::Require(), *scene); };
  });
}

}  // namespace truck::testing
