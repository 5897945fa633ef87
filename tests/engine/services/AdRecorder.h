// Records the events of an ad service as short lines ("reward Revive") for assertions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/services/IAdService.h"

namespace engine::testing {

/// Subscribes to every event of an ad service and keeps one line per event.
class AdRecorder {
 public:
  explicit AdRecorder(IAdService& ads) {
    AdEvents& e = ads.Events();
    e.initialised.Subscribe([this](bool ok) { Add(ok ? "initialised" : "initialised false"); });
    e.loaded.Subscribe([this](const AdInfo&) { Add("loaded"); });
    e.loadFailed.Subscribe([this](const AdError&) { Add("load failed"); });
    e.displayed.Subscribe([this](const AdInfo& i) { Add("displayed " + i.placement); });
    e.displayFailed.Subscribe(
        [this](const AdError&, const AdInfo& i) { Add("display failed " + i.placement); });
    e.rewardEarned.Subscribe(
        [this](const AdReward&, const AdInfo& i) { Add("reward " + i.placement); });
    e.hidden.Subscribe([this](const AdInfo& i) { Add("hidden " + i.placement); });
    e.clicked.Subscribe([this](const AdInfo& i) { Add("clicked " + i.placement); });
    e.revenuePaid.Subscribe([this](const AdInfo& i) { Add("revenue " + i.placement); });
  }

  /// The lines recorded so far; Take also forgets them.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string> lines_;
};

}  // namespace engine::testing
