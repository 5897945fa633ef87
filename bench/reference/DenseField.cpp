// The dense field in our collision world and in Box2D, and the reference sweep.
#include "reference/DenseField.h"

#include <cmath>
#include <utility>
#include <variant>

#include "engine/math/Random.h"

namespace bench {
namespace {

using engine::BoxShape;
using engine::CircleShape;
using engine::RightTriangleShape;
using engine::Shape;
using engine::TriangleCorner;
using engine::Vec2;

constexpr float kCell = 65;
constexpr float kHalfCell = kCell / 2;
// Five and a half cells: a block in column 5 spans 292.5 to 357.5, so the outer columns touch the
// walls and leave no gap.
constexpr float kWallInnerX = 357.5f;
constexpr float kCeilingY = 422.5f;  // a cell above the top row
constexpr float kFloorY = -561.5f;   // below the launch line
constexpr float kWallThickness = 40;

b2Vec2 B2(Vec2 v) {
  return {v.x, v.y};
}

std::unique_ptr<b2Shape> ReferenceShape(const BoxShape& s) {
  auto p = std::make_unique<b2PolygonShape>();
  // SetAsBox takes half extents, as BoxShape stores them. The centre goes into the vertices, so
  // the cast can leave the collider's transform at identity.
  p->SetAsBox(s.halfExtents.x, s.halfExtents.y, B2(s.center), 0);
  return p;
}

std::unique_ptr<b2Shape> ReferenceShape(const RightTriangleShape& s) {
  const float l = s.center.x - s.halfExtents.x, r = s.center.x + s.halfExtents.x;
  const float b = s.center.y - s.halfExtents.y, t = s.center.y + s.halfExtents.y;
  // The right-angle corner and the two box corners next to it.
  b2Vec2 v[3];
  switch (s.rightAngle) {
    case TriangleCorner::UpLeft:
      v[0] = {l, t}, v[1] = {r, t}, v[2] = {l, b};
      break;
    case TriangleCorner::UpRight:
      v[0] = {r, t}, v[1] = {l, t}, v[2] = {r, b};
      break;
    case TriangleCorner::DownLeft:
      v[0] = {l, b}, v[1] = {r, b}, v[2] = {l, t};
      break;
    case TriangleCorner::DownRight:
      v[0] = {r, b}, v[1] = {l, b}, v[2] = {r, t};
      break;
  }
  auto p = std::make_unique<b2PolygonShape>();
  // The corners above run clockwise for UpLeft and DownRight and counter-clockwise for the other
  // two. Set builds a convex hull from them, so the winding needs no care here.
  p->Set(v, 3);
  return p;
}

std::unique_ptr<b2Shape> ReferenceShape(const CircleShape& s) {
  auto c = std::make_unique<b2CircleShape>();
  c->m_p = B2(s.center);
  // Box2D's cast stops b2_polygonRadius short of the summed radii; widen the disc by as much
  // so that both sides describe the same contact.
  c->m_radius = s.radius + b2_polygonRadius;
  return c;
}

}  // namespace

DenseField::DenseField(uint64_t seed) {
  // One generator feeds the removals, kinds and corners in turn, so an added or reordered draw
  // changes the whole field for a given seed.
  engine::Random rng(seed);
  std::vector<Vec2> cells;
  for (int column = -5; column <= 5; ++column) {
    for (int row = -8; row <= 5; ++row) cells.push_back({column * kCell, row * kCell});
  }
  // 100 of the 154 cells: half squares, three in ten triangles, one in five circles.
  while (cells.size() > 100) cells.erase(cells.begin() + rng.Range(0, int(cells.size())));
  const Vec2 half{kHalfCell, kHalfCell};
  for (const Vec2 c : cells) {
    // Draws 0 to 4 give a square, 5 to 7 a triangle, 8 and 9 a circle.
    const int kind = rng.Range(0, 10);
    if (kind < 5) {
      Add(BoxShape{c, half});
      ++boxes;
    } else if (kind < 8) {
      Add(RightTriangleShape{c, half, TriangleCorner(rng.Range(0, 4))});
      ++triangles;
    } else {
      Add(CircleShape{c, kHalfCell});
      ++circles;
    }
  }
  const float t = kWallThickness / 2;
  // With t = 20 the side walls reach from -601.5 to 462.5, the outer faces of floor and ceiling,
  // so the walls overlap at the corners and leave no opening.
  const float midY = (kCeilingY + kFloorY) / 2, halfY = (kCeilingY - kFloorY) / 2 + 2 * t;
  const float halfX = kWallInnerX + 2 * t;
  Add(BoxShape{{-kWallInnerX - t, midY}, {t, halfY}});
  Add(BoxShape{{kWallInnerX + t, midY}, {t, halfY}});
  Add(BoxShape{{0, kCeilingY + t}, {halfX, t}});
  Add(BoxShape{{0, kFloorY - t}, {halfX, t}});
}

void DenseField::Add(const Shape& shape) {
  ReferenceCollider c;
  c.shape = std::visit([](const auto& s) { return ReferenceShape(s); }, shape);
  // The proxy keeps a pointer to the vertices inside the shape. Moving the collider into the
  // vector, or growing the vector, moves only the unique_ptr, so that pointer stays valid.
  c.proxy.Set(c.shape.get(), 0);
  c.ours = world_.Add(shape, 1);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  c.shape->ComputeAABB(&box, identity, 0);
  // The tree's user data is the index into colliders_.
  tree_.CreateProxy(box, reinterpret_cast<void*>(static_cast<uintptr_t>(colliders_.size())));
  colliders_.push_back(std::move(c));
}

// Rejection sampling: draws an angle and a point, and keeps them if a circle of radius plus
// clearance overlaps nothing. It loops until `count` are found, so the field must have room for
// that circle.
std::vector<engine::SweepQuery> DenseField::Sweeps(int count, uint64_t seed, float length,
                                                   float radius, float clearance) const {
  engine::Random rng(seed);
  std::vector<engine::SweepQuery> sweeps;
  std::vector<engine::ColliderId> overlaps;
  const float m = radius + clearance;
  while (int(sweeps.size()) < count) {
    const float a = rng.Range(0.f, 6.2831853f);
    // Braces evaluate left to right, so x is drawn before y and a seed repeats the same sweeps
    // with any compiler.
    const Vec2 at{rng.Range(-kWallInnerX + m, kWallInnerX - m),
                  rng.Range(kFloorY + m, kCeilingY - m)};
    overlaps.clear();
    world_.OverlapCircle(at, m, ~0u, overlaps);
    if (!overlaps.empty()) continue;
    sweeps.push_back({at, radius, {std::cos(a), std::sin(a)}, length, ~0u});
  }
  return sweeps;
}

// The visitor gets our collider id and the fraction of the sweep travelled at contact. Pass it as
// a temporary: an lvalue would make Visit a reference type, and `Visit*` would not compile.
template <class Visit>
void DenseField::ReferenceCast(const engine::SweepQuery& q, Visit&& visit) const {
  b2CircleShape ball;
  ball.m_radius = q.radius;
  b2ShapeCastInput input;
  input.proxyB.Set(&ball, 0);
  input.transformA.SetIdentity();
  input.transformB.Set(B2(q.origin), 0);
  b2Vec2 dir = B2(q.direction);
  dir.Normalize();
  input.translationB = q.distance * dir;

  const b2Vec2 end = input.transformB.p + input.translationB;
  b2AABB box;
  // Min and max of both ends cover any direction: from (0, 0) towards -x with radius 12 and length
  // 75, the box spans x -87 to 12 and y -12 to 12.
  box.lowerBound = b2Min(input.transformB.p, end) - b2Vec2(q.radius, q.radius);
  box.upperBound = b2Max(input.transformB.p, end) + b2Vec2(q.radius, q.radius);

  // Box2D calls back a QueryCallback(int32) member for every tree proxy under the box.
  struct Callback {
    const DenseField* field;
    b2ShapeCastInput* input;
    Visit* visit;
    bool QueryCallback(int32 proxy) {
      const auto index = reinterpret_cast<uintptr_t>(field->tree_.GetUserData(proxy));
      const ReferenceCollider& c = field->colliders_[index];
      // Only the collider's proxy changes between candidates; the ball, its start and its
      // translation are set once per sweep.
      input->proxyA = c.proxy;
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, input)) (*visit)(c.ours, out.lambda);
      // False would end the query early. The tree's order is not by distance, so the nearest hit
      // may still come.
      return true;
    }
  } callback{this, &input, &visit};
  tree_.Query(&callback, box);
}

void DenseField::ReferenceSweepAll(const engine::SweepQuery& q,
                                   std::vector<NearestHit>& out) const {
  out.clear();
  ReferenceCast(q, [&](engine::ColliderId id, float lambda) {
    // Lambda is a fraction of the translation: 0.4 of a 75-unit sweep is 30 units.
    out.push_back({id, lambda * q.distance});
  });
}

std::optional<NearestHit> DenseField::ReferenceNearest(const engine::SweepQuery& q) const {
  std::optional<NearestHit> best;
  ReferenceCast(q, [&](engine::ColliderId id, float lambda) {
    const NearestHit hit{id, lambda * q.distance};
    // The index tie-break keeps the result independent of the order in which the tree reports
    // candidates. With no hit, `best` stays empty.
    if (!best || hit.distance < best->distance ||
        (hit.distance == best->distance && id.index < best->collider.index)) {
      best = hit;
    }
  });
  return best;
}

}  // namespace bench
