/*
 * Puts one event stage of the profile's list on the menu as a button. EventManager walks the list
 * in order, copies the template for the first entry that passes, and gives its number and picture
 * to Init. Init fills the parts that are set and skips the rest.
 */
#include "menu/stages/EventScript.h"

#include "app/SpritePool.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/stages/StageScript.h"
#include "profile/GameData.h"

namespace menu {

void EventScript::OnCreate() {
  engine::Node& n = *GetNode();
  if (!button)
    if (engine::Node* b = n.FindPath("Image_Button"))
      button.Reset(b->GetComponent<engine::Button>());
  if (!image)
    if (engine::Node* i = n.FindPath("Image_Button/Image_Event"))
      image.Reset(i->GetComponent<engine::Image>());
  if (!stageTxt)
    if (engine::Node* t = n.FindPath("Image_Button/Text_Stage"))
      stageTxt.Reset(t->GetComponent<engine::Text>());
}

void EventScript::Init(int stageNo, const std::string& sprite) {
  if (engine::Image* i = image.Get()) i->sprite = sprite;
  if (engine::Text* t = stageTxt.Get()) t->text = std::to_string(stageNo);
  engine::Button* b = button.Get();
  if (!b) return;
  // Event stage 20 looks at the score of stage 19. The early return below leaves a locked button
  // without its play action.
  if (profile::GameData::Instance().GetStageScore(stageNo - 1) == 0) {
    b->interactable = false;
    if (auto* face = b->GetNode()->GetComponent<engine::Image>())
      face->sprite = app::SpritePool::Get(app::SpritePool::STAGE_OFF);
    return;
  }
  b->Bind("EventStage", [stageNo] { StageScript::PlayStage(stageNo); });
}

void EventManager::OnCreate() {
  if (!eventButton) return;
  profile::GameData& gd = profile::GameData::Instance();
  const int cleared = gd.ClearStage();
  for (const profile::EventStage& e : gd.EventStages) {
    if (gd.GetEventClear(e.stageNo)) continue;
    // With noticeNo 10, nine cleared stages skip this entry and ten let it through; later entries
    // still get their turn.
    if (cleared < e.noticeNo) continue;
    engine::Node* n = engine::Instantiate(*eventButton, GetNode());
    if (auto* script = n->GetComponent<EventScript>()) {
      script->Init(e.stageNo, e.stageType);
      made_.Reset(script);
    }
    return;  // at most one event button
  }
}

}  // namespace menu
