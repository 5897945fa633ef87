/*
 * Expands the enumeration lists into name tables and looks names up by value, with compile-time
 * checks that values and table positions agree.
 */
#include "game/field/FieldTypes.h"

#include <cstddef>

namespace game {
namespace {

#define VOLLEY_ENUM_NAME(name, value) #name,
#define VOLLEY_ENUM_NUMBER(name, value) value,

constexpr const char* kPhaseNames[] = {VOLLEY_PHASES(VOLLEY_ENUM_NAME)};
constexpr const char* kBlockTypeNames[] = {VOLLEY_BLOCK_TYPES(VOLLEY_ENUM_NAME)};
constexpr const char* kItemTypeNames[] = {VOLLEY_ITEM_TYPES(VOLLEY_ENUM_NAME)};

// A value is its name's index: the lists must count up from 0.
template <std::size_t N>
constexpr bool CountsFromZero(const int (&values)[N]) {
  // Values 0, 1, 3 would fail at index 2, stopping the build before later names could shift.
  for (std::size_t i = 0; i < N; ++i)
    if (values[i] != static_cast<int>(i)) return false;
  return true;
}
constexpr int kPhaseNumbers[] = {VOLLEY_PHASES(VOLLEY_ENUM_NUMBER)};
constexpr int kBlockTypeNumbers[] = {VOLLEY_BLOCK_TYPES(VOLLEY_ENUM_NUMBER)};
constexpr int kItemTypeNumbers[] = {VOLLEY_ITEM_TYPES(VOLLEY_ENUM_NUMBER)};
static_assert(CountsFromZero(kPhaseNumbers) && CountsFromZero(kBlockTypeNumbers) &&
              CountsFromZero(kItemTypeNumbers));

// N comes from the table itself, so the bound follows the list: with 24 block types, 23 gives
// "LightBlock", while 24 or -1, possible through a cast from a stored number, gives "?".
template <class E, std::size_t N>
const char* NameOf(E value, const char* const (&names)[N]) {
  const int i = static_cast<int>(value);
  return i >= 0 && i < static_cast<int>(N) ? names[i] : "?";
}

}  // namespace

const char* PhaseName(Phase p) {
  return NameOf(p, kPhaseNames);
}

const char* BlockTypeName(BlockType t) {
  return NameOf(t, kBlockTypeNames);
}

const char* ItemTypeName(ItemType t) {
  return NameOf(t, kItemTypeNames);
}

}  // namespace game
