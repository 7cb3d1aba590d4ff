/*
 * Finds when a moving circle first touches a static shape, and files the shapes in a grid so that
 * a query meets only those nearby. Shapes are copied into world space once, and the sweep treats
 * the circle as a point that must stay a distance h from the shape's core. The grid must be built
 * before it is queried, and built again when a shape moves; a change of layer only needs
 * refreshLayers().
 */
#include "swept_shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::swept {

Shape makeShape(b2Fixture* f, const b2Transform& xf, int layer) {
  Shape s;
  s.fixture = f;
  s.layer = layer;
  s.sensor = f->IsSensor();
  const b2Shape* shape = f->GetShape();
  // Box2D's box includes the shape's radius, so it reaches beyond the core that v or center
  // describes.
  shape->ComputeAABB(&s.box, xf, 0);
  s.radius = shape->m_radius;
  if (shape->GetType() == b2Shape::e_polygon) {
    const auto* p = static_cast<const b2PolygonShape*>(shape);
    s.count = p->m_count;
    for (int i = 0; i < p->m_count; ++i) {
      s.v[i] = b2Mul(xf, p->m_vertices[i]);
      // Normals are directions: they turn with the body but must not be shifted by its position.
      s.n[i] = b2Mul(xf.q, p->m_normals[i]);
    }
  } else if (shape->GetType() == b2Shape::e_circle) {
    s.count = 0;
    s.center = b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p);
  } else {
    s.count = -1;  // edges and chains: not a stepper obstacle
  }
  return s;
}

// The face with the largest separation is nearest, unless c lies past one of its ends, where the
// corner is. For a square from (0, 0) to (1, 1) and c = (2, 3) the top face wins with 2, but c is
// past its end, so the result is about 2.24 from corner (1, 1). Not for edges and chains, which
// have no vertices here; sweep() turns them away first.
float distance(const Shape& s, b2Vec2 c, b2Vec2& normal) {
  if (s.count == 0) {
    b2Vec2 m = c - s.center;
    float len = m.Length();
    // At the very centre there is no direction to take, so up is chosen rather than dividing by
    // zero.
    normal = len > 1e-9f ? (1.0f / len) * m : b2Vec2(0, 1);
    return len;
  }
  int best = 0;
  float sep = -b2_maxFloat;
  for (int i = 0; i < s.count; ++i) {
    float si = b2Dot(s.n[i], c - s.v[i]);
    if (si > sep) {
      sep = si;
      best = i;
    }
  }
  if (sep <= 0) {
    normal = s.n[best];
    return sep;  // inside the core: a negative distance
  }
  const b2Vec2 v1 = s.v[best], v2 = s.v[best + 1 < s.count ? best + 1 : 0];
  // The separation is above 0 here, so c can't sit on a corner and the length divided by is not
  // zero.
  if (b2Dot(c - v1, v2 - v1) <= 0) {
    b2Vec2 m = c - v1;
    float len = m.Length();
    normal = (1.0f / len) * m;
    return len;
  }
  if (b2Dot(c - v2, v1 - v2) <= 0) {
    b2Vec2 m = c - v2;
    float len = m.Length();
    normal = (1.0f / len) * m;
    return len;
  }
  normal = s.n[best];
  return sep;
}

// Skips the corner cases of distance(): for the same square and point it gives 2 instead of 2.24.
// It may be too small, never too large, so it serves to rule shapes out.
float lowerDistance(const Shape& s, b2Vec2 c) {
  if (s.count == 0) return (c - s.center).Length();
  float sep = -b2_maxFloat;
  for (int i = 0; i < s.count; ++i) sep = std::max(sep, b2Dot(s.n[i], c - s.v[i]));
  return sep;
}

namespace {

// Earliest t in [0, tMax] at which c + t d reaches distance h of point v.
bool hitPoint(b2Vec2 v, b2Vec2 c, b2Vec2 d, float h, float tMax, float& t) {
  // Solves |m + t d| = h for the smaller root. From (-3, 0) moving by (4, 0) towards the origin
  // with h = 1: b = -12, a = 16, disc = 16, so t = (12 - 4) / 16 = 0.5.
  const b2Vec2 m = c - v;
  const float b = b2Dot(m, d);
  // Moving away or standing still. Past this line d is not zero, so the division by a is sound.
  if (b >= 0) return false;
  const float a = b2Dot(d, d);
  const float cc = b2Dot(m, m) - h * h;
  const float disc = b * b - a * cc;
  if (disc < 0) return false;
  float ti = (-b - std::sqrt(disc)) / a;
  if (ti < 0) ti = 0;
  if (ti > tMax) return false;
  t = ti;
  return true;
}

}  // namespace

bool sweep(const Shape& s, b2Vec2 c, b2Vec2 d, float h, float& t, b2Vec2& normal) {
  if (s.count < 0) return false;
  b2Vec2 n0;
  const float dist = distance(s, c, n0);
  if (dist < h) {
    // Already touching: a hit now when it moves in, never while it moves out.
    if (b2Dot(d, n0) >= 0) return false;
    t = 0;
    normal = n0;
    return true;
  }
  if (d.x == 0 && d.y == 0) return false;
  // The end of the move; from here on it holds the earliest hit, and later ones are dropped.
  float best = 1;
  bool found = false;
  if (s.count == 0) {
    float ti;
    if (!hitPoint(s.center, c, d, h, best, ti)) return false;
    b2Vec2 p = c + ti * d - s.center;
    p.Normalize();
    t = ti;
    normal = p;
    return true;
  }
  for (int i = 0; i < s.count; ++i) {
    const float dn = b2Dot(s.n[i], d);
    if (dn >= 0) continue;
    const float s0 = b2Dot(s.n[i], c - s.v[i]);
    if (s0 < h) continue;  // beside this face already: it comes in over a corner if at all
    // A start 3 from the face, closing in by 4 over the move with h = 1, arrives at t = 0.5.
    const float ti = (s0 - h) / -dn;
    if (ti > best) continue;
    const b2Vec2 p = c + ti * d;
    const b2Vec2 e = s.v[i + 1 < s.count ? i + 1 : 0] - s.v[i];
    const float u = b2Dot(p - s.v[i], e);
    // It meets the face's line beyond the ends of the edge, which the corners below take care of.
    if (u < 0 || u > b2Dot(e, e)) continue;
    best = ti;
    normal = s.n[i];
    found = true;
  }
  for (int i = 0; i < s.count; ++i) {
    float ti;
    if (!hitPoint(s.v[i], c, d, h, best, ti)) continue;
    // On a tie the face keeps the hit, and with it the face's normal.
    if (found && ti >= best) continue;
    b2Vec2 p = c + ti * d - s.v[i];
    p.Normalize();
    best = ti;
    normal = p;
    found = true;
  }
  if (found) t = best;
  return found;
}

void Grid::build(std::vector<Shape> shapes, float cell) {
  shapes_ = std::move(shapes);
  hot_.resize(shapes_.size());
  for (size_t i = 0; i < shapes_.size(); ++i) hot_[i] = {shapes_[i].box, shapes_[i].layer, shapes_[i].sensor};
  // Each query raises the stamp before comparing, so a mark of 0 means not yet met.
  seen_.assign(shapes_.size(), 0);
  stamp_ = 0;
  if (shapes_.empty()) return;
  b2AABB all = shapes_[0].box;
  for (const Shape& s : shapes_) all.Combine(s.box);
  origin_ = all.lowerBound;
  inv_ = 1.0f / cell;
  nx_ = std::max(1, static_cast<int>(std::ceil((all.upperBound.x - all.lowerBound.x) * inv_)) + 1);
  ny_ = std::max(1, static_cast<int>(std::ceil((all.upperBound.y - all.lowerBound.y) * inv_)) + 1);
  // Very spread boards get coarser cells rather than a huge table.
  while (static_cast<long>(nx_) * ny_ > 1 << 18) {
    // Cells double in size; the added one makes up for what halving rounds off.
    inv_ *= 0.5f;
    nx_ = nx_ / 2 + 1;
    ny_ = ny_ / 2 + 1;
  }
  start_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);
  auto cells = [&](const Shape& s, auto&& f) {
    for (int y = cellY(s.box.lowerBound.y); y <= cellY(s.box.upperBound.y); ++y)
      for (int x = cellX(s.box.lowerBound.x); x <= cellX(s.box.upperBound.x); ++x) f(y * nx_ + x);
  };
  // Counts go one place ahead so that the running sum turns them into starts: cells holding 2, 0
  // and 1 items give 0, 2, 2, 3. Cell c then owns items_ from start_[c] up to start_[c + 1].
  for (const Shape& s : shapes_) cells(s, [&](int c) { ++start_[c + 1]; });
  for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
  items_.assign(static_cast<size_t>(start_.back()), 0);
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  for (int i = 0; i < static_cast<int>(shapes_.size()); ++i) cells(shapes_[i], [&](int c) { items_[fill[c]++] = i; });
}

void Grid::refreshLayers() {
  // Both copies are written, as the layer is kept in each. The fixtures must still exist.
  for (size_t i = 0; i < shapes_.size(); ++i)
    hot_[i].layer = shapes_[i].layer = shapes_[i].fixture->GetFilterData().groupIndex;
}

}  // namespace eng::swept
