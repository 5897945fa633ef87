// The contact sheet (`volley --screenshot-all DIR`): the application plays from its first
// start as usual, and once it reaches stage 1 the sheet takes over, saving one screenshot of
// every scene and of every popup over the scene it opens in: the Splash scene's logo on the
// way, the Game scene (stage 1) and its popups, the Menu scene and its popups, the Maker. Each
// popup is built from its template under the popup layer, left to finish opening, saved and closed.
// Then the program ends. A backend over the window, as the scenario player is.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Backend.h"

namespace engine {
class World;
}

namespace app {

/// Plays the contact sheet over another backend.
class ContactSheet : public engine::Backend {
 public:
  ContactSheet(engine::Backend& inner, engine::World& world, std::string folder);

  bool BeginFrame(engine::InputFrame& input) override;
  double FrameSeconds() override { return inner_.FrameSeconds(); }
  void Present(engine::World& world) override;
  bool SaveScreenshot(const std::string& path) override { return inner_.SaveScreenshot(path); }
  bool CaptureFrame(engine::RgbImage& out) override { return inner_.CaptureFrame(out); }

  /// The files written so far, in order.
  const std::vector<std::string>& Written() const { return written_; }
  /// Shots that could not be saved.
  const std::vector<std::string>& Failed() const { return failed_; }
  /// Every shot has been taken.
  bool Done() const { return done_; }

  /// The popups of the sheet: template field and the scene it is shown over.
  struct Shot {
    std::string name;   ///< file name without ".png"
    std::string scene;  ///< "Game", "Menu", "Splash" or "Maker"
    std::string popup;  ///< the popup's template field; "" for the scene alone
  };
  static std::vector<Shot> Plan();

 private:
  bool Advance();
  void OpenPopup(const std::string& field);
  void CloseTop();

  engine::Backend& inner_;
  engine::World& world_;
  std::string folder_;
  std::vector<Shot> plan_;
  size_t next_ = 0;
  int wait_ = 0;   // frames left before the current shot
  int phase_ = 0;  // 0: reach the scene, 1: open, 2: shoot, 3: close
  bool started_ = false;
  bool due_ = false;  // a screenshot after this frame's present
  std::string dueName_;
  bool splashTaken_ = false;  // the logo of the first start
  int logoFrames_ = 0;
  bool done_ = false;
  std::vector<std::string> written_, failed_;
};

}  // namespace app
