// The menu's painted sprites: stage button faces, stars, lock, prize box, option icons.
#pragma once

namespace content {

/// The lock mark of a locked stage (not one of the sprite pool's fields).
inline constexpr const char* kLockSprite = "MENU_LOCK";

/// Registers the painters of the menu's sprites with the sprite library (once).
void RegisterMenuSprites();

}  // namespace content
