#include "program/ContactSheet.h"

#include <filesystem>

#include "app/KestoPopup.h"
#include "app/MessagePopup.h"
#include "app/TemplatePool.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/tutorial/TutorialScript.h"
#include "profile/GameData.h"

namespace app {
namespace {

constexpr int kSettle = 45;  // frames for a scene or popup to finish opening (0.75 s)

}  // namespace

ContactSheet::ContactSheet(engine::Backend& inner, engine::World& world, std::string folder)
    : inner_(inner), world_(world), folder_(std::move(folder)), plan_(Plan()) {}

std::vector<ContactSheet::Shot> ContactSheet::Plan() {
  using T = TemplatePool;
  std::vector<Shot> plan = {{"scene-Game", "Game", ""}};
  for (const char* p :
       {T::POPUP_PAUSE, T::POPUP_REVIVE, T::POPUP_WIN, T::POPUP_LOSE, T::POPUP_START_BONUS,
        T::POPUP_LASTCHANCE, T::POPUP_LASTCHANCE_BUTTON, T::POPUP_TUTORIAL, T::POPUP_MESSAGE})
    plan.push_back({std::string("popup-") + p, "Game", p});
  plan.push_back({"scene-Menu", "Menu", ""});
  for (const char* p :
       {T::POPUP_OPTION, T::POPUP_EXIT, T::POPUP_LANGUAGE, T::POPUP_HELP, T::POPUP_STORE,
        T::POPUP_MISSION, T::POPUP_DAILY_BONUS, T::POPUP_DAILY_GIFT, T::POPUP_STAGE_BONUS,
        T::POPUP_BONUS_STACK, T::POPUP_FREE_COIN, T::POPUP_TERM})
    plan.push_back({std::string("popup-") + p, "Menu", p});
  plan.push_back({"scene-Maker", "Maker", ""});
  return plan;
}

void ContactSheet::OpenPopup(const std::string& field) {
  const engine::Node* templ = TemplatePool::Instance().Get(field);
  engine::Node* canvas = KestoPopup::PopupCanvas();
  if (!templ || !canvas) return;
  // The tutorial's card shows only in the stages that teach a power: the first one's card.
  int& stage = profile::GameData::Instance().NowStage;
  const int playing = stage;
  if (field == TemplatePool::POPUP_TUTORIAL) stage = game::TutorialScript::FIRST_POWER_STAGE;
  engine::Node* node = engine::Instantiate(*templ, canvas);
  stage = playing;
  if (auto* message = node->GetComponent<MessagePopup>()) message->Init("A message for the player");
}

void ContactSheet::CloseTop() {
  // Closed through the stack, as its own close button does; anything else goes with it.
  for (int i = 0; i < 8 && KestoPopup::Top(); ++i) {
    KestoPopup* top = KestoPopup::Top();
    top->Close();
    if (KestoPopup::Top() == top) break;
  }
  if (engine::Node* canvas = KestoPopup::PopupCanvas())
    for (auto& child : canvas->Children()) child->Destroy();
}

bool ContactSheet::Advance() {
  engine::World::Scope scope(world_);
  if (!started_) {
    // The first start plays on by itself to stage 1, with the fade done; its logo on the way.
    if (world_.Scenes().ActiveName() == "Splash" && !splashTaken_) {
      engine::Node* logo = world_.SceneRoot().Find("Logo");
      if (logo && logo->ActiveInHierarchy() && ++logoFrames_ >= 20) {
        splashTaken_ = true;
        due_ = true;
        dueName_ = "scene-Splash";
      }
      return true;
    }
    if (world_.Scenes().ActiveName() != "Game") return true;
    started_ = true;
    wait_ = kSettle * 2;
    phase_ = 0;
  }
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  if (next_ >= plan_.size()) {
    done_ = true;
    return false;
  }
  const Shot& shot = plan_[next_];
  switch (phase_) {
    case 0:  // the scene, without what opened over it (the dim given time to lift)
      if (world_.Scenes().ActiveName() != shot.scene) {
        CloseTop();
        if (shot.scene == "Game") profile::GameData::Instance().NowStage = 1;
        world_.Scenes().LoadNow(shot.scene);
        wait_ = kSettle;
        return true;
      }
      if (KestoPopup::Top()) {
        CloseTop();
        wait_ = kSettle;
        return true;
      }
      phase_ = 1;
      [[fallthrough]];
    case 1:  // the popup
      if (!shot.popup.empty()) {
        OpenPopup(shot.popup);
        wait_ = kSettle;
      }
      phase_ = 2;
      return true;
    case 2:  // the shot, after this frame
      due_ = true;
      dueName_ = shot.name;
      phase_ = 3;
      return true;
    default:  // closed again before the next
      if (!shot.popup.empty()) CloseTop();
      ++next_;
      phase_ = 0;
      wait_ = 10;
      return true;
  }
}

bool ContactSheet::BeginFrame(engine::InputFrame& input) {
  if (!inner_.BeginFrame(input)) return false;
  return Advance();
}

void ContactSheet::Present(engine::World& world) {
  inner_.Present(world);
  if (!due_) return;
  due_ = false;
  const std::string path = (std::filesystem::path(folder_) / (dueName_ + ".png")).string();
  if (inner_.SaveScreenshot(path)) {
    written_.push_back(path);
    engine::log::Info("Contact sheet: " + path);
  } else {
    failed_.push_back(path);
    engine::log::Error("Contact sheet: could not save " + path);
  }
}

}  // namespace app
