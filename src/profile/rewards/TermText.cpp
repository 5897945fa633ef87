/*
 * Looks the term up again at each enable, so a changed language appears the next time the label is
 * enabled; an empty term changes nothing.
 */
#include "profile/rewards/TermText.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "profile/rewards/RewardKit.h"

namespace profile {

void TermText::OnEnable() {
  engine::World* w = GetWorld();
  auto* text = GetNode()->GetComponent<engine::Text>();
  if (!w || !text || term.empty()) return;
  engine::World::Scope scope(*w);
  text->text = rewards::Term(term);
}

}  // namespace profile
