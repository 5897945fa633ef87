/*
 * Builds one ticket for each tenth stage, keeps the tickets near the scroll position active and
 * pays the rewards claimed on them. Build copies the template, and BuildTicket notes the last
 * stage with a star and the first claimable one, which then drive the bars and the opening scroll
 * position. Refresh, run by each Update and each scroll move, switches tickets on and off and
 * sizes the bars. It reads child b of the content as stage 10 * b, so the child order that Build
 * leaves must stay.
 */
#include "profile/rewards/StageBonusPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/SpritePool.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardKit.h"

namespace profile {
namespace {

using engine::FindDeep;

// The skill a prize pays (1..4), or 0 for coins.
int SkillOf(int prizeId) {
  // The ids do not follow the skill numbers: stage 20 gives id 2, which is skill 1, and stage 50
  // gives id 0, which is skill 4.
  switch (prizeId) {
    case StageBonusPopup::PRIZE_ID_SKILL1:
      return 1;
    case StageBonusPopup::PRIZE_ID_SKILL2:
      return 2;
    case StageBonusPopup::PRIZE_ID_SKILL3:
      return 3;
    case StageBonusPopup::PRIZE_ID_SKILL4:
      return 4;
    default:
      return 0;
  }
}

// Accepts a null node, since a ticket may lack its check mark or claim button.
void SetActive(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}

}  // namespace

// Stage 30 gives 3 % 5 = 3, a skill, so the count is 1 or 3; stage 60 gives 6 % 5 = 1, coins, so
// it is 90 or 270. The ticket's text and the payment both use this method, so they agree.
int StageBonusPopup::PrizeCount(int stage, bool premium) {
  const int count = PrizeId(stage) == PRIZE_ID_COIN ? PRIZE_COUNT_COIN : PRIZE_COUNT_SKILL;
  return premium ? count * PREMIUM_TIMES : count;
}

const char* StageBonusPopup::PrizePicture(int stage, bool premium) {
  using app::SpritePool;
  switch (SkillOf(PrizeId(stage))) {
    case 1:
      return SpritePool::SKILL1;
    case 2:
      return SpritePool::SKILL2;
    case 3:
      return SpritePool::SKILL3;
    case 4:
      return SpritePool::SKILL4;
    default:
      return premium ? SpritePool::COINSET : SpritePool::COIN;
  }
}

// Reads back the height Build stored in the scroll view; without one it is the height of a track
// with no tickets.
float StageBonusPopup::ContentHeight() const {
  const engine::ScrollView* s = scroll.Get();
  return s ? s->contentSize.y : TICKET_HEIGHT;
}

void StageBonusPopup::OnCreate() {
  engine::World::Scope scope(*GetWorld());
  Build();
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupOpenImmediate");
}

void StageBonusPopup::Build() {
  engine::Node& node = *GetNode();
  engine::Handle<StageBonusPopup> self(this);
  if (engine::Button* close = rewards::ButtonIn(node, "Button_Close"))
    close->Bind("OnClickClose", [self] {
      if (StageBonusPopup* p = self.Get()) p->OnClickClose();
    });
  // Without a viewport the handles stay empty, and Refresh and MoveContent then do nothing.
  engine::Node* viewport = FindDeep(node, "Viewport");
  if (!viewport) return;
  scroll.Reset(viewport->GetComponent<engine::ScrollView>());
  Content.Reset(viewport->Find("Content"));
  if (engine::Node* bar = viewport->Find("Image_Unlock_1"))
    UnlockArea_1.Reset(bar->GetComponent<engine::Image>());
  if (engine::Node* bar = viewport->Find("Image_Unlock_2"))
    UnlockArea_2.Reset(bar->GetComponent<engine::Image>());
  engine::Node* content = Content.Get();
  if (!content || content->ChildCount() < 2) return;
  Template.Reset(content->Child(1));
  engine::Node* templ = Template.Get();
  templ->SetActive(false);

  GameData& gd = GameData::Instance();
  // Rounds down to a ten, so 37 stages give 30, and one more score is requested because the list
  // is indexed by stage, up to stars[30]. A negative count becomes 0.
  const int last = std::max(0, gd.MaxStage / 10 * 10);
  const std::vector<int> stars = gd.StageScores(last + 1);
  float height = TICKET_HEIGHT;
  for (int d = 10; d <= gd.MaxStage; d += 10) {
    engine::Node* ticket = engine::Instantiate(*templ, content);
    ticket->SetName("Ticket_" + std::to_string(d));
    // With 37 stages the last ticket is 30 and the height ends at 3 * 200 + 150 = 750; the tickets
    // sit at y -150, -350 and -550.
    height = static_cast<float>(d / 10) * PRIZE_HEIGHT + TICKET_HEIGHT;
    BuildTicket(*ticket, d, d < static_cast<int>(stars.size()) ? stars[d] : 0);
    ticket->SetLocalPosition(
        0, PRIZE_HEIGHT - static_cast<float>(d / 10) * PRIZE_HEIGHT - TICKET_HEIGHT);
    ticket->SetActive(false);  // the visibility window turns the near ones on
  }
  if (engine::ScrollView* s = scroll.Get()) s->contentSize.y = height;
  // Must follow the height above, because MoveContent limits the scroll by it. The value -1 means
  // that nothing can be claimed, and the scroll stays where it is.
  if (recentUnclaimedStage != -1) MoveContent(recentUnclaimedStage);
  // The template goes at once: the tickets are the content's children 1, 2, ...
  templ->DestroyImmediate();
  // Bound last, so a Refresh from this callback finds the template gone and the tickets at their
  // final indices.
  if (engine::ScrollView* s = scroll.Get())
    s->onMoved = [self] {
      if (StageBonusPopup* p = self.Get()) p->Refresh();
    };
}

// Relies on Build calling it in rising stage order: recentClearStage is overwritten by each
// starred stage and so ends at the highest, while recentUnclaimedStage keeps the first one it is
// given.
void StageBonusPopup::BuildTicket(engine::Node& ticket, int d, int stars) {
  GameData& gd = GameData::Instance();
  if (engine::Text* t = rewards::TextIn(ticket, "Text_Stage")) t->text = std::to_string(d);
  const bool claimedNormal = gd.GetStageBonus(d, false);
  const bool claimedPremium = gd.GetStageBonus(d, true);
  if (stars >= 1) {
    recentClearStage = d;
    // The current stage with both rewards waiting is lit by its animation instead.
    if (!(d == gd.NowStage && !claimedNormal && !claimedPremium))
      if (engine::Node* marker = FindDeep(ticket, "Image_Stage"))
        if (auto* image = marker->GetComponent<engine::Image>()) {
          if (!StageOn.empty()) image->sprite = StageOn;
          image->color = engine::Color{1, 1, 1, 1};
        }
  }
  engine::Handle<StageBonusPopup> self(this);
  for (const bool premium : {false, true}) {
    engine::Node* area = FindDeep(ticket, premium ? "Area_Premium" : "Area_Normal");
    if (!area) continue;
    if (engine::Node* prize = FindDeep(*area, "Image_Prize"))
      if (auto* image = prize->GetComponent<engine::Image>()) {
        image->sprite = app::SpritePool::Get(PrizePicture(d, premium));
        // Premium coins have their own picture, which gets its own position and size; other prizes
        // keep the template's.
        if (premium && PrizeId(d) == PRIZE_ID_COIN) {
          prize->SetLocalPosition(10, 30);
          image->size = {80, 80};
        }
      }
    if (engine::Text* t = rewards::TextIn(*area, "Text_Count"))
      t->text = "x" + std::to_string(PrizeCount(d, premium));
    engine::Node* check = FindDeep(*area, "Image_Check");
    engine::Node* claim = FindDeep(*area, "Button_Claim");
    SetActive(check, false);
    SetActive(claim, false);
    // Tested before the stars, so a claimed reward shows its check mark whatever the stage's score
    // is.
    if (premium ? claimedPremium : claimedNormal) {
      SetActive(check, true);
      continue;
    }
    if (stars < 1) continue;
    SetActive(claim, true);
    if (auto* button = claim ? claim->GetComponent<engine::Button>() : nullptr) {
      // The handler looks its handles up at the click, as the popup or the nodes may be gone by
      // then. It also switches the ticket to its claimed look, because Claim_StageBonus does not
      // touch the ticket.
      engine::Handle<engine::Node> claimNode(claim), checkNode(check);
      button->Bind("Claim_StageBonus", [self, claimNode, checkNode, d, premium] {
        StageBonusPopup* p = self.Get();
        if (!p) return;
        SetActive(claimNode.Get(), false);
        SetActive(checkNode.Get(), true);
        p->Claim_StageBonus(d, premium);
      });
    }
    if (recentUnclaimedStage == -1) recentUnclaimedStage = d;
  }
}

void StageBonusPopup::Claim_StageBonus(int stage, bool premium) {
  engine::World::Scope scope(*GetWorld());
  if (stage <= 0 || stage % 10 != 0) return;  // not a stage of the track
  GameData& gd = GameData::Instance();
  // Repeats the ticket's conditions against the profile, so a claim does not depend on what the
  // button shows.
  if (gd.GetStageBonus(stage, premium) || gd.GetStageScore(stage) < 1) return;
  // Marked first: a game cut off before the payment never pays it again.
  gd.SetStageBonus(stage, premium);
  const int count = PrizeCount(stage, premium);
  const int skill = SkillOf(PrizeId(stage));
  if (skill == 0)
    gd.GetCoin(count, "StageBonus_" + std::to_string(count));
  else
    gd.SetSkill(skill, gd.Skill(skill) + count);
  engine::log::Info("Stage bonus: stage " + std::to_string(stage) +
                    (premium ? " premium" : " normal") + " reward, " + std::to_string(count) +
                    (skill == 0 ? " coins" : " of skill " + std::to_string(skill)));
}

void StageBonusPopup::MoveContent(int stage) {
  engine::ScrollView* s = scroll.Get();
  if (!s) return;
  // Stage 50 gives 5 * 200 + 150 - 400 = 750, half a view above the point where that row's height
  // ends.
  const float top = static_cast<float>(stage / 10) * PRIZE_HEIGHT + TICKET_HEIGHT - VIEW_HEIGHT / 2;
  // The lower limit is applied last because content shorter than the view makes the upper one
  // negative: a height of 750 gives -50, and the scroll stays at 0.
  const float y = std::max(0.0f, std::min(top, ContentHeight() - VIEW_HEIGHT));
  s->SetContentPosition({0, y});
}

void StageBonusPopup::Update() {
  Refresh();
}

void StageBonusPopup::Refresh() {
  engine::ScrollView* s = scroll.Get();
  engine::Node* content = Content.Get();
  if (!s || !content) return;
  const float y = s->ContentPosition().y;
  // A y of 450 gives ceil(2.25) = 3, which shows rows 0 to 13. The level is never negative, so the
  // starting lastYLevel of -1 differs from it and the first pass sets up the window.
  const int level = std::abs(static_cast<int>(std::ceil(y / PRIZE_HEIGHT)));
  if (static_cast<float>(level) != lastYLevel) {
    const int before = static_cast<int>(lastYLevel);
    lastYLevel = static_cast<float>(level);
    GameData& gd = GameData::Instance();
    const int count = static_cast<int>(content->ChildCount());
    auto place = [&](int b) {
      if (b < 0 || b >= count) return;
      engine::Node* child = content->Child(static_cast<size_t>(b));
      // Row 0 is the header, which is switched off like a ticket once the level passes 3.
      const bool shown = level - 3 <= b && b <= level + 10;
      child->SetActive(shown);
      const int d = 10 * b;
      if (!shown || b < 1 || d != gd.NowStage) return;
      if (gd.GetStageBonus(d, false) || gd.GetStageBonus(d, true)) return;
      if (engine::Node* marker = FindDeep(*child, "Image_Stage"))
        if (auto* animator = marker->GetComponent<engine::Animator>())
          animator->Play("StageBonusOn");
    };
    // The window left behind is put away too, however far the content moved.
    if (before >= 0)
      for (int b = before - 10; b <= before + 10; ++b)
        if (b < level - 10 || b > level + 10) place(b);
    // A jump from level 20 to 5 first hides rows 16 to 30 in the loop above; this one then sets
    // rows -5 to 15, and place skips those without a child.
    for (int b = level - 10; b <= level + 10; ++b) place(b);
  }
  // Done on every call, as the bars follow y and not the level. With stage 30 the last starred one
  // and y at 100, the reach is 600 + 150 - 100 = 650, cut at twice the bar's own y position.
  const float reach = static_cast<float>(recentClearStage / 10) * PRIZE_HEIGHT + TICKET_HEIGHT - y;
  for (const auto& bar : {UnlockArea_1, UnlockArea_2})
    if (engine::Image* image = bar.Get()) {
      const float most = 2 * image->GetNode()->LocalPosition().y;
      image->size.y = std::max(0.0f, std::min(reach, most));
    }
}

void StageBonusPopup::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupCloseImmediate");
}

}  // namespace profile
