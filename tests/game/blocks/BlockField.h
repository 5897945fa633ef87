// A small field for the block and item containers: a world with the field's warning markers,
// a block container and an item container, the block and item templates registered. No ball
// container or HUD: the containers must cope without them. A turn controller (that builds
// nothing) and the field effect layer can be added when a test needs the phase or effects.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio/SFXManager.h"
#include "content/BlockTemplates.h"
#include "content/Content.h"
#include "content/ItemTemplates.h"
#include "engine/colliders/Collider.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemScript.h"
#include "game/items/ParticleManager.h"

namespace game::testing_blocks {

/// The world and its two containers.
struct BlockField {
  engine::World world;
  engine::World::Scope scope{world};
  engine::Node* field = nullptr;
  engine::Node* warningLine = nullptr;
  BlockManager* blocks = nullptr;
  ItemManager* items = nullptr;
  GameController* controller = nullptr;
  engine::Node* effects = nullptr;

  BlockField() {
    content::RegisterBlockTemplates();
    content::RegisterItemTemplates();
    field = world.SceneRoot().CreateChild("Field");
    warningLine = field->CreateChild("WarningLine");
    for (const char* name : {"MarkerL", "MarkerR"})
      warningLine->CreateChild(name)->SetActive(false);
    blocks = field->CreateChild("BlockManager")->AddComponent<BlockManager>();
    items = field->CreateChild("ItemManager")->AddComponent<ItemManager>();
    audio::SFXManager::Instance().TakeRequested();
  }

  BlockScript* Block(BlockType type, int x, int y, int life = 10, int bindCode = -1) {
    return blocks->CreateBlock(life, x, y, type, bindCode);
  }

  /// A turn controller in `phase`; its node stays inactive, so it builds no field.
  GameController* Controller(Phase phase) {
    if (!controller) {
      engine::Node* n = field->CreateChild("GameController");
      n->SetActive(false);
      controller = n->AddComponent<GameController>();
    }
    controller->SetPhase(phase);
    return controller;
  }

  /// The field effect layer, with the effect templates (destroy bursts, beams).
  engine::Node* EffectLayer() {
    if (!effects) {
      content::RegisterBallTemplates();
      effects = field->CreateChild("Effects");
      effects->AddComponent<ParticleManager>()->order = 0;
    }
    return effects;
  }
  ItemScript* Item(ItemType type, int x, int y) { return items->CreateItem(x, y, type, -1); }

  void Frame() { world.RunFrame(1.0 / 60, engine::InputFrame{}); }

  /// Runs frames until nothing slides any more (false if that never happens).
  bool Settle(int maxFrames = 600) {
    for (int f = 0; f < maxFrames; ++f) {
      Frame();
      if (!AnythingMoving()) return true;
    }
    return false;
  }

  bool AnythingMoving() const {
    for (int i = 0; i < blocks->ChildCount(); ++i)
      if (BlockScript* b = blocks->GetChildScript(i); b && b->GetIsMove()) return true;
    for (int i = 0; i < items->ChildCount(); ++i)
      if (ItemScript* it = items->GetChildScript(i); it && it->GetIsMove()) return true;
    return false;
  }

  /// Settles a freshly built field, as the stage start does.
  void Place() {
    blocks->MoveBlocks(0, 0, true);
    items->MoveItems(0, 0, true);
    ASSERT_TRUE(Settle());
  }

  /// One step-down of blocks then items, as after a volley, and the slide that follows.
  void StepDown(int s) {
    blocks->MoveBlocks(0, s, false);
    items->MoveItems(0, s, false);
    ASSERT_TRUE(Settle());
  }

  void ExpectValid() const {
    std::string problem;
    EXPECT_TRUE(blocks->Validate(&problem)) << problem;
  }

  bool MarkersOn() const {
    for (size_t i = 0; i < warningLine->ChildCount(); ++i)
      if (!warningLine->Child(i)->ActiveSelf()) return false;
    return true;
  }
};

/// Number of times a clip was asked for since the last call.
inline int CountPlayed(const std::string& clip) {
  int n = 0;
  for (const std::string& c : audio::SFXManager::Instance().TakeRequested()) n += c == clip;
  return n;
}

inline bool BodyShown(const BlockScript& b) {
  return b.GetNode()->GetComponent<engine::Image>()->Enabled();
}

inline bool ColliderOn(const BlockScript& b) {
  return b.GetNode()->GetComponent<engine::Collider>()->Enabled();
}

}  // namespace game::testing_blocks
