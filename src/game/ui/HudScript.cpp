/*
 * Rewrites the stage text from NowStage on every update, finding the node afresh each time, so no
 * reference to it is kept.
 */
#include "game/ui/HudScript.h"

#include <string>

#include "app/TermText.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"

namespace game {

void HudScript::Update() {
  auto& gd = profile::GameData::Instance();
  if (engine::Node* n = GetNode()->Find("Text_Stage"))
    if (auto* t = n->GetComponent<engine::Text>())
      t->text = app::Localized("Stage_X", {std::to_string(gd.NowStage)});
}

}  // namespace game
