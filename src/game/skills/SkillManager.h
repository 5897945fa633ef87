// The four skills and the special (shock-ball) gauge. Between volleys the player spends a
// skill from the profile's stock (free in the skill's own tutorial stage, or when granted as
// the last-chance bonus): halve every block's life, lift the field one row, build a bumper
// row at the bottom, or fire a beam through a column of the lowest row. The special button
// arms a shock volley once the gauge is full. Its node is the HUD's skill bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "game/field/FieldTypes.h"

namespace game {

/// The skills and the gauge's points.
class SkillManager : public engine::SceneInstance<SkillManager> {
 public:
  /// Gauge points. Not capped: what the gauge shows is (UIManager).
  int specialGauge = 0;

  const char* TypeName() const override { return "SkillManager"; }

  /// Skill 1: every block in view loses half its life, rounded down.
  void Skill_MakeLifeHalf(bool bonusItem);
  /// Skill 2: blocks and items move up one row; the top row is cleared.
  void Skill_MoveUpAllBlock(bool bonusItem);
  /// Skill 3: four one-hit blocks at the bottom, on the side away from the launch point (once
  /// the skill's animation has played).
  void Skill_MakeSafetyZone(bool bonusItem);
  /// Skill 4: a vertical beam through a column of the lowest row with breakable blocks.
  void Skill_DeleteOneLine(bool bonusItem);
  /// Skill n (1..4) as its button or the last-chance bonus calls it; other numbers do nothing.
  void UseSkill(int n, bool bonusItem);
  /// Arms a shock volley: the gauge empties and the launcher sparkles once the animation ends.
  void Skill_SpecialBall();
  /// Skill 2's stock spent on scattering items instead (no mission, no tutorial exemption).
  void Skill_CreateItems();

  /// Skill 3's safety zone: four one-hit blocks on the bottom row, x = 2..5 (right) or
  /// x = -2..-5 (left), linked to each other and to the blocks above them.
  void MakeSafetyZoneOnRight();
  void MakeSafetyZoneOnLeft();
  /// The skill-3 animation is on its way to the field.
  bool IsSkill3AnimationPlaying() const;

  /// Gauge points = set (never below 0); the gauge's shown fraction follows.
  void SetSpecialGauge(int set);
  /// Gauge points += add (never below 0); the gauge's shown fraction follows.
  void AddSpecialGauge(int add);

  /// Whether some block on row 6 or lower lies on the line of an item laser of `type` on
  /// cell (x, y) (a bomb: the 3 × 3 cells around it). False for other items.
  static bool CheckBlockByItem(ItemType type, int x, int y);

  /// The tutorial stage in which skill n (1..4) is free, and the special gauge shows full.
  static int TutorialStage(int n);

 private:
  /// The steps every skill shares before its effect: false when it stops (the store opened
  /// for an empty stock).
  bool BeginSkill(int n, bool bonusItem);
  /// The skill bar is refreshed while the player may aim.
  static void RefreshSkillBar();
};

}  // namespace game
