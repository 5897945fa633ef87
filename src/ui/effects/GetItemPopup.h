// The reward display: whenever the player's coins or skills rise, icons fly into the
// inventory counters, which count up as they land. One display at a time collects every
// rise while it is open. While it shows, the counters on screen are lifted above its dark
// panel (or, with none on screen, it shows its own); it closes 0.5 s (real time) after its
// last flying group has landed, and reopens if a reward comes in while it is closing.
//
// Template: child 0 is the dark panel "Image_Black" (holding the display's own counters,
// "Inventory", inactive); the flying groups are added after it. The animator has the states
// "UIGetItemOpen", "UIGetItemClose" and "UIGetItemCloseInventory"; both closing states end
// in "PopupClosed", which closes the popup (AnimationControl).
#pragma once

#include <memory>
#include <vector>

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace ui {

/// The reward display popup.
class GetItemPopup : public app::KestoPopup {
 public:
  static constexpr float FIRST_DELAY = 0.4f;
  static constexpr float END_DELAY = 0.5f;

  enum class ItemType { Coin = 0, Skill1 = 1, Skill2 = 2, Skill3 = 3, Skill4 = 4 };

  /// The live display of the current world, created when there is none; nullptr when it
  /// cannot be made (no template).
  static GetItemPopup* instance();
  /// The live display, without creating one.
  static GetItemPopup* Live();

  float delayCurrent = 0;  ///< real seconds since the display started, up to FIRST_DELAY
  std::vector<engine::Handle<engine::Node>> orgParents;  ///< former parents of borrowed bars
  std::vector<engine::Handle<engine::Node>> borrowed;    ///< the borrowed bars, in order
  engine::Handle<engine::Node> Inventory;                ///< the display's own counters
  engine::Handle<engine::Node> Image_Black;              ///< the dark panel
  /// Templates of the flying groups by ItemType.
  std::shared_ptr<const engine::Node> Coin, Skill1, Skill2, Skill3, Skill4;
  bool isStart = false;
  float endTimer = END_DELAY;
  engine::Handle<engine::Animator> animator;

  /// A rise of `value` coins or skills: a flying group joins the display.
  void Init(ItemType type, int value);
  /// Flying groups still busy (active children after the panel).
  int BusyGroups() const;
  /// The closing state is playing.
  bool IsClosing() const;

  void OnBackButtonPressed() override {}
  const char* TypeName() const override { return "GetItemPopup"; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<GetItemPopup>(*this);
  }
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const engine::Node* TemplateOf(ItemType type) const;
  /// The display's start: it opens and lifts the counters on screen above its panel, or
  /// shows its own when there are none.
  void StartDisplay();
  /// Where a reward of this kind lands: its counter on the first inventory bar on show that
  /// has one, else (in the Game scene) the skill's button on the HUD, whose label is its stock;
  /// nullptr when there is none (the flight keeps its template's path).
  engine::Node* CounterOf(ItemType type) const;
  void Restore();
};

}  // namespace ui
