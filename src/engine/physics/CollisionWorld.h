// The collision world: colliders (a shape, a layer mask and an enabled flag) and the queries
// the game makes against them every frame (swept circles for balls, points for touches).
// It knows nothing of nodes or tags: the caller maps ColliderIds to its own objects.
//
// Queries are const, keep no state between calls and do not allocate once the caller's
// output vector has grown to fit (the broad phase needs no scratch memory). A collider is
// tested when it is enabled and its layer mask shares a bit with the query's. Contact and
// tolerance rules are in SweepQuery.h.
//
// Broad phase: a uniform grid (UniformGrid.h) for ordinary colliders and for walls one cell
// thick, and a short list, tested by every query, for colliders too big for the grid or
// reaching outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SweepQuery.h"
#include "engine/physics/SweepTarget.h"
#include "engine/physics/UniformGrid.h"

namespace engine {

struct PreparedSweep;

/// Colliders and the queries against them.
class CollisionWorld {
 public:
  /// A world whose grid covers the play field and its surroundings in 65-unit cells.
  CollisionWorld();
  /// A world with its own grid.
  explicit CollisionWorld(const GridConfig& grid);

  /// Adds a collider; layerMask says which queries see it.
  ColliderId Add(const Shape& shape, uint32_t layerMask, bool enabled = true);
  /// Removes a collider; false when id is stale or was never issued.
  bool Remove(ColliderId id);
  /// Replaces a collider's shape (cheap: blocks move by this every frame they slide).
  bool SetShape(ColliderId id, const Shape& shape);
  /// Turns a collider on or off; a disabled collider is seen by no query.
  bool SetEnabled(ColliderId id, bool enabled);
  /// Replaces a collider's layer mask.
  bool SetLayer(ColliderId id, uint32_t layerMask);

  /// True while id names a collider of this world.
  bool Contains(ColliderId id) const;
  /// The collider's shape, or null for a stale id. Valid until the world next changes.
  const Shape* GetShape(ColliderId id) const;
  /// The collider's layer mask, or 0 for a stale id.
  uint32_t GetLayer(ColliderId id) const;
  /// Whether the collider is enabled; false for a stale id.
  bool IsEnabled(ColliderId id) const;
  /// Number of colliders.
  size_t Count() const { return count_; }

  // Ties go by the order the colliders were added, never by slot: a slot freed by a removal
  // is reused, so slots depend on everything the world held before, and the same field must
  // give the same answers whatever was played in the world before it.

  /// Appends a hit for every collider the swept circle touches, sorted by distance and then by
  /// the order the colliders were added.
  void SweepAll(const SweepQuery& query, std::vector<SweepHit>& out) const;
  /// The hit with the smallest distance (ties: the collider added first), if any.
  std::optional<SweepHit> SweepNearest(const SweepQuery& query) const;
  /// Appends, in the order they were added, every collider holding the point (boundary and
  /// tolerance included).
  void OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<ColliderId>& out) const;
  /// Appends, in the order they were added, every collider the circle overlaps or touches.
  void OverlapCircle(Vec2 center, float radius, uint32_t layerMask,
                     std::vector<ColliderId>& out) const;

  /// Checks the broad phase agrees with the colliders (for tests and the soak); on failure,
  /// names the broken property and the collider slot in *problem.
  bool Validate(std::string* problem = nullptr) const;

 private:
  friend struct CollisionWorldTamper;  // the tests break a world on purpose

  struct Slot {
    CellRange cells;
    uint32_t layerMask = 0;
    uint32_t generation = 1;
    uint64_t added = 0;  // when the collider was added: Add's running count
    bool alive = false;
    bool enabled = false;
    bool inGrid = false;
  };
  // What the broad phase reads of every candidate, packed apart from the rest.
  struct Candidate {
    Aabb bounds;
    uint32_t mask = 0;  // the layer mask while alive and enabled, else 0: seen by no query
  };

  Slot* Find(ColliderId id);
  const Slot* Find(ColliderId id) const;
  // Distance first, then the collider added first.
  bool HitBefore(const SweepHit& a, const SweepHit& b) const;
  // Sorts ids appended after `first` by the order their colliders were added.
  void SortByAdded(std::vector<ColliderId>& ids, size_t first) const;
  // The cells a collider with these bounds is filed under: the grid's own rule, and walls.
  std::optional<CellRange> CellsFor(const Aabb& bounds) const;
  void File(uint32_t index);
  void Unfile(uint32_t index);
  void UpdateMask(uint32_t index);
  // Calls visit(index) for each live, enabled collider on the mask near box.
  template <class Visit>
  void ForEachCandidate(const Aabb& box, uint32_t layerMask, Visit&& visit) const;
  // Calls onHit(index, contact) for each collider the query (prepared as sweep) touches, in no
  // particular order.
  template <class OnHit>
  void ForEachSweepHit(const SweepQuery& query, const PreparedSweep& sweep, OnHit&& onHit) const;

  UniformGrid grid_;
  std::vector<Slot> slots_;
  std::vector<Candidate> candidates_;  // by slot
  std::vector<SweepTarget> targets_;   // by slot: the shape and its narrow-phase form
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> outsideGrid_;  // live colliders not filed in the grid
  size_t count_ = 0;
  uint64_t addCount_ = 0;
};

}  // namespace engine
