#include "menu/OptionButtonScript.h"

#include <algorithm>
#include <vector>

#include "app/SpritePool.h"
#include "app/TermText.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "profile/GameData.h"

namespace menu {
namespace {

// The enabled option buttons of a world, in the order they were enabled.
struct OptionButtons : engine::WorldExtension {
  OptionButtons() { instances.reserve(2); }
  std::vector<engine::Handle<OptionButtonScript>> instances;
};

}  // namespace

void OptionButtonScript::CheckIcon() {
  engine::World* w = engine::World::Current();
  OptionButtons* list = w ? w->FindExt<OptionButtons>() : nullptr;
  if (!list) return;
  const auto copy = list->instances;  // a refresh may not change the list, but be safe
  for (const auto& h : copy)
    if (OptionButtonScript* b = h.Get()) b->Refresh();
}

size_t OptionButtonScript::Count(engine::World& world) {
  OptionButtons* list = world.FindExt<OptionButtons>();
  if (!list) return 0;
  return static_cast<size_t>(
      std::count_if(list->instances.begin(), list->instances.end(), [](auto& h) { return !!h; }));
}

void OptionButtonScript::Refresh() {
  auto& gd = profile::GameData::Instance();
  using app::SpritePool;
  bool on = false;
  const char *spriteOn = nullptr, *spriteOff = nullptr;
  switch (optionType) {
    case OptionType::Sound:
      on = gd.IsSoundFxOn(), spriteOn = SpritePool::SOUND_ON, spriteOff = SpritePool::SOUND_OFF;
      break;
    case OptionType::Push:
      on = gd.IsNotificationOn(), spriteOn = SpritePool::PUSH_ON, spriteOff = SpritePool::PUSH_OFF;
      break;
    case OptionType::ColorBlind:
      on = gd.IsColorBlindOn(), spriteOn = SpritePool::COLORBLIND_ON,
      spriteOff = SpritePool::COLORBLIND_OFF;
      break;
  }
  if (engine::Image* icon = iconImage.Get())
    icon->sprite = SpritePool::Get(on ? spriteOn : spriteOff);
  const std::string& term = on ? termOn : termOff;
  if (term.empty()) return;
  if (engine::Node* text = GetNode()->Find("Text"))
    if (auto* label = text->GetComponent<app::TermText>())
      if (label->term != term) label->Set(term);
}

void OptionButtonScript::OnCreate() {
  // The settings' setters refresh every toggle of the world through this.
  profile::GameData::Hooks(*GetWorld()).refreshOptionIcons = [] { CheckIcon(); };
  if (!iconImage) {
    engine::Node* first = GetNode()->Child(0);
    iconImage.Reset(first ? first->GetComponent<engine::Image>() : nullptr);
  }
  CheckIcon();
}

void OptionButtonScript::OnEnable() {
  auto& list = GetWorld()->Ext<OptionButtons>().instances;
  std::erase_if(list, [this](auto& h) { return !h || h.Get() == this; });
  list.push_back(engine::Handle<OptionButtonScript>(this));
  CheckIcon();
}

void OptionButtonScript::OnDisable() {
  if (engine::World* w = GetWorld())
    if (auto* list = w->FindExt<OptionButtons>())
      std::erase_if(list->instances, [this](auto& h) { return !h || h.Get() == this; });
}

void OptionButtonScript::OnDestroy() {
  OnDisable();
}

}  // namespace menu
