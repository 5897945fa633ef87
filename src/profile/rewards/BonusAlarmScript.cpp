/*
 * Shows or hides a badge according to whether a reward of its alarmType is waiting in GameData.
 * The check runs once on enabling and then again after each wait of CHECK_SECONDS in real time,
 * with waitingLoop keeping Update from starting a second wait while one is pending.
 */
#include "profile/rewards/BonusAlarmScript.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "profile/GameData.h"

namespace profile::rewards {
namespace {

// A tenth stage (10, 20, … up to MaxStage) with a star and a reward of its track not taken.
bool StageBonusWaiting(GameData& gd) {
  // Asks for MaxStage + 1 scores because the loop indexes them by stage number, up to MaxStage
  // itself.
  const std::vector<int> stars = gd.StageScores(gd.MaxStage + 1);
  for (int d = 10; d <= gd.MaxStage; d += 10)
    if (stars[static_cast<size_t>(d)] >= 1 &&
        (!gd.GetStageBonus(d, false) || !gd.GetStageBonus(d, true)))
      return true;
  return false;
}

}  // namespace

void BonusAlarmScript::OnCreate() {
  // An image assigned beforehand is kept.
  if (!alarmImage) alarmImage.Reset(GetNode()->Find("Image_Alarm"));
}

void BonusAlarmScript::OnEnable() {
  waitingLoop = false;  // a wait cut short when the badge was hidden is not waited for
  CheckBonus();
}

void BonusAlarmScript::Update() {
  if (waitingLoop) return;
  waitingLoop = true;
  // The handle is a parameter, not a capture: parameters are copied into the coroutine, while
  // captures would die with this temporary lambda. After the wait it is looked up again, as the
  // badge may be gone.
  StartSequence([](engine::Handle<BonusAlarmScript> self) -> engine::Sequence {
    co_await engine::WaitRealSeconds(CHECK_SECONDS);
    if (BonusAlarmScript* s = self.Get()) {
      s->CheckBonus();
      // Cleared after the check, so the next Update starts the following wait.
      s->waitingLoop = false;
    }
  }(engine::Handle<BonusAlarmScript>(this)));
}

void BonusAlarmScript::CheckBonus() {
  engine::World* w = GetWorld();
  if (!w) return;
  engine::World::Scope scope(*w);
  GameData& gd = GameData::Instance();
  bool show = false;
  switch (alarmType) {
    case AlarmType::DailyBonus:
      show = gd.IsDailyBonusAvailable();
      break;
    case AlarmType::Missions:
      show = gd.CheckDailyMission() || gd.CheckAchievement() || gd.CheckConnectBonus();
      break;
    case AlarmType::StageBonus:
      show = StageBonusWaiting(gd);
      break;
    case AlarmType::DailyMission:
      show = gd.CheckDailyMission();
      break;
    case AlarmType::Achievement:
      show = gd.CheckAchievement();
      break;
    case AlarmType::ConnectBonus:
      show = gd.CheckConnectBonus();
      break;
    default:
      // An unknown type leaves the badge as it is.
      return;
  }
  if (engine::Node* badge = alarmImage.Get()) badge->SetActive(show);
}

}  // namespace profile::rewards
