// The Maker scene as a level designer uses it, headless: generate and see the layout on the
// field, edit cells, play the layout in place and come back to it, save it as a stage file.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/MakerScene.h"
#include "engine/core/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/field/StageFile.h"
#include "game/items/ItemManager.h"
#include "profile/GameData.h"
#include "tools/generator/MakerScript.h"
#include "tools/sim/PlaySession.h"

namespace content {
namespace {

using game::Phase;

struct MakerSession {
  tools::PlaySession session{4};
  engine::World::Scope scope{session.World()};
  MakerTool* tool = nullptr;

  MakerSession() {
    EXPECT_TRUE(session.World().Scenes().LoadNow("Maker"));
    if (engine::Node* n = session.World().SceneRoot().Find("MakerTool"))
      tool = n->GetComponent<MakerTool>();
    session.Runner().Frames(2);
  }
  int CountBlocks(game::BlockType type) const {
    int n = 0;
    const game::BlockManager* bm = session.Blocks();
    for (int i = 0; i < bm->ChildCount(); ++i)
      n += bm->GetChildScript(i)->blockType == type && !bm->GetChildScript(i)->IsDestroyed();
    return n;
  }
};

int LayoutBlocks(const MakerTool& tool) {
  int n = 0;
  for (const game::ObjectData& r : tool.layout) n += r.objectType == "Block";
  return n;
}

TEST(MakerSceneTest, GeneratesAndShowsTheLayoutAsTheGameBuildsIt) {
  MakerSession m;
  ASSERT_NE(m.tool, nullptr);
  ASSERT_NE(m.tool->Maker(), nullptr);
  m.tool->ChangeLevel(+29);
  EXPECT_EQ(m.tool->Maker()->stageLevel, 30);
  m.tool->ChangeLevel(-100);
  EXPECT_EQ(m.tool->Maker()->stageLevel, 1);  // no lower than 1
  m.tool->Generate();
  ASSERT_GT(LayoutBlocks(*m.tool), 5);
  EXPECT_EQ(m.session.Blocks()->ChildCount(), LayoutBlocks(*m.tool));
  EXPECT_EQ(m.CountBlocks(game::BlockType::Square), LayoutBlocks(*m.tool));
  for (const game::ObjectData& r : m.tool->layout) {
    if (r.objectType != "Block") continue;
    game::BlockScript* b = m.session.Blocks()->GetBlockByPos(r.xPos, r.yPos);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCurLife(), r.life);
  }
  // No turn controller while editing: a touch on the field selects a cell.
  EXPECT_EQ(m.session.Controller(), nullptr);
}

TEST(MakerSceneTest, EditsACellStepByStepAndSavesTheStageFile) {
  MakerSession m;
  m.tool->Generate();
  EXPECT_FALSE(m.tool->SelectAt(0, 500));  // above the field
  EXPECT_FALSE(m.tool->SelectAt(400, 0));  // past the walls
  ASSERT_TRUE(m.tool->SelectAt(2, -7 * 65 + 20));
  EXPECT_EQ(m.tool->selectedX, 0);
  EXPECT_EQ(m.tool->selectedY, -7);
  const int before = LayoutBlocks(*m.tool);
  m.tool->NextKind();  // empty → square
  m.tool->ChangeLife(+5);
  m.tool->NextBindCode();
  game::BlockScript* b = m.session.Blocks()->GetBlockByPos(0, -7);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->blockType, game::BlockType::Square);
  EXPECT_EQ(b->GetCurLife(), 25);
  EXPECT_EQ(b->GetBindCode(), 2);
  m.tool->NextKind();  // → circle, keeping life and bind code
  EXPECT_EQ(m.session.Blocks()->GetBlockByPos(0, -7)->blockType, game::BlockType::Circle);
  EXPECT_EQ(LayoutBlocks(*m.tool), before + 1);

  std::string savedText;
  m.session.World().Ext<MakerSaving>().save = [&](const std::string& text, std::string&) {
    savedText = text;
    return std::string("maker/stage1.json");
  };
  EXPECT_EQ(m.tool->Save(), "maker/stage1.json");
  const game::StageRead read = game::ReadStageText(savedText);
  ASSERT_TRUE(read.Playable());
  EXPECT_TRUE(read.problems.empty());
  ASSERT_GE(read.records.size(), 3u);
  EXPECT_EQ(read.records[0].objectType, "MaxBall");
  EXPECT_EQ(read.records[0].maxBall, m.tool->maxBall);
  EXPECT_EQ(read.records[1].objectType, "MaxPoint");
  EXPECT_EQ(read.records[1].maxPoint, 15 * (before + 1));  // before the layout has been won
  bool edited = false;
  for (const game::ObjectData& r : read.records)
    edited |= r.objectType == "Block" && r.xPos == 0 && r.yPos == -7 && r.life == 25 &&
              r.blockType == static_cast<int>(game::BlockType::Circle) && r.bindCode == 2;
  EXPECT_TRUE(edited);

  // Stepping on through every kind (items too) comes back to the empty cell.
  for (int i = 0; i < 60 && m.session.Blocks()->GetBlockByPos(0, -7); ++i) m.tool->NextKind();
  EXPECT_NE(m.session.Items()->GetItemByPos(0, -7), nullptr);  // the item kinds come last
  for (int i = 0; i < 60 && m.session.Items()->GetItemByPos(0, -7); ++i) m.tool->NextKind();
  EXPECT_EQ(m.session.Blocks()->GetBlockByPos(0, -7), nullptr);
  EXPECT_EQ(LayoutBlocks(*m.tool), before);

  // A save that fails says so and keeps nothing.
  m.session.World().Ext<MakerSaving>().save = [](const std::string&, std::string& error) {
    error = "the disk is full";
    return std::string();
  };
  EXPECT_EQ(m.tool->Save(), "");
}

TEST(MakerSceneTest, PlaysTheLayoutInPlaceAndComesBackWithoutRecordingStars) {
  MakerSession m;
  profile::GameData& gd = profile::GameData::Instance();
  gd.NowStage = 3;  // the stage the player was on before opening the tool
  m.tool->Generate();
  m.tool->maxBall = 400;
  const std::vector<game::ObjectData> layout = m.tool->layout;
  m.tool->Play();
  ASSERT_EQ(m.tool->GetMode(), MakerTool::Mode::Play);
  ASSERT_NE(m.session.Controller(), nullptr);
  EXPECT_EQ(m.session.Balls()->maxBall, 400);
  const float aims[] = {90, 60, 120, 75, 105, 45, 135, 30, 150};
  int volleys = 0;
  while (m.tool->GetMode() == MakerTool::Mode::Play && volleys < 40) {
    ASSERT_TRUE(m.session.RunUntilSettled());
    const Phase p = m.session.CurrentPhase();
    if (p == Phase::WaitForShoot) {
      ASSERT_TRUE(m.session.Fire(aims[volleys % 9]));
      ++volleys;
    } else {
      m.session.Runner().Frames(200);  // the result's companion, then back to editing
    }
  }
  ASSERT_EQ(m.tool->GetMode(), MakerTool::Mode::Edit) << "the play did not end";
  EXPECT_GT(m.tool->lastWonPoints, 0) << "the layout was not won";
  EXPECT_EQ(m.session.Controller(), nullptr);
  // Back on the same layout, drawn again; the player's profile got nothing from the play.
  EXPECT_EQ(m.tool->layout.size(), layout.size());
  EXPECT_EQ(m.session.Blocks()->ChildCount(), LayoutBlocks(*m.tool));
  EXPECT_EQ(gd.GetStageScore(3), 0);
  EXPECT_EQ(gd.ClearStage(), 0);
  EXPECT_EQ(gd.TotalPlayCount(), 0);
  // A won layout's target is what the play scored.
  EXPECT_EQ(m.tool->TargetPoints(), m.tool->lastWonPoints);
  // And it can be played again.
  m.tool->Play();
  EXPECT_EQ(m.tool->GetMode(), MakerTool::Mode::Play);
  ASSERT_TRUE(m.session.RunUntilSettled());
  EXPECT_EQ(m.session.CurrentPhase(), Phase::WaitForShoot);
  m.tool->PlayOrBack();
  EXPECT_EQ(m.tool->GetMode(), MakerTool::Mode::Edit);
}

}  // namespace
}  // namespace content
