// The four skills and the special gauge on the real Game scene, pressed through their HUD
// buttons: what each skill does to the field, its stock and reports, the tutorial stage in
// which it is free, the store for an empty stock, the lock and availability rules, and the
// gauge's points, fraction and fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MenuScript.h"
#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/skills/SkillManager.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace game {
namespace {

using profile::GameData;
using testing_support::StageJson;
using tools::PlaySession;

// Plays short stages built in code and checks what each skill press changes. The fixture's Open
// loads such a stage and runs it until the game waits for a shot; a test then clicks a HUD button
// and reads the blocks, items, stock, gauge and requested sounds. The singletons belong to the
// current world, so tests that loop over several stages give each case its own session and scope.
// The menu script's open hook records store requests in a list. Where timing matters, tests step
// the runner by a set number of frames.
constexpr int kCircle = 1, kIron = 15, kFixed = 16, kBall1 = 10, kLaserH = 0;

class SkillsTest : public ::testing::Test {
 protected:
  // The hook keeps a pointer to this fixture, so TearDown has to clear it before the fixture goes
  // away.
  void SetUp() override {
    app::MenuScript::Overrides() = {};
    app::MenuScript::Overrides().open = [this](app::MenuScript::Popup popup,
                                               const app::MenuScript::PopupArgs& args) {
      if (popup == app::MenuScript::Popup::Store) storeTabs.push_back(args.tab);
    };
  }
  void TearDown() override { app::MenuScript::Overrides() = {}; }

  // A failed assertion here returns from Open but not from the calling test.
  void Open(const StageJson& stage, int number) {
    ASSERT_TRUE(session.OpenStageText(stage.Text(), number));
    ASSERT_TRUE(session.RunUntilSettled());
    ASSERT_EQ(session.CurrentPhase(), Phase::WaitForShoot);
  }
  GameData& gd() { return GameData::Instance(); }
  UIManager& ui() { return *UIManager::instance(); }
  SkillManager& skills() { return *SkillManager::instance(); }
  // Skills are numbered from 1 and the HUD array from 0, so n must be 1 to 4.
  engine::Button& SkillButton(int n) { return *ui().nSkill[static_cast<size_t>(n - 1)].btnSkill; }
  std::string Count(int n) { return ui().nSkill[static_cast<size_t>(n - 1)].txtCount->text; }
  // A tap on skill button n, as the player makes it.
  void Press(int n) { SkillButton(n).Click(); }
  BlockScript* BlockAt(int x, int y) { return session.Blocks()->GetBlockByPos(x, y); }

  std::vector<int> storeTabs;
  PlaySession session;
};

TEST_F(SkillsTest, SkillOneHalvesLivesRoundingDownFromStock) {
  Open(StageJson()
           .Balls(3)
           .Block(kCircle, 7, -2, 2)
           .Block(kCircle, 1, 2, 2)
           .Block(kIron, 9, 0, 3)
           .Block(kCircle, 50, 0, 8),
       8);
  gd().SetSkill(1, 2);
  ASSERT_TRUE(SkillButton(1).interactable);
  audio::SFXManager::Instance().TakeRequested();
  Press(1);
  // The loss is half the life rounded down: 7 loses 3, 1 loses 0, and on the second press 4 loses
  // 2.
  EXPECT_EQ(BlockAt(-2, 2)->curLife, 4) << "7 leaves 4";
  EXPECT_EQ(BlockAt(2, 2)->curLife, 1) << "1 stays 1";
  EXPECT_EQ(BlockAt(0, 3)->curLife, 9) << "iron takes nothing";
  // Out of view, in the waiting area: untouched.
  BlockScript* waiting = nullptr;
  for (int i = 0; i < session.Blocks()->ChildCount(); ++i)
    if (BlockScript* b = session.Blocks()->GetChildScript(i); b && b->yPos > 6) waiting = b;
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->curLife, 50);
  EXPECT_EQ(gd().Skill(1), 1);
  EXPECT_EQ(Count(1), "1");
  auto played = audio::SFXManager::Instance().TakeRequested();
  EXPECT_NE(std::find(played.begin(), played.end(), "Laser"), played.end());
  // Now nothing has 2 or more life but the 4: pressing again leaves 2, then it is unavailable.
  Press(1);
  EXPECT_EQ(BlockAt(-2, 2)->curLife, 2);
  EXPECT_EQ(gd().Skill(1), 0);
  // The block left with 2 lives could still be halved, so the empty stock is what stops this
  // press.
  Press(1);  // stock empty: the store opens on its items tab, nothing changes
  EXPECT_EQ(storeTabs, std::vector<int>{app::MenuScript::STORE_TAB_ITEMS});
  EXPECT_EQ(BlockAt(-2, 2)->curLife, 2);
}

TEST_F(SkillsTest, SkillTwoLiftsTheFieldBreakingTheTopRowAndThrowingIronOff) {
  Open(StageJson()
           .Balls(3)
           .Block(kCircle, 9, -3, 5)
           .Block(kIron, 9, 3, 5)
           .Block(kCircle, 9, 0, -6)
           .Block(kCircle, 9, 0, 2)
           .Item(kBall1, 1, -3)
           .Item(kLaserH, 2, 5),
       8);
  Press(2);
  // Two blocks leave from row 5 but the count is 1: iron thrown off does not count as destroyed.
  EXPECT_EQ(gd().DestroyedBlock, 1) << "the breakable block on row 5 is destroyed";
  BlockScript* iron = nullptr;
  // Looked up by type because the iron has left its cell; its object is still among the children,
  // just not alive.
  for (int i = 0; i < session.Blocks()->ChildCount(); ++i)
    if (BlockScript* b = session.Blocks()->GetChildScript(i); b && b->blockType == BlockType::Iron)
      iron = b;
  ASSERT_NE(iron, nullptr);
  EXPECT_FALSE(iron->GetIsAlive()) << "iron is thrown off the field";
  // What stood below the top row goes up by one: the blocks from -6 to -5 and from 2 to 3, the
  // item from -3 to -2.
  EXPECT_NE(BlockAt(0, -5), nullptr);
  EXPECT_NE(BlockAt(0, 3), nullptr);
  EXPECT_NE(session.Items()->GetItemByPos(1, -2), nullptr);
  EXPECT_EQ(gd().Skill(2), 1);
  session.Runner().Frames(60);
  EXPECT_TRUE(session.Blocks()->Validate());
  EXPECT_EQ(session.CurrentPhase(), Phase::WaitForShoot);
}

TEST_F(SkillsTest, SkillThreeBuildsTheZoneAwayFromTheLaunchPointAfterItsAnimation) {
  struct Case {
    float launchX;
    // 1 expects the zone on columns 2 to 5, -1 on columns -2 to -5. A launch from the centre gets
    // the right side.
    int side;
  } cases[] = {{0, 1}, {-150, 1}, {150, -1}};
  for (const Case& c : cases) {
    PlaySession s;
    app::MenuScript::Overrides(s.World()) = {};
    ASSERT_TRUE(s.OpenStageText(StageJson().Balls(3).Block(kCircle, 9, 0, 3).Text(), 8));
    ASSERT_TRUE(s.RunUntilSettled());
    engine::World::Scope scope(s.World());
    s.Balls()->SetNxtPosition(c.launchX);
    UIManager& hud = *UIManager::instance();
    hud.EnableSkillUI();
    engine::Button& b = *hud.nSkill[2].btnSkill;
    ASSERT_TRUE(b.interactable) << c.launchX;
    b.Click();
    EXPECT_FALSE(b.interactable) << "pressed once per turn";
    EXPECT_TRUE(SkillManager::instance()->IsSkill3AnimationPlaying());
    EXPECT_TRUE(s.Controller()->AimHeldBack()) << "no aiming while the blocks fly";
    EXPECT_EQ(s.Blocks()->GetBlockByPos(3 * c.side, -8), nullptr) << "not before the animation";
    ASSERT_TRUE(s.RunUntilSettled(120));
    EXPECT_FALSE(SkillManager::instance()->IsSkill3AnimationPlaying());
    for (int x = 2; x <= 5; ++x) {
      BlockScript* z = s.Blocks()->GetBlockByPos(x * c.side, -8);
      ASSERT_NE(z, nullptr) << c.launchX << " " << x;
      EXPECT_EQ(z->blockType, BlockType::Skill);
      EXPECT_EQ(z->curLife, 1);
      EXPECT_EQ(s.Blocks()->GetBlockByPos(-x * c.side, -8), nullptr);
    }
    // The zone is linked as a row, inner to outer.
    BlockScript* inner = s.Blocks()->GetBlockByPos(2 * c.side, -8);
    BlockScript* next = s.Blocks()->GetBlockByPos(3 * c.side, -8);
    // The inner block's link must point outwards: from 2 to 3 through blockR, or from -2 to -3
    // through blockL.
    EXPECT_EQ((c.side > 0 ? inner->blockR : inner->blockL).Get(), next);
    EXPECT_FALSE(b.interactable) << "the zone fills the cells skill 3 needs free";
  }
}

// Skill 3's blocks are heard as they are put down: one "Put", in the frame the zone is built.
TEST_F(SkillsTest, SkillThreesBlocksAreHeardAsTheyArePutDown) {
  Open(StageJson().Balls(3).Block(kCircle, 9, 0, 3), 8);
  audio::SFXManager& sfx = audio::SFXManager::Instance();
  sfx.TakeRequested();
  Press(3);
  int puts = 0, putFrame = -1, zoneFrame = -1;
  // Goes one frame at a time, taking the sounds after each, so that the clip and the zone can be
  // matched to the same frame. The launch is from the centre, so looking at column 3 is enough to
  // see the zone.
  for (int frame = 0; frame < 120 && zoneFrame < 0; ++frame) {
    session.Runner().Frames(1);
    for (const std::string& clip : sfx.TakeRequested())
      if (clip == "Put") {
        ++puts;
        putFrame = frame;
      }
    if (BlockAt(3, -8)) zoneFrame = frame;
  }
  // Frames count from 0, so 10 means ten frames passed without the zone; if it was never built,
  // zoneFrame is still -1 and fails here too.
  ASSERT_GE(zoneFrame, 10) << "the blocks fly first";
  EXPECT_EQ(puts, 1);
  EXPECT_EQ(putFrame, zoneFrame);
  session.Runner().Frames(60);
  for (const std::string& clip : sfx.TakeRequested()) EXPECT_NE(clip, "Put") << "once";
}

TEST_F(SkillsTest, SkillFourFiresThroughTheLowestRowOnly) {
  // Breakable blocks on rows -2 and 3, iron lower still: the beam picks among row -2.
  Open(StageJson()
           .Balls(3)
           .Block(kCircle, 9, -1, -2)
           .Block(kCircle, 9, 2, -2)
           .Block(kCircle, 9, 4, 3)
           .Block(kIron, 9, -4, -5)
           .Block(kCircle, 9, 0, 5),
       8);
  Press(4);
  session.Runner().Frames(2);
  // The beam may take either column, so the test asks for exactly one gone: both or neither would
  // make the two flags equal.
  const bool left = !BlockAt(-1, -2), right = !BlockAt(2, -2);
  EXPECT_NE(left, right) << "one column of row -2 is cleared";
  EXPECT_NE(BlockAt(4, 3), nullptr);
  EXPECT_NE(BlockAt(-4, -5), nullptr);
  EXPECT_NE(BlockAt(0, 5), nullptr);
  EXPECT_EQ(gd().Skill(4), 1);
}

TEST_F(SkillsTest, ASkillInItsTutorialStageIsFree) {
  Open(StageJson().Balls(3).Block(kCircle, 9, 0, 3).Block(kCircle, 9, 1, 5), 5);
  // With no stock, the press can work just because stage 5 makes skill 2 free; the stock must then
  // stay at 0.
  gd().SetSkill(2, 0);
  EXPECT_EQ(Count(2), std::string("\xE2\x88\x9E\x03"));
  ASSERT_TRUE(SkillButton(2).interactable);
  Press(2);
  EXPECT_TRUE(storeTabs.empty());
  EXPECT_EQ(gd().Skill(2), 0);
  EXPECT_NE(BlockAt(0, 4), nullptr) << "the skill acted";
  // Skill 1 is not free here: its count is its stock.
  EXPECT_EQ(Count(1), std::to_string(gd().Skill(1)));
}

TEST_F(SkillsTest, LockedBeforeTheirTutorialStageAndAvailableOnlyWhenTheyWouldAct) {
  struct Case {
    int stage;
    // In this table skill 1 is open from stage 4 and skill 4 from stage 7; stage 6 has the first
    // three.
    bool locked[4];
  } cases[] = {{3, {true, true, true, true}},
               {4, {false, true, true, true}},
               {6, {false, false, false, true}},
               {7, {false, false, false, false}}};
  for (const Case& c : cases) {
    PlaySession s;
    app::MenuScript::Overrides(s.World()) = {};
    ASSERT_TRUE(s.OpenStageText(StageJson().Balls(3).Block(kCircle, 9, 0, 3).Text(), c.stage));
    ASSERT_TRUE(s.RunUntilSettled());
    engine::World::Scope scope(s.World());
    UIManager& hud = *UIManager::instance();
    for (int i = 0; i < 4; ++i) {
      const NormalSkill& n = hud.nSkill[static_cast<size_t>(i)];
      EXPECT_EQ(n.objLock->ActiveSelf(), c.locked[i]) << c.stage << " " << i;
      EXPECT_EQ(n.imgType->GetNode()->ActiveSelf(), !c.locked[i]);
      EXPECT_EQ(n.btnSkill->interactable, !c.locked[i]) << c.stage << " " << i;
    }
  }
  // Unavailable: nothing with 2 life (skill 1), nothing breakable (skills 2, 4), the zone's
  // cells taken (skill 3); and none during a volley.
  Open(StageJson().Balls(3).Block(kCircle, 1, 0, 3).Block(kFixed, 1, 3, -8).Block(kIron, 5, 0, 5),
       8);
  // The circle has one life and the iron's 5 do not count, so there is nothing to halve. The
  // circle is breakable, though, which keeps skills 2 and 4 on.
  EXPECT_FALSE(SkillButton(1).interactable);
  EXPECT_TRUE(SkillButton(2).interactable);
  // The fixed block on column 3 of row -8 takes one of the zone's cells, which are 2 to 5 for a
  // launch from the centre.
  EXPECT_FALSE(SkillButton(3).interactable);
  EXPECT_TRUE(SkillButton(4).interactable);
  ASSERT_TRUE(session.Fire(90));
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(SkillButton(n).interactable) << n;
  EXPECT_FALSE(ui().sSkill.btnSkill->interactable);
}

TEST_F(SkillsTest, GaugePointsAreNotCappedButTheFractionIs) {
  Open(StageJson().Balls(3).Block(kCircle, 9, 0, 3), 8);
  struct Case {
    int points, shown;
  } cases[] = {{0, 0}, {250, 250}, {499, 499}, {500, 500}, {600, 500}, {900, 500}};
  for (const Case& c : cases) {
    skills().SetSpecialGauge(c.points);
    // The manager keeps the raw points while the HUD shows a fraction of 500 held to 1, so 600 is
    // kept as 600 and shown as 500.
    EXPECT_EQ(skills().specialGauge, c.points);
    EXPECT_EQ(ui().GetSpecialGauge(), c.shown) << c.points;
  }
  skills().SetSpecialGauge(-5);
  EXPECT_EQ(skills().specialGauge, 0) << "never below empty";
  // Rounding of the fraction, halves to even: 0.501 of 500 is 250.5, which rounds to 250.
  ui().specialGauge = 0.501f;
  EXPECT_EQ(ui().GetSpecialGauge(), 250);
}

TEST_F(SkillsTest, TheFillFollowsAtTwoPerSecondAndArmingEmptiesTheGauge) {
  Open(StageJson().Balls(3).Block(kCircle, 50, 0, 3), 8);
  engine::Image& fill = *ui().sSkill.imgShock;
  skills().SetSpecialGauge(600);
  EXPECT_FLOAT_EQ(ui().specialGauge, 1);
  EXPECT_FALSE(ui().sSkill.btnSkill->interactable) << "not until the fill is full";
  session.Runner().Frames(6);  // 0.1 s
  EXPECT_NEAR(fill.fillAmount, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(ui().sSkill.imgRing->fillAmount, fill.fillAmount);
  // 36 frames in all are 0.6 s, where 0.5 s fills the gauge; the fill stops at 1 instead of
  // reaching 1.2.
  session.Runner().Frames(30);
  EXPECT_FLOAT_EQ(fill.fillAmount, 1);
  ASSERT_TRUE(ui().sSkill.btnSkill->interactable);
  audio::SFXManager::Instance().TakeRequested();
  ui().sSkill.btnSkill->Click();
  EXPECT_EQ(skills().specialGauge, 0) << "arming empties the gauge, whatever it held";
  EXPECT_EQ(session.Balls()->ballType, BallType::Shock);
  // The button follows the fill, not the points: one falling frame takes it below 1 and switches
  // the button off.
  session.Runner().Frames(1);
  EXPECT_FALSE(ui().sSkill.btnSkill->interactable) << "off as soon as the fill falls";
  EXPECT_TRUE(ui().IsShockAnimationPlaying());
  auto played = audio::SFXManager::Instance().TakeRequested();
  EXPECT_NE(std::find(played.begin(), played.end(), "ReadyShock"), played.end());
  engine::Node* spark = session.Controller()->ballParticle->Find("Particle_ShockBall");
  EXPECT_FALSE(spark->ActiveSelf()) << "the sparkle waits for the animation";
  ASSERT_TRUE(session.RunUntilSettled(120));
  EXPECT_FALSE(ui().IsShockAnimationPlaying());
  EXPECT_TRUE(spark->ActiveSelf());
  session.Runner().Frames(30);
  EXPECT_FLOAT_EQ(fill.fillAmount, 0) << "the fill runs down to the empty gauge";
  // The shock volley, then a normal one again.
  ASSERT_EQ(session.Balls()->ballType, BallType::Shock);
  ASSERT_TRUE(session.Fire(90));
  // 0.04 s is 2.4 frames, so 4 are enough for ball 0 to be out and carry the type armed on the
  // manager.
  session.Runner().Frames(4);  // the first ball leaves after 0.04 s
  EXPECT_EQ(session.Balls()->GetChildScript(0)->ballType, BallType::Shock);
  ASSERT_TRUE(session.RunUntilSettled());
  EXPECT_EQ(session.Balls()->ballType, BallType::Normal);
}

TEST_F(SkillsTest, StageThreeShowsTheGaugeFull) {
  Open(StageJson().Balls(3).Block(kCircle, 50, 0, 3), 3);
  // The points are 0 while the fill is 1 and the button works, so in this stage the fill does not
  // mirror the points.
  EXPECT_EQ(skills().specialGauge, 0);
  EXPECT_FLOAT_EQ(ui().sSkill.imgShock->fillAmount, 1);
  EXPECT_TRUE(ui().sSkill.btnSkill->interactable);
  EXPECT_EQ(ui().sSkill.aniButton->CurrentState(), "Highlighted");
}

TEST_F(SkillsTest, CheckBlockByItemFollowsEachLaserLine) {
  // One block is in view and one on row 9 is out of view, which must not be hit: LaserV at column
  // 0 and LaserH on row 9 both miss it.
  Open(StageJson().Balls(3).Block(kCircle, 9, 2, 1).Block(kCircle, 9, 0, 9), 8);
  struct Case {
    ItemType type;
    int x, y;
    bool hit;
  } cases[] = {
      {ItemType::LaserV, 2, -5, true}, {ItemType::LaserV, 0, -5, false},
      {ItemType::LaserH, -4, 1, true}, {ItemType::LaserH, 0, 9, false},
      {ItemType::LaserVH, 2, 4, true}, {ItemType::LaserVH, -1, 0, false},
      {ItemType::LaserX, 0, -1, true}, {ItemType::LaserX, 0, 0, false},
      {ItemType::Bomb, 1, 0, true},    {ItemType::Bomb, 0, 0, false},
      {ItemType::Ball1, 2, 1, false},
  };
  // For the block at 2,1: LaserX from 0,-1 is two across and two up, a diagonal, but from 0,0 it
  // is two and one. The bomb reaches the neighbouring cell from 1,0 and not from 0,0, two columns
  // off. Ball1 misses even on the block's own cell.
  for (const Case& c : cases)
    EXPECT_EQ(SkillManager::CheckBlockByItem(c.type, c.x, c.y), c.hit)
        << ItemTypeName(c.type) << " at " << c.x << "," << c.y;
}

TEST_F(SkillsTest, CreateItemsScattersOnFreeCellsFromSkillTwosStock) {
  Open(StageJson().Balls(3).Block(kCircle, 9, 0, -3), 8);
  // The method is called directly, not through a button, and spends skill 2's stock; one use is
  // left, so the second call finds none.
  gd().SetSkill(2, 1);
  skills().Skill_CreateItems();
  EXPECT_EQ(gd().Skill(2), 0);
  EXPECT_EQ(session.Items()->ChildCount(), 11);
  for (int i = 0; i < session.Items()->ChildCount(); ++i) {
    ItemScript* it = session.Items()->GetChildScript(i);
    EXPECT_GE(it->yPos, -8);
    EXPECT_LE(it->yPos, -1);
    EXPECT_FALSE(it->xPos == 0 && it->yPos == -3) << "not on the block";
  }
  EXPECT_TRUE(session.Items()->Validate());
  skills().Skill_CreateItems();
  EXPECT_EQ(storeTabs, std::vector<int>{app::MenuScript::STORE_TAB_ITEMS});
  EXPECT_EQ(session.Items()->ChildCount(), 11);
}

}  // namespace
}  // namespace game
