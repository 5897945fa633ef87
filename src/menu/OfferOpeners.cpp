#include "menu/OfferOpeners.h"

#include "app/KestoPopup.h"
#include "app/TemplatePool.h"
#include "menu/MenuScript.h"
#include "profile/rewards/LastChanceButtonPopup.h"
#include "profile/rewards/LastChancePopup.h"
#include "profile/rewards/RevivePopup.h"
#include "profile/rewards/StartBonusPopup.h"

namespace menu {
namespace {

using app::KestoPopup;
using Popup = app::MenuScript::Popup;

template <class T>
T* Create(Popup popup) {
  const engine::Node* templ = app::TemplatePool::Instance().Get(MenuScript::TemplateOf(popup));
  return KestoPopup::Create<T>(templ, KestoPopup::PopupCanvas());
}

}  // namespace

bool OpenOffer(Popup popup, const app::MenuScript::PopupArgs& args) {
  using namespace profile::rewards;
  switch (popup) {
    case Popup::StartBonus:
      Create<StartBonusPopup>(popup);
      return true;
    case Popup::Revive:
      Create<RevivePopup>(popup);
      return true;
    case Popup::LastChanceButton:
      if (auto* p = Create<LastChanceButtonPopup>(popup)) p->Init(args.isDanger, args.isLast);
      return true;
    case Popup::LastChance:
      if (auto* p = Create<LastChancePopup>(popup)) p->Init(args.isDanger, args.isLast);
      return true;
    default:
      return false;
  }
}

void OfferSkillUsed() {
  if (auto* gift = profile::rewards::LastChanceButtonPopup::instance()) gift->SkillUsed();
}

}  // namespace menu
