/*
 * Turns the current state of a play session into one line of JSON. The session's world is made
 * current first, then the profile, the ball container and the skill manager are read into an
 * object that keeps its keys in insertion order. Blocks and items follow as arrays built by
 * walking their containers. A missing manager gives zeros or an empty array, so its keys stay in
 * place.
 */
#include "tools/sim/FieldDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/skills/SkillManager.h"
#include "profile/GameData.h"
#include "tools/sim/PlaySession.h"

namespace tools {

std::string DumpField(PlaySession& s) {
  using nlohmann::ordered_json;
  // The profile and the skill manager are reached through calls that take no session, so the scope
  // has to be open before them.
  engine::World::Scope scope(s.World());
  auto& gd = profile::GameData::Instance();
  ordered_json line;
  line["phase"] = game::PhaseName(s.CurrentPhase());
  line["NowPoint"] = gd.NowPoint;
  // Once the stage is over: the stars of its result (a lost stage has none).
  const game::Phase phase = s.CurrentPhase();
  // Until the stage is over the key is left out, so a reader must treat it as optional.
  if (phase == game::Phase::Win)
    line["stars"] = profile::GameData::StarsFor(gd.NowPoint, gd.MaxPoint);
  if (phase == game::Phase::Lose) line["stars"] = 0;
  line["BonusPoint"] = gd.BonusPoint;
  game::BallManager* balls = s.Balls();
  line["maxBall"] = balls ? balls->maxBall : 0;
  line["curBall"] = balls ? balls->curBall : 0;
  line["launchX"] = balls ? balls->nxtSpawnPos.x : 0.0f;
  game::SkillManager* skills = game::SkillManager::instance();
  line["gauge"] = skills ? skills->specialGauge : 0;
  line["stock"] = {gd.Skill(1), gd.Skill(2), gd.Skill(3), gd.Skill(4)};
  line["coins"] = gd.Coin();
  line["reviveCount"] = gd.ReviveCount;
  line["lastChance"] = gd.LastChance;
  // Reads Normal for every type but Shock, and also when there is no ball container.
  line["ballType"] = balls && balls->ballType == game::BallType::Shock ? "Shock" : "Normal";
  ordered_json blocks = ordered_json::array();
  if (game::BlockManager* bm = s.Blocks())
    for (int i = 0; i < bm->ChildCount(); ++i) {
      game::BlockScript* b = bm->GetChildScript(i);
      // A destroyed node can still be counted among the children, so the array may be shorter than
      // ChildCount().
      if (!b || b->GetNode()->IsDestroyed()) continue;
      blocks.push_back({{"type", game::BlockTypeName(b->blockType)},
                        {"life", b->curLife},
                        {"x", b->xPos},
                        {"y", b->yPos},
                        {"breakable", b->toggleBreakable && !b->IsUnbreakable()}});
    }
  line["blocks"] = std::move(blocks);
  ordered_json items = ordered_json::array();
  if (game::ItemManager* im = s.Items())
    for (int i = 0; i < im->ChildCount(); ++i) {
      game::ItemScript* it = im->GetChildScript(i);
      if (!it || it->GetNode()->IsDestroyed()) continue;
      items.push_back({{"type", game::ItemTypeName(it->itemType)},
                       {"x", it->xPos},
                       {"y", it->yPos},
                       {"used", it->isUsed}});
    }
  line["items"] = std::move(items);
  // Without an indent argument dump() writes no line breaks, which keeps one state on one line.
  return line.dump();
}

}  // namespace tools
