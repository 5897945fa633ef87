// The tool scene "Maker": the Game scene's field with the stage generator beside it and a
// panel of controls above the field. Set the level and the extra life, generate, look at the
// field as the Game scene draws it, touch a cell and change its kind, life or bind code,
// play the stage on the spot (and come back to the same layout when it ends, or at "Back"),
// and save it as a stage file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/field/ObjectData.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace generator {
class MakerScript;
}

namespace content {

/// Where the Maker saves a stage: set by the program for its world (the data folder). It
/// gets the stage file's text and returns where it went, or sets `error` and returns "".
/// Without it a save is kept in memory only (`lastSaved`).
struct MakerSaving : engine::WorldExtension {
  std::function<std::string(const std::string& stageText, std::string& error)> save;
  std::string lastSaved;  ///< the text of the last save
};

/// The tool's controls and the layout being made.
class MakerTool : public engine::Cloneable<MakerTool, engine::Behaviour> {
 public:
  /// Editing the layout, or playing it in place.
  enum class Mode { Edit, Play };

  int maxBall = 30;  ///< the stage's ball count (played with, and saved)
  /// The layout: its blocks and items (no counts), as a stage file lists them.
  std::vector<game::ObjectData> layout;
  int selectedX = 0, selectedY = 0;
  bool hasSelection = false;
  int lastWonPoints = 0;  ///< points of the last won play of this layout (0: none yet)

  const char* TypeName() const override { return "MakerTool"; }

  generator::MakerScript* Maker() const;
  Mode GetMode() const { return mode_; }

  // The controls (the panel's buttons call these; tests may call them too).
  void ChangeLevel(int by);
  void ChangeLifeAmplify(int by);
  void ChangeBalls(int by);
  void Generate();
  /// Plays the layout in place; while playing, "Back" returns to editing.
  void PlayOrBack();
  void Play();
  void Back();
  /// Selects the cell under a field point (false if it is off the field's play area).
  bool SelectAt(float fieldX, float fieldY);
  /// Steps the selected cell to the next kind: empty, each block kind, each item kind.
  void NextKind();
  void ChangeLife(int by);
  void NextBindCode();
  /// Saves the stage file; returns where it went ("" if it was not saved).
  std::string Save();
  /// The stage file of the layout as it would be saved.
  std::string StageText() const;
  /// The score target a save writes: the last won play's points, or 15 a block before.
  int TargetPoints() const;

  /// A play ended (the result popup's place): back to editing on the next frame.
  void EndPlay(bool won);
  /// Shows a line on the status bar (and writes it to the log).
  void Status(const std::string& text);

  void OnCreate() override;
  void Update() override;

 private:
  /// Builds the containers from the layout, as the Game scene builds a stage's field.
  void ShowField();
  void RefreshTexts();
  game::ObjectData* RecordAt(int x, int y);

  Mode mode_ = Mode::Edit;
  bool backRequested_ = false;
  std::string status_;
  engine::Handle<engine::Node> launcher_;
};

/// Builds the Maker scene under root.
void BuildMakerScene(engine::World& world, engine::Node& root);

}  // namespace content
