/*
 * Connects the HUD to the skills, the balls and the turn controller. Presses travel outwards
 * through the handlers added in WireButtons, while Update polls the controller for the timer, the
 * speed and the pause icons. ChangeUIType decides which of the two bars is live, and the enabling
 * methods work out each button from the stage, phase, speed and blocks at the moment of the call,
 * so they must run again when these change. The special gauge exists twice: specialGauge is the
 * level earned, and the fill of the shock image follows it gradually and decides when the button
 * opens.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Indicator.h"
#include "app/MenuScript.h"
#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/field/TurnHooks.h"
#include "game/skills/SkillManager.h"
#include "profile/GameData.h"

namespace game {
namespace {

using profile::GameData;

constexpr float kPointFraction = 0.002f;  // 1 / SHOCK_GAUGE_MAX
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr int kViewTop = FieldGrid::BLOCK_PROTECT_ZONE;

// A null root or a missing node gives null, which leaves the handle empty; the helpers below skip
// empty handles, so a HUD without some part still works.
template <class T>
T* Part(engine::Node* root, const char* path) {
  engine::Node* n = root ? root->FindPath(path) : nullptr;
  return n ? n->GetComponent<T>() : nullptr;
}

void SetInteractable(const engine::Handle<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Get()) button->interactable = on;
}

void SetShown(const engine::Handle<engine::Node>& n, bool on) {
  if (engine::Node* node = n.Get()) node->SetActive(on);
}

void Play(engine::Node* n, const char* state) {
  if (!n) return;
  if (auto* a = n->GetComponent<engine::Animator>()) a->Play(state);
}

bool InPhase(game::Phase p) {
  GameController* gc = GameController::instance();
  return gc && gc->GetPhase() == p;
}

bool AimingPhase() {
  return InPhase(game::Phase::WaitForShoot) || InPhase(game::Phase::PrepareShoot);
}

// What the four skills need of the field to do anything.
bool AnyBlock(bool (*wanted)(const BlockScript&)) {
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return false;
  for (int i = 0; i < blocks->ChildCount(); ++i)
    if (BlockScript* b = blocks->GetChildScript(i); b && wanted(*b)) return true;
  return false;
}
// Blocks with a single life do not count, so a field holding nothing else leaves the first skill's
// button off.
bool HalvableInView(const BlockScript& b) {
  return b.yPos < kViewTop && b.curLife >= 2 && !b.IsUnbreakable();
}
bool BreakableInView(const BlockScript& b) {
  return b.yPos < kViewTop && b.GetIsAlive() && !b.IsUnbreakable();
}
// Both cells, columns -3 and 3 of the border row, must be empty; one block in either keeps the
// skill off. A missing block manager counts as free here, whereas AnyBlock answers false in that
// case.
bool ZoneCellsFree() {
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return true;
  constexpr int row = FieldGrid::BLOCK_BORDER_LINE;
  return !blocks->GetBlockByPos(-3, row) && !blocks->GetBlockByPos(3, row);
}
bool SkillWouldAct(int index) {
  switch (index) {
    case UIManager::SIDX1:
      return AnyBlock(HalvableInView);
    case UIManager::SIDX2:
    case UIManager::SIDX4:
      return AnyBlock(BreakableInView);
    case UIManager::SIDX3:
      return ZoneCellsFree();
    default:
      return false;
  }
}

}  // namespace

void UIManager::OnCreate() {
  SceneInstance::OnCreate();
  // This has to come first: the two calls after it work on the handles it fills, and a button not
  // found by then gets no handler.
  FindParts();
  WireButtons();
  SetRewindPrice();
  // A change of stock shows on the skill buttons.
  engine::Handle<UIManager> self(this);
  GameData::Hooks(*GetWorld()).refreshSkillButtons = [self] {
    if (UIManager* ui = self.Get()) ui->EnableSkillUI();
  };
}

void UIManager::FindParts() {
  // Field and HUD are both looked up from the parent, so without a parent every handle stays
  // empty.
  engine::Node* scene = GetNode()->Parent();
  if (!scene) return;
  if (engine::Node* area = scene->FindPath("Field/Area"))
    Field.Reset(area->GetComponent<engine::Image>());
  engine::Node* root = scene->Find("HUD");
  if (!root) return;
  SkillUI.Reset(root->Find("SkillUI"));
  GameUI.Reset(root->Find("GameUI"));
  engine::Node* bar = SkillUI.Get();
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Button_Skill" + std::to_string(i + 1);
    engine::Node* b = bar ? bar->Find(name) : nullptr;
    NormalSkill& s = nSkill[static_cast<size_t>(i)];
    s.btnSkill.Reset(b ? b->GetComponent<engine::Button>() : nullptr);
    s.txtCount.Reset(Part<engine::Text>(b, "Text_Count"));
    s.imgType.Reset(Part<engine::Image>(b, "Image_Type"));
    s.objLock.Reset(b ? b->Find("Image_Lock") : nullptr);
  }
  engine::Node* special = bar ? bar->Find("Button_Special") : nullptr;
  sSkill.btnSkill.Reset(special ? special->GetComponent<engine::Button>() : nullptr);
  sSkill.aniButton.Reset(special ? special->GetComponent<engine::Animator>() : nullptr);
  sSkill.imgRing.Reset(Part<engine::Image>(special, "Image_Ring"));
  sSkill.imgShock.Reset(Part<engine::Image>(special, "Image_Shock"));
  sSkill.aniParticle.Reset(Part<engine::Animator>(special, "Particle_Shock"));

  engine::Node* game = GameUI.Get();
  gameControl.btnRewind.Reset(Part<engine::Button>(game, "Button_Rewind"));
  gameControl.txtRewind.Reset(Part<engine::Text>(game, "Button_Rewind/Text_Rewind"));
  gameControl.btnEndMove.Reset(Part<engine::Button>(game, "Button_EndMove"));
  gameControl.aniEndMove.Reset(Part<engine::Animator>(game, "Button_EndMove"));
  gameControl.btnFocus.Reset(Part<engine::Button>(game, "Button_Focus"));
  gameControl.objFocusOn.Reset(game ? game->FindPath("Button_Focus/Image_FocusOn") : nullptr);
  gameControl.objFocusOff.Reset(game ? game->FindPath("Button_Focus/Image_FocusOff") : nullptr);
  timeControl.imgTimer.Reset(Part<engine::Image>(game, "Button_Toggle/Image_Timer"));
  timeControl.btnSlower.Reset(Part<engine::Button>(game, "Button_Slower"));
  timeControl.btnToggle.Reset(Part<engine::Button>(game, "Button_Toggle"));
  timeControl.btnFaster.Reset(Part<engine::Button>(game, "Button_Faster"));
  timeControl.objPlay.Reset(game ? game->FindPath("Button_Toggle/Image_Play") : nullptr);
  timeControl.objPause.Reset(game ? game->FindPath("Button_Toggle/Image_Pause") : nullptr);
  timeControl.objScale1.Reset(game ? game->FindPath("Speed/Image_Scale1") : nullptr);
  timeControl.objScale2.Reset(game ? game->FindPath("Speed/Image_Scale2") : nullptr);
  timeControl.objScale3.Reset(game ? game->FindPath("Speed/Image_Scale3") : nullptr);
  timeControl.aniEffect.Reset(Part<engine::Animator>(game, "Effect_Speed"));
  timeControl.aniClock.Reset(Part<engine::Animator>(game, "Effect_Clock"));
}

void UIManager::WireButtons() {
  // Every press is told to the world's listeners first (a replay records them).
  std::vector<engine::Button*> all;
  for (const NormalSkill& n : nSkill) all.push_back(n.btnSkill.Get());
  for (const engine::Handle<engine::Button>* b :
       {&sSkill.btnSkill, &gameControl.btnRewind, &gameControl.btnEndMove, &gameControl.btnFocus,
        &timeControl.btnSlower, &timeControl.btnToggle, &timeControl.btnFaster})
    all.push_back(b->Get());
  // This loop must stay ahead of the wiring below, since listeners hear of a press before it takes
  // effect only if their handler was added first.
  for (engine::Button* b : all) {
    if (!b) continue;
    engine::Handle<engine::Button> button(b);
    b->AddClick([button] {
      engine::Button* pressed = button.Get();
      engine::World* w = pressed ? pressed->GetWorld() : nullptr;
      if (w) TurnHooks::RaiseHudPressed(*w, {w->Time().frameCount, pressed->GetNode()->Name()});
    });
  }
  engine::Handle<UIManager> self(this);
  // Binds a button to a member function through a handle, so a click after the manager is gone
  // does nothing. A button that was not found is skipped.
  auto on = [&](const engine::Handle<engine::Button>& b, void (UIManager::*fn)()) {
    if (engine::Button* button = b.Get())
      button->AddClick([self, fn] {
        if (UIManager* ui = self.Get()) (ui->*fn)();
      });
  };
  // The array counts from 0 and UseSkill from 1, so the button at index 0 uses skill 1. The skill
  // manager is looked up at the press, so it need not exist yet when the buttons are wired.
  for (int i = 0; i < 4; ++i)
    if (engine::Button* b = nSkill[static_cast<size_t>(i)].btnSkill.Get())
      b->AddClick([i] {
        if (SkillManager* sm = SkillManager::instance()) sm->UseSkill(i + 1, false);
      });
  if (engine::Button* b = sSkill.btnSkill.Get())
    b->AddClick([] {
      if (SkillManager* sm = SkillManager::instance()) sm->Skill_SpecialBall();
    });
  on(gameControl.btnRewind, &UIManager::GameUI_Rewind);
  on(gameControl.btnEndMove, &UIManager::GameUI_EndMove);
  on(gameControl.btnFocus, &UIManager::ChangeFocusTime);
  on(timeControl.btnSlower, &UIManager::GameUI_SlowerTimer);
  on(timeControl.btnToggle, &UIManager::GameUI_ToggleTimer);
  on(timeControl.btnFaster, &UIManager::GameUI_FasterTimer);
}

void UIManager::SetRewindPrice() {
  if (engine::Text* t = gameControl.txtRewind.Get())
    t->text = std::to_string(GameData::Instance().RewindPrice());
}

// The closing bar is not deactivated here, so its closing animation has a live node to play on;
// its buttons are disabled at once instead. The opening bar is activated before its animation is
// started, as it may have been inactive.
void UIManager::ChangeUIType(UIType type) {
  uiType = type;
  if (type == UIType::Game) {
    Play(SkillUI.Get(), "UIGameClose");
    if (engine::Node* bar = GameUI.Get()) bar->SetActive(true);
    Play(GameUI.Get(), "UIGameOpen");
    // A highlight belongs to the volley that earned it.
    if (engine::Animator* a = gameControl.aniEndMove.Get()) a->Play("Normal");
    EnableGameUI();
    DisableSkillUI();
  } else {
    if (engine::Node* bar = SkillUI.Get()) bar->SetActive(true);
    Play(SkillUI.Get(), "UIGameOpen");
    Play(GameUI.Get(), "UIGameClose");
    EnableSkillUI();
    DisableGameUI();
  }
}

// The index counts from 0, hence the + 1. The comparison is strict, so a skill is open in its own
// tutorial stage: if that is stage 4, it is locked in stage 3 and open from 4 on.
bool UIManager::IsSkillLocked(int index) const {
  return GameData::Instance().NowStage < SkillManager::TutorialStage(index + 1);
}

void UIManager::EnableSkillUI() {
  const int stage = GameData::Instance().NowStage;
  for (int i = 0; i < 4; ++i) {
    NormalSkill& s = nSkill[static_cast<size_t>(i)];
    // Starting from off means that a locked skill, which skips the rest of the loop, ends up
    // disabled.
    SetInteractable(s.btnSkill, false);
    if (engine::Text* t = s.txtCount.Get())
      t->text = std::to_string(GameData::Instance().Skill(i + 1));
    const bool locked = IsSkillLocked(i);
    if (engine::Image* img = s.imgType.Get()) img->GetNode()->SetActive(!locked);
    if (engine::Text* t = s.txtCount.Get()) t->GetNode()->SetActive(!locked);
    SetShown(s.objLock, locked);
    if (locked) continue;
    // Comes after the stock has been written, so that FREE_COUNT replaces the number in the stage
    // that introduces the skill.
    if (stage == SkillManager::TutorialStage(i + 1))
      if (engine::Text* t = s.txtCount.Get()) t->text = FREE_COUNT;
    SetSkillAvailable(i);
  }
  CheckSpecialGauge();
}

// The stock plays no part here: a skill with none left can still be pressed if it would act, and
// SkillManager handles that press.
void UIManager::SetSkillAvailable(int index) {
  const bool can = AimingPhase() && SkillWouldAct(index);
  SetInteractable(nSkill[static_cast<size_t>(index)].btnSkill, can);
}

// An empty string means the skill can be used now. The answer relies on the button's own state
// rather than a new look at the field, so it is as current as the last SetSkillAvailable. The lock
// is tested first, so a locked skill reports its stage even during a volley.
std::string UIManager::SkillRefusal(int index) const {
  if (index < 0 || index > 3) return "no such skill";
  if (IsSkillLocked(index))
    return "locked until stage " + std::to_string(SkillManager::TutorialStage(index + 1));
  const engine::Button* b = nSkill[static_cast<size_t>(index)].btnSkill.Get();
  if (b && b->interactable && b->IsActiveAndEnabled()) return "";
  if (!AimingPhase()) return "not while a volley is under way";
  return "nothing on the field for it to act on";
}

void UIManager::DisableSkillUI() {
  for (NormalSkill& s : nSkill) SetInteractable(s.btnSkill, false);
  SetInteractable(sSkill.btnSkill, false);
}

// Speeds run from 1 to 3: at 1 only the faster button is open, at 2 both are, at 3 only the slower
// one. The focus button stays shut once the focus time has been used.
void UIManager::EnableGameUI() {
  GameController* gc = GameController::instance();
  const float speed = gc ? gc->GetTimeScale() : 1;
  SetInteractable(gameControl.btnRewind, true);
  SetInteractable(gameControl.btnEndMove, true);
  SetInteractable(timeControl.btnToggle, true);
  SetInteractable(timeControl.btnSlower, speed > 1);
  SetInteractable(timeControl.btnFaster, speed < 3);
  // Only the animator is switched back on; a node hidden by DisableGameUI stays hidden until
  // PlayAlternating shows it for the next change of speed.
  if (engine::Animator* a = timeControl.aniEffect.Get()) a->SetEnabled(true);
  SetInteractable(gameControl.btnFocus, !(gc && gc->GetUseFocusTime()));
}

void UIManager::DisableGameUI() {
  SetInteractable(gameControl.btnRewind, false);
  SetInteractable(gameControl.btnEndMove, false);
  SetInteractable(timeControl.btnSlower, false);
  SetInteractable(timeControl.btnToggle, false);
  SetInteractable(timeControl.btnFaster, false);
  if (engine::Animator* a = timeControl.aniEffect.Get()) {
    a->SetEnabled(false);
    a->GetNode()->SetActive(false);
  }
}

void UIManager::GameUI_Rewind() {
  GameData& gd = GameData::Instance();
  // Read once, before RewindCount changes, so that the test, the charge and the log all use the
  // same price.
  const int price = gd.RewindPrice();
  // Having exactly the price is enough. With less, the store opens and nothing else changes: the
  // volley goes on and no rewind is counted.
  if (gd.Coin() < price) {
    app::MenuScript::CallStorePopup(app::MenuScript::STORE_TAB_COIN);
    return;
  }
  gd.UseCoin(price, "Rewind_" + std::to_string(price));
  engine::log::Info("Rewind for " + std::to_string(price) + " coins");
  gd.RewindCount += 1;
  // Set before GameUI_EndMove, so the flag is already up when the phase changes and the balls are
  // told to end.
  if (GameController* gc = GameController::instance()) gc->SetRewind(true);
  app::Indicator::Instance().ShowWhiteEffect(0.33f, 1, 0);
  PlayRewindAnimation();
  GameUI_EndMove();
  // The count has gone up, so the label is written again in case the price depends on it.
  SetRewindPrice();
}

void UIManager::GameUI_EndMove() {
  // Shutting the buttons first keeps a second press from ending the same volley again.
  DisableGameUI();
  audio::SFXManager::Instance().PlayEffect("Endmove", 0, 0.05f);
  // The phase changes before the balls are told, so whatever runs inside EndMove already sees
  // WaitForGroup.
  if (GameController* gc = GameController::instance()) gc->SetPhase(game::Phase::WaitForGroup);
  if (BallManager* balls = BallManager::instance()) balls->EndMove();
}

void UIManager::GameUI_SlowerTimer() {
  if (GameController* gc = GameController::instance()) gc->SlowerTimeScale();
  // The new speed may lie at either end of the range, so the buttons are worked out again.
  EnableGameUI();
}

void UIManager::GameUI_ToggleTimer() {
  if (GameController* gc = GameController::instance()) gc->ToggleTimeScale();
  EnableGameUI();
}

void UIManager::GameUI_FasterTimer() {
  if (GameController* gc = GameController::instance()) gc->FasterTimeScale();
  EnableGameUI();
}

void UIManager::ChangeFocusTime() {
  GameController* gc = GameController::instance();
  if (!gc) return;
  // Focus can be switched only while a volley is under way; in other phases the press is ignored.
  if (!InPhase(game::Phase::WaitForMove) && !InPhase(game::Phase::WaitForGroup)) return;
  const bool on = gc->ChangeFocusTime();
  // The icons run opposite to the state: while focus is on, Image_FocusOff shows and the field is
  // black.
  SetShown(gameControl.objFocusOn, !on);
  SetShown(gameControl.objFocusOff, on);
  if (engine::Image* field = Field.Get()) field->color = on ? kBlack : kWhite;
  // EnableGameUI tests the same flag, so a later change of speed does not open the button again.
  if (gc->GetUseFocusTime()) SetInteractable(gameControl.btnFocus, false);
}

void UIManager::HighlightEndmove() {
  if (engine::Animator* a = gameControl.aniEndMove.Get()) a->Play("Highlighted");
}

// Using two states means every call switches to one that is not current: after UIFaster_1 comes
// UIFaster_2, and from any other state, such as UISlower_2, it goes to UIFaster_1.
void UIManager::PlayAlternating(engine::Animator* a, const char* first, const char* second) {
  if (!a) return;
  a->GetNode()->SetActive(true);
  a->Play(a->CurrentState() == first ? second : first);
}

void UIManager::PlayFasterAnimation() {
  PlayAlternating(timeControl.aniEffect.Get(), "UIFaster_1", "UIFaster_2");
}

void UIManager::PlaySlowerAnimation() {
  PlayAlternating(timeControl.aniEffect.Get(), "UISlower_1", "UISlower_2");
}

void UIManager::PlayRewindAnimation() {
  if (engine::Animator* a = timeControl.aniClock.Get()) {
    a->GetNode()->SetActive(true);
    a->Play("UIRewind");
  }
}

// 250 points give 0.5, and anything from 500 up is held at 1.
void UIManager::SetSpecialGauge(int set) {
  specialGauge = std::min(1.0f, static_cast<float>(set) * kPointFraction);
}

// Turns the fraction back into points. The product can land just beside a whole number, so it is
// rounded; a plain cast could lose a point. Points above the maximum were cut off when stored and
// are not recovered.
int UIManager::GetSpecialGauge() const {
  return static_cast<int>(
      engine::RoundHalfEven(static_cast<double>(specialGauge) * Define::SHOCK_GAUGE_MAX));
}

// Tests the drawn fill, not specialGauge, so the button opens when the bar has visibly filled
// rather than when the points arrive.
void UIManager::CheckSpecialGauge() {
  engine::Image* shock = sSkill.imgShock.Get();
  SetInteractable(sSkill.btnSkill, shock && shock->fillAmount >= 1);
  if (GameData::Instance().NowStage == Define::TUTORIAL_STAGE_SHOCK_BALL && specialGauge == 1)
    if (engine::Animator* a = sSkill.aniButton.Get()) a->Play("Highlighted");
}

void UIManager::PlayShockAnimation() {
  if (engine::Animator* a = sSkill.aniParticle.Get()) {
    a->GetNode()->SetActive(true);
    a->Play("UIGameShock");
  }
}

// The state alone does not settle it, since the animator may still name it while its node is
// inactive.
bool UIManager::IsShockAnimationPlaying() const {
  const engine::Animator* a = sSkill.aniParticle.Get();
  return a && a->GetNode()->ActiveInHierarchy() && a->CurrentState() == "UIGameShock";
}

void UIManager::Update() {
  GameController* gc = GameController::instance();
  // Each unit of waiting takes an eighth off the timer: a wait of 2 leaves 0.75, and from 8 on it
  // is empty. Without a controller it stays full.
  if (engine::Image* timer = timeControl.imgTimer.Get())
    timer->fillAmount = std::max(0.0f, 1 - (gc ? gc->GetWaitTime() : 0) * 0.125f);
  const float speed = gc ? gc->GetTimeScale() : 1;
  SetShown(timeControl.objScale1, speed == 1);
  SetShown(timeControl.objScale2, speed == 2);
  SetShown(timeControl.objScale3, speed == 3);
  // The toggle shows what a press does: pause the speed-up while it runs, play it otherwise.
  const bool autoSpeed = !gc || gc->GetUseTimeScale();
  SetShown(timeControl.objPause, autoSpeed);
  SetShown(timeControl.objPlay, !autoSpeed);

  // In the shock ball's stage the gauge is full from the start. Both values are set, as setting
  // specialGauge alone would leave the image climbing over many frames.
  if (gc && GameData::Instance().NowStage == Define::TUTORIAL_STAGE_SHOCK_BALL &&
      gc->GetPhase() == game::Phase::WaitForBlock) {
    specialGauge = 1;
    if (engine::Image* shock = sSkill.imgShock.Get()) shock->fillAmount = 1;
  }
  if (engine::Image* shock = sSkill.imgShock.Get()) {
    // Read after the tutorial's jump above, so that jump does not count as a change below; there
    // the button opens through EnableSkillUI.
    const float before = shock->fillAmount;
    const float step = GAUGE_SPEED * GetWorld()->DeltaTime();
    // The fill moves by at most one step per frame, in either direction, and min and max stop it
    // on the target, so it cannot swing around it.
    float fill = before;
    if (fill < specialGauge)
      fill = std::min(specialGauge, fill + step);
    else if (fill > specialGauge)
      fill = std::max(specialGauge, fill - step);
    shock->fillAmount = fill;
    // The button is checked only in frames where the fill moved, and only while aiming, so a gauge
    // that fills during a volley leaves it shut until EnableSkillUI runs.
    if (fill != before && AimingPhase()) CheckSpecialGauge();
    if (engine::Image* ring = sSkill.imgRing.Get()) ring->fillAmount = fill;
  }
}

}  // namespace game
