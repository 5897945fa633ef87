// Finds the font the game's texts are drawn with through fontconfig: a face that covers
// Korean (Noto Sans CJK KR, the Korean face of the Noto CJK collection), else whatever font
// fontconfig offers. Collections (.ttc) hold several faces: the index says which.
#pragma once

#include <string>

namespace engine {

/// A font file and the face inside it.
struct FontFace {
  std::string path;     ///< empty when no font was found
  int index = 0;        ///< face index inside a collection
  bool korean = false;  ///< fontconfig says the face covers Korean
};

/// The best face for Korean text, a fallback face, or an empty path.
FontFace LocateFont();

}  // namespace engine
