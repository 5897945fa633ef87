/*
 * Walks from a node up through its parents on each query, so a changed group takes effect at once;
 * nested alphas of 0.5 and 0.5 give 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Node.h"

namespace engine {

float CanvasGroup::AlphaAt(const Node& node) {
  float alpha = 1;
  for (const Node* n = &node; n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
  return alpha;
}

bool CanvasGroup::InteractableAt(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
      return false;
  return true;
}

}  // namespace engine
