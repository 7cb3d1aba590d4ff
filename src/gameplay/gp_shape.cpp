/*
 * Draws the image's sprite when it has one and otherwise builds the outline of the chosen shape
 * from the node's world rectangle. Outline points stay in world units, y up, until fan() converts
 * them and joins them to a centre point as triangles. An outline must therefore run in order round
 * the edge.
 */
#include "gameplay/gp_shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render.h"

namespace gp {
namespace {
// World (0, 0) is the middle of the design area with y up; the target counts from the top-left
// corner with y down.
eng::Vec2 toTarget(eng::Vec2 p) { return {p.x + eng::kDesignWidth / 2, eng::kDesignHeight / 2 - p.y}; }

void fan(eng::RenderContext& rc, eng::Vec2 centre, const std::vector<eng::Vec2>& rim, eng::Color c) {
  std::vector<eng::Vertex> v;
  std::vector<int> idx;
  v.reserve(rim.size() + 1);
  v.push_back({toTarget(centre), c, {}});
  for (auto& p : rim) v.push_back({toTarget(p), c, {}});
  const int n = static_cast<int>(rim.size());
  for (int i = 0; i < n; ++i) {
    idx.push_back(0);
    idx.push_back(1 + i);
    // The modulo closes the fan: with 3 rim points the last triangle uses vertices 0, 3 and 1.
    idx.push_back(1 + (i + 1) % n);
  }
  rc.drawGeometry(nullptr, v, idx);
}
}  // namespace

void ShapeImage::render(eng::RenderContext& rc) {
  if (sprite()) {
    Image::render(rc);
    return;
  }
  const eng::Rect r = node()->worldRect();
  const eng::Color c = color();
  const eng::Vec2 mid = r.center();
  std::vector<eng::Vec2> rim;
  switch (shape) {
    case Shape::Circle: {
      const int seg = r.w > 30 ? 28 : 14;
      for (int i = 0; i < seg; ++i) {
        float a = 6.2831853f * i / seg;
        rim.push_back({mid.x + std::cos(a) * r.w / 2, mid.y + std::sin(a) * r.h / 2});
      }
      break;
    }
    case Shape::RoundRect: {
      // Limits the radius to half the shorter side so that the corner centres cannot cross: a 12
      // by 40 rectangle with radius 10 uses 6.
      const float k = std::min({radius, r.w / 2, r.h / 2});
      const eng::Vec2 corners[4] = {
          {r.x + r.w - k, r.y + r.h - k}, {r.x + k, r.y + r.h - k}, {r.x + k, r.y + k}, {r.x + r.w - k, r.y + k}};
      constexpr int seg = 5;
      for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= seg; ++i) {
          // Quarter q starts at q times 90 degrees, so the corner centres must be listed
          // anticlockwise from the top right.
          float a = 1.5707963f * (q + static_cast<float>(i) / seg);
          rim.push_back({corners[q].x + std::cos(a) * k, corners[q].y + std::sin(a) * k});
        }
      break;
    }
    case Shape::TriangleBL:
      rim = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}};
      break;
    case Shape::TriangleBR:
      rim = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
      break;
    case Shape::TriangleTR:
      rim = {{r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
      break;
    case Shape::TriangleTL:
      rim = {{r.x, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
      break;
  }
  eng::Vec2 centre = mid;
  // The rectangle's middle lies on a right triangle's long side, so triangles fan out from their
  // centroid, which is inside.
  if (rim.size() == 3) centre = {(rim[0].x + rim[1].x + rim[2].x) / 3, (rim[0].y + rim[1].y + rim[2].y) / 3};
  fan(rc, centre, rim, c);
}

}  // namespace gp
