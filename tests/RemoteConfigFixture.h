#pragma once
// A headless runtime with a remote-config backend serving a template written by the test.
#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "TestRuntime.h"
#include "ads/AdsRemoteCheck.h"
#include "runtime/Settings.h"
#include "runtime/remoteconfig/RemoteConfigService.h"
#include "services/AdsRegistryFacts.h"
#include "services/FirebaseRemoteConfigHandler.h"

namespace truck::testing {

class RemoteConfigTest : public RuntimeTest {
 protected:
  RemoteConfigTest() {
    Settings::ClearAll();
    AdsRemoteCheck::ResetToDefaults();
    AdsRegistryFacts::Install({});
    FirebaseRemoteConfigHandler::RemoteConfigUpdated.Clear();
    FirebaseRemoteConfigHandler::RemoteConfigureFailed.Clear();
  }
  ~RemoteConfigTest() override {
    AdsRemoteCheck::ResetToDefaults();
    AdsRegistryFacts::Install({});
  }

  // A template file with the given key/value texts as BOOLEAN-less plain parameters.
  std::string WriteTemplate(const std::map<std::string, std::string>& values) {
    std::string json = "{\"parameters\": {";
    bool first = true;
    for (const auto& [k, v] : values) {
      json += (first ? "" : ", ") + std::string("\"") + k + "\": {\"defaultValue\": {\"value\": \"" + v +
              "\"}, \"valueType\": \"STRING\"}";
      first = false;
    }
    return WriteFile(json + "}}");
  }
  std::string WriteFile(const std::string& text) {
    // Parameterised test names hold '/', which must not become a directory.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    const std::string path =
        ::testing::TempDir() + "remote_config_" + test + "_" + std::to_string(++files_) + ".json";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  RemoteConfigService& Install(RemoteConfigOptions options) {
    return runtime.AddSystem<RemoteConfigService>(runtime, std::move(options));
  }
  RemoteConfigService& Install(const std::string& source) {
    RemoteConfigOptions o;
    o.source = source;
    return Install(o);
  }
  RemoteConfigService& service() { return *runtime.GetSystem<RemoteConfigService>(); }

  // Loads a scene with one empty object, so that frames run.
  void LoadEmpty() {
    LoadBuilt("Empty", [] { GameObject::Create("Empty"); });
  }
  void Frames(int n) { runtime.RunFrames(n); }

 private:
  int files_ = 0;
};

}  // namespace truck::testing
