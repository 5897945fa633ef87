/*
 * Finds popup parts, looks up texts and requests rewarded videos for the reward popups. The
 * lookups answer nullptr for a missing node or component, so callers test the result. Term and
 * ShowRewardVideo depend on the current world and must be called with one in scope to have their
 * full effect.
 */
#include "profile/rewards/RewardKit.h"

#include <memory>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"

namespace profile::rewards {

engine::Button* ButtonIn(engine::Node& n, std::string_view name) {
  engine::Node* found = FindDeep(n, name);
  return found ? found->GetComponent<engine::Button>() : nullptr;
}

engine::Text* TextIn(engine::Node& n, std::string_view name) {
  engine::Node* found = FindDeep(n, name);
  return found ? found->GetComponent<engine::Text>() : nullptr;
}

std::string Term(const std::string& term) {
  engine::World* w = engine::World::Current();
  if (!w) return term;
  const auto& localization = engine::Platform::Of(*w).localization;
  return localization ? localization->Text(term) : term;
}

void ShowRewardVideo(const std::string& placement, std::function<void()> onSuccess) {
  engine::World* world = engine::World::Current();
  // Without a current world no video is requested and onSuccess is dropped without being called.
  if (!world) return;
  // The ad service may report one reward twice; it is given once.
  auto pending = std::make_shared<std::function<void()>>(std::move(onSuccess));
  // The request lives in the world's ads manager, which ends with the world.
  services::AdsManager::Instance().ShowRewardVideo(
      [pending, world] {
        if (!*pending) return;
        // Taken out and emptied before it runs, so a repeated report finds nothing, even one that
        // arrives while the reward is running.
        std::function<void()> reward = std::move(*pending);
        *pending = nullptr;
        engine::World::Scope scope(*world);
        reward();
      },
      nullptr, placement);
}

}  // namespace profile::rewards
