// A small field for items and beams: a world with the block, item and ball containers, the
// field effect layer, the overlay layer and the skill bar, the game's templates registered,
// a profile that is not kept and fake platform services. No turn controller: the field
// counts as waiting for the player.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "content/Content.h"
#include "content/ItemTemplates.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Platform.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemScript.h"
#include "game/items/LaserScript.h"
#include "game/items/ParticleManager.h"
#include "game/skills/SkillManager.h"
#include "profile/GameData.h"

namespace game::testing_items {

/// The world and its containers and layers.
struct ItemField {
  // The store and the services outlive the world that plays with them.
  engine::MemoryPreferenceStore store;
  engine::FakeServices fakes = engine::MakeFakeServices();
  engine::World world;
  engine::World::Scope scope{world};
  engine::Node* field = nullptr;
  BlockManager* blocks = nullptr;
  ItemManager* items = nullptr;
  BallManager* balls = nullptr;
  ParticleManager* effects = nullptr;
  ParticleManager* overlay = nullptr;
  SkillManager* skills = nullptr;

  ItemField() {
    profile::GameData::SetStore(world, &store);
    engine::Platform::Install(&fakes.services, world);
    content::RegisterBallTemplates();
    content::RegisterBlockTemplates();
    content::RegisterItemTemplates();
    engine::Node& root = world.SceneRoot();
    field = root.CreateChild("Field");
    field->CreateChild("WarningLine");
    blocks = field->CreateChild("BlockManager")->AddComponent<BlockManager>();
    items = field->CreateChild("ItemManager")->AddComponent<ItemManager>();
    effects = field->CreateChild("EffectLayer")->AddComponent<ParticleManager>();
    effects->order = ParticleManager::FIELD;
    balls = field->CreateChild("BallManager")->AddComponent<BallManager>();
    skills = root.CreateChild("HUD")->AddComponent<SkillManager>();
    overlay = root.CreateChild("Overlay")->AddComponent<ParticleManager>();
    overlay->order = ParticleManager::OVERLAY;
    audio::SFXManager::Instance().TakeRequested();
  }

  BlockScript* Block(BlockType type, int x, int y, int life = 5) {
    return blocks->CreateBlock(life, x, y, type, -1);
  }
  ItemScript* Item(ItemType type, int x, int y, int bindCode = -1) {
    return items->CreateItem(x, y, type, bindCode);
  }
  /// A flying ball that stays where it is put (its node is inactive, so it never ticks).
  BallScript* Ball(engine::Vec2 at = {0, 0}) {
    balls->CreateBalls(1);
    engine::Node* node = balls->GetNode()->Child(balls->GetNode()->ChildCount() - 1);
    node->SetLocalPosition(at.x, at.y);
    return node->GetComponent<BallScript>();
  }

  void Frame() { world.RunFrame(1.0 / 60, engine::InputFrame{}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Runs frames until done() holds (false if it never does within maxFrames).
  template <class F>
  bool RunUntil(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  /// Settles a freshly built field, as the stage start does.
  void Place() {
    blocks->MoveBlocks(0, 0, true);
    items->MoveItems(0, 0, true);
    Frames(120);
  }

  /// Life of a block, or 0 once it is dead.
  static int LifeOf(const BlockScript* b) { return b->GetIsAlive() ? b->GetCurLife() : 0; }

  /// The effect nodes on the field effect layer that carry a beam or blast.
  std::vector<LaserScript*> Effects() const {
    std::vector<LaserScript*> out;
    for (const auto& child : effects->GetNode()->Children())
      if (auto* l = child->GetComponent<LaserScript>(); l && !child->IsDestroyed())
        out.push_back(l);
    return out;
  }
};

/// Number of times a clip was asked for since the last call.
inline int CountPlayed(const std::string& clip) {
  int n = 0;
  for (const std::string& c : audio::SFXManager::Instance().TakeRequested()) n += c == clip;
  return n;
}

}  // namespace game::testing_items
