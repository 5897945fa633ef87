// Items in real play, from touches alone: ball items growing the next volley, a laser item
// clearing a row, a shock item charging the special gauge, and collectibles reaching the
// bottom line.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MenuScript.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/items/ParticleManager.h"
#include "game/items/ParticleShockItem.h"
#include "game/skills/SkillManager.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/Invariants.h"
#include "tools/sim/PlaySession.h"

namespace game {
namespace {

using testing_support::StageJson;
using tools::PlaySession;

constexpr int kBall3 = 12, kLaserH = 0, kLaserV = 1, kBall2 = 11, kCoin = 13, kShock = 14;

// A block out of the volley's way keeps the stage going.
StageJson Stage(int balls) {
  StageJson s;
  s.Balls(balls).Points(1000).Block(0, 99, 5, 5);
  return s;
}

// Finds the charge of a shock item on the given layer, or null when there is no such layer or it
// holds none. Destroyed children are skipped because a node can stay in its parent's list for a
// while after Destroy, and would look like a charge still in flight.
ParticleShockItem* ChargeOn(int order) {
  ParticleManager* layer = ParticleManager::Layer(order);
  if (!layer) return nullptr;
  for (const auto& child : layer->GetNode()->Children())
    if (auto* c = child->GetComponent<ParticleShockItem>(); c && !child->IsDestroyed()) return c;
  return nullptr;
}

// Three balls fly straight up through the item, yet it pays out once: 3 + 3 = 6. The count is read
// after the volley has settled, because collected balls join the next volley and not the one in
// the air.
TEST(ItemPlayTest, BallItemGrowsTheNextVolley) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(Stage(3).Item(kBall3, 0, -2).Text()));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  EXPECT_EQ(s.Balls()->GetMaxBall(), 3);
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  EXPECT_EQ(s.Balls()->GetMaxBall(), 6);
  EXPECT_EQ(s.Items()->ChildCount(), 0) << "the ball item is spent";
}

TEST(ItemPlayTest, LaserItemClearsItsRow) {
  PlaySession s;
  // Block takes type, life, column and row. The row of the laser gets blocks of 2 life, and each
  // ball that passes the laser takes one from all of them, so two of the three balls are enough to
  // clear it. The block at (3, -2) is one row above the beam and must keep its 5 life.
  StageJson stage = Stage(3).Item(kLaserH, 0, -3).Block(0, 5, 3, -2);
  for (int x : {-5, -4, 3, 4, 5}) stage.Block(0, 2, x, -3);
  ASSERT_TRUE(s.OpenStageText(stage.Text()));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  EXPECT_EQ(profile::GameData::Instance().DestroyedBlock, 5);
  BlockScript* spared = s.Blocks()->GetBlockByPos(3, -3);  // stepped down one row
  ASSERT_NE(spared, nullptr);
  EXPECT_EQ(spared->GetCurLife(), 5);
  EXPECT_EQ(s.Items()->ChildCount(), 0) << "the spent laser goes after the volley";
}

TEST(ItemPlayTest, ShockItemChargeFallsThenFillsTheGauge) {
  PlaySession s;
  ASSERT_TRUE(s.OpenStageText(Stage(1).Item(kShock, 0, -1).Text()));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  s.Fire(90);
  const float floor = Define::LAUNCH_LINE_Y + ParticleShockItem::FLOOR_ABOVE_LAUNCH;
  float lowest = 1e9f;
  bool released = false;
  // The predicate does two jobs between frames: it samples the height of the charge while it is on
  // the field layer, and it reports when the volley has settled. The lowest point has to be
  // tracked here, since by then the charge has moved to the overlay layer.
  ASSERT_TRUE(s.Runner().RunUntil(
      [&] {
        if (ParticleShockItem* c = ChargeOn(ParticleManager::FIELD)) {
          released = true;
          lowest = std::min(lowest, c->GetNode()->LocalPosition().y);
        }
        return tools::IsSettledPhase(s.CurrentPhase());
      },
      60 * 60));
  ASSERT_TRUE(released);
  EXPECT_FLOAT_EQ(lowest, floor) << "it falls to just above the launch point, no further";
  ASSERT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  // Between volleys it flies over the interface, and meanwhile the field takes no aim.
  s.PressAt(90);
  ASSERT_NE(ChargeOn(ParticleManager::OVERLAY), nullptr);
  EXPECT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  ASSERT_TRUE(s.Runner().RunUntil([] { return !ChargeOn(ParticleManager::OVERLAY); }, 600));
  EXPECT_EQ(SkillManager::instance()->specialGauge, 100);
}

TEST(ItemPlayTest, CollectiblesReachingTheBottomLineAreCollected) {
  PlaySession s;
  StageJson stage;
  stage.Balls(1).Block(0, 99, 5, 0);  // lowest row 0: the field steps down one row
  // The single step after the volley takes all four items from row -7 to the bottom line on row
  // -8. They stand away from column 0, where the volley goes straight up, so it is the step and
  // not a ball that collects them. The vertical laser is no collectible and is just removed.
  stage.Item(kBall2, -5, -7).Item(kShock, -4, -7).Item(kCoin, -3, -7).Item(kLaserV, 3, -7);
  ASSERT_TRUE(s.OpenStageText(stage.Text()));
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilPhase(Phase::WaitForShoot));
  // The two balls collected on the bottom line make the very next volley, and the launcher
  // shows them.
  EXPECT_EQ(s.Balls()->GetTmpBall(), 0);
  // One ball to start with plus two from the Ball2 item.
  EXPECT_EQ(s.Balls()->GetMaxBall(), 3);
  EXPECT_EQ(s.Balls()->GetCurBall(), 3);
  EXPECT_EQ(s.Controller()->GetNode()->Find("Text_Count")->GetComponent<engine::Text>()->text,
            "x3");
  // Items removed by the step stay in the container's child list until a frame has run, and the
  // coin changes its parent to the overlay layer in a frame as well, so the list is empty only
  // after this one.
  s.Runner().Frames(1);
  EXPECT_EQ(s.Items()->ChildCount(), 0) << "collected or removed; the coin is on its way";
  ASSERT_NE(ChargeOn(ParticleManager::OVERLAY), nullptr);
  ASSERT_TRUE(s.Runner().RunUntil([] { return !ChargeOn(ParticleManager::OVERLAY); }, 600));
  EXPECT_EQ(SkillManager::instance()->specialGauge, 100);
  ASSERT_TRUE(s.Runner().RunUntil([] { return profile::GameData::Instance().Coin() == 501; }, 600))
      << "the coin lands on the counter";
  ASSERT_TRUE(s.RunUntilSettled());
  // Watches the session on every frame of the volley and counts the balls that really leave the
  // launcher; the 3 checked above is only a stored number and a label.
  tools::VolleyWatch watch(s);
  ASSERT_TRUE(s.Fire(90));
  ASSERT_TRUE(s.RunUntilSettled(60 * 60, [&] { watch.Frame(s); }));
  EXPECT_EQ(watch.Fired(), 3);
}

}  // namespace
}  // namespace game
