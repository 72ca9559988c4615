#pragma once
// Where analytics and attribution reports go: one JSON line per event, appended to
// analytics.jsonl and attribution.jsonl in the user data directory. The settings
// `analytics.file` and `attribution.file` choose other files. A file that reaches 1 MB is moved
// to NAME.1 (the one before that is dropped), so the two stay small however long one plays.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/RuntimeSystem.h"

namespace truck {
class Runtime;
}

namespace truck::analytics {

class AnalyticsSinks : public RuntimeSystem {
 public:
  explicit AnalyticsSinks(Runtime& runtime);
  static AnalyticsSinks* Current();

  void OnFrameEnd(double dt) override;
  void OnQuit() override;

  // Completions of asynchronous calls, delivered at the end of the next frame.
  void Post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
  // `line` is one serialised JSON object.
  void WriteAnalytics(const std::string& line) { Append(analytics_, line); }
  void WriteAttribution(const std::string& line) { Append(attribution_, line); }

  bool collectionEnabled = true;
  // The player's analytics switch: off, no file is written at all.
  bool filesEnabled = true;
  static constexpr std::uintmax_t kRotateBytes = 1 << 20;
  double sessionTimeout = 1800;  // s

  std::filesystem::path AnalyticsPath() const;
  std::filesystem::path AttributionPath() const;

 private:
  struct Sink {
    std::string setting;
    std::string fileName;
    std::ofstream out;
    bool failed = false;
    std::uintmax_t size = 0;  // bytes in the open file
  };
  void Append(Sink& sink, const std::string& line);
  std::filesystem::path PathOf(const Sink& sink) const;

  Runtime& runtime_;
  Sink analytics_{"analytics.file", "analytics.jsonl", {}, false, 0};
  Sink attribution_{"attribution.file", "attribution.jsonl", {}, false, 0};
  std::vector<std::function<void()>> queue_;
};

}  // namespace truck::analytics
