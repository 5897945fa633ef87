#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// The scrolling list a button is in: the nearest ScrollView above it, nullptr for none.
ScrollView* ListOf(const Button& b) {
  for (Node* n = b.GetNode()->Parent(); n; n = n->Parent())
    if (auto* view = n->GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) return view;
  return nullptr;
}

// A list scrolls on in steps of this share of its viewport, until a button shows.
constexpr float kScrollStep = 0.25f;
constexpr int kMaxScrollSteps = 64;

}  // namespace

Vec2 KeyFocus::ScreenCentre(const Button& b) const {
  return world_.GetCamera().SceneToScreen(b.GetNode()->ScenePosition().xy());
}

bool KeyFocus::Pressable(Button& b) const {
  if (b.IsDestroyed() || !b.IsActiveAndEnabled() || !b.Interactable() || !b.HasClicks())
    return false;
  const Vec2 size = b.HitSize();
  if (size.x <= 0 || size.y <= 0) return false;
  const Vec2 screen = ScreenCentre(b);
  const Vec2 bounds = world_.GetCamera().screenSize;
  if (screen.x < 0 || screen.y < 0 || screen.x > bounds.x || screen.y > bounds.y) return false;
  return world_.ButtonAt(b.GetNode()->ScenePosition().xy()) == &b;
}

std::vector<Button*> KeyFocus::Order() const {
  std::vector<Button*> all;
  world_.PersistentRoot().GetComponentsInChildren<Button>(all);
  world_.SceneRoot().GetComponentsInChildren<Button>(all);
  struct Entry {
    Button* button;
    Vec2 at;
    int row;
  };
  std::vector<Entry> shown;
  for (Button* b : all)
    if (Pressable(*b)) shown.push_back({b, ScreenCentre(*b), 0});
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Entry& a, const Entry& b) { return a.at.y < b.at.y; });
  // Rows: a row takes the centres within kRowPixels below its first one.
  int row = -1;
  float rowTop = 0;
  for (Entry& e : shown) {
    if (row < 0 || e.at.y - rowTop > kRowPixels) {
      ++row;
      rowTop = e.at.y;
    }
    e.row = row;
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Entry& a, const Entry& b) {
    return a.row != b.row ? a.row < b.row : a.at.x < b.at.x;
  });
  std::vector<Button*> order;
  order.reserve(shown.size());
  for (const Entry& e : shown) order.push_back(e.button);
  return order;
}

Button* KeyFocus::Focused() const {
  Button* b = focused_.Get();
  return b && Pressable(*b) ? b : nullptr;
}

void KeyFocus::Move(bool backwards) {
  const std::vector<Button*> order = Order();
  if (order.empty()) {
    focused_.Reset();
    return;
  }
  // Leaving a covered button for the popup over it: it takes the focus back when the
  // popup has gone.
  if (Button* covered = focused_.Get(); covered && !Pressable(*covered))
    behind_.push_back(focused_);
  const auto at = std::find(order.begin(), order.end(), focused_.Get());
  const long n = static_cast<long>(order.size());
  long i;
  if (at == order.end())
    i = backwards ? n - 1 : 0;
  else
    i = ((at - order.begin()) + (backwards ? n - 1 : 1)) % n;
  Button* b = order[static_cast<size_t>(i)];
  // Leaving a scrolling list that has more beyond what it shows: it scrolls on instead.
  if (at != order.end())
    if (ScrollView* list = ListOf(**at); list && ListOf(*b) != list)
      if (Button* next = ScrollOn(**at, backwards)) b = next;
  focused_.Reset(b);
  std::string path = b->GetNode()->Name();
  for (const Node* p = b->GetNode()->Parent(); p && p->Parent(); p = p->Parent())
    path = p->Name() + "/" + path;
  log::Info("Key focus on " + path + (b->operation.empty() ? "" : " (" + b->operation + ")"));
}

Button* KeyFocus::ScrollOn(Button& focused, bool backwards) {
  ScrollView* list = ListOf(focused);
  // Forward is down a vertical list (its content moves up) and right along a horizontal one.
  const Vec2 step = list->vertical ? Vec2{0, list->viewportSize.y * kScrollStep}
                                   : Vec2{-list->viewportSize.x * kScrollStep, 0};
  Handle<Button> from(&focused);
  const Vec2 start = list->ContentPosition();
  // Nothing to press further on (the stages after it locked, say): the list stays as it was.
  auto stay = [&]() -> Button* {
    list->SetContentPosition(start);
    return nullptr;
  };
  for (int i = 0; i < kMaxScrollSteps; ++i) {
    const Vec2 was = list->ContentPosition();
    list->SetContentPosition(backwards ? was - step : was + step);
    if (list->ContentPosition() == was) return stay();  // at its end
    Button* left = from.Get();
    if (!left) return stay();
    // The nearest button of the list past the one left, in reading order on the screen now
    // (the one left may have scrolled out of sight).
    const Vec2 mark = ScreenCentre(*left);
    auto past = [&](const Button& b) {
      const Vec2 c = ScreenCentre(b);
      const float along = list->vertical ? c.y - mark.y : c.x - mark.x;
      const float across = list->vertical ? c.x - mark.x : c.y - mark.y;
      const float d = std::fabs(along) <= kRowPixels ? across : along;
      return backwards ? d < 0 : d > 0;
    };
    const std::vector<Button*> order = Order();
    if (backwards) {
      for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it != left && ListOf(**it) == list && past(**it)) return *it;
    } else {
      for (Button* b : order)
        if (b != left && ListOf(*b) == list && past(*b)) return b;
    }
  }
  return stay();
}

void KeyFocus::Clear() {
  focused_.Reset();
  behind_.clear();
}

void KeyFocus::Restore() {
  if (Button* f = focused_.Get(); f && Pressable(*f)) return;
  for (size_t i = behind_.size(); i-- > 0;) {
    Button* b = behind_[i].Get();
    if (b && Pressable(*b)) {
      focused_.Reset(b);
      behind_.resize(i);
      return;
    }
  }
}

void KeyFocus::Apply(InputFrame& input) {
  Restore();
  if (tapUpDue_) {
    // The second frame of a keyboard tap: the touch goes up where it went down.
    tapUpDue_ = false;
    input.touchUp = true;
    input.touchHeld = true;
    input.touchPosition = tapAt_;
    return;
  }
  if (input.touchDown) Clear();  // the player went back to the mouse or a finger
  const int key = input.keyPressed;
  if (key == 0) return;
  if (keys::HeldBit(key) != 0) {
    Clear();
    return;
  }
  if (key == keys::kTab) {
    Move(input.shiftHeld);
    input.keyPressed = 0;
    return;
  }
  if (!keys::IsConfirm(key) || input.touchHeld) return;
  Button* b = Focused();
  if (!b) return;  // gone or covered: the key is the game's
  tapAt_ = ScreenCentre(*b);
  input.keyPressed = 0;
  input.touchDown = true;
  input.touchHeld = true;
  input.touchPosition = tapAt_;
  tapUpDue_ = true;
}

}  // namespace engine
