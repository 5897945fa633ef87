#include "app/KestoPopup.h"

#include <algorithm>

namespace app {

std::vector<engine::Handle<KestoPopup>>& KestoPopup::Stack() {
  static std::vector<engine::Handle<KestoPopup>> stack;
  std::erase_if(stack, [](auto& h) { return !h; });
  return stack;
}

int KestoPopup::GetPopupCount() {
  return static_cast<int>(Stack().size());
}
bool KestoPopup::IsBlackFade() {
  return !Stack().empty();
}

}  // namespace app
