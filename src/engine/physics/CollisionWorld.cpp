// Collider bookkeeping, broad phase filing and the queries.
#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/ShapeSweep.h"
#include "engine/physics/Tolerance.h"

namespace engine {
namespace {

// The longest wall filed in the grid, in cells.
constexpr int kMaxWallCells = 256;

// Float rounding of the sweep's end point is far below this.
constexpr float kBoundsSlack = 1e-3f;

// Box around the whole path of the swept circle. The end point is computed in double and then
// rounded to float, and the slack covers that rounding.
Aabb SweepBounds(const PreparedSweep& s) {
  const Vec2d end = s.origin + s.direction * s.distance;
  return Inflated(BoundsOf(s.floatOrigin, end.ToFloat()),
                  static_cast<float>(s.reach) + kBoundsSlack);
}

// The same bounds made from the query in float, with a fast reciprocal square root, so that the
// broad phase need not wait for the exact normalisation (a square root and then a division) the
// narrow phase uses. Widened by far more than the estimate's error (under 4e-4 of the length)
// and the rounding; a wider box only lets through candidates the exact tests then turn away.
// Inlined by force: both sweeps call it, so the compiler would otherwise keep it apart.
[[gnu::always_inline]] inline Aabb QuickSweepBounds(const SweepQuery& q, const PreparedSweep& s) {
  const Vec2 d = q.direction;
  const float length2 = d.x * d.x + d.y * d.y;
  // Single & evaluates all four comparisons without branching between them. A NaN in any of them
  // compares false and so takes the exact path as well.
  const bool usual =
      (s.distance > 0) & (length2 > 1e-20f) & (length2 < 1e20f) & (q.distance < 1e6f);
  if (!usual) return SweepBounds(s);  // no motion, or far from the usual scale
#if defined(__SSE__)
  const float inverseLength = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(length2)));
#else
  const float inverseLength = 1 / std::sqrt(length2);
#endif
  // The direction need not be a unit vector. With direction (3, 4) and distance 10, length2 is 25,
  // the inverse about 0.2 and the scale about 2, so the end lies near (6, 8) from the origin.
  const float scale = q.distance * inverseLength;
  const Vec2 end{q.origin.x + d.x * scale, q.origin.y + d.y * scale};
  const float magnitude = std::abs(q.origin.x) + std::abs(q.origin.y) + q.distance;
  // The last term grows with the coordinates, as the errors do. From origin (300, 400) over
  // distance 1000 the magnitude is 1700 and adds 1.7, while the estimate can be off by about 0.4.
  const float margin = q.radius + (kContactTolerance + kBoundsSlack) + magnitude * 1e-3f;
  return Inflated(BoundsOf(q.origin, end), margin);
}

// Bit for bit, so that shapes with NaN in them compare equal to themselves.
bool Same(Vec2d a, Vec2d b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether a kept narrow-phase form is the one the shape gives (slides reuse parts of it).
bool SameForm(const SweepTarget& a, const SweepTarget& b) {
  if (a.form != b.form || !Same(a.center, b.center) || !Same(a.half, b.half) ||
      !Same(a.boundsCenter, b.boundsCenter) || !Same(a.boundsHalf, b.boundsHalf)) {
    return false;
  }
  // The outline is compared for polygons only; other forms are settled by the fields above.
  if (a.form != SweepForm::Polygon) return true;
  if (a.outline.count != b.outline.count) return false;
  for (int i = 0; i < a.outline.count; ++i) {
    if (!Same(a.outline.vertices[i], b.outline.vertices[i]) ||
        !Same(a.outline.normals[i], b.outline.normals[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

CollisionWorld::CollisionWorld() : CollisionWorld(GridConfig{}) {}

CollisionWorld::CollisionWorld(const GridConfig& grid) : grid_(grid) {}

// A strict total order over the hits of one sweep: each live collider has its own added number, so
// two hits never tie and the result can't depend on the order of visiting.
bool CollisionWorld::HitBefore(const SweepHit& a, const SweepHit& b) const {
  if (a.distance != b.distance) return a.distance < b.distance;
  return slots_[a.collider.index].added < slots_[b.collider.index].added;
}

void CollisionWorld::SortByAdded(std::vector<ColliderId>& ids, size_t first) const {
  // Entries before first belong to the caller and stay where they are. The added numbers are
  // unique, so an unstable sort still gives one fixed order.
  std::sort(
      ids.begin() + static_cast<std::ptrdiff_t>(first), ids.end(),
      [&](ColliderId a, ColliderId b) { return slots_[a.index].added < slots_[b.index].added; });
}

CollisionWorld::Slot* CollisionWorld::Find(ColliderId id) {
  // Shares the const lookup. Casting const away is allowed because this overload runs on a
  // non-const world.
  return const_cast<Slot*>(std::as_const(*this).Find(id));
}

const CollisionWorld::Slot* CollisionWorld::Find(ColliderId id) const {
  // An id from a larger world may point past the end. A stale id fails on the generation, and so
  // does the default id, because slots start at generation 1 and never hold 0.
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}

std::optional<CellRange> CollisionWorld::CellsFor(const Aabb& bounds) const {
  if (const std::optional<CellRange> cells = grid_.CellsFor(bounds)) return cells;
  // A wall one cell thick is filed all along, however long: otherwise every sweep tests it.
  const std::optional<CellRange> cells = grid_.CellsFor(bounds, kMaxWallCells);
  // Only a range one column or one row wide passes. A block 3 cells by 100 that the first call
  // refused goes to the outside list instead of filling 300 cells.
  if (cells && (cells->column0 == cells->column1 || cells->row0 == cells->row1)) return cells;
  return std::nullopt;
}

// Reads the bounds from candidates_, so they must be up to date before the call. The cells are
// remembered in the slot because Unfile needs exactly the same range later.
void CollisionWorld::File(uint32_t index) {
  Slot& s = slots_[index];
  const Aabb& bounds = candidates_[index].bounds;
  if (const std::optional<CellRange> cells = CellsFor(bounds)) {
    s.inGrid = true;
    s.cells = *cells;
    grid_.Insert(index, *cells);
  } else {
    s.inGrid = false;
    outsideGrid_.push_back(index);
  }
}

// Works from the cells stored at filing time, not from the current bounds, so it still finds the
// old entries after SetShape has written new bounds.
void CollisionWorld::Unfile(uint32_t index) {
  Slot& s = slots_[index];
  if (s.inGrid) {
    grid_.Erase(index, s.cells);
  } else {
    // The last entry fills the gap, which changes the list's order. That is harmless to results,
    // since the queries order their answers by HitBefore or SortByAdded.
    const auto it = std::find(outsideGrid_.begin(), outsideGrid_.end(), index);
    if (it != outsideGrid_.end()) {
      *it = outsideGrid_.back();
      outsideGrid_.pop_back();
    }
  }
  s.inGrid = false;
}

void CollisionWorld::UpdateMask(uint32_t index) {
  const Slot& s = slots_[index];
  // Folds alive, enabled and layer into one number, so the broad phase rejects with a single test.
  // It must be called after a change to any of the three.
  candidates_[index].mask = s.alive && s.enabled ? s.layerMask : 0;
}

// Takes the most recently freed slot if there is one. A reused slot keeps the generation that
// Remove advanced, so ids of its former collider stay stale.
ColliderId CollisionWorld::Add(const Shape& shape, uint32_t layerMask, bool enabled) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    // The three vectors share one index and must grow together.
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    candidates_.emplace_back();
    targets_.emplace_back();
  }
  Slot& s = slots_[index];
  candidates_[index].bounds = Bounds(shape);
  SetSweepTarget(targets_[index], shape, candidates_[index].bounds);
  s.layerMask = layerMask;
  s.enabled = enabled;
  s.alive = true;
  // The count never goes back, so a collider in a reused slot still ranks after those added before
  // it.
  s.added = ++addCount_;
  UpdateMask(index);
  File(index);
  ++count_;
  return {index, s.generation};
}

bool CollisionWorld::Remove(ColliderId id) {
  Slot* s = Find(id);
  if (!s) return false;
  // Unfiling comes first, while the slot still describes where the collider is filed. Clearing the
  // mask afterwards keeps the free slot out of queries.
  Unfile(id.index);
  s->alive = false;
  UpdateMask(id.index);
  // Advancing the generation makes every id handed out for this collider stale at once.
  if (++s->generation == 0) s->generation = 1;  // 0 never names a collider
  freeSlots_.push_back(id.index);
  --count_;
  return true;
}

bool CollisionWorld::SetShape(ColliderId id, const Shape& shape) {
  Slot* s = Find(id);
  if (!s) return false;
  const Aabb bounds = Bounds(shape);
  candidates_[id.index].bounds = bounds;
  SetSweepTarget(targets_[id.index], shape, bounds);
  // A slide within the same cells touches no cell list.
  if (s->inGrid) {
    // Bounds and target are already replaced above, so if the cells are equal nothing is left to
    // do. A collider on the outside list is always refiled, as its new bounds may fit the grid.
    const std::optional<CellRange> cells = CellsFor(bounds);
    if (cells && *cells == s->cells) return true;
  }
  // Unfile must run before File, which overwrites the stored cells that Unfile needs.
  Unfile(id.index);
  File(id.index);
  return true;
}

bool CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
  Slot* s = Find(id);
  if (!s) return false;
  // The collider stays filed while disabled; only its mask drops to 0. Moving it meanwhile keeps
  // the filing current, so enabling it again needs no refiling.
  s->enabled = enabled;
  UpdateMask(id.index);
  return true;
}

bool CollisionWorld::SetLayer(ColliderId id, uint32_t layerMask) {
  Slot* s = Find(id);
  if (!s) return false;
  s->layerMask = layerMask;
  UpdateMask(id.index);
  return true;
}

bool CollisionWorld::Contains(ColliderId id) const {
  return Find(id) != nullptr;
}

const Shape* CollisionWorld::GetShape(ColliderId id) const {
  // Points into targets_, so an Add that grows the vector leaves it dangling.
  return Find(id) ? &targets_[id.index].shape : nullptr;
}

uint32_t CollisionWorld::GetLayer(ColliderId id) const {
  const Slot* s = Find(id);
  return s ? s->layerMask : 0;
}

bool CollisionWorld::IsEnabled(ColliderId id) const {
  const Slot* s = Find(id);
  return s && s->enabled;
}

template <class Visit>
void CollisionWorld::ForEachCandidate(const Aabb& box, uint32_t layerMask, Visit&& visit) const {
  // A collider needs one common layer bit: mask 6 is seen by a query with 4 (6 & 4 = 4) but not by
  // one with 1. The bounds are then checked, because sharing a cell does not mean touching the
  // box.
  const auto consider = [&](uint32_t index) {
    const Candidate& c = candidates_[index];
    if ((c.mask & layerMask) != 0 && Overlaps(box, c.bounds)) visit(index);
  };
  grid_.ForEachNear(box, consider);
  for (const uint32_t index : outsideGrid_) consider(index);
}

// Runs the tests from cheapest to dearest: mask and float box first, then MayTouch on the target's
// bounds, and SweepShape only for what remains. Reporting order follows the filing, so callers
// must do their own ordering.
template <class OnHit>
void CollisionWorld::ForEachSweepHit(const SweepQuery& query, const PreparedSweep& sweep,
                                     OnHit&& onHit) const {
  const uint32_t layerMask = query.layerMask;
  const Aabb box = QuickSweepBounds(query, sweep);
  const auto consider = [&](uint32_t index) {
    const Candidate& c = candidates_[index];
    if ((c.mask & layerMask) == 0 || !Overlaps(box, c.bounds)) return;
    const SweepTarget& t = targets_[index];
    if (!MayTouch(t.boundsCenter, t.boundsHalf, sweep)) return;
    ShapeContact contact;
    if (SweepShape(t, sweep, contact)) onHit(index, contact);
  };
  grid_.ForEachNear(box, consider);
  for (const uint32_t index : outsideGrid_) consider(index);
}

void CollisionWorld::SweepAll(const SweepQuery& query, std::vector<SweepHit>& out) const {
  PreparedSweep sweep;
  // A query that can't be prepared adds nothing and leaves out as it was.
  if (!PrepareSweep(query, sweep)) return;
  // Hits already in out are left alone; only those from this position on are sorted.
  const size_t first = out.size();
  ForEachSweepHit(query, sweep, [&](uint32_t index, const ShapeContact& c) {
    out.push_back({{index, slots_[index].generation}, c.centroid, c.distance, c.normal});
  });
  // Insertion sort: a sweep meets a handful of colliders, and the order must not depend on how
  // the grid happens to be filled. Most sweeps meet one or none.
  if (out.size() - first < 2) return;
  SweepHit* const begin = out.data() + first;
  SweepHit* const end = out.data() + out.size();
  // Each hit moves left past those it comes before. Distances 5, 2, 3 become 2, 5, 3 and then 2,
  // 3, 5, where the 3 stops at the 2.
  for (SweepHit* i = begin + 1; i != end; ++i) {
    for (SweepHit* j = i; j != begin && HitBefore(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
  }
}

std::optional<SweepHit> CollisionWorld::SweepNearest(const SweepQuery& query) const {
  PreparedSweep sweep;
  if (!PrepareSweep(query, sweep)) return std::nullopt;
  std::optional<SweepHit> best;
  ForEachSweepHit(query, sweep, [&](uint32_t index, const ShapeContact& c) {
    const SweepHit hit{{index, slots_[index].generation}, c.centroid, c.distance, c.normal};
    // HitBefore settles equal distances by age, so the winner is the first entry SweepAll would
    // add for the same query.
    if (!best || HitBefore(hit, *best)) best = hit;
  });
  return best;
}

void CollisionWorld::OverlapPoint(Vec2 point, uint32_t layerMask,
                                  std::vector<ColliderId>& out) const {
  // A NaN or infinite coordinate finds nothing and never reaches the grid.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  const size_t first = out.size();
  // The box is wider than the contact tolerance, so a point just outside a shape but within
  // tolerance still reaches the exact test.
  const Aabb box = Inflated({point, point}, kContactTolerance + kBoundsSlack);
  ForEachCandidate(box, layerMask, [&](uint32_t index) {
    if (ContainsPoint(targets_[index].shape, point)) {
      out.push_back({index, slots_[index].generation});
    }
  });
  SortByAdded(out, first);
}

void CollisionWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask,
                                   std::vector<ColliderId>& out) const {
  // A negative radius finds nothing, while a radius of 0 is accepted and tests a single point.
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) ||
      radius < 0) {
    return;
  }
  const size_t first = out.size();
  const Aabb box = Inflated({center, center}, radius + kContactTolerance + kBoundsSlack);
  ForEachCandidate(box, layerMask, [&](uint32_t index) {
    if (OverlapsCircle(targets_[index].shape, center, radius)) {
      out.push_back({index, slots_[index].generation});
    }
  });
  SortByAdded(out, first);
}

// Recomputes from each shape what the incremental updates should have left behind and stops at the
// first difference. The lists are tallied first, so the pass over the slots can check that each
// slot is in exactly one place.
bool CollisionWorld::Validate(std::string* problem) const {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  auto slot = [](uint32_t index) { return "collider slot " + std::to_string(index); };
  size_t alive = 0;
  size_t filings = 0;
  // Counts rather than flags, so an index listed twice is caught as well as a missing one.
  std::vector<int> outsideCount(slots_.size(), 0);
  for (const uint32_t index : outsideGrid_) {
    if (index >= slots_.size())
      return fail("the outside-grid list names " + slot(index) + ", which does not exist");
    ++outsideCount[index];
  }
  std::vector<int> freeCount(slots_.size(), 0);
  for (const uint32_t index : freeSlots_) {
    if (index >= slots_.size())
      return fail("the free list names " + slot(index) + ", which does not exist");
    ++freeCount[index];
  }
  for (uint32_t index = 0; index < slots_.size(); ++index) {
    const Slot& s = slots_[index];
    if (s.generation == 0) return fail(slot(index) + " has generation 0");
    // A free slot must be on the free list once, filed nowhere and masked out. Its old shape and
    // bounds are left over and are not checked.
    if (!s.alive) {
      if (freeCount[index] != 1)
        return fail("free " + slot(index) + " is on the free list " +
                    std::to_string(freeCount[index]) + " times");
      if (outsideCount[index] != 0 || s.inGrid)
        return fail("free " + slot(index) + " is still filed in the broad phase");
      if (candidates_[index].mask != 0)
        return fail("free " + slot(index) + " still has a layer mask");
      continue;
    }
    ++alive;
    const Candidate& c = candidates_[index];
    if (freeCount[index] != 0) return fail(slot(index) + " is alive but on the free list");
    // Compared exactly, since Add and SetShape store the result of the same function on the same
    // shape.
    if (!(c.bounds == Bounds(targets_[index].shape)))
      return fail(slot(index) + " has bounds that do not enclose its shape");
    if (c.mask != (s.enabled ? s.layerMask : 0))
      return fail(slot(index) + " has a query mask that disagrees with its layer and state");
    if (!SameForm(targets_[index], MakeSweepTarget(targets_[index].shape)))
      return fail(slot(index) + " keeps a narrow-phase form other than its shape's");
    // Uses the same rule as File, walls included, so a long thin wall is expected in the grid here
    // too.
    const std::optional<CellRange> cells = CellsFor(c.bounds);
    if (s.inGrid != cells.has_value())
      return fail(slot(index) + (s.inGrid ? " is in the grid but lies outside it"
                                          : " is outside the grid but lies inside it"));
    if (!s.inGrid) {
      if (outsideCount[index] != 1)
        return fail(slot(index) + " is on the outside-grid list " +
                    std::to_string(outsideCount[index]) + " times");
      continue;
    }
    if (outsideCount[index] != 0)
      return fail(slot(index) + " is in the grid and on the outside-grid list");
    if (!(s.cells == *cells))
      return fail(slot(index) + " is filed over other cells than its bounds");
    for (int row = s.cells.row0; row <= s.cells.row1; ++row) {
      for (int column = s.cells.column0; column <= s.cells.column1; ++column) {
        // Looks only in cells where the collider belongs. Stray entries elsewhere show up in the
        // total at the end.
        if (const int n = grid_.CountIn(index, column, row); n != 1)
          return fail(slot(index) + " is filed " + std::to_string(n) + " times in cell (" +
                      std::to_string(column) + ", " + std::to_string(row) + ")");
        ++filings;
      }
    }
  }
  if (alive != count_)
    return fail(std::to_string(alive) + " live slots but a count of " + std::to_string(count_));
  // Every filing was accounted for above, so none is left in a wrong cell.
  if (filings != grid_.FilingCount())
    return fail("the grid holds " + std::to_string(grid_.FilingCount()) +
                " filings where the colliders need " + std::to_string(filings));
  return true;
}

}  // namespace engine
