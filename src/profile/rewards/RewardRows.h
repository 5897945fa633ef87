// The rows of the missions popup's three lists, as their views take them from the layout:
// the first rows of the scroll content, each with "Text" under "Text_Title", "Image_Gauge"
// and "Text_Progress" under "Area_Progress", "Image_Prize" and "Text_Count" under
// "Area_Prize", the button "Button_Claim" and its label "Text_Claim" (a row may leave any
// out). Also the small text helpers the reward popups share.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Button;
class Image;
class Node;
class ScrollView;
class Text;
}  // namespace engine

namespace profile::rewards {

/// One row of a list.
struct RewardRow {
  engine::Handle<engine::Node> node;
  engine::Handle<engine::Text> title, progress, count, claimLabel;
  engine::Handle<engine::Image> gauge, prize;
  engine::Handle<engine::Button> claim;

  /// Writes the row: title, gauge fill (0..1), progress text.
  void Show(const std::string& titleText, float fill, const std::string& progressText);
  /// The prize picture (a sprite pool field) and its amount text, shown.
  void ShowPrize(const std::string& sprite, const std::string& amount);
  /// The claim button: pressable with its label, or not.
  void ShowClaim(bool pressable, const std::string& label);
};

/// How opaque a button that cannot be pressed is drawn.
inline constexpr float kFadedButton = 0.4f;
/// A button pressable or not, drawn faded when not.
void ShowPressable(engine::Button* button, bool pressable);
/// The scroll view of a list's node (its own or the first below it), or nullptr.
engine::ScrollView* ScrollOf(engine::Node& list);
/// The first `count` children of the list's scroll content ("Content"), as rows.
std::vector<RewardRow> TakeRows(engine::Node& list, size_t count);
/// A term's text in the current language, with "{0}" replaced by `value` when given.
std::string Term(const std::string& term, const std::string& value = "");

}  // namespace profile::rewards
