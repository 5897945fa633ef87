// The simulator's answers to the offers of a stage (start bonus, revive, last chance): each
// opens the game's own popup and presses its buttons as a player does, and the rewarded
// videos they ask for end as --video says (the fake ad service answers them).
#include <functional>
#include <string>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/FakeAdService.h"
#include "engine/ui/Button.h"
#include "game/field/GameController.h"
#include "menu/OfferOpeners.h"
#include "profile/GameData.h"
#include "profile/rewards/LastChanceButtonPopup.h"
#include "profile/rewards/LastChancePopup.h"
#include "profile/rewards/OfferParts.h"
#include "profile/rewards/RevivePopup.h"
#include "profile/rewards/StartBonusPopup.h"
#include "services/AdsManager.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"

namespace tools {
namespace {

using app::MenuScript;
using game::Phase;
using Popup = MenuScript::Popup;

// Frames a popup gets to open and an ad to load; frames a video gets to be answered (the
// fake service answers on the next frame).
constexpr uint64_t kOfferFrames = 600;
constexpr uint64_t kAnswerFrames = 30;

engine::FakeShowOutcome OutcomeOf(const std::string& video) {
  if (video == "closed") return engine::FakeShowOutcome::ClosedEarly;
  if (video == "not-ready") return engine::FakeShowOutcome::NotReady;
  if (video == "failed") return engine::FakeShowOutcome::DisplayFailed;
  return engine::FakeShowOutcome::Rewarded;
}

template <class T>
T* TopPopup() {
  app::KestoPopup* top = app::KestoPopup::Top();
  return top ? top->GetNode()->GetComponent<T>() : nullptr;
}

bool AdReady() {
  services::AdsManager* ads = services::AdsManager::Live();
  return ads && ads->IsRewardVideoLoaded();
}

// Whether to wait for an ad: one that will never be ready is not waited for.
bool AdDue(const std::string& video) {
  return video == "not-ready" || AdReady();
}

}  // namespace

void Simulation::SetUpOffers() {
  PlaySession& session = *session_;
  engine::World& world = session.World();
  engine::World::Scope scope(world);
  const bool startBonus = options_.startBonus == "video" || options_.startBonus == "coins";
  const bool lastChance = options_.lastChance == "take";
  const bool revive = !options_.revive.empty() && options_.revive != "decline";
  if (!startBonus && !lastChance && !revive) return;
  // The videos: the manager starts with the session (no retention events: no player), and
  // the fake service answers every request as asked.
  services::AdsManager::Instance().sendRetentionEvents = false;
  session.Services().ads->SetShowOutcome(OutcomeOf(options_.video));
  MenuScript::Answers& answers = MenuScript::Overrides(world);
  if (startBonus) answers.startBonus = [] { menu::OpenOffer(Popup::StartBonus, {}); };
  if (lastChance)
    answers.lastChance = [](bool danger, bool last) {
      menu::OpenOffer(Popup::LastChanceButton, {0, danger, last});
    };
  // The gift's bonus offer opens for real; the store (coins short) is refused and noted.
  answers.open = [this, lastChance](Popup popup, const MenuScript::PopupArgs& args) {
    if (popup == Popup::LastChance && lastChance) menu::OpenOffer(popup, args);
    if (popup == Popup::Store) storeOpen_ = true;
  };
}

bool Simulation::RunFramesUntil(const std::function<bool()>& done, uint64_t limit) {
  PlaySession& session = *session_;
  for (uint64_t i = 0; i < limit; ++i) {
    if (done()) return true;
    session.Runner().Frames(1);
  }
  return done();
}

bool Simulation::ClickOnTop(const char* button) {
  app::KestoPopup* top = app::KestoPopup::Top();
  if (!top) return false;
  auto* b = profile::rewards::PartOf<engine::Button>(*top->GetNode(), button);
  if (!b || !b->interactable || !b->IsActiveAndEnabled()) return false;
  b->Click();
  return true;
}

std::string Simulation::OfferRefusal(const char* offer) {
  if (storeOpen_) {
    storeOpen_ = false;
    return std::string(offer) +
           ": not enough coins: " + std::to_string(profile::GameData::Instance().Coin()) +
           " (the store opens on its coin tab)";
  }
  return std::string(offer) + ": the video gave no reward (" +
         (options_.video.empty() ? std::string("watched") : options_.video) + ")";
}

bool Simulation::AnswerStartBonus() {
  if (options_.startBonus != "video" && options_.startBonus != "coins") return false;
  using profile::rewards::StartBonusPopup;
  engine::World::Scope scope(session_->World());
  const bool video = options_.startBonus == "video";
  if (profile::GameData::Instance().IsTutorial()) return false;  // no offer in the tutorial
  // The popup is in place (and, for the video, an ad is loaded) within a few frames.
  if (!RunFramesUntil(
          [&] { return TopPopup<StartBonusPopup>() && (!video || AdDue(options_.video)); },
          kOfferFrames) &&
      !TopPopup<StartBonusPopup>())
    return false;  // no offer here (a tutorial stage)
  StartBonusPopup* popup = TopPopup<StartBonusPopup>();
  storeOpen_ = false;
  bool taken = false;
  if (video) {
    ClickOnTop("Button_ExtraBalls");
    taken = RunFramesUntil([&] { return !TopPopup<StartBonusPopup>(); }, kAnswerFrames);
  } else {
    ClickOnTop("Button_ShockGauge");
    taken = popup->shockGaugeClaimed;
  }
  if (!taken) result_.refusals.push_back(OfferRefusal("start bonus"));
  // Then the stage starts.
  if (TopPopup<StartBonusPopup>()) ClickOnTop("Button_Close");
  RunFramesUntil([] { return !TopPopup<StartBonusPopup>(); }, kOfferFrames);
  return taken;
}

bool Simulation::AnswerRevive(bool byVideo) {
  using profile::rewards::RevivePopup;
  PlaySession& session = *session_;
  engine::World::Scope scope(session.World());
  if (!RevivePopup::instance()) menu::OpenOffer(Popup::Revive, {});
  RunFramesUntil([&] { return TopPopup<RevivePopup>() && (!byVideo || AdDue(options_.video)); },
                 kOfferFrames);
  storeOpen_ = false;
  const char* button = byVideo ? "Button_Ads" : "Button_Coin";
  if (!ClickOnTop(button)) {
    result_.refusals.push_back("revive: no video revive left in this stage (it was used)");
  } else {
    RunFramesUntil([&] { return session.CurrentPhase() != Phase::Revive; }, kAnswerFrames);
    if (session.CurrentPhase() != Phase::Revive) return true;
    result_.refusals.push_back(OfferRefusal("revive"));
  }
  // Declined through the popup: the stage is lost.
  if (!ClickOnTop("Button_NoRevive")) session.Controller()->EndMove(false);
  RunFramesUntil([] { return !TopPopup<RevivePopup>(); }, kOfferFrames);
  return false;
}

bool Simulation::AnswerLastChance() {
  if (options_.lastChance != "take") return false;
  using profile::rewards::LastChanceButtonPopup;
  using profile::rewards::LastChancePopup;
  engine::World::Scope scope(session_->World());
  LastChanceButtonPopup* gift = LastChanceButtonPopup::instance();
  if (!gift || gift->isEnd || gift->IsClosed()) return false;
  // The gift is tapped; its offer opens over the field.
  gift->CallLastChancePopup();
  RunFramesUntil([&] { return TopPopup<LastChancePopup>() && AdDue(options_.video); },
                 kOfferFrames);
  if (!TopPopup<LastChancePopup>()) return false;
  ClickOnTop("Button_Ads");
  // Granted, the bonus closes the offer.
  const bool granted = RunFramesUntil([] { return !TopPopup<LastChancePopup>(); }, kAnswerFrames);
  if (!granted) {
    result_.refusals.push_back(OfferRefusal("last chance"));
    ClickOnTop("Button_Close");
    RunFramesUntil([] { return !TopPopup<LastChancePopup>(); }, kOfferFrames);
  }
  return granted;
}

}  // namespace tools
