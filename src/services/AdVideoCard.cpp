/*
 * Mirrors the simulated ad service onto a card node: Update polls the service and shows, hides and
 * refreshes the card to match. Closing, by button or back key, only asks the service to end the
 * video; the card goes away when a later Update finds nothing playing. OnCreate looks up the
 * parts, and a text or image that was not found is skipped.
 */
#include "services/AdVideoCard.h"

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/DesktopAdService.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/rewards/OfferParts.h"

namespace services {
namespace {

template <class T>
T* PartOf(engine::Node& root, std::string_view name) {
  engine::Node* n = FindDeep(root, name);
  return n ? n->GetComponent<T>() : nullptr;
}

engine::DesktopAdService* SimulatedAd(engine::World& world) {
  return engine::Platform::Of(world).simulatedAd;
}

}  // namespace

void AdVideoCard::OnCreate() {
  engine::Node& node = *GetNode();
  card_.Reset(node.Find("Canvas_Ad"));
  placement_.Reset(PartOf<engine::Text>(node, "Text_Placement"));
  countdown_.Reset(PartOf<engine::Text>(node, "Text_Countdown"));
  progress_.Reset(PartOf<engine::Image>(node, "Image_Progress"));
  if (auto* close = PartOf<engine::Button>(node, "Button_CloseVideo")) {
    // The button holds a handle instead of a bare pointer, so a press after this behaviour is gone
    // does nothing.
    engine::Handle<AdVideoCard> self(this);
    close->Bind(CLOSE_OPERATION, [self] {
      if (AdVideoCard* c = self.Get()) c->CloseVideo();
    });
  }
  if (engine::Node* card = card_.Get()) card->SetActive(false);
}

void AdVideoCard::CloseVideo() {
  if (engine::DesktopAdService* ad = SimulatedAd(*GetWorld())) ad->CloseEarly();
}

void AdVideoCard::Update() {
  engine::World& world = *GetWorld();
  engine::DesktopAdService* ad = SimulatedAd(world);
  const bool playing = ad && ad->IsPlaying();
  if (playing && world.Input().backPressed) {
    ad->CloseEarly();
    return;  // hidden on the next frame
  }
  engine::Node* card = card_.Get();
  if (!card) return;
  // Acting only on a change means the terms are filled in when the card appears, not on each
  // frame.
  if (card->ActiveSelf() != playing) {
    card->SetActive(playing);
    if (playing) profile::rewards::ShowTerms(*card);
  }
  if (!playing) return;
  const double left = ad->SecondsLeft();
  // Rounded up: 4.2 seconds left reads 5, and 0 appears only once no time is left.
  if (engine::Text* t = countdown_.Get())
    t->text = std::to_string(static_cast<int>(std::ceil(left)));
  if (engine::Text* t = placement_.Get()) t->text = ad->Placement();
  if (engine::Image* bar = progress_.Get()) {
    const double length = ad->VideoSeconds();
    // A 30 second video with 7.5 left fills 0.75 of the bar; a length of zero shows it full and
    // avoids the division.
    bar->fillAmount = length > 0 ? static_cast<float>(1.0 - left / length) : 1.0f;
  }
}

}  // namespace services
