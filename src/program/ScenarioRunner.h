// Plays a scenario against the running application. It sits between the backend and the
// game loop: before each frame it takes the state the last frame left, moves the script on
// and adds the script's touch, back key or screenshot to what the backend brings (a window
// still delivers its own events, and closing it still ends the program). The run ends when
// the last step is done, or at the first step that fails: its line, the step and what was
// found are kept for the program to print.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/Backend.h"
#include "program/Scenario.h"

namespace engine {
class Button;
class Node;
class World;
}  // namespace engine

namespace app {

/// A backend that plays a scenario over another backend.
class ScenarioRunner : public engine::Backend {
 public:
  ScenarioRunner(engine::Backend& inner, engine::World& world, Scenario scenario);

  bool BeginFrame(engine::InputFrame& input) override;
  double FrameSeconds() override { return inner_.FrameSeconds(); }
  void Present(engine::World& world) override;
  bool SaveScreenshot(const std::string& path) override { return inner_.SaveScreenshot(path); }
  bool CaptureFrame(engine::RgbImage& out) override { return inner_.CaptureFrame(out); }
  bool SaveJpeg(const engine::RgbImage& image, const std::string& path) override {
    return inner_.SaveJpeg(image, path);
  }
  bool SetClipboardText(const std::string& text) override { return inner_.SetClipboardText(text); }

  /// Every step has been played.
  bool Done() const { return next_ >= scenario_.steps.size() && !failure_; }
  /// The failure: "file:line: step: what was found"; nothing while none happened.
  const std::optional<std::string>& Failure() const { return failure_; }
  /// The run stopped before the last step (the window closed, the frames ran out).
  std::string Unfinished() const;

  /// The node a path names in a world: its first name anywhere (the scene, then the nodes
  /// kept across scenes; an active one first), the rest below it. nullptr when none.
  static engine::Node* FindNode(engine::World& world, const std::string& path);

 private:
  /// Moves the script on as far as it goes this frame; false when it has ended.
  bool Advance(engine::InputFrame& input);
  /// Runs the current step; true when it is complete.
  bool Step(const ScenarioStep& step, engine::InputFrame& input);
  bool Fail(const ScenarioStep& step, const std::string& found);
  /// The visible, interactable button of an operation, or nullptr with why not in `why`.
  engine::Button* ButtonFor(const std::string& operation, std::string& why);
  /// What of the popups still moves (an opening or closing motion, the dim fading), "" when
  /// nothing does.
  std::string PopupsMoving();
  std::string ProfileValue(const std::string& key, bool& present);

  engine::Backend& inner_;
  engine::World& world_;
  Scenario scenario_;
  size_t next_ = 0;
  std::optional<std::string> failure_;
  // The step under way.
  bool started_ = false;
  int phase_ = 0;
  double startTime_ = 0, startReal_ = 0;
  engine::Vec2 touchAt_{};
  bool screenshotDue_ = false;
  std::string screenshotPath_;
  // The script's touch.
  bool held_ = false;
  bool touchSent_ = false;   ///< a touch or key of the script waits for the game's next step
  uint64_t touchFrame_ = 0;  ///< the game's frame count when it was sent
};

}  // namespace app
