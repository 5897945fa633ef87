// Runs the timed sequences of a world: start, stop by handle, advance once per frame.
// A sequence started by a behaviour stops by itself when that behaviour is destroyed or its
// node becomes inactive, as a game object's sequences do.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"

namespace engine {

class Component;

/// Identifies a running sequence; 0 is "none".
struct SequenceId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const SequenceId&) const = default;
};

/// The scheduler of timed sequences.
class SequenceRunner {
 public:
  ~SequenceRunner();

  /// Starts a sequence: it runs now up to its first wait. owner may be null.
  SequenceId Start(Sequence seq, Component* owner, uint64_t frame);
  /// Stops a running sequence; stopping a finished or unknown one does nothing.
  void Stop(SequenceId id);
  void StopAll();
  bool IsRunning(SequenceId id) const;
  size_t Count() const { return entries_.size(); }

  /// Advances every sequence by one frame.
  void Tick(double dt, double realDt, uint64_t frame);

 private:
  struct Entry {
    uint64_t id;
    Sequence::Handle handle;
    Handle<Component> owner;
    bool hasOwner;
  };
  static bool Step(Sequence::Handle h, double dt, double realDt, uint64_t frame);
  static bool Resume(Sequence::Handle h, uint64_t frame);
  bool OwnerGone(const Entry& e) const;

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
};

}  // namespace engine
