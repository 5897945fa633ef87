// The properties an animation track can drive: a node's transform and activation, the
// colour, alpha and fill of the image or text on that node, and the alpha and
// interactability of the group it heads (CanvasGroup).
#pragma once

namespace engine {

/// A value an animation track writes each frame.
enum class AnimProperty {
  PositionX,          ///< local position x
  PositionY,          ///< local position y
  ScaleX,             ///< local scale x
  ScaleY,             ///< local scale y
  Scale,              ///< local scale x and y together
  Rotation,           ///< local rotation in degrees
  Active,             ///< node active when the value is >= 0.5
  ImageAlpha,         ///< alpha of the node's Image
  ImageColorR,        ///< red of the node's Image
  ImageColorG,        ///< green of the node's Image
  ImageColorB,        ///< blue of the node's Image
  ImageFill,          ///< fill amount of the node's Image
  ImageEnabled,       ///< node's Image enabled when the value is >= 0.5
  TextAlpha,          ///< alpha of the node's Text
  TextColorR,         ///< red of the node's Text
  TextColorG,         ///< green of the node's Text
  TextColorB,         ///< blue of the node's Text
  GroupAlpha,         ///< alpha of the node's CanvasGroup (all drawn at and below it)
  GroupInteractable,  ///< node's CanvasGroup interactable when the value is >= 0.5
};

/// True for the properties that live on the node's Image.
constexpr bool IsImageProperty(AnimProperty p) {
  return p >= AnimProperty::ImageAlpha && p <= AnimProperty::ImageEnabled;
}
/// True for the properties that live on the node's Text.
constexpr bool IsTextProperty(AnimProperty p) {
  return p >= AnimProperty::TextAlpha && p <= AnimProperty::TextColorB;
}
/// True for the properties that live on the node's CanvasGroup.
constexpr bool IsGroupProperty(AnimProperty p) {
  return p == AnimProperty::GroupAlpha || p == AnimProperty::GroupInteractable;
}

}  // namespace engine
