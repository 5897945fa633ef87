/*
 * Builds an in-place stage editor: a control panel around the game's field, and the handlers
 * behind its buttons. The layout vector is the source of truth: generating or editing a cell
 * changes its records, and ShowField() then throws away the field's nodes and builds them anew. A
 * mode flag keeps editing and playing apart; Play() adds a turn controller to the same field, and
 * Back() removes it and rebuilds the field from the records. A play that ends by itself only
 * raises a flag in EndPlay(), and the next Update() makes the return. StageText() turns the
 * records into the text that Save() stores.
 */
#include "content/scenes/MakerScene.h"

#include <algorithm>
#include <cmath>

#include "app/MenuScript.h"
#include "content/GameScene.h"
#include "content/NodeKit.h"
#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/field/StageFile.h"
#include "game/items/ItemManager.h"
#include "profile/GameData.h"
#include "tools/generator/MakerScript.h"
#include "util/JsonHelper.h"

namespace content {
namespace {

using engine::Color;
using engine::Node;
using game::BlockType;
using game::FieldGrid;
using game::ItemType;
using game::ObjectData;

// Upper ends of the level and life steppers; ChangeLevel() and ChangeLifeAmplify() use 1 as the
// lower end.
constexpr int kMaxLevel = 1000;
constexpr int kMaxAmplify = 1000;
constexpr int kTopRow = FieldGrid::BLOCK_PROTECT_ZONE - 1;  // the highest row shown

// Searches depth first, the start node included, and returns the first live node of that name. A
// name that occurs several times, such as a button's "Text", is reached by starting from a smaller
// subtree.
Node* FindNode(Node& n, const std::string& name) {
  if (n.Name() == name && !n.IsDestroyed()) return &n;
  for (size_t i = 0; i < n.ChildCount(); ++i)
    if (Node* f = FindNode(*n.Child(i), name)) return f;
  return nullptr;
}

// Does nothing when the node or its Text component is missing, so RefreshTexts() may run before
// the panel is built.
void SetText(Node& root, const std::string& name, const std::string& text) {
  if (Node* n = FindNode(root, name))
    if (auto* t = n->GetComponent<engine::Text>()) t->text = text;
}

// A button of the panel: a rounded panel with a label that calls `action` when clicked.
Node* AddButton(Node& parent, const std::string& name, const std::string& label, engine::Vec2 at,
                engine::Vec2 size, std::function<void()> action, float font = 26) {
  Node* n = AddPanel(parent, name, at, size, Color{0.25f, 0.45f, 0.85f, 1},
                     engine::ImageShape::RoundedRect);
  // The child's name matters: RefreshTexts() looks for "Text" under Button_Play to swap its label
  // between "Play" and "Back".
  AddLabel(*n, "Text", label, {0, 0}, font);
  n->AddComponent<engine::Button>()->AddClick(std::move(action));
  return n;
}

// The kinds the "Kind" button steps through after the empty cell: every block kind a stage
// file may hold (skill blocks are made by skills only), then every item kind.
struct Kind {
  // Tells which enum `type` counts in: BlockType when true, ItemType when false. The same number
  // can occur in both, so a lookup has to compare the two fields together.
  bool block;
  int type;
};
// The position in this list is the stepping order: NextKind() finds the current kind's index and
// takes the one after it. Both loops rely on the enum values running from 0 without gaps.
std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  for (int t = 0; t < game::kBlockTypeCount; ++t)
    if (static_cast<BlockType>(t) != BlockType::Skill) kinds.push_back({true, t});
  for (int t = 0; t < game::kItemTypeCount; ++t) kinds.push_back({false, t});
  return kinds;
}

// A null record is an empty cell. Whatever is not a "Block" is read as an item, which holds
// because RecordAt() returns records of those two types only.
std::string Describe(const ObjectData* r) {
  if (!r) return "empty";
  if (r->objectType == "Block")
    return std::string(game::BlockTypeName(static_cast<BlockType>(r->blockType))) + ", life " +
           std::to_string(r->life) + ", bind " + std::to_string(r->bindCode);
  return std::string("item ") + game::ItemTypeName(static_cast<ItemType>(r->itemType)) + ", bind " +
         std::to_string(r->bindCode);
}

}  // namespace

// The generator is found by the name its node gets in BuildMakerScene(). It may be null, so
// callers test it.
generator::MakerScript* MakerTool::Maker() const {
  Node* n = GetNode()->Find("Maker");
  return n ? n->GetComponent<generator::MakerScript>() : nullptr;
}

void MakerTool::OnCreate() {
  RefreshTexts();
}

void MakerTool::Status(const std::string& text) {
  status_ = text;
  engine::log::Info("Maker: " + text);
  RefreshTexts();
}

// Rewrites the panel's changing labels together from the current state, so a control has only to
// change its value and call this. Update() also calls it on each frame of a play, which keeps the
// points current.
void MakerTool::RefreshTexts() {
  engine::World* w = GetWorld();
  if (!w) return;
  Node& root = w->SceneRoot();
  if (generator::MakerScript* m = Maker()) {
    SetText(root, "Text_Level", std::to_string(m->stageLevel));
    SetText(root, "Text_Amplify", std::to_string(m->lifeAmplify));
  }
  SetText(root, "Text_Balls", std::to_string(maxBall));
  SetText(root, "Text_Status", status_);
  std::string cell = "Touch a cell to edit it";
  // The mode is tested first because hasSelection survives a play; in the other order a selected
  // cell would hide the points.
  if (mode_ == Mode::Play) {
    cell = "Playing: " + std::to_string(profile::GameData::Instance().NowPoint) + " points";
  } else if (hasSelection) {
    cell = "Cell " + std::to_string(selectedX) + "," + std::to_string(selectedY) + ": " +
           Describe(RecordAt(selectedX, selectedY));
  }
  SetText(root, "Text_Cell", cell);
  if (Node* b = FindNode(root, "Button_Play"))
    SetText(*b, "Text", mode_ == Mode::Play ? "Back" : "Play");
  if (Node* sel = FindNode(root, "Selection")) {
    // The frame is only hidden during a play. The selection itself is kept, so the frame is back
    // on the same cell afterwards.
    sel->SetActive(hasSelection && mode_ == Mode::Edit);
    sel->SetLocalPosition(FieldGrid::CellCentre(selectedX), FieldGrid::CellCentre(selectedY));
  }
}

void MakerTool::ChangeLevel(int by) {
  if (mode_ != Mode::Edit) return;
  // The sum is clamped, so a step of -1 at level 1 stays at 1. Only the generator's setting
  // changes here; the field stays as it is until Generate() runs.
  if (generator::MakerScript* m = Maker())
    m->stageLevel = std::clamp(m->stageLevel + by, 1, kMaxLevel);
  RefreshTexts();
}

void MakerTool::ChangeLifeAmplify(int by) {
  if (mode_ != Mode::Edit) return;
  if (generator::MakerScript* m = Maker())
    m->lifeAmplify = std::clamp(m->lifeAmplify + by, 1, kMaxAmplify);
  RefreshTexts();
}

void MakerTool::ChangeBalls(int by) {
  if (mode_ != Mode::Edit) return;
  maxBall = std::clamp(maxBall + by, game::StageLimits::MIN_BALLS, game::StageLimits::MAX_BALLS);
  RefreshTexts();
}

void MakerTool::Generate() {
  if (mode_ != Mode::Edit) return;
  generator::MakerScript* m = Maker();
  if (!m) return;
  m->StartGenerate();
  layout = m->Records(0, 0);
  // This needs at least two records at the front of the list. StageText() puts two back, filled
  // from maxBall and TargetPoints().
  layout.erase(layout.begin(), layout.begin() + 2);  // the counts are the tool's own
  // A won score belongs to the layout it was won on, so generating and the cell edits clear it,
  // and TargetPoints() goes back to its estimate.
  lastWonPoints = 0;
  ShowField();
  int blocks = 0;
  for (const ObjectData& r : layout) blocks += r.objectType == "Block";
  Status("generated level " + std::to_string(m->stageLevel) + ", life +" +
         std::to_string(m->lifeAmplify) + ": " + std::to_string(blocks) + " blocks, " +
         std::to_string(layout.size() - static_cast<size_t>(blocks)) + " items");
}

// Brings the nodes in line with the layout by a full rebuild, for edits as well as before and
// after a play. Balls are cleared too, so none is left over from a play. A manager that does not
// exist is skipped.
void MakerTool::ShowField() {
  game::BlockManager* blocks = game::BlockManager::instance();
  game::ItemManager* items = game::ItemManager::instance();
  game::BallManager* balls = game::BallManager::instance();
  for (engine::Component* c : std::initializer_list<engine::Component*>{blocks, items, balls}) {
    if (!c) continue;
    // The loop ends only because DestroyImmediate() lowers ChildCount() at once; a deferred
    // destroy would keep it running.
    Node* n = c->GetNode();
    while (n->ChildCount() > 0) n->Child(n->ChildCount() - 1)->DestroyImmediate();
  }
  for (const ObjectData& r : layout) {
    if (r.objectType == "Block" && blocks)
      blocks->CreateBlock(r.life, r.xPos, r.yPos, static_cast<BlockType>(r.blockType), r.bindCode);
    else if (r.objectType == "Item" && items)
      items->CreateItem(r.xPos, r.yPos, static_cast<ItemType>(r.itemType), r.bindCode);
  }
  if (blocks) blocks->MoveBlocks(0, 0, true);
  if (items) items->MoveItems(0, 0, true);
  RefreshTexts();
}

// The pointer leads into `layout`, so it is good only until a record is added or erased. If two
// records share a cell, the first one is returned.
ObjectData* MakerTool::RecordAt(int x, int y) {
  for (ObjectData& r : layout)
    if ((r.objectType == "Block" || r.objectType == "Item") && r.xPos == x && r.yPos == y)
      return &r;
  return nullptr;
}

bool MakerTool::SelectAt(float fieldX, float fieldY) {
  if (mode_ != Mode::Edit) return false;
  // Cells are centred on multiples of BLOCK_SIZE, so rounding finds the nearest one: 1.4 cells
  // gives 1, -0.6 cells gives -1.
  const int x = static_cast<int>(std::lround(fieldX / FieldGrid::BLOCK_SIZE));
  const int y = static_cast<int>(std::lround(fieldY / FieldGrid::BLOCK_SIZE));
  // The wall is tested on the raw x, since rounding may have moved the point by up to half a cell.
  if (std::fabs(fieldX) > FieldGrid::WALL_INNER_X || x < FieldGrid::MIN_COLUMN ||
      x > FieldGrid::MAX_COLUMN || y < FieldGrid::BLOCK_BORDER_LINE || y > kTopRow)
    return false;
  selectedX = x;
  selectedY = y;
  hasSelection = true;
  Status("cell " + std::to_string(x) + "," + std::to_string(y) +
         " selected: " + Describe(RecordAt(x, y)));
  return true;
}

void MakerTool::NextKind() {
  if (mode_ != Mode::Edit || !hasSelection) return;
  const std::vector<Kind> kinds = Kinds();
  ObjectData* r = RecordAt(selectedX, selectedY);
  // This 0 stands for an empty cell, which gets the first kind. Otherwise it becomes the found
  // index plus one: index 0 gives 1, and the last index gives kinds.size(), which empties the
  // cell. A kind that is not in the list empties it too.
  size_t next = 0;  // the first kind after the empty cell
  if (r) {
    const bool block = r->objectType == "Block";
    const int type = block ? r->blockType : r->itemType;
    auto it = std::find_if(kinds.begin(), kinds.end(),
                           [&](const Kind& k) { return k.block == block && k.type == type; });
    next = it == kinds.end() ? kinds.size() : static_cast<size_t>(it - kinds.begin()) + 1;
  }
  if (next >= kinds.size()) {
    // Reached only with a record, as an empty cell leaves `next` at 0. Comparing addresses removes
    // exactly this record, even if another holds equal values.
    std::erase_if(layout, [&](const ObjectData& d) { return &d == r; });
  } else {
    ObjectData d;
    // Starting from a copy keeps the life and the bind code while stepping from one block kind to
    // the next.
    if (r) d = *r;
    d.xPos = selectedX;
    d.yPos = selectedY;
    if (kinds[next].block) {
      d.objectType = "Block";
      d.blockType = kinds[next].type;
      if (d.life <= 0) d.life = 20;
      if (!r) d.bindCode = 1;
    } else {
      d.objectType = "Item";
      d.itemType = kinds[next].type;
      // A new item, or one that replaces a block, starts at -1; stepping from item to item keeps
      // the code.
      if (!r || r->objectType != "Item") d.bindCode = -1;
    }
    if (r)
      *r = d;
    else
      layout.push_back(d);
  }
  lastWonPoints = 0;
  ShowField();
  // The record is looked up again because push_back or the erase may have left `r` pointing at the
  // wrong place.
  Status("cell " + std::to_string(selectedX) + "," + std::to_string(selectedY) + " is now " +
         Describe(RecordAt(selectedX, selectedY)));
}

void MakerTool::ChangeLife(int by) {
  if (mode_ != Mode::Edit || !hasSelection) return;
  ObjectData* r = RecordAt(selectedX, selectedY);
  if (!r || r->objectType != "Block") return;
  // A block of life 3 stepped by -5 ends at 1, so this control cannot remove a block. `r` stays
  // valid through ShowField(), which adds and erases no records.
  r->life = std::clamp(r->life + by, 1, 1000000);
  lastWonPoints = 0;
  ShowField();
  Status("cell " + std::to_string(selectedX) + "," + std::to_string(selectedY) + " is now " +
         Describe(r));
}

void MakerTool::NextBindCode() {
  if (mode_ != Mode::Edit || !hasSelection) return;
  ObjectData* r = RecordAt(selectedX, selectedY);
  if (!r) return;
  // Cycles through -1, 0, 1, 2, 3 and back to -1.
  r->bindCode = r->bindCode >= 3 ? -1 : r->bindCode + 1;
  lastWonPoints = 0;
  ShowField();
  Status("cell " + std::to_string(selectedX) + "," + std::to_string(selectedY) + " is now " +
         Describe(r));
}

// Items do not count in the estimate: 12 blocks and 5 items give 180. A win with 0 points also
// falls back to it.
int MakerTool::TargetPoints() const {
  if (lastWonPoints > 0) return lastWonPoints;
  int blocks = 0;
  for (const ObjectData& r : layout) blocks += r.objectType == "Block";
  return 15 * blocks;
}

std::string MakerTool::StageText() const {
  // The two count records go first, in the places where Generate() dropped the generator's own.
  std::vector<ObjectData> records(2);
  records[0].objectType = "MaxBall";
  records[0].maxBall = maxBall;
  records[1].objectType = "MaxPoint";
  records[1].maxPoint = TargetPoints();
  records.insert(records.end(), layout.begin(), layout.end());
  return util::ToJson(records);
}

std::string MakerTool::Save() {
  engine::World* w = GetWorld();
  if (!w) return {};
  if (layout.empty()) {
    Status("nothing to save: the field is empty");
    return {};
  }
  MakerSaving& saving = w->Ext<MakerSaving>();
  const std::string text = StageText();
  // Stored before the writer is called, so the text is in memory whether or not the writer
  // succeeds.
  saving.lastSaved = text;
  if (!saving.save) {
    Status("saved in memory (" + std::to_string(layout.size()) + " records)");
    return "memory";
  }
  std::string error;
  const std::string where = saving.save(text, error);
  // An empty place is the writer's only sign of failure; `error` is read in this case alone.
  if (where.empty()) {
    Status("not saved: " + error);
    engine::log::Error("Maker: the stage was not saved: " + error);
    return {};
  }
  Status("saved to " + where);
  return where;
}

void MakerTool::PlayOrBack() {
  if (mode_ == Mode::Edit)
    Play();
  else
    Back();
}

void MakerTool::Play() {
  if (mode_ != Mode::Edit) return;
  if (layout.empty()) {
    Status("nothing to play: generate or edit a layout first");
    return;
  }
  Node* field = FindNode(GetWorld()->SceneRoot(), "Field");
  if (!field) return;
  profile::GameData& gd = profile::GameData::Instance();
  gd.ResetStage();
  gd.MaxPoint = TargetPoints();
  // The field is rebuilt and the ball counts are set before the launcher is added, so the turn
  // starts from the records and not from what the nodes held before.
  ShowField();
  if (game::BallManager* balls = game::BallManager::instance()) {
    balls->maxBall = maxBall;
    balls->SetCurBall(maxBall);
  }
  mode_ = Mode::Play;
  // A turn controller of its own for this play: it settles the field and hands the turn
  // to the player, as in the Game scene.
  launcher_.Reset(AddLauncher(*field));
  // ShowField() refreshed the labels while the mode was still Edit. This second refresh, in Play
  // mode, turns the button into "Back" and hides the selection frame.
  Status("playing with " + std::to_string(maxBall) + " balls");
}

void MakerTool::EndPlay(bool won) {
  if (mode_ != Mode::Play) return;
  const int points = profile::GameData::Instance().NowPoint;
  if (won) lastWonPoints = points;
  // Back() destroys the launcher and the field's nodes at once, so it is left to Update() instead
  // of being run inside the result callback.
  backRequested_ = true;
  Status(std::string(won ? "won with " : "lost with ") + std::to_string(points) + " points");
}

void MakerTool::Back() {
  if (mode_ != Mode::Play) return;
  if (Node* l = launcher_.Get()) l->DestroyImmediate();
  launcher_.Reset();
  mode_ = Mode::Edit;
  backRequested_ = false;
  // The time scale belongs to the world, so destroying the launcher would not by itself put it
  // back to 1.
  if (engine::World* w = GetWorld()) w->SetTimeScale(1);
  ShowField();
  Status("back to editing");
}

void MakerTool::Update() {
  engine::World* w = GetWorld();
  if (backRequested_) {
    Back();
    return;
  }
  if (mode_ == Mode::Play) {
    RefreshTexts();
    return;
  }
  const engine::InputFrame& in = w->Input();
  if (in.touchDown) {
    // The touch goes from screen to scene to the field's own coordinates, which are the ones
    // SelectAt() divides into cells.
    const engine::Vec2 p = w->GetCamera().ScreenToScene(in.touchPosition);
    if (Node* field = FindNode(w->SceneRoot(), "Field")) {
      const engine::Vec2 local = field->SceneToLocal(p);
      SelectAt(local.x, local.y);
    }
  }
}

void BuildMakerScene(engine::World& world, Node& root) {
  // The Game scene's field, without its turn controller (one is made for each play) and
  // without the menu's controller: the scene's offers are the tool's own (below).
  BuildPlayField(world, root);
  for (const char* hud : {"Text_Stage", "Text_Score"})
    if (Node* n = FindNode(root, hud)) n->SetActive(false);

  Node* tool = root.CreateChild("MakerTool");
  tool->CreateChild("Maker")->AddComponent<generator::MakerScript>();
  // The buttons and the popup answers hold this handle and test it at each call, so one that
  // outlives the tool does nothing.
  engine::Handle<MakerTool> self(tool->AddComponent<MakerTool>());
  auto act = [self](void (MakerTool::*f)()) {
    return [self, f] {
      if (MakerTool* t = self.Get()) (t->*f)();
    };
  };
  // The inner lambda copies the handle, the member pointer and the step, so it does not depend on
  // the `steppers` array, which ends with this function.
  auto step = [self](void (MakerTool::*f)(int), int by) {
    return [self, f, by] {
      if (MakerTool* t = self.Get()) (t->*f)(by);
    };
  };
  // A play in the Maker ends back in the Maker: a stage won or lost returns to editing.
  app::MenuScript::Answers& open = app::MenuScript::Openers(world);
  open.result = [self](bool won) {
    if (MakerTool* t = self.Get()) t->EndPlay(won);
  };
  // No offer is shown in a Maker play: a revive is answered at once by ending the move with false,
  // and the two offers below do nothing.
  open.revive = [] {
    if (auto* gc = game::GameController::instance()) gc->EndMove(false);
  };
  open.startBonus = [] {};
  open.lastChance = [](bool, bool) {};

  Node* panel = root.CreateChild("MakerPanel");
  AddPanel(*panel, "Backdrop", {0, 510}, {720, 260}, Color{0.12f, 0.13f, 0.24f, 1});
  struct Stepper {
    const char* label;
    // The node name of the number between the buttons; it has to match the name that
    // RefreshTexts() writes to.
    const char* value;
    const char* name;
    float x;
    void (MakerTool::*change)(int);
  };
  const Stepper steppers[] = {
      {"Level", "Text_Level", "Level", -240, &MakerTool::ChangeLevel},
      {"Life +", "Text_Amplify", "Amplify", 0, &MakerTool::ChangeLifeAmplify},
      {"Balls", "Text_Balls", "Balls", 240, &MakerTool::ChangeBalls},
  };
  for (const Stepper& s : steppers) {
    AddLabel(*panel, std::string("Label_") + s.name, s.label, {s.x, 622}, 22,
             Color{0.8f, 0.85f, 1, 1});
    // The buttons sit 72 to either side of the number: for Level, at -312 and -168.
    AddButton(*panel, std::string("Button_") + s.name + "Down", "-", {s.x - 72, 588}, {56, 44},
              step(s.change, -1), 32);
    AddLabel(*panel, s.value, "", {s.x, 588}, 30);
    AddButton(*panel, std::string("Button_") + s.name + "Up", "+", {s.x + 72, 588}, {56, 44},
              step(s.change, 1), 32);
  }
  AddButton(*panel, "Button_Generate", "Generate", {-240, 525}, {220, 56},
            act(&MakerTool::Generate));
  AddButton(*panel, "Button_Play", "Play", {0, 525}, {220, 56}, act(&MakerTool::PlayOrBack));
  // Save() returns a string, so it does not fit the void pointer `act` takes and needs a lambda of
  // its own.
  AddButton(*panel, "Button_Save", "Save", {240, 525}, {220, 56}, [self] {
    if (MakerTool* t = self.Get()) t->Save();
  });
  AddButton(*panel, "Button_Kind", "Kind", {-290, 462}, {120, 50}, act(&MakerTool::NextKind));
  AddButton(*panel, "Button_LifeDown5", "-5", {-170, 462}, {90, 50},
            step(&MakerTool::ChangeLife, -5));
  AddButton(*panel, "Button_LifeDown", "-1", {-70, 462}, {90, 50},
            step(&MakerTool::ChangeLife, -1));
  AddButton(*panel, "Button_LifeUp", "+1", {30, 462}, {90, 50}, step(&MakerTool::ChangeLife, 1));
  AddButton(*panel, "Button_LifeUp5", "+5", {130, 462}, {90, 50}, step(&MakerTool::ChangeLife, 5));
  AddButton(*panel, "Button_Bind", "Bind", {270, 462}, {140, 50}, act(&MakerTool::NextBindCode));
  AddLabel(*panel, "Text_Cell", "", {0, 420}, 22);
  AddLabel(*panel, "Text_Status", "", {0, -600}, 22, Color{0.8f, 0.85f, 1, 1});

  // The selected cell's frame, drawn over the field.
  if (Node* field = FindNode(root, "Field")) {
    // A child of the field, so RefreshTexts() can place it with the cell centres directly.
    Node* sel =
        AddPanel(*field, "Selection", {0, 0}, {FieldGrid::BLOCK_SIZE, FieldGrid::BLOCK_SIZE},
                 Color{1, 1, 1, 0.35f}, engine::ImageShape::RoundedRect);
    sel->SetActive(false);
  }
  // The value labels above were created empty; the refresh inside Status() fills them in.
  if (MakerTool* t = self.Get()) t->Status("ready: set the level and press Generate");
}

}  // namespace content
