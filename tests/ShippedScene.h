#pragma once
// A shipped scene file loaded into a test runtime. A missing file, or one that does not load,
// fails the test with the reason: the shipped content is what these tests are about.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/SceneLoader.h"

namespace truck::testing {

inline std::filesystem::path ShippedSceneFile(const std::string& name) {
  return ContentDir() / "scenes" / (name + ".json");
}

// Registers the shipped scene `name` and loads it now.
inline ::testing::AssertionResult LoadShippedScene(Runtime& runtime, const std::string& name) {
  const std::filesystem::path file = ShippedSceneFile(name);
  if (!std::filesystem::exists(file))
    return ::testing::AssertionFailure() << "the shipped scene " << file << " is missing";
  runtime.scenes().Add(name, SceneFilePreparation(file));
  if (runtime.LoadNow(name)) return ::testing::AssertionSuccess();
  std::vector<SceneError> errors;
  PrepareSceneFile(file, errors);
  ::testing::AssertionResult failure = ::testing::AssertionFailure()
                                       << "the shipped scene " << file << " did not load";
  for (const SceneError& e : errors) failure << "\n  " << e.ToString();
  return failure;
}

}  // namespace truck::testing
