#include "game/field/BallScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "engine/colliders/Collider.h"
#include "engine/colliders/PhysicsScene.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/WallScript.h"
#include "game/items/ItemScript.h"
#include "game/items/ParticleManager.h"

namespace game {
namespace {

constexpr engine::Color kNormalColor{0, 1, 0, 1};
constexpr engine::Color kShockColor{1, 0.92156863f, 0.015686275f, 1};

template <class T>
bool Contains(const std::vector<engine::Handle<T>>& list, const T* p) {
  return std::any_of(list.begin(), list.end(), [&](auto& h) { return h.Get() == p; });
}

// The parent's x scale: the scene scale of the field (colliders are queried in scene units).
float FieldScale(const engine::Node* ball) {
  const engine::Node* container = ball->Parent();
  const engine::Node* field = container ? container->Parent() : nullptr;
  return field ? field->LocalScale().x : 1.0f;
}

// A ball comes down between the side walls, and the launch point with it. Should anything
// ever bring one down past a wall, it lands against that wall (and the fault is logged), so
// the next volley does not start inside the wall.
float InsideWalls(float x) {
  constexpr float limit = FieldGrid::LAUNCH_X_LIMIT;
  if (std::fabs(x) <= limit) return x;
  engine::log::Error("A ball came down outside the field at x = " + std::to_string(x) +
                     "; it lands against the wall");
  return x < 0 ? -limit : limit;
}

}  // namespace

void BallScript::OnCreate() {
  particle.Reset(GetNode()->Find("Particle_ShockBall"));
  SCALE_DIFF = FieldScale(GetNode());
}

engine::Vec2 BallScript::GetPos() const {
  return GetNode()->LocalPosition().xy();
}

void BallScript::ApplyColor() {
  if (auto* img = GetNode()->GetComponent<engine::Image>())
    img->color = ballType == BallType::Shock ? kShockColor : kNormalColor;
  if (engine::Node* p = particle.Get()) p->SetActive(ballType == BallType::Shock);
}

void BallScript::Init(float x, float y, BallType t) {
  SCALE_DIFF = FieldScale(GetNode());
  ballType = t;
  isMove = true;
  curSpd = nxtSpd = engine::Vec2{x, y};
  forceReturn = 1.5f;
  colList.clear();
  lastCol.clear();
  ApplyColor();
  engine::Vec2 pos = GetNode()->ScenePosition().xy();
  engine::Vec2 step = curSpd * (Define::BALL_SPD * SCALE_DIFF * GetWorld()->DeltaTime());
  lastPos1 = pos - step;
  lastPos2 = pos - step * 2.0f;
  GetNode()->SetActive(true);
}

void BallScript::SetSpd(float x, float y) {
  if (isMove) nxtSpd = {x, y};
}
void BallScript::SetSpdX(float x) {
  if (isMove) nxtSpd.x = x;
}
void BallScript::SetSpdY(float y) {
  if (isMove) nxtSpd.y = y;
}

void BallScript::SetLastCol(engine::Collider* col) {
  if (!col)
    lastCol.clear();
  else
    lastCol.push_back(engine::Handle<engine::Collider>(col));
}

void BallScript::Update() {
  float dt = GetWorld()->DeltaTime();
  engine::Node* node = GetNode();
  BallManager* bm = BallManager::instance();
  engine::Vec3 local = node->LocalPosition();
  if (std::fabs(local.x) > 2000 || std::fabs(local.y) > 2000) {
    Arrive();
    return;
  }
  float launchY = bm ? bm->nxtSpawnPos.y : Define::LAUNCH_LINE_Y;
  float launchX = bm ? bm->nxtSpawnPos.x : 0;

  if (isMove) {
    BlockManager* blocks = BlockManager::instance();
    if (blocks && blocks->IsRedLight()) {
      if (const engine::Node* fx =
              app::TemplatePool::Instance().Get(app::TemplatePool::EFFECT_BALL_DESTROY))
        if (ParticleManager* layer = ParticleManager::Layer(0)) {
          engine::Node* e = engine::Instantiate(*fx, layer->GetNode());
          e->SetScenePosition(node->ScenePosition());
        }
      EndMove(true);
    }

    // Items: trigger each one once per entry (touched by last frame's sweep).
    std::erase_if(lastItem, [&](auto& h) { return !h || !Contains(itemList, h.Get()); });
    for (auto& h : itemList) {
      ItemScript* item = h.Get();
      if (!item || Contains(lastItem, item)) continue;
      item->UseItem(this);
      lastItem.push_back(engine::Handle<ItemScript>(item));
    }
    itemList.clear();

    // Contacts found by last frame's sweep. A ball the red light has just sent home touches
    // nothing more.
    if (!isMove) {
      colList.clear();
    } else if (!colList.empty()) {
      lastCol.clear();
      auto contacts = colList;
      colList.clear();
      for (auto& h : contacts) {
        engine::Collider* c = h.Get();
        if (!c) continue;
        if (c->tag == "Block")
          BlockContact(*c);
        else if (c->tag == "Wall")
          WallContact(*c);
      }
    }

    // A ball that stopped flying in this frame (the red light, an open eye) is already on the
    // launch point: it is not moved again, or a ball resting against a side wall would be
    // stepped into it and land there.
    if (isMove) {
      float s = std::fabs(nxtSpd.x) + std::fabs(nxtSpd.y);
      if (s < 1.35f) nxtSpd = s > 0 ? nxtSpd * (1.35f / s) : engine::Vec2{0.675f, 0.675f};
      curSpd = nxtSpd;
      lastPos2 = lastPos1;
      lastPos1 = node->ScenePosition().xy();
      Sweep(lastPos1, dt);

      engine::Vec2 after = node->ScenePosition().xy();
      if (after == lastPos1 && lastPos1 == lastPos2) {
        // Held in place two frames (wedged between blocks): pushed on a full step whatever
        // it touches, but never out through a side wall or the ceiling. It stops against
        // the wall, and the next sweep turns it there.
        engine::Vec2 step = curSpd * (Define::BALL_SPD * SCALE_DIFF * dt);
        engine::Vec3 sp = node->ScenePosition();
        node->SetScenePosition(engine::Vec3{sp.xy() + step, sp.z});
        engine::Vec3 pushed = node->LocalPosition();
        constexpr float kSide = FieldGrid::LAUNCH_X_LIMIT;
        constexpr float kTop = FieldGrid::CEILING_Y - Define::BALL_SIZE;
        if (std::fabs(pushed.x) > kSide || pushed.y > kTop)
          node->SetLocalPosition(engine::Vec3{std::clamp(pushed.x, -kSide, kSide),
                                              std::min(pushed.y, kTop), pushed.z});
        lastPos1 = lastPos2 = node->ScenePosition().xy();
      }
    }

    local = node->LocalPosition();
    if (local.y <= launchY) {
      local.x = InsideWalls(local.x);
      if (bm && bm->nxtBall == 0) {
        bm->SetNxtPosition(local.x);
        launchX = bm->nxtSpawnPos.x;
      }
      node->SetLocalPosition(engine::Vec3{local.x, launchY, 0});
      isMove = false;
      endX = (launchX - local.x) < 0 ? -1.0f : 1.0f;
      endY = 0;
      if (std::fabs(launchX - local.x) <= 2 * Define::BALL_SPD * dt) Arrive();
    }
    return;
  }

  // Going home: an accelerating slide along the launch line (scene units).
  float k = (1.5f - forceReturn) * 4;
  engine::Vec3 sp = node->ScenePosition();
  engine::Vec2 move = engine::Vec2{endX, endY} * (Define::BALL_SPD * k * dt);
  node->SetScenePosition(engine::Vec3{sp.xy() + move, sp.z});
  local = node->LocalPosition();
  node->SetLocalPosition(engine::Vec3{local.x, local.y, 0});
  forceReturn -= dt;
  engine::Vec2 home{launchX, launchY};
  if (engine::Distance(node->LocalPosition().xy(), home) <= k * 2 * Define::BALL_SPD * dt ||
      forceReturn <= 0)
    Arrive();
}

void BallScript::Sweep(engine::Vec2 p, float dt) {
  engine::World* world = GetWorld();
  engine::Node* node = GetNode();
  engine::PhysicsScene& physics = engine::PhysicsScene::Of(*world);
  // 1.2 frame-steps of a unit-length direction, and never less than the ball's own step: a
  // ball faster than that (a straight shot sped up to the minimum speed has length 1.35)
  // would otherwise move past what the cast looked at, into a wall or a block.
  const float reach = std::max(1.2f, curSpd.Length());
  const std::vector<engine::CastHit>& hits =
      physics.CircleCastAll(p, Define::BALL_SIZE * SCALE_DIFF, curSpd,
                            SCALE_DIFF * Define::BALL_SPD * dt * reach, physics.LayerBit("Object"));
  engine::Collider* nearest = nullptr;
  engine::Vec2 nearestAt{};
  float nearestDist = 0;
  for (const engine::CastHit& h : hits) {
    engine::Collider* c = h.collider;
    if (!c) continue;
    if (c->tag == "Item") {
      if (auto* item = c->GetNode()->GetComponent<ItemScript>())
        itemList.push_back(engine::Handle<ItemScript>(item));
      continue;
    }
    if (Contains(lastCol, c)) continue;
    float d = engine::Distance(h.centroid, p);
    if (!nearest || d < nearestDist) {
      nearest = c;
      nearestAt = h.centroid;
      nearestDist = d;
    }
  }
  if (nearest) {
    colList.assign(1, engine::Handle<engine::Collider>(nearest));
    contactCentroid_ = nearestAt;
    engine::Vec3 sp = node->ScenePosition();
    node->SetScenePosition(engine::Vec3{nearestAt, sp.z});
    return;
  }
  engine::Vec3 sp = node->ScenePosition();
  node->SetScenePosition(
      engine::Vec3{sp.xy() + curSpd * (Define::BALL_SPD * SCALE_DIFF * dt), sp.z});
}

void BallScript::BlockContact(engine::Collider& c) {
  BlockScript* block = c.GetNode()->GetComponent<BlockScript>();
  if (!block || !block->GetIsAlive() || !block->InBallReach()) return;
  block->CheckCollision(*this, -1);
  lastCol.push_back(engine::Handle<engine::Collider>(&c));
  if (ballType == BallType::Shock) {
    audio::SFXManager::Instance().PlayEffect("BlockHitSpark");
    block->ShockHit(0);
    for (BlockScript* n :
         {block->blockL.Get(), block->blockR.Get(), block->blockU.Get(), block->blockD.Get()})
      if (n && n->GetIsAlive() && n->yPos <= 5) n->ShockHit(1);
  }
}

void BallScript::WallContact(engine::Collider& c) {
  lastCol.push_back(engine::Handle<engine::Collider>(&c));
  WallScript* wall = c.GetNode()->GetComponent<WallScript>();
  if (!wall) return;
  if (isMove) {
    switch (wall->GetWallType()) {
      case WallType::LeftWall:
        nxtSpd.x = std::fabs(curSpd.x);
        break;
      case WallType::RightWall:
        nxtSpd.x = -std::fabs(curSpd.x);
        break;
      case WallType::Ceil:
        nxtSpd.y = -std::fabs(curSpd.y);
        break;
      case WallType::Floor:
        nxtSpd.y = std::fabs(curSpd.y);
        break;
    }
  }
  wall->SetWallHit();
}

void BallScript::EndMove(bool immediate) {
  BallManager* bm = BallManager::instance();
  engine::Node* node = GetNode();
  if (immediate) {
    if (bm && bm->nxtBall == 0) bm->SetNxtPosition(InsideWalls(node->LocalPosition().x));
    if (bm) node->SetLocalPosition(engine::Vec3{bm->nxtSpawnPos.x, bm->nxtSpawnPos.y, 0});
    forceReturn = 0;
  }
  isMove = false;
  engine::Vec2 home = bm ? bm->nxtSpawnPos.xy() : engine::Vec2{0, Define::LAUNCH_LINE_Y};
  engine::Vec2 d = (home - node->LocalPosition().xy()).Normalized();
  endX = d.x;
  endY = d.y;
}

void BallScript::Arrive() {
  if (BallManager* bm = BallManager::instance()) bm->AddNxtBall(1);
  GetNode()->SetActive(false);
}

}  // namespace game

namespace game {
void BallScript::SetLastWormhole(ItemScript* item) {
  lastWormhole.Reset(item);
}
}  // namespace game
