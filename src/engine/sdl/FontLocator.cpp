#include "engine/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <utility>

namespace engine {
namespace {

// The font fontconfig matches for a family (may be empty) and a language (may be empty).
FontFace Match(const char* family, const char* lang) {
  FontFace face;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return face;
  if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (lang) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      face.path = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
      FcLangSet* langs = nullptr;
      if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs)
        face.korean =
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ko")) == FcLangEqual;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return face;
}

}  // namespace

FontFace LocateFont() {
  if (!FcInit()) return {};
  FontFace fallback;
  // fontconfig always answers with something; a face that lacks Korean is kept only as the
  // last resort so labels still show their Latin digits.
  for (auto [family, lang] : {std::pair<const char*, const char*>{"Noto Sans CJK KR", "ko"},
                              {nullptr, "ko"},
                              {"sans-serif", nullptr}}) {
    FontFace face = Match(family, lang);
    if (face.path.empty()) continue;
    if (face.korean) return face;
    if (fallback.path.empty()) fallback = face;
  }
  return fallback;
}

}  // namespace engine
