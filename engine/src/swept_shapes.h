#pragma once
// The static colliders as the ball stepper sees them: world-space copies of every static
// fixture, filed in a uniform grid, and the sweep of a circle against one of them. All in
// Box2D metres.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace eng::swept {

/// One static fixture in world space: a convex polygon (count >= 3) with its skin radius, or
/// a circle (count == 0).
struct Shape {
  b2Fixture* fixture = nullptr;
  int layer = 0;
  bool sensor = false;
  int count = 0;
  b2Vec2 v[b2_maxPolygonVertices];
  b2Vec2 n[b2_maxPolygonVertices];  // outward normal of the edge v[i] -> v[i + 1]
  b2Vec2 center{0, 0};              // the circle's centre
  float radius = 0;
  b2AABB box;
};

/// Makes the world-space shape of a fixture on a body at transform xf.
Shape makeShape(b2Fixture* f, const b2Transform& xf, int layer);

/// The distance from c to the shape's core (negative inside a polygon) and the outward
/// normal at the closest point.
float distance(const Shape& s, b2Vec2 c, b2Vec2& normal);

/// A lower bound of the distance from c to the shape's core: the centre distance of a
/// circle, the largest separation from a polygon's faces (-inf for edges and chains).
float lowerDistance(const Shape& s, b2Vec2 c);

/// The earliest moment t in [0, 1] at which a point moving from c to c + d comes within h
/// of the shape's core (its polygon or the circle's centre point less nothing: the circle's
/// radius is added to h by the caller). The normal is the shape's outward normal at the hit.
/// A point already within h that moves inwards hits at t = 0. False when it never does.
bool sweep(const Shape& s, b2Vec2 c, b2Vec2 d, float h, float& t, b2Vec2& normal);

/// What a query and its callers test of every shape met, kept apart from the shapes and
/// small so that a cell's worth of them shares a few cache lines.
struct Hot {
  b2AABB box;
  int layer = 0;
  bool sensor = false;
};

/// A uniform grid over the shapes' boxes.
class Grid {
 public:
  void build(std::vector<Shape> shapes, float cell);
  const std::vector<Shape>& shapes() const { return shapes_; }
  const Hot& hot(int i) const { return hot_[static_cast<size_t>(i)]; }
  /// Reads every shape's layer again from its fixture (a static body changed layer).
  void refreshLayers();
  /// Calls f(index) once for every shape whose box overlaps `box`.
  template <class F>
  void query(const b2AABB& box, F&& f) {
    if (shapes_.empty()) return;
    ++stamp_;
    const int x0 = cellX(box.lowerBound.x), x1 = cellX(box.upperBound.x);
    const int y0 = cellY(box.lowerBound.y), y1 = cellY(box.upperBound.y);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int c = y * nx_ + x;
        for (int k = start_[c]; k < start_[c + 1]; ++k) {
          const int i = items_[k];
          if (seen_[i] == stamp_) continue;
          seen_[i] = stamp_;
          const b2AABB& b = hot_[static_cast<size_t>(i)].box;
          if (b.lowerBound.x > box.upperBound.x || b.upperBound.x < box.lowerBound.x ||
              b.lowerBound.y > box.upperBound.y || b.upperBound.y < box.lowerBound.y)
            continue;
          f(i);
        }
      }
  }

 private:
  static int cellIndex(float f, int n) {
    if (!(f > 0)) return 0;  // also a NaN
    if (f >= static_cast<float>(n - 1)) return n - 1;
    return static_cast<int>(f);
  }
  int cellX(float x) const { return cellIndex((x - origin_.x) * inv_, nx_); }
  int cellY(float y) const { return cellIndex((y - origin_.y) * inv_, ny_); }
  std::vector<Shape> shapes_;
  std::vector<Hot> hot_;
  std::vector<int> start_, items_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  b2Vec2 origin_{0, 0};
  float inv_ = 1;
  int nx_ = 1, ny_ = 1;
};

}  // namespace eng::swept
