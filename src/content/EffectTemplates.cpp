// Templates of the sound players ("KestoSingleton/MusicManager", ".../SFXManager") and of
// the reward display: its popup with the dark panel and its own counters, and the flying
// coin and skill groups whose flight animations deliver the reward in steps.
#include <memory>
#include <mutex>
#include <string>

#include "app/KestoSingleton.h"
#include "app/TemplatePool.h"
#include "audio/MusicManager.h"
#include "audio/SFXManager.h"
#include "content/Content.h"
#include "content/NodeKit.h"
#include "content/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/Define.h"
#include "game/skills/InventoryScript.h"
#include "ui/effects/AnimationControl.h"
#include "ui/effects/GetItemParticle.h"
#include "ui/effects/GetItemPopup.h"

namespace content {
namespace {

using engine::AnimEvent;
using engine::AnimKey;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr float kBarY = 470;  // the display's own counters, under the score board

// Where the counter of a reward kind sits (0 = coins, n = skill n).
Vec2 Slot(int kind) {
  return kind == 0 ? Vec2{-270, kBarY}
                   : Vec2{-110.0f + 120.0f * static_cast<float>(kind - 1), kBarY};
}

// A reward icon: the coin badge, or a skill's coloured tile.
void Icon(Node& n, int kind, float size) {
  auto* img = n.AddComponent<engine::Image>();
  img->size = {size, size};
  if (kind == 0) {
    img->sprite = "ITEM_COIN";
  } else {
    img->shape = engine::ImageShape::RoundedRect;
    img->color = kSkillColors[kind - 1];
  }
}

std::unique_ptr<Node> MakeMusicPlayer() {
  auto node = std::make_unique<Node>(audio::MusicManager::kClassName);
  node->AddComponent<engine::AudioSource>()->loop = true;
  node->AddComponent<audio::MusicManager>()->startClip = game::Define::BGM_MAIN;
  return node;
}

std::unique_ptr<Node> MakeEffectsPlayer() {
  auto node = std::make_unique<Node>(audio::SFXManager::kClassName);
  node->CreateChild("EditableSource")->AddComponent<engine::AudioSource>();
  node->AddComponent<engine::AudioSource>();
  node->AddComponent<audio::SFXManager>();
  return node;
}

AnimTrack Keys(std::string target, AnimProperty p, std::vector<AnimKey> keys) {
  return AnimTrack{std::move(target), p, std::move(keys)};
}

// Icons flying from around the middle of the screen into a counter: icon i appears at
// 0.07·i s and lands 0.45 s later, where the event of its landing fires.
AnimState Flight(const std::string& name, int kind, int icons,
                 const std::vector<std::string>& landings) {
  AnimState s;
  s.name = name;
  const Vec2 to = Slot(kind);
  float last = 0;
  for (int i = 0; i < icons; ++i) {
    const std::string icon = "Icon" + std::to_string(i + 1);
    const float appear = 0.07f * static_cast<float>(i);
    const float land = appear + 0.45f;
    const float fromX = icons == 1 ? 0.0f : 46.0f * (static_cast<float>(i) - (icons - 1) * 0.5f);
    const float fromY = -40.0f + 18.0f * static_cast<float>(i % 2);
    s.tracks.push_back(Keys(icon, AnimProperty::Active, {{0, 0}, {appear, 1}, {land, 0}}));
    s.tracks.push_back(Keys(icon, AnimProperty::PositionX,
                            {{appear, fromX}, {appear + 0.12f, fromX}, {land, to.x}}));
    s.tracks.push_back(Keys(icon, AnimProperty::PositionY,
                            {{appear, fromY}, {appear + 0.12f, fromY + 30}, {land, to.y}}));
    s.tracks.push_back(
        Keys(icon, AnimProperty::Scale,
             {{appear, 0.2f}, {appear + 0.1f, 1.3f}, {appear + 0.2f, 1}, {land, 0.7f}}));
    s.events.push_back(AnimEvent{land, landings[static_cast<size_t>(i)]});
    last = land;
  }
  s.duration = last + 0.02f;
  return s;
}

// A flying group of one reward kind.
std::unique_ptr<Node> MakeGroup(int kind) {
  auto node =
      std::make_unique<Node>(kind == 0 ? "GetItem_Coin" : "GetItem_Skill" + std::to_string(kind));
  for (int i = 1; i <= 5; ++i) {
    Node* icon = node->CreateChild("Icon" + std::to_string(i));
    Icon(*icon, kind, 44);
    icon->SetActive(false);
  }
  auto controller = std::make_shared<engine::AnimController>();
  if (kind == 0) {
    controller->Add(
        Flight("GetItemCoin", 0, 5, {"CoinIn", "CoinIn", "CoinIn", "CoinIn", "CoinEnd"}));
  } else {
    const std::string n = std::to_string(kind);
    // A few skills land at once; many land in five steps.
    controller->Add(Flight("GetItemSkill" + n, kind, 1, {"SkillEnd:" + n}));
    const std::string in = "SkillsIn:" + n;
    controller->Add(Flight("GetItemsSkill" + n, kind, 5, {in, in, in, in, "SkillsEnd:" + n}));
  }
  auto* animator = node->AddComponent<engine::Animator>(controller);
  animator->useUnscaledTime = true;
  node->AddComponent<ui::GetItemParticle>();
  node->SetActive(false);
  return node;
}

// The display's own counters (shown when no inventory bar is on screen).
void AddOwnCounters(Node& panel) {
  Node* bar = panel.CreateChild("Inventory");
  bar->SetLocalPosition(0, 0);
  AddPanel(*bar, "Back", {0, kBarY}, {700, 70}, Color{0.1f, 0.12f, 0.25f, 0.9f},
           engine::ImageShape::RoundedRect);
  const char* names[] = {"Coin", "Skill1", "Skill2", "Skill3", "Skill4"};
  for (int kind = 0; kind < 5; ++kind) {
    Node* slot = bar->CreateChild(names[kind]);
    const Vec2 at = Slot(kind);
    slot->SetLocalPosition(at.x, at.y);
    Icon(*slot, kind, 44);
    AddLabel(*slot, "Text_Count", "0", {kind == 0 ? 62.0f : 46.0f, 0}, 30);
  }
  bar->AddComponent<game::InventoryScript>();
  bar->SetActive(false);
}

std::unique_ptr<Node> MakeGetItemPopup() {
  auto node = std::make_unique<Node>("Popup_GetItem");
  Node* black = AddPanel(*node, "Image_Black", {0, 0}, {720, 1280}, Color{0, 0, 0, 0});
  AddOwnCounters(*black);

  auto controller = std::make_shared<engine::AnimController>();
  AnimState open{"UIGetItemOpen", 0.25f, false, "", {}, {}};
  open.tracks.push_back(Keys("Image_Black", AnimProperty::ImageAlpha, {{0, 0}, {0.25f, 0.55f}}));
  open.tracks.push_back(Keys("Image_Black/Inventory", AnimProperty::Scale, {{0, 1}}));
  controller->Add(open);
  AnimState close{"UIGetItemClose", 0.3f, false, "PopupClosed", {}, {}};
  close.tracks.push_back(Keys("Image_Black", AnimProperty::ImageAlpha, {{0, 0.55f}, {0.3f, 0}}));
  controller->Add(close);
  AnimState closeOwn{"UIGetItemCloseInventory", 0.3f, false, "PopupClosed", {}, {}};
  closeOwn.tracks.push_back(Keys("Image_Black", AnimProperty::ImageAlpha, {{0, 0.55f}, {0.3f, 0}}));
  closeOwn.tracks.push_back(
      Keys("Image_Black/Inventory", AnimProperty::Scale, {{0, 1}, {0.1f, 1.08f}, {0.3f, 0}}));
  controller->Add(closeOwn);
  controller->Add(AnimState{"PopupClosed", 0, false, "", {}, {}});
  auto* animator = node->AddComponent<engine::Animator>(controller);
  animator->useUnscaledTime = true;
  node->AddComponent<ui::AnimationControl>();

  auto* popup = node->AddComponent<ui::GetItemPopup>();
  popup->NoFadeBlack = true;  // it dims the screen with its own panel
  // A popup opened while icons fly (the store's free coins after the store) leaves it on
  // screen: hidden, it would never finish and would keep every later reward out of sight.
  popup->IsStackable = true;
  popup->Coin = MakeGroup(0);
  popup->Skill1 = MakeGroup(1);
  popup->Skill2 = MakeGroup(2);
  popup->Skill3 = MakeGroup(3);
  popup->Skill4 = MakeGroup(4);
  return node;
}

}  // namespace

void RegisterEffectTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    app::SingletonTemplates::Register(audio::MusicManager::kClassName, MakeMusicPlayer);
    app::SingletonTemplates::Register(audio::SFXManager::kClassName, MakeEffectsPlayer);
    app::TemplatePool::Register(app::TemplatePool::POPUP_GET_ITEM, MakeGetItemPopup);
  });
}

}  // namespace content
