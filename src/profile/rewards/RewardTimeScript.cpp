/*
 * Switches a reward button on and off by the time its reward still has to wait. OnCreate finds the
 * button and its label, and each Update asks GameData for the remaining span, so no countdown is
 * kept here.
 */
#include "profile/rewards/RewardTimeScript.h"

#include <cstdio>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardKit.h"

namespace profile {

// A span of 1.5 seconds reads 00:00:02. Hours are not wrapped into days, so 25 hours reads
// 25:00:00.
std::string RewardTimeScript::Format(Ticks span) {
  // Whole seconds, a part of a second counting as one: the last second shows 00:00:01.
  const long long seconds = span <= 0 ? 0 : (span - 1) / kTicksPerSecond + 1;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return buf;
}

void RewardTimeScript::OnCreate() {
  button.Reset(GetNode()->GetComponent<engine::Button>());
  text.Reset(rewards::TextIn(*GetNode(), "Text_Time"));
}

void RewardTimeScript::Update() {
  engine::Button* b = button.Get();
  if (rewardType < 0 || rewardType > 4) {
    if (b) b->interactable = false;
    return;
  }
  const Ticks span = GameData::Instance().RewardTime(static_cast<profile::RewardType>(rewardType));
  engine::Text* t = text.Get();
  if (span <= 0) {
    // A span of exactly 0 enables the button but leaves the text; only a negative one clears it.
    if (t && span < 0) t->text.clear();
    if (b) b->interactable = true;
    return;
  }
  if (t) t->text = Format(span);
  if (b) b->interactable = false;
}

}  // namespace profile
