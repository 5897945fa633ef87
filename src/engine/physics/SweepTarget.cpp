// Narrow-phase forms of the collider shapes.
#include "engine/physics/SweepTarget.h"

namespace engine {

void SetSweepTarget(SweepTarget& t, const Shape& shape, const Aabb& b) {
  // Computed as the quick reject would from the bounds, so that it gives the same answers.
  t.boundsHalf = {(double(b.max.x) - b.min.x) / 2, (double(b.max.y) - b.min.y) / 2};
  t.boundsCenter = {(double(b.max.x) + b.min.x) / 2, (double(b.max.y) + b.min.y) / 2};
  if (const auto* box = std::get_if<BoxShape>(&shape)) {
    t.form = SweepForm::Box;
    t.center = Vec2d(box->center);
    t.half = Vec2d(box->halfExtents);
  } else if (const auto* triangle = std::get_if<RightTriangleShape>(&shape)) {
    // The same triangle moved keeps its edge normals.
    const auto* before = std::get_if<RightTriangleShape>(&t.shape);
    if (before && before->halfExtents == triangle->halfExtents &&
        before->rightAngle == triangle->rightAngle) {
      Recentre(t.outline, *triangle);
    } else {
      t.outline = OutlineOf(*triangle);
    }
    t.form = SweepForm::Polygon;
    t.center = Vec2d(triangle->center);
    t.half = Vec2d(triangle->halfExtents);
  } else {
    const auto& circle = std::get<CircleShape>(shape);
    t.form = SweepForm::Circle;
    t.center = Vec2d(circle.center);
    t.half = {double(circle.radius), 0};
  }
  t.shape = shape;
}

SweepTarget MakeSweepTarget(const Shape& shape) {
  SweepTarget t;
  SetSweepTarget(t, shape, Bounds(shape));
  return t;
}

}  // namespace engine
