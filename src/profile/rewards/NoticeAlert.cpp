#include "profile/rewards/NoticeAlert.h"

#include "app/Indicator.h"
#include "app/MenuScript.h"
#include "app/TemplatePool.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/rewards/MissionPopup.h"
#include "profile/rewards/RewardRows.h"

namespace profile::rewards {

NoticeAlert* NoticeAlert::Show(NoticeType notice) {
  engine::World* w = engine::World::Current();
  if (!w || !app::Indicator::Live() || !app::TemplatePool::Live()) return nullptr;
  if (w->Scenes().ActiveName() == "Splash") return nullptr;
  const engine::Node* templ = app::TemplatePool::Instance().Get(app::TemplatePool::POPUP_NOTICE);
  engine::Node* canvas = PopupCanvas();
  if (!templ || !canvas || !templ->GetComponent<NoticeAlert>()) return nullptr;
  // Built as a popup is, without handing a notice already on top the back key: a second
  // reward reached while one is told is told beside it (each kind at its own height).
  engine::Node* node = engine::Instantiate(*templ, canvas);
  NoticeAlert* alert = node->GetComponent<NoticeAlert>();
  LogShown(alert->TypeName());
  alert->Init(notice);
  return alert;
}

void NoticeAlert::OnCreate() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>())
    animator->Play("PopupNoticeOpen");
}

void NoticeAlert::Init(NoticeType notice) {
  engine::Node* node = GetNode();
  if (!text)
    if (engine::Node* n = FindDeep(*node, "Text_Descript"))
      text.Reset(n->GetComponent<engine::Text>());
  if (!btn) btn.Reset(node->GetComponent<engine::Button>());
  const char* words = nullptr;
  float y = 0;
  int tab = 0;
  switch (notice) {
    case NoticeType::AchievementClear:
      words = "Achievement";
      y = 310;
      tab = MissionPopup::TAB_ACHIEVEMENT;
      break;
    case NoticeType::DailyMissionClear:
      words = "Daily_Mission";
      y = 220;
      tab = MissionPopup::TAB_MISSION;
      break;
    case NoticeType::ConnectBonusClear:
      y = 130;
      tab = MissionPopup::TAB_CONNECT_BONUS;
      break;
    default:
      return;
  }
  if (engine::Text* t = text.Get())
    t->text = words ? Term(words) + " " + Term("Complete") : Term("ConnectBonus");
  const engine::Vec3 at = node->LocalPosition();
  node->SetLocalPosition(engine::Vec3{at.x, y, at.z});
  if (engine::Button* b = btn.Get()) {
    b->ClearClicks();
    engine::Handle<NoticeAlert> self(this);
    b->Bind("OpenNotice", [self, tab] {
      NoticeAlert* alert = self.Get();
      if (!alert) return;
      engine::World::Scope scope(*alert->GetWorld());
      app::MenuScript::CallMissionPopup(tab);
      alert->GetNode()->Destroy();
    });
  }
}

void NoticeAlert::Update() {
  // Any new touch closes the notice; a tap on it runs its action on release as well.
  if (GetWorld()->Input().touchDown) OnClickClose();
}

void NoticeAlert::OnClickClose() {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) {
    if (animator->CurrentState() != "PopupNoticeClose") animator->Play("PopupNoticeClose");
  }
}

void NoticeAlert::OnDisable() {
  // At the end of its closing animation (Close deactivates it) it is removed.
  GetNode()->Destroy();
}

}  // namespace profile::rewards
