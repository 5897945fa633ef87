/*
 * Drives the overlay from two inputs, the stage number and the turn phase. OnCreate picks the
 * path: the hint stages start at once, the power stages wait behind their card until PlayTutorial
 * sets isReady, and other stages remove the overlay. After that Update polls the phase, starts or
 * stops the hint or shows the hand, and removes the overlay when the phase reaches WaitForMove.
 * The buttons come from UIManager and are looked up until found, and a click on the stage's own
 * button sets powerUsed, which suppresses the warning.
 */
#include "game/tutorial/TutorialScript.h"

#include <string>

#include "app/MenuScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"

namespace game {
namespace {

using profile::GameData;

int Stage() {
  return GameData::Instance().NowStage;
}

}  // namespace

bool TutorialScript::IsTutorialStage(int stage) {
  return stage >= Define::TUTORIAL_STAGE_BASIC && stage <= Define::TUTORIAL_STAGE;
}

int TutorialScript::PowerButtonOf(int stage) {
  if (stage < FIRST_POWER_STAGE || stage > LAST_POWER_STAGE) return -1;
  return stage - FIRST_POWER_STAGE;  // 3 the special button, 4..7 skills 1..4
}

// Stage 5 gives index 5 - 3 = 2 and so "Button_Skill2"; the names must keep the order of the
// buttons array.
const char* TutorialScript::PowerButtonName(int stage) {
  static const char* const kNames[] = {"Button_Special", "Button_Skill1", "Button_Skill2",
                                       "Button_Skill3", "Button_Skill4"};
  const int i = PowerButtonOf(stage);
  return i < 0 ? nullptr : kNames[i];
}

void TutorialScript::OnCreate() {
  SceneInstance::OnCreate();
  const int stage = Stage();
  engine::Node* node = GetNode();
  if (stage == Define::TUTORIAL_STAGE_BASIC || stage == Define::TUTORIAL_STAGE_COMBO) {
    if (engine::Node* hint = node->Find("Tutorial_1")) hint->SetActive(true);
    PlayTutorial();
  } else if (!IsTutorialStage(stage)) {
    Remove();
  } else {
    if (engine::Node* card = node->Find("Tutorial_" + std::to_string(stage))) card->SetActive(true);
    // The hint starts once the card is closed.
    app::MenuScript::CallTutorialPopup();
  }
}

void TutorialScript::PlayTutorial() {
  isReady = true;
  const int stage = Stage();
  if (!IsTutorialStage(stage)) return Remove();
  Play(("Tutorial_" + std::to_string(stage)).c_str());
}

void TutorialScript::Play(const char* state) {
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play(state);
}

void TutorialScript::Remove() {
  // Update and PlayTutorial can both ask for removal, so the flag keeps Destroy from being
  // requested twice.
  if (removed_) return;
  removed_ = true;
  GetNode()->Destroy();
}

void TutorialScript::FindReferences() {
  for (int i = 0; i < 5; ++i) {
    if (!hands[i].Get())
      if (engine::Node* hand = GetNode()->FindPath(
              "Tutorial_" + std::to_string(i + FIRST_POWER_STAGE) + "/Image_Hand"))
        hands[i].Reset(hand);
  }
  UIManager* ui = UIManager::instance();
  if (!ui) return;
  for (int i = 0; i < 5; ++i) {
    // Skipping a button already held also keeps the click handler below from being added again on
    // each frame.
    if (buttons[i].Get()) continue;
    engine::Button* b = i == 0 ? ui->sSkill.btnSkill.Get() : ui->nSkill[i - 1].btnSkill.Get();
    if (!b) continue;
    buttons[i].Reset(b);
    // A press of this stage's power counts as the power used.
    if (i == PowerButtonOf(Stage()))
      b->AddClick([self = engine::Handle<TutorialScript>(this)] {
        // The button belongs to the HUD and can outlive the overlay, so the handler goes through a
        // handle.
        if (TutorialScript* t = self.Get()) t->powerUsed = true;
      });
  }
}

void TutorialScript::Update() {
  if (removed_ || !isReady) return;
  const int stage = Stage();
  GameController* gc = GameController::instance();
  const Phase phase = gc ? gc->GetPhase() : Phase::PrepareGame;
  if (phase == Phase::WaitForMove) {
    // The first volley flew: the overlay has done its work. One fired without the stage's
    // power is told what the stage is for.
    if (PowerButtonOf(stage) >= 0 && !powerUsed && gc) gc->TutorialWarning(stage);
    Remove();
  }
  FindReferences();
  if (!IsTutorialStage(stage)) return Remove();
  if (stage == Define::TUTORIAL_STAGE_BASIC || stage == Define::TUTORIAL_STAGE_COMBO) {
    // isPlaying makes each change of phase act once: entering WaitForShoot starts the hint,
    // leaving it plays "Default", and the frames between leave the animator alone.
    if (phase == Phase::WaitForShoot) {
      if (!isPlaying) {
        isPlaying = true;
        PlayTutorial();
      }
    } else if (isPlaying) {
      isPlaying = false;
      Play("Default");
    }
    return;
  }
  // The hint stages and those outside the tutorial have returned by now, so the index is 0 to 4.
  const int power = PowerButtonOf(stage);
  engine::Node* hand = hands[power].Get();
  const engine::Button* button = buttons[power].Get();
  // The WaitForMove branch above does not return, so testing removed_ switches the hand off in the
  // very frame of the removal.
  if (hand) hand->SetActive(!removed_ && button && button->interactable);
}

}  // namespace game
