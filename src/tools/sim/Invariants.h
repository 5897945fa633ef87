// Invariants of a game in play, checked by the soak (and the simulator) after every volley
// and every stage. Each check is a named function returning what is wrong (empty when all is
// well); more checks (the profile's, say) join by adding themselves to the set. A volley
// watch follows one volley from the aim to the settled field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace game {
class BlockScript;
}

namespace tools {

class PlaySession;

/// When a check runs.
enum class CheckPoint { AfterVolley, AfterStage };

/// A set of named checks.
class InvariantChecker {
 public:
  using Check = std::function<std::string(PlaySession&)>;

  /// The checks of the play field: ball counts and the launcher's count, the launch point,
  /// one block per cell, balls home; the special gauge's points (never negative) and what it
  /// shows, coins and skill stock never negative, the skill bar up between volleys with the
  /// stock on its buttons.
  static InvariantChecker FieldChecks();

  void Add(CheckPoint when, std::string name, Check check);
  /// Runs the checks of a point; returns "name: problem" for each that failed.
  std::vector<std::string> Run(CheckPoint when, PlaySession& session) const;

 private:
  struct Entry {
    CheckPoint when;
    std::string name;
    Check check;
  };
  std::vector<Entry> checks_;
};

/// Follows one volley: made just before the aim, told about every frame until the field has
/// settled, then asked what went wrong. It checks that the volley fired as many balls as the
/// launcher showed, that no ball in flight went past a side wall, that no ball touched a block
/// out of the balls' reach and that the game logged no error meanwhile.
class VolleyWatch {
 public:
  explicit VolleyWatch(PlaySession& session);
  ~VolleyWatch();
  VolleyWatch(const VolleyWatch&) = delete;
  VolleyWatch& operator=(const VolleyWatch&) = delete;
  /// After every frame of the volley.
  void Frame(PlaySession& session);
  /// Once the field has settled: lets the balls of a stage that has just ended come home
  /// (watching them), then returns "name: problem" for each check that failed.
  std::vector<std::string> Finish(PlaySession& session);
  int Fired() const { return fired_; }
  /// The player ended the volley early (end-move, rewind): fewer balls may be fired.
  void CutShort() { cutShort_ = true; }
  /// Frames Finish ran to bring the balls home.
  uint64_t FinishFrames() const { return finishFrames_; }

 private:
  struct Waiting {
    engine::Handle<game::BlockScript> block;
    int life;
  };
  int shown_ = 0;             ///< the launcher's count when the aim was taken
  std::vector<char> active_;  ///< ball nodes active at the last look
  int fired_ = 0;
  bool cutShort_ = false;
  std::vector<Waiting> waiting_;
  uint64_t finishFrames_ = 0;
  float pastWall_ = 0;  ///< farthest from the middle a ball in flight was past the walls
  std::vector<std::string> errors_;  ///< error lines the game logged during the volley
  int sink_ = -1;
};

/// The number the launcher's count shows ("x12": 12), 0 when it is empty or unreadable.
int LauncherCount(PlaySession& session);

}  // namespace tools
