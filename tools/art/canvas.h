#pragma once
// A small anti-aliased rasteriser for the sprites we draw ourselves. Shapes are signed-distance
// functions in pixel units (negative inside); a pixel's coverage is read from its distance to the
// edge, so every edge gets one pixel of smoothing, or more for soft shadows and glows.
// Colours are straight (not premultiplied) sRGB floats 0..1; the canvas stores premultiplied.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Col {
  float r = 0, g = 0, b = 0, a = 0;
};

/// 0xRRGGBB with an alpha.
inline Col hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
inline Col withAlpha(Col c, float a) { return {c.r, c.g, c.b, a}; }
inline Col mix(Col a, Col b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// Towards white (t > 0) or black (t < 0), keeping alpha.
inline Col shade(Col c, float t) {
  Col to = t > 0 ? Col{1, 1, 1, c.a} : Col{0, 0, 0, c.a};
  return mix(c, to, std::fabs(t));
}

inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float smooth01(float t) {
  t = clamp01(t);
  return t * t * (3 - 2 * t);
}

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
inline float len(V2 a) { return std::sqrt(dot(a, a)); }

/// Pixel bounds of a shape (inclusive-exclusive), grown by the caller for soft edges.
struct Box {
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};
inline Box unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// A signed distance field with its bounds.
struct Shape {
  std::function<float(float, float)> d;
  Box bb;
  float operator()(float x, float y) const { return d(x, y); }
};

inline Shape circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r}};
}
inline Shape ellipse(float cx, float cy, float rx, float ry) {
  // Approximate distance: good enough for edges a pixel wide.
  return {[=](float x, float y) {
            float k = std::hypot((x - cx) / rx, (y - cy) / ry);
            float g = std::hypot((x - cx) / (rx * rx), (y - cy) / (ry * ry));
            return g > 1e-6f ? (k - 1) * k / g : -std::min(rx, ry);
          },
          {cx - rx, cy - ry, cx + rx, cy + ry}};
}
/// Rounded rectangle centred on (cx, cy) with full size w x h and corner radius r.
inline Shape rrect(float cx, float cy, float w, float h, float r) {
  float hw = w / 2, hh = h / 2;
  r = std::min({r, hw, hh});
  return {[=](float x, float y) {
            float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
            float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
            return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
          },
          {cx - hw, cy - hh, cx + hw, cy + hh}};
}
/// Capsule from a to b, full thickness w.
inline Shape segment(V2 a, V2 b, float w) {
  return {[=](float x, float y) {
            V2 p{x, y}, pa = p - a, ba = b - a;
            float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f));
            return len(pa - ba * h) - w / 2;
          },
          {std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w, std::max(a.y, b.y) + w}};
}
/// Any simple polygon (convex or not).
inline Shape poly(std::vector<V2> v) {
  Box bb{1e9f, 1e9f, -1e9f, -1e9f};
  for (V2 p : v) bb = unite(bb, {p.x, p.y, p.x, p.y});
  return {[v](float x, float y) {
            V2 p{x, y};
            float d = dot(p - v[0], p - v[0]);
            float s = 1;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
              V2 e = v[j] - v[i], w = p - v[i];
              V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
              d = std::min(d, dot(b, b));
              bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          bb};
}
/// Convex polygon with corners rounded by r (the outline keeps its size).
inline Shape roundPoly(const std::vector<V2>& v, float r) {
  // Move every edge inwards by r, intersect neighbouring edges, then grow back by r.
  size_t n = v.size();
  float area = 0;
  for (size_t i = 0; i < n; i++) area += cross(v[i], v[(i + 1) % n]);
  float sgn = area > 0 ? 1.f : -1.f;
  std::vector<V2> in(n);
  for (size_t i = 0; i < n; i++) {
    V2 a0 = v[(i + n - 1) % n], a1 = v[i], b1 = v[(i + 1) % n];
    auto offs = [&](V2 p, V2 q) {
      V2 d = q - p;
      float l = len(d);
      V2 nrm{-d.y / l * sgn, d.x / l * sgn};
      return std::pair<V2, V2>{p + nrm * r, d};
    };
    auto [p1, d1] = offs(a0, a1);
    auto [p2, d2] = offs(a1, b1);
    float t = cross(p2 - p1, d2) / cross(d1, d2);
    in[i] = p1 + d1 * t;
  }
  Shape s = poly(in);
  auto d = s.d;
  Box bb{s.bb.x0 - r, s.bb.y0 - r, s.bb.x1 + r, s.bb.y1 + r};
  return {[d, r](float x, float y) { return d(x, y) - r; }, bb};
}
/// Star with n points, outer radius ro, inner radius ri, first point at angle rot (radians, 0 = up).
inline Shape star(float cx, float cy, float ro, float ri, int n = 5, float rot = 0) {
  std::vector<V2> v;
  for (int i = 0; i < 2 * n; i++) {
    float a = rot + i * float(M_PI) / n;
    float r = (i % 2) ? ri : ro;
    v.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
  }
  return poly(v);
}
/// A thick polyline of capsules.
inline Shape polyline(std::vector<V2> pts, float w) {
  Box bb{1e9f, 1e9f, -1e9f, -1e9f};
  for (V2 p : pts) bb = unite(bb, {p.x - w, p.y - w, p.x + w, p.y + w});
  return {[pts, w](float x, float y) {
            float best = 1e9f;
            V2 p{x, y};
            for (size_t i = 0; i + 1 < pts.size(); i++) {
              V2 a = pts[i], ba = pts[i + 1] - a, pa = p - a;
              float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f));
              best = std::min(best, len(pa - ba * h));
            }
            return best - w / 2;
          },
          bb};
}
/// Points of a circular arc; angles in radians, 0 = right, growing clockwise on screen (y down).
inline std::vector<V2> arc(float cx, float cy, float r, float a0, float a1, int steps = 24) {
  std::vector<V2> v;
  for (int i = 0; i <= steps; i++) {
    float a = a0 + (a1 - a0) * i / steps;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}

// Shape operations.
inline Shape translate(const Shape& s, float dx, float dy) {
  auto d = s.d;
  return {[d, dx, dy](float x, float y) { return d(x - dx, y - dy); },
          {s.bb.x0 + dx, s.bb.y0 + dy, s.bb.x1 + dx, s.bb.y1 + dy}};
}
inline Shape offset(const Shape& s, float k) {
  auto d = s.d;
  return {[d, k](float x, float y) { return d(x, y) - k; }, {s.bb.x0 - k, s.bb.y0 - k, s.bb.x1 + k, s.bb.y1 + k}};
}
inline Shape operator|(const Shape& a, const Shape& b) {
  auto da = a.d, db = b.d;
  return {[da, db](float x, float y) { return std::min(da(x, y), db(x, y)); }, unite(a.bb, b.bb)};
}
inline Shape operator&(const Shape& a, const Shape& b) {
  auto da = a.d, db = b.d;
  Box bb{std::max(a.bb.x0, b.bb.x0), std::max(a.bb.y0, b.bb.y0), std::min(a.bb.x1, b.bb.x1),
         std::min(a.bb.y1, b.bb.y1)};
  return {[da, db](float x, float y) { return std::max(da(x, y), db(x, y)); }, bb};
}
inline Shape operator-(const Shape& a, const Shape& b) {
  auto da = a.d, db = b.d;
  return {[da, db](float x, float y) { return std::max(da(x, y), -db(x, y)); }, a.bb};
}
/// The outline of s, full thickness w, centred on its edge.
inline Shape ring(const Shape& s, float w) {
  auto d = s.d;
  return {[d, w](float x, float y) { return std::fabs(d(x, y)) - w / 2; },
          {s.bb.x0 - w, s.bb.y0 - w, s.bb.x1 + w, s.bb.y1 + w}};
}
/// A band of width w just inside the edge of s (a border that keeps the outline).
inline Shape innerBorder(const Shape& s, float w) { return s - offset(s, -w); }
/// Everything above y (smaller y), as a shape.
inline Shape above(float y0) {
  return {[y0](float, float y) { return y - y0; }, {-1e9f, -1e9f, 1e9f, y0 + 1}};
}
inline Shape below(float y0) {
  return {[y0](float, float y) { return y0 - y; }, {-1e9f, y0 - 1, 1e9f, 1e9f}};
}
/// Half-plane on the left of the directed line a->b (screen coordinates).
inline Shape halfPlane(V2 a, V2 b) {
  V2 d = b - a;
  float l = len(d);
  return {[=](float x, float y) { return cross(d, V2{x, y} - a) / l; }, {}};
}

using Paint = std::function<Col(float, float)>;
inline Paint solid(Col c) {
  return [c](float, float) { return c; };
}
/// Vertical gradient from c0 at y0 to c1 at y1.
inline Paint vgrad(float y0, Col c0, float y1, Col c1) {
  return [=](float, float y) { return mix(c0, c1, clamp01((y - y0) / (y1 - y0))); };
}
inline Paint hgrad(float x0, Col c0, float x1, Col c1) {
  return [=](float x, float) { return mix(c0, c1, clamp01((x - x0) / (x1 - x0))); };
}
inline Paint radial(float cx, float cy, float r, Col c0, Col c1) {
  return [=](float x, float y) { return mix(c0, c1, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.f) {}
  int width() const { return w_; }
  int height() const { return h_; }

  /// Paints s with p; soft is the width in pixels of the edge's fade (1 = crisp anti-aliasing).
  void fill(const Shape& s, const Paint& p, float soft = 1) {
    float grow = soft + 1;
    int x0 = std::max(0, int(std::floor(s.bb.x0 - grow))), y0 = std::max(0, int(std::floor(s.bb.y0 - grow)));
    int x1 = std::min(w_, int(std::ceil(s.bb.x1 + grow))), y1 = std::min(h_, int(std::ceil(s.bb.y1 + grow)));
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) {
        float fx = x + 0.5f, fy = y + 0.5f;
        float d = s(fx, fy);
        float cov = soft <= 1 ? clamp01(0.5f - d) : smooth01(0.5f - d / soft);
        if (cov <= 0) continue;
        blend(x, y, p(fx, fy), cov);
      }
  }
  void fill(const Shape& s, Col c, float soft = 1) { fill(s, solid(c), soft); }
  /// Blends fn(x, y) (a straight colour with alpha) over every pixel: whole-canvas passes that
  /// would be slow as shapes.
  template <class Fn>
  void each(Fn fn) {
    for (int y = 0; y < h_; y++)
      for (int x = 0; x < w_; x++) blend(x, y, fn(x + 0.5f, y + 0.5f), 1);
  }
  /// A soft shadow of s, moved by (dx, dy) and blurred over about blur pixels.
  void shadow(const Shape& s, float dx, float dy, float blur, Col c) {
    fill(translate(offset(s, blur * 0.25f), dx, dy), c, blur);
  }
  /// A glow around s: a soft halo of radius r.
  void glow(const Shape& s, float r, Col c) { fill(offset(s, r * 0.5f), c, r); }

  /// Straight-alpha pixel, for saving.
  Col at(int x, int y) const {
    const float* p = &px_[(size_t(y) * w_ + x) * 4];
    if (p[3] <= 1e-6f) return {};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
  }
  /// Composites src onto this canvas with its top-left at (ox, oy), scaled by k (box filter).
  void draw(const Canvas& src, float ox, float oy, float k = 1, float alpha = 1);
  const std::vector<float>& raw() const { return px_; }

  void blend(int x, int y, Col c, float cov) {
    float a = c.a * cov;
    if (a <= 0) return;
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }
  void blendPremul(int x, int y, const float* s) {
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    float ia = 1 - s[3];
    for (int i = 0; i < 4; i++) p[i] = s[i] + p[i] * ia;
  }

 private:
  int w_, h_;
  std::vector<float> px_;
};

inline void Canvas::draw(const Canvas& src, float ox, float oy, float k, float alpha) {
  int dw = std::max(1, int(src.width() * k)), dh = std::max(1, int(src.height() * k));
  for (int y = 0; y < dh; y++)
    for (int x = 0; x < dw; x++) {
      int tx = int(ox) + x, ty = int(oy) + y;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      // Average the source pixels that fall into this destination pixel.
      int sx0 = int(x / k), sy0 = int(y / k);
      int sx1 = std::max(sx0 + 1, std::min(src.width(), int((x + 1) / k)));
      int sy1 = std::max(sy0 + 1, std::min(src.height(), int((y + 1) / k)));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int sy = sy0; sy < sy1 && sy < src.height(); sy++)
        for (int sx = sx0; sx < sx1 && sx < src.width(); sx++, n++) {
          const float* p = &src.px_[(size_t(sy) * src.w_ + sx) * 4];
          for (int i = 0; i < 4; i++) acc[i] += p[i];
        }
      if (!n) continue;
      for (float& v : acc) v = v / n * alpha;
      blendPremul(tx, ty, acc);
    }
}

}  // namespace art
