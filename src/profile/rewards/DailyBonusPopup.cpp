/*
 * Lays out the seven-day bonus and passes its claims to GameData, which holds the day and the
 * step. OnCreate collects the layout's parts into days, writes the fixed prizes and binds the
 * buttons; Refresh then sets what changes, namely colours, check marks and whether the claim
 * buttons can be pressed. Both claims ask GameData whether today's step is still open, and the
 * video claim does so before the video and again through the result of the claim after it.
 */
#include "profile/rewards/DailyBonusPopup.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardRows.h"
#include "profile/rewards/RewardRules.h"
#include "services/AdsManager.h"

namespace profile::rewards {
namespace {

template <class T>
engine::Handle<T> Of(engine::Node* n) {
  // A missing node or component gives an empty handle, so a layout lacking a part only loses that
  // part.
  return engine::Handle<T>(n ? n->GetComponent<T>() : nullptr);
}

}  // namespace

void DailyBonusPopup::OnCreate() {
  engine::Node* node = GetNode();
  engine::World::Scope scope(*GetWorld());
  days.clear();
  engine::Node* area = FindDeep(*node, "Area_DailyBonus");
  for (int s = 0; s < kDailyBonusSteps; ++s) {
    DailyBonusObject day;
    // Steps count from 0 and the layout's names from 1: step 0 is "Button_Day1".
    engine::Node* button = area ? area->Find("Button_Day" + std::to_string(s + 1)) : nullptr;
    if (button) {
      engine::Node* areaDay = button->Find("Area_Day");
      day.areaDay = Of<engine::Image>(areaDay);
      day.textDay = Of<engine::Text>(areaDay ? areaDay->Find("Text_Day") : nullptr);
      day.imageButton = Of<engine::Image>(button);
      engine::Node* type = button->Find("Image_Type");
      day.imagePrize = Of<engine::Image>(type);
      day.textPrize = Of<engine::Text>(type ? type->Find("Text_Count") : nullptr);
      day.imageCheck.Reset(button->Find("Image_Check"));
      if (engine::Node* check = day.imageCheck.Get()) check->SetActive(false);
    }
    const DailyBonusPrize prize = DailyBonusStep(s);
    // Prize 0 is the coin set and any other number picks its skill picture, so prize 3 shows
    // "SKILL3".
    if (engine::Image* p = day.imagePrize.Get())
      p->sprite = prize.prize == 0 ? "COINSET" : "SKILL" + std::to_string(prize.prize);
    if (engine::Text* t = day.textPrize.Get()) t->text = "x" + std::to_string(prize.count);
    if (engine::Text* t = day.textDay.Get()) t->text = Term("Day_X", std::to_string(s + 1));
    // Added even when its button is missing, because Refresh takes the index in days as the step.
    days.push_back(day);
  }
  engine::Handle<DailyBonusPopup> self(this);
  auto bind = [&](const char* name, const char* operation, void (DailyBonusPopup::*action)()) {
    engine::Node* n = FindDeep(*node, name);
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    if (b)
      b->Bind(operation, [self, action] {
        if (DailyBonusPopup* p = self.Get()) (p->*action)();
      });
    return engine::Handle<engine::Button>(b);
  };
  btnNormal = bind("Button_Normal", "ClaimNormalBonus", &DailyBonusPopup::ClaimNormalBonus);
  btnAds = bind("Button_Ads", "ClaimAdsBonus", &DailyBonusPopup::ClaimAdsBonus);
  bind("Button_Close", "OnClickClose", &DailyBonusPopup::OnClickClose);
  Refresh();
  if (auto* animator = node->GetComponent<engine::Animator>()) animator->Play("PopupOpen");
}

void DailyBonusPopup::Refresh() {
  if (!GetWorld()) return;
  engine::World::Scope scope(*GetWorld());
  GameData& gd = GameData::Instance();
  const bool claimed = !gd.IsDailyBonusAvailable();
  // The step still to come. With step 3 and today's open, days 1 to 3 are checked and day 4 is
  // highlighted; once day 4 is taken the step is 4, days 1 to 4 are checked and none is
  // highlighted. After day 7 it is 0 again, and s < c alone would clear every mark, hence the
  // second test below. A new cycle not yet claimed today also has step 0 but shows no marks.
  const int c = DailyBonusStepOf(gd.DailyBonusCount());
  for (int s = 0; s < static_cast<int>(days.size()); ++s) {
    DailyBonusObject& day = days[static_cast<size_t>(s)];
    const bool current = !claimed && s == c;
    // Taken: the steps before today's; with today's taken and the cycle just wrapped, all.
    const bool check = s < c || (claimed && c == 0);
    if (engine::Image* b = day.imageButton.Get())
      b->color = current ? colorButtonCurrent : colorButtonDefault;
    if (engine::Image* a = day.areaDay.Get())
      a->color = current ? colorAreaCurrent : colorAreaDefault;
    if (engine::Node* mark = day.imageCheck.Get()) mark->SetActive(check);
  }
  // Both buttons claim the same step, so they are switched off together.
  ShowPressable(btnNormal.Get(), !claimed);
  ShowPressable(btnAds.Get(), !claimed);
}

void DailyBonusPopup::ClaimNormalBonus() {
  engine::World::Scope scope(*GetWorld());
  GameData& gd = GameData::Instance();
  if (!gd.IsDailyBonusAvailable()) return;
  GetNode()->Destroy();
  // Read before the claim moves the count on, so that the log names the day that was taken.
  const int step = DailyBonusStepOf(gd.DailyBonusCount());
  gd.ClaimDailyBonus(false);
  engine::log::Info("Daily bonus: day " + std::to_string(step + 1) + " taken");
  Refresh();
}

void DailyBonusPopup::ClaimAdsBonus() {
  engine::World* world = GetWorld();
  engine::World::Scope scope(*world);
  // Keeps a video from being shown for a day already taken. The answer relies on ClaimDailyBonus
  // instead, as the day may be taken while the video plays.
  if (!GameData::Instance().IsDailyBonusAvailable()) return;
  // The popup may be gone by the time the video ends. The claim needs only GameData, and the
  // handle guards just the redraw and the removal.
  engine::Handle<DailyBonusPopup> self(this);
  services::AdsManager::Instance().ShowRewardVideo(
      [self, world] {
        // The reward is the player's once the video is watched, popup or not; a day
        // already taken (two videos answered) pays nothing more.
        engine::World::Scope inWorld(*world);
        GameData& gd = GameData::Instance();
        const int step = DailyBonusStepOf(gd.DailyBonusCount());
        if (!gd.ClaimDailyBonus(true)) return;
        engine::log::Info("Daily bonus: day " + std::to_string(step + 1) +
                          " taken twice with a video");
        if (DailyBonusPopup* p = self.Get()) {
          p->Refresh();
          p->GetNode()->Destroy();
        }
      },
      nullptr, "Login_Bonus");
}

void DailyBonusPopup::OnClickClose() {
  // Only starts the closing animation; the popup's node is not destroyed here.
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play("PopupClose");
}

}  // namespace profile::rewards
