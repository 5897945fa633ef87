// Small helpers shared by the reward popups: finding a part of a popup by name, the texts
// shown by term, and a rewarded video whose reward is given once, in its world.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace profile::rewards {

/// The button on the node of that name below n, or nullptr.
engine::Button* ButtonIn(engine::Node& n, std::string_view name);
/// The text on the node of that name below n, or nullptr.
engine::Text* TextIn(engine::Node& n, std::string_view name);
/// The text of a term in the current language (the term itself without a localization).
std::string Term(const std::string& term);
/// Asks the ads manager for a rewarded video: `onSuccess` runs at most once, when the reward
/// is earned, with the asking world current.
void ShowRewardVideo(const std::string& placement, std::function<void()> onSuccess);

}  // namespace profile::rewards
