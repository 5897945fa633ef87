// Invariants of a game in play, checked by the soak after every volley and every stage.
// Each check is a named function returning what is wrong (empty when all is well); more
// checks (the profile's, say) join by adding themselves to the set.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tools {

class PlaySession;

/// When a check runs.
enum class CheckPoint { AfterVolley, AfterStage };

/// A set of named checks.
class InvariantChecker {
 public:
  using Check = std::function<std::string(PlaySession&)>;

  /// The checks of the play field: ball counts, one block per cell, balls home.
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

}  // namespace tools
