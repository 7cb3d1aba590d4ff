#pragma once
// Board art: bricks, items, shards, beams, balls and the two backgrounds.
#include <string>

#include "canvas.h"
#include "output.h"

namespace art {

// The coloured bricks' five colours (colour code 0 to 4).
inline const Col kBrickColours[5] = {hex(0xff4d6d), hex(0xffa62b), hex(0x2fdc8f), hex(0x3fa4ff), hex(0xb46cff)};
inline const char* kBrickColourNames[5] = {"red", "amber", "green", "blue", "violet"};

// Neutral brick tones: multiplied by the count colour in the game, so they keep the light and
// dark steps of a coloured brick.
inline const Col kNeutral = hex(0xcfd3de);

/// Outline of a board cell shape in a 64 px cell: 0 square, 1 to 4 right triangles with the right
/// angle at the bottom-left, bottom-right, top-right and top-left corner.
inline Shape cellShape(int shape, float size = 64, float inset = 2, float radius = 9) {
  float a = inset, b = size - inset;
  if (shape == 0) return rrect(size / 2, size / 2, b - a, b - a, radius);
  V2 bl{a, b}, br{b, b}, tr{b, a}, tl{a, a};
  switch (shape) {
    case 1:
      return roundPoly({bl, br, tl}, radius * 0.6f);
    case 2:
      return roundPoly({br, tr, bl}, radius * 0.6f);
    case 3:
      return roundPoly({tr, tl, br}, radius * 0.6f);
    default:
      return roundPoly({tl, bl, tr}, radius * 0.6f);
  }
}

/// The shine of a brick: a soft white band over its top part and a thin light rim.
inline void brickGloss(Canvas& c, const Shape& body, float top, float bottom, float k = 1, float strength = 1) {
  Shape gloss = offset(body, -3.5f * k) & above(top + (bottom - top) * 0.42f);
  c.fill(gloss, vgrad(top, Col{1, 1, 1, 0.55f * strength}, top + (bottom - top) * 0.45f, Col{1, 1, 1, 0.2f * strength}),
         1.2f * k);
  c.fill(innerBorder(offset(body, -2.0f * k), 1.0f * k) & above(top + (bottom - top) * 0.5f),
         Col{1, 1, 1, 0.28f * strength});
}

/// A brick body in the flat style: drop shadow, vertical gradient, soft inner highlight on the top
/// part, thin darker border.
inline void brickBody(Canvas& c, const Shape& body, Col base, float top, float bottom, float k = 1) {
  c.shadow(body, 0, 2.2f * k, 3.5f * k, hex(0x000000, 0.38f));
  c.fill(body, vgrad(top, shade(base, 0.2f), bottom, shade(base, -0.18f)));
  c.fill(innerBorder(body, 2.0f * k), shade(base, -0.38f));
  brickGloss(c, body, top, bottom, k);
}

/// Untinted shine to lay over a tinted neutral brick, so it gets the same white gloss as the
/// coloured bricks (multiplying by a colour can never make a pixel brighter than the colour).
inline Canvas glossOverlay(int shape) {
  Canvas c(64, 64);
  brickGloss(c, cellShape(shape), 2, 62, 1, 0.8f);
  return c;
}

inline Canvas brick(int shape, Col base) {
  Canvas c(64, 64);
  brickBody(c, cellShape(shape), base, 2, 62);
  return c;
}

inline void bolt(Canvas& c, float x, float y, float r, Col base) {
  c.fill(circle(x, y + 0.6f, r), shade(base, -0.5f));
  c.fill(circle(x, y, r), radial(x - r * 0.3f, y - r * 0.3f, r * 1.4f, shade(base, 0.5f), shade(base, -0.25f)));
}

inline Canvas fixedBrick() {
  Canvas c(64, 64);
  Shape body = cellShape(0);
  brickBody(c, body, kNeutral, 2, 62);
  // A second frame and four bolts: this one stays put.
  c.fill(ring(rrect(32, 32, 44, 44, 6), 2), shade(kNeutral, -0.3f));
  for (float x : {10.f, 54.f})
    for (float y : {10.f, 54.f}) bolt(c, x, y, 3.2f, kNeutral);
  return c;
}

inline void lockGlyph(Canvas& c, float cx, float cy, float s, bool open, Col body, Col shackle) {
  float sh = open ? -0.32f * s : 0;
  Shape arcS =
      polyline(arc(cx, cy - 0.18f * s + sh, 0.26f * s, float(M_PI), float(2 * M_PI)), 0.12f * s) |
      segment({cx - 0.26f * s, cy - 0.18f * s + sh}, {cx - 0.26f * s, cy + (open ? -0.1f * s : 0.05f * s)}, 0.12f * s) |
      segment({cx + 0.26f * s, cy - 0.18f * s + sh}, {cx + 0.26f * s, cy + 0.05f * s}, 0.12f * s);
  if (open) arcS = arcS - circle(cx - 0.26f * s, cy - 0.02f * s, 0.1f * s);
  c.fill(arcS, shackle);
  Shape b = rrect(cx, cy + 0.2f * s, 0.78f * s, 0.56f * s, 0.12f * s);
  c.fill(b, vgrad(cy - 0.1f * s, shade(body, 0.15f), cy + 0.5f * s, shade(body, -0.15f)));
  c.fill(circle(cx, cy + 0.15f * s, 0.07f * s) | segment({cx, cy + 0.15f * s}, {cx, cy + 0.3f * s}, 0.07f * s),
         shade(body, -0.6f));
}

/// Plus/minus lock brick: open (hits lower the count) shows a minus badge, closed shows bars.
inline Canvas plusMinusBrick(bool open) {
  Canvas c(64, 64);
  Shape body = cellShape(0);
  brickBody(c, body, open ? kNeutral : shade(kNeutral, -0.35f), 2, 62);
  Col badge = open ? hex(0x2a2f45) : hex(0x1d2033);
  c.fill(circle(50, 14, 9.5f), shade(badge, 0.6f));
  c.fill(circle(50, 14, 8), badge);
  c.fill(segment({45.5f, 14}, {54.5f, 14}, 2.6f), Col{1, 1, 1, 1});
  if (!open) {
    c.fill(segment({50, 9.5f}, {50, 18.5f}, 2.6f), Col{1, 1, 1, 1});
    for (float x : {18.f, 32.f, 46.f}) c.fill(segment({x, 26}, {x, 56}, 4), Col{0.15f, 0.16f, 0.25f, 0.55f});
  }
  return c;
}

inline void bombGlyph(Canvas& c, float cx, float cy, float r) {
  c.fill(segment({cx + r * 0.45f, cy - r * 0.75f}, {cx + r * 0.95f, cy - r * 1.25f}, r * 0.18f), hex(0x9a8a70));
  c.fill(rrect(cx + r * 0.5f, cy - r * 0.72f, r * 0.5f, r * 0.4f, r * 0.08f), hex(0x2a2d3a));
  c.fill(circle(cx, cy, r), radial(cx - r * 0.35f, cy - r * 0.35f, r * 1.5f, hex(0x555a70), hex(0x12131c)));
  c.fill(circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.22f), Col{1, 1, 1, 0.5f}, 1.5f);
  c.glow(circle(cx + r * 1.0f, cy - r * 1.3f, r * 0.12f), r * 0.5f, hex(0xffcc33, 0.9f));
  c.fill(star(cx + r * 1.0f, cy - r * 1.3f, r * 0.32f, r * 0.12f, 4), hex(0xfff3b0));
}

/// The bomb sits in the upper left, clear of the count in the lower right.
inline Canvas bombBrick() {
  Canvas c(64, 64);
  brickBody(c, cellShape(0), kNeutral, 2, 62);
  bombGlyph(c, 21, 25, 10.5f);
  return c;
}

/// Base of the open/close brick: a brick with a recessed doorway that the door leaves cover.
inline Canvas doorwayBrick(bool gate) {
  Canvas c(64, 64);
  brickBody(c, cellShape(0), kNeutral, 2, 62);
  Shape well = rrect(32, 33, 44, 44, 5);
  c.fill(well, vgrad(11, shade(kNeutral, -0.45f), 55, shade(kNeutral, -0.25f)));
  c.fill(innerBorder(well, 1.5f), shade(kNeutral, -0.6f));
  if (gate) {  // door brick: an arch
    Shape archS = rrect(32, 38, 24, 30, 3) | circle(32, 26, 12);
    c.fill(archS, shade(kNeutral, -0.62f));
  }
  return c;
}

/// One door leaf of the open/close brick (stretched between 13 and 34 wide).
inline Canvas doorLeaf(bool left) {
  Canvas c(34, 61);
  Shape body = rrect(17, 30.5f, 32, 59, 4);
  Col base = hex(0x8b93ad);
  c.fill(body, hgrad(left ? 1 : 33, shade(base, 0.2f), left ? 33 : 1, shade(base, -0.2f)));
  c.fill(innerBorder(body, 1.5f), shade(base, -0.5f));
  float gx = left ? 28 : 6;
  c.fill(segment({gx, 10}, {gx, 51}, 2), shade(base, -0.45f));
  return c;
}

/// Door brick overlays: open (glowing gate frame) and closed (bars with a lock).
inline Canvas doorOverlay(bool open) {
  Canvas c(64, 64);
  if (open) {
    Shape frame = ring(rrect(32, 32, 46, 46, 7), 3);
    c.glow(frame, 6, hex(0x4dffc3, 0.55f));
    c.fill(frame, hex(0xb5ffe9));
  } else {
    for (float x : {17.f, 27.f, 37.f, 47.f}) {
      c.shadow(segment({x, 10}, {x, 54}, 4.5f), 1, 1, 2, hex(0x000000, 0.4f));
      c.fill(segment({x, 10}, {x, 54}, 4.5f), hgrad(x - 2, hex(0xe6e9f5), x + 2, hex(0x7b819a)));
    }
    c.fill(rrect(32, 32, 48, 6, 3), hex(0x9aa0b8));
    lockGlyph(c, 32, 31, 22, false, hex(0xffc83d), hex(0xd9dcea));
  }
  return c;
}

/// The iron block: brushed steel with bolts, never tinted.
inline Canvas ironBlock() {
  Canvas c(64, 64);
  Shape body = rrect(32, 32, 60, 60, 7);
  Col base = hex(0x8d96ad);
  c.shadow(body, 0, 2, 3.5f, hex(0x000000, 0.45f));
  c.fill(body, [base](float x, float y) {
    float t = (x + y) / 128;
    float stripe = 0.04f * std::sin(y * 1.7f) + 0.03f * std::sin(y * 0.6f + 1);
    return shade(base, 0.28f - t * 0.5f + stripe);
  });
  c.fill(rrect(32, 32, 44, 44, 4), Col{0, 0, 0, 0.08f});
  c.fill(innerBorder(rrect(32, 32, 44, 44, 4), 1.2f), Col{1, 1, 1, 0.35f});
  c.fill(segment({14, 14}, {50, 50}, 3), Col{1, 1, 1, 0.12f});
  c.fill(innerBorder(body, 2), hex(0x3b4257));
  for (float x : {9.f, 55.f})
    for (float y : {9.f, 55.f}) bolt(c, x, y, 3, hex(0xb8bfd2));
  return c;
}

/// An item disk: dark core, coloured rim with a glow. Items are passed through, so they read as
/// round tokens rather than bricks.
inline void itemDisk(Canvas& c, Col rim) {
  Shape disk = circle(32, 32, 24);
  c.glow(disk, 7, withAlpha(rim, 0.45f));
  c.fill(disk, radial(32, 26, 26, hex(0x2b3160), hex(0x141833)));
  c.fill(ring(circle(32, 32, 22.5f), 3), rim);
  c.fill(ring(circle(32, 32, 18.5f), 1), withAlpha(rim, 0.4f));
}

inline Canvas extraBallItem() {
  Canvas c(64, 64);
  Col g = hex(0x3dffa0);
  itemDisk(c, g);
  c.fill(segment({17, 32}, {29, 32}, 4.2f) | segment({23, 26}, {23, 38}, 4.2f), hex(0xeafff4));
  c.fill(polyline({{37, 28}, {41.5f, 23.5f}, {41.5f, 41}}, 4.2f) | segment({36.5f, 41}, {46.5f, 41}, 4.2f),
         hex(0xeafff4));
  return c;
}

inline Canvas launcherItem() {
  Canvas c(64, 64);
  Col y = hex(0xffd23d), w = hex(0xfff6cf);
  itemDisk(c, y);
  // Three arrows fanning upwards from one pivot: straight up and the two diagonals.
  V2 pivot{32, 43};
  for (V2 d : {V2{0, -1}, V2{0.7071f, -0.7071f}, V2{-0.7071f, -0.7071f}}) {
    V2 tip = pivot + d * (d.x == 0 ? 27.f : 22.f);
    V2 n{-d.y, d.x};
    c.fill(segment(pivot, tip - d * 3, 3.4f), w);
    c.fill(roundPoly({tip, tip - d * 8 + n * 5.5f, tip - d * 8 - n * 5.5f}, 1), w);
  }
  c.fill(circle(pivot.x, pivot.y, 5.5f), w);
  c.fill(circle(pivot.x, pivot.y, 2.5f), y);
  return c;
}

inline void doubleArrow(Canvas& c, V2 a, V2 b, Col col) {
  V2 d = b - a;
  float l = len(d);
  d = d * (1 / l);
  V2 n{-d.y, d.x};
  c.fill(segment(a + d * 3, b - d * 3, 3.6f), col);
  c.fill(polyline({a + d * 7 + n * 6, a, a + d * 7 - n * 6}, 3.6f), col);
  c.fill(polyline({b - d * 7 + n * 6, b, b - d * 7 - n * 6}, 3.6f), col);
}

/// Laser items: 2 column, 3 row, 5 row and column.
inline Canvas laserItem(int code) {
  Canvas c(64, 64);
  Col rim = code == 2 ? hex(0x39d5ff) : code == 3 ? hex(0xff5cd6) : hex(0xffa33b);
  itemDisk(c, rim);
  Col w = shade(rim, 0.75f);
  if (code == 2 || code == 5) doubleArrow(c, {32, 15}, {32, 49}, w);
  if (code == 3 || code == 5) doubleArrow(c, {15, 32}, {49, 32}, w);
  c.glow(circle(32, 32, 2), 5, withAlpha(w, 0.8f));
  return c;
}

/// The laser beam, a glowing strip to be stretched across the board.
inline Canvas beam(bool vertical, Col glowC) {
  int w = vertical ? 48 : 720, h = vertical ? 960 : 48;
  Canvas c(w, h);
  float along = vertical ? float(h) : float(w);
  Shape s = {[=](float x, float y) {
               float across = vertical ? std::fabs(x - w / 2.f) : std::fabs(y - h / 2.f);
               float t = vertical ? y : x;
               float endFade = std::min(t, along - t);
               return across - std::min(1.f, endFade / (along * 0.06f)) * 3.f;
             },
             {0, 0, float(w), float(h)}};
  c.fill(offset(s, 12), withAlpha(glowC, 0.35f), 18);
  c.fill(offset(s, 5), withAlpha(glowC, 0.8f), 6);
  c.fill(s, hex(0xffffff), 1.5f);
  return c;
}

/// Shards for the break effects: a square chip and triangle chips (right angle at the same
/// corner as the triangle brick they come from), neutral for tinting.
inline Canvas shard(int shape) {
  Canvas c(24, 24);
  Shape s = cellShape(shape, 24, 2, 3);
  c.fill(s, vgrad(2, shade(kNeutral, 0.2f), 22, shade(kNeutral, -0.1f)));
  c.fill(innerBorder(s, 1.2f), shade(kNeutral, -0.35f));
  return c;
}

inline Canvas bombFlash() {
  Canvas c(192, 192);
  c.fill(circle(96, 96, 60), hex(0xff7a2a, 0.35f), 60);
  c.fill(star(96, 96, 88, 34, 12, 0.13f), hex(0xffb52e, 0.55f), 10);
  c.fill(star(96, 96, 62, 28, 8), hex(0xffe066, 0.85f), 5);
  c.fill(circle(96, 96, 26), hex(0xfffbe6), 14);
  return c;
}

/// Weakening-tool effect on a brick: a shock ring and cracks.
inline Canvas weakenEffect() {
  Canvas c(80, 80);
  c.fill(ring(circle(40, 40, 32), 4), hex(0xffb347, 0.7f), 4);
  c.fill(ring(circle(40, 40, 24), 2), hex(0xffe3a0, 0.5f), 2);
  Col crack = hex(0xfff1d6, 0.9f);
  c.fill(polyline({{40, 40}, {33, 31}, {35, 24}, {28, 16}}, 2.2f), crack);
  c.fill(polyline({{40, 40}, {50, 36}, {56, 28}}, 2.0f), crack);
  c.fill(polyline({{40, 40}, {43, 51}, {38, 58}, {41, 65}}, 2.0f), crack);
  c.fill(polyline({{40, 40}, {30, 45}, {22, 44}}, 1.8f), crack);
  c.glow(circle(40, 40, 3), 8, hex(0xffd27a, 0.8f));
  return c;
}

/// Ball skins drawn for a ball of the given pixel size (designed at 18).
inline Canvas ball(int skin, int size) {
  Canvas c(size, size);
  float k = size / 18.f, m = size / 2.f, r = 8.2f * k;
  Shape s = circle(m, m, r);
  struct Skin {
    Col light, dark;
  };
  const Skin skins[6] = {{hex(0xffffff), hex(0xbfc8e6)}, {hex(0xffe070), hex(0xff4a1c)},
                         {hex(0x9dffcf), hex(0x0fae6a)}, {hex(0xa8e6ff), hex(0x2468ff)},
                         {hex(0xffb3f0), hex(0xb02bd9)}, {hex(0xfff2a8), hex(0xd99a00)}};
  const Skin& sk = skins[skin];
  c.fill(s, radial(m - r * 0.35f, m - r * 0.4f, r * 1.6f, sk.light, sk.dark));
  if (skin == 1) c.fill(circle(m, m + r * 0.1f, r * 0.45f), hex(0xfff6c0, 0.8f), 2 * k);  // hot core
  if (skin == 3) c.fill(ring(circle(m, m, r * 0.62f), 1.6f * k), Col{1, 1, 1, 0.85f});    // ring stripe
  if (skin == 4) c.fill(star(m, m + 0.3f * k, r * 0.62f, r * 0.27f), Col{1, 1, 1, 0.95f});
  if (skin == 5) {  // two-tone segments
    c.fill(s & halfPlane({m - r, m + r}, {m + r, m - r}), withAlpha(hex(0xff7a00), 0.35f));
  }
  if (skin == 2) c.fill(ring(circle(m, m, r * 0.55f), 1.2f * k) & above(m), Col{1, 1, 1, 0.45f});
  c.fill(ellipse(m - r * 0.35f, m - r * 0.45f, r * 0.38f, r * 0.24f), Col{1, 1, 1, 0.75f}, 1.5f * k);
  c.fill(ring(s, 1.0f * k), withAlpha(shade(sk.dark, -0.45f), 0.7f));
  return c;
}

inline Canvas previewDot() {
  Canvas c(10, 10);
  c.fill(circle(5, 5, 3.4f), Col{1, 1, 1, 1});
  return c;
}

inline Canvas ghostBall() {
  Canvas c(22, 22);
  c.fill(circle(11, 11, 9), Col{1, 1, 1, 0.28f});
  c.fill(ring(circle(11, 11, 8.6f), 1.6f), Col{1, 1, 1, 0.85f});
  return c;
}

/// Deterministic pseudo-random numbers for scattering particles.
struct Lcg {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.f;
  }
};

/// A play-screen background: gradient, faint grid, a soft glow, scattered particles, vignette.
inline Canvas background(Col top, Col bottom, Col glowC, Col particle, uint32_t seed) {
  const int w = 720, h = 1280;
  Canvas c(w, h);
  // Gradient, two soft glows and a faint grid on the 64-unit board pitch, centred on the screen;
  // one pass over the pixels, since this is the bulk of the generator's work.
  auto glowAt = [](float x, float y, float cx, float cy, float r, float soft) {
    return smooth01(0.5f - (std::hypot(x - cx, y - cy) - r + soft * 0.25f) / soft);
  };
  c.each([&](float x, float y) {
    float t = y / h;
    Col col = mix(top, bottom, t);
    col = mix(col, glowC, 0.22f * glowAt(x, y, 360, 260, 200, 420));
    col = mix(col, glowC, 0.1f * glowAt(x, y, 120, 1050, 120, 300));
    float gx = std::fabs(std::fmod(x - 360 + 3200, 64.f) - 32), gy = std::fabs(std::fmod(y + 3200, 64.f) - 32);
    float line = clamp01(0.5f - (32 - std::max(gx, gy) - 0.5f));
    col = mix(col, Col{1, 1, 1, 1}, line * (0.055f - 0.035f * t));
    col.a = 1;
    return col;
  });
  Lcg rng{seed};
  for (int i = 0; i < 90; i++) {
    float x = rng.next() * w, y = rng.next() * h, r = 0.8f + rng.next() * 2.2f, a = 0.08f + rng.next() * 0.3f;
    c.fill(circle(x, y, r), withAlpha(particle, a), r > 2.2f ? 2.5f : 1);
  }
  for (int i = 0; i < 6; i++) {  // a few larger soft bokeh
    float x = rng.next() * w, y = rng.next() * h, r = 20 + rng.next() * 40;
    c.fill(circle(x, y, r), withAlpha(particle, 0.05f), r);
  }
  c.each([](float x, float y) {  // vignette
    float dx = (x - 360) / 420, dy = (y - 640) / 760;
    return Col{0, 0, 0, 0.45f * smooth01(std::hypot(dx, dy) - 0.55f)};
  });
  return c;
}

/// Lobby background: the night background with large faint brick outlines drifting about.
inline Canvas lobbyBackground() {
  Canvas c = background(hex(0x202a66), hex(0x0a0d22), hex(0x6a5bff), hex(0xc9d4ff), 23);
  Lcg rng{5};
  for (int i = 0; i < 14; i++) {
    float x = rng.next() * 720, y = 120 + rng.next() * 1040, s = 50 + rng.next() * 70, a = rng.next() * 0.8f - 0.4f;
    std::vector<V2> sq;
    int kind = int(rng.next() * 3);
    int corners = kind == 0 ? 4 : 3;
    for (int k = 0; k < corners; k++) {
      float ang = a + k * 2 * float(M_PI) / corners;
      sq.push_back({x + s * std::cos(ang), y + s * std::sin(ang)});
    }
    Shape shp = roundPoly(sq, s * 0.12f);
    Col col = kBrickColours[i % 5];
    c.fill(shp, withAlpha(col, 0.05f));
    c.fill(ring(shp, 2.5f), withAlpha(col, 0.18f));
  }
  return c;
}

}  // namespace art
