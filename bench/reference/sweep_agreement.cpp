// Do our swept-circle query and Box2D's find the same nearest collider? Runs many sweeps from
// where balls can be on the dense field and compares the nearest hit of each. A sweep on which
// they differ is set aside as a graze when the answer itself hangs on 0.01 units: where one
// side stops the ball, the other side's collider is within 0.01 of it, or a radius or length 0.01
// longer or shorter changes our own answer. Prints the figures and, as its last line, a summary for
// scripts:
//   agreement <fraction> sweeps <n> same <n> grazes <n> disagreements <n>
// Usage: sweep_agreement [sweeps, default 1000000]. Exits 1 below 99.99 %.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "reference/DenseField.h"

namespace {

using bench::DenseField;
using engine::SweepHit;
using engine::SweepQuery;

constexpr float kGraze = 0.01f;

bool SameCollider(const std::optional<SweepHit>& a, const std::optional<SweepHit>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || a->collider == b->collider;
}

// At the point where one side stops the ball, a ball 0.01 wider would also touch the other
// side's collider: the two picked different colliders of one contact (the shared corner or
// edge of touching blocks, or a glancing touch along a face).
bool TouchesWithin(const DenseField& field, const SweepQuery& q, float distance,
                   engine::ColliderId other) {
  const engine::Vec2 at = q.origin + q.direction.Normalized() * distance;
  std::vector<engine::ColliderId> touched;
  field.Ours().OverlapCircle(at, q.radius + kGraze, ~0u, touched);
  for (const engine::ColliderId id : touched) {
    if (id == other) return true;
  }
  return false;
}

// Our answer moves when the sweep is 0.01 units wider, narrower, longer or shorter.
bool HangsOnAGraze(const DenseField& field, const SweepQuery& q,
                   const std::optional<SweepHit>& ours) {
  for (const float dr : {-kGraze, kGraze}) {
    SweepQuery p = q;
    p.radius += dr;
    if (!SameCollider(field.Ours().SweepNearest(p), ours)) return true;
  }
  for (const float dd : {-kGraze, kGraze}) {
    SweepQuery p = q;
    p.distance += dd;
    if (!SameCollider(field.Ours().SweepNearest(p), ours)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  if (count <= 0) {
    std::fprintf(stderr, "usage: sweep_agreement [sweeps]\n");
    return 2;
  }
  const DenseField field;
  const auto sweeps = field.Sweeps(count, 2024);
  long same = 0, ties = 0, edges = 0, differ = 0, hits = 0;
  int shown = 0;
  for (const SweepQuery& q : sweeps) {
    const std::optional<SweepHit> ours = field.Ours().SweepNearest(q);
    const std::optional<bench::NearestHit> ref = field.ReferenceNearest(q);
    hits += ours.has_value();
    if (ours.has_value() == ref.has_value() && (!ours || ours->collider == ref->collider)) {
      ++same;
      continue;
    }
    if (ours && ref &&
        (TouchesWithin(field, q, ours->distance, ref->collider) ||
         TouchesWithin(field, q, ref->distance, ours->collider))) {
      ++ties;
      continue;
    }
    if (HangsOnAGraze(field, q, ours)) {
      ++edges;
      continue;
    }
    ++differ;
    if (shown++ < 10) {
      std::printf(
          "  differ: from (%.9g, %.9g) dir (%.9g, %.9g): ours %d at %.4f, Box2D %d at %.4f\n",
          q.origin.x, q.origin.y, q.direction.x, q.direction.y,
          ours ? int(ours->collider.index) : -1, ours ? ours->distance : 0.f,
          ref ? int(ref->collider.index) : -1, ref ? ref->distance : 0.f);
    }
  }
  const long grazes = ties + edges;
  const long judged = count - grazes;
  const double agreement = judged > 0 ? double(same) / double(judged) : 1.0;
  std::printf(
      "dense field: %zu colliders (%d boxes, %d triangles, %d circles, 4 walls); %d sweeps of "
      "radius %.0f, length %.0f; %ld hit something\n",
      field.Count(), field.boxes, field.triangles, field.circles, count, bench::kBallRadius,
      bench::kSweepLength, hits);
  std::printf(
      "same nearest collider: %ld of %ld judged sweeps (%.4f %%); %ld differ; set aside as "
      "grazes: %ld where both colliders are within 0.01 of the ball at the contact, %ld that a "
      "change of "
      "0.01 in radius or length turns\n",
      same, judged, agreement * 100, differ, ties, edges);
  std::printf("agreement %.6f sweeps %d same %ld grazes %ld disagreements %ld\n", agreement, count,
              same, grazes, differ);
  return agreement >= 0.9999 ? 0 : 1;
}
