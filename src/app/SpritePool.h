// The registry of sprites by field name ("BLOCK_GREENLIGHT", "BLOCK_REDLIGHT", ...). The
// game's sprites are painted by code and registered under their field names, so a field name
// is the sprite's name.
#pragma once

#include <string>

namespace app {

/// Sprite names by field name.
struct SpritePool {
  static const std::string& Get(const std::string& field) { return field; }
};

}  // namespace app
