/*
 * Opens a short text popup, counts down in real time and starts its closing on a touch, the back
 * key or the end of the countdown. Show creates a popup and then calls Init, and the ways out meet
 * in OnClickClose.
 */
#include "app/MessagePopup.h"

#include "app/TemplatePool.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/Text.h"
#include "util/StringHelper.h"

namespace app {
namespace {

const engine::Node* Template() {
  return TemplatePool::Instance().Get(TemplatePool::POPUP_MESSAGE);
}

}  // namespace

MessagePopup* MessagePopup::instance() {
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  MessagePopup* live = engine::WorldLocal<MessagePopup>::Of(*w);
  // A remembered popup is reused only while it, its node and its open state all hold; otherwise a
  // new one is tried, and the result can still be null.
  if (live && !live->IsDestroyed() && !live->GetNode()->IsDestroyed() && !live->IsClosed())
    return live;
  MessagePopup* made = Create<MessagePopup>(Template(), PopupCanvas());
  if (made) engine::WorldLocal<MessagePopup>::Set(made);
  return made;
}

void MessagePopup::Show(const std::string& text) {
  if (MessagePopup* popup = Create<MessagePopup>(Template(), PopupCanvas())) popup->Init(text);
}

void MessagePopup::Install(engine::World& world) {
  util::StringHelper::SetMessageHandler(world, [](const std::string& text) { Show(text); });
}

void MessagePopup::Init(const std::string& message) {
  if (auto* text = GetNode()->GetComponentInChildren<engine::Text>(true)) text->text = message;
  if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->Play("MessageOpen");
  endTime = 1;
}

void MessagePopup::OnClickClose() {
  auto* animator = GetNode()->GetComponent<engine::Animator>();
  // Without an animator no closing state can lead to Close, so it is called directly.
  if (!animator) return Close();
  // Tapped again while closing: the closing goes on.
  if (animator->CurrentState() == "MessageClose") return;
  animator->Play("MessageClose");
}

void MessagePopup::Update() {
  engine::World* w = GetWorld();
  if (w->Input().touchDown) OnClickClose();
  // The guard makes the timeout fire once: 0.01 left minus a 0.02 frame gives -0.01, which closes
  // now and is skipped afterwards.
  if (endTime > 0) {
    endTime -= w->UnscaledDeltaTime();
    if (endTime <= 0) OnClickClose();
  }
}

}  // namespace app
