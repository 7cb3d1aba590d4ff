/*
 * Draws the screen pictures in code and registers them by resource path. Builders such as button,
 * panel or dayCell return a Canvas; the glyph functions return lists of shapes, which glyphCanvas
 * or the caller joins and fills. The sprite groups near the end pass these canvases to Output::add
 * and, for pictures that are stretched, set nine-slice borders on the Sprite it returns; uiSprites
 * runs the groups in a fixed order. Nothing reaches the disk here, that is Output::writeAll's
 * work. Coordinates are pixels with y growing downwards, and later fills cover earlier ones, so
 * the order of paint calls is part of each drawing.
 */
#pragma once
// Screen art: panels, buttons, icons, stars, coins, tool icons, shop, sign-in, level map, HUD.
#include <string>
#include <vector>

#include "board.h"
#include "canvas.h"
#include "output.h"

namespace art {

// Base tones. The builders derive lips, gradients and rims from them with shade(), so a change
// here moves those parts together; colours given as hex inside a builder, such as the gradient of
// a full star, do not follow.
inline const Col kGreen = hex(0x34d17a), kBlue = hex(0x3d9bff), kOrange = hex(0xffa02e), kRed = hex(0xff4f63),
                 kPurple = hex(0xa46bff), kGrey = hex(0x7b819c), kGold = hex(0xffc93d), kInk = hex(0x1b2146);

/// A raised button body: shadow, darker lip below, gradient face, gloss and a thin border.
inline void buttonBody(Canvas& c, float cx, float cy, float w, float h, float r, Col base, float lip = 6) {
  // Face and lip are both h - lip tall and moved lip / 2 up and down, so together they cover
  // exactly h around cy. button() passes cy 42, h 76, lip 6: the face spans y 4 to 74, the lip
  // shape 10 to 80, and 6 px of lip show below the face.
  Shape face = rrect(cx, cy - lip / 2, w, h - lip, r);
  Shape lipS = rrect(cx, cy + lip / 2, w, h - lip, r);
  // The shadow comes from the lip, the lowest part, and must be painted before it; otherwise it
  // would darken the button itself.
  c.shadow(lipS, 0, 3, 6, hex(0x000000, 0.35f));
  c.fill(lipS, shade(base, -0.35f));
  // The face's own top and bottom edge, 4 and 74 for button(), so the gradient uses its full range
  // on the face and none of it is lost under the lip.
  float top = cy - h / 2, bot = cy + h / 2 - lip;
  c.fill(face, vgrad(top, shade(base, 0.18f), bot, shade(base, -0.06f)));
  // The gloss is the face shrunk by 4 px and cut at 45% of its height, while its gradient runs on
  // to 50%. It is therefore still faintly white at the cut, and the softness of 2 blurs that edge.
  c.fill(offset(face, -4) & above(top + (bot - top) * 0.45f),
         vgrad(top, Col{1, 1, 1, 0.32f}, top + (bot - top) * 0.5f, Col{1, 1, 1, 0.04f}), 2);
  c.fill(innerBorder(face, 1.5f), withAlpha(shade(base, -0.3f), 0.8f));
}

// The 148 x 76 body around (80, 42) covers x 6 to 154 and y 4 to 80. The spare 8 px below, against
// 4 above, leave room for a shadow that falls 3 px down. The slices in frameSprites depend on
// these numbers.
inline Canvas button(Col base) {
  Canvas c(160, 88);
  buttonBody(c, 80, 42, 148, 76, 26, base);
  return c;
}

// Lengths are given for a 96 px button and multiplied by s, so the 64 px close button is the same
// drawing at two thirds. The face spans y 3 to 87 and the lip lies 5 px lower.
inline Canvas roundButton(Col base, int size = 96) {
  Canvas c(size, size);
  float s = size / 96.f;
  Shape lip = circle(48 * s, 50 * s, 42 * s), face = circle(48 * s, 45 * s, 42 * s);
  c.shadow(lip, 0, 3 * s, 6 * s, hex(0x000000, 0.35f));
  c.fill(lip, shade(base, -0.35f));
  c.fill(face, vgrad(3 * s, shade(base, 0.2f), 87 * s, shade(base, -0.08f)));
  c.fill(offset(face, -5 * s) & above(40 * s), vgrad(6 * s, Col{1, 1, 1, 0.32f}, 42 * s, Col{1, 1, 1, 0.03f}), 2);
  c.fill(innerBorder(face, 1.5f * s), withAlpha(shade(base, -0.3f), 0.8f));
  return c;
}

// ---- white glyphs on a 64 px square, for icon buttons ----

using Glyph = std::vector<Shape>;

// Paints a glyph in a single colour, so inner detail has to be cut out of the shapes as holes; a
// shape laid over another would vanish. The glyph needs at least one shape. size changes only the
// canvas: the shapes keep their coordinates, which are laid out for 64 px.
inline Canvas glyphCanvas(const Glyph& g, Col col = Col{1, 1, 1, 1}, int size = 64) {
  Canvas c(size, size);
  // Joined before painting, so there is one shadow behind the whole glyph. Painted one by one, a
  // later shape's shadow would fall on the earlier ones.
  Shape all = g[0];
  for (size_t i = 1; i < g.size(); i++) all = all | g[i];
  c.shadow(all, 0, 2, 3, hex(0x000000, 0.3f));
  c.fill(all, col);
  return c;
}

// Eight short strokes, 45 degrees apart, stick out of a disk. They start at 0.6 r, inside the
// disk's 0.72 r, so no gap shows at their roots: with r = 22 they run from 13.2 to 19.4 px and the
// disk ends at 15.8.
inline Glyph gearGlyph(float cx = 32, float cy = 32, float r = 22) {
  Shape teeth = circle(cx, cy, r * 0.72f);
  for (int i = 0; i < 8; i++) {
    float a = i * float(M_PI) / 4;
    V2 d{std::cos(a), std::sin(a)};
    teeth = teeth | segment({cx + d.x * r * 0.6f, cy + d.y * r * 0.6f}, {cx + d.x * r * 0.88f, cy + d.y * r * 0.88f},
                            r * 0.32f);
  }
  return {teeth - circle(cx, cy, r * 0.3f)};
}
// Angle 0 points right, so the arcs from about -0.9 to 0.9 radians open as sound waves to the
// right of the cone. The off state puts a cross in the same place.
inline Glyph speakerGlyph(bool on) {
  Glyph g{poly({{12, 25}, {22, 25}, {34, 14}, {34, 50}, {22, 39}, {12, 39}})};
  if (on) {
    g.push_back(polyline(arc(34, 32, 9, -0.9f, 0.9f, 12), 4));
    g.push_back(polyline(arc(34, 32, 17, -0.95f, 0.95f, 16), 4));
  } else {
    g.push_back(segment({40, 24}, {54, 40}, 4.5f));
    g.push_back(segment({54, 24}, {40, 40}, 4.5f));
  }
  return g;
}
inline Glyph musicGlyph(bool on) {
  Shape notes = ellipse(22, 46, 7, 5.5f) | ellipse(44, 41, 7, 5.5f) | segment({28, 46}, {28, 16}, 4) |
                segment({50, 41}, {50, 11}, 4) | poly({{26, 14}, {52, 9}, {52, 17}, {26, 22}});
  if (on) return {notes};
  Shape slash = segment({10, 10}, {54, 54}, 5);
  // The slash is widened by 3.5 px on each side and cut out of the notes first. Without that gap,
  // notes and slash would merge into one blob, as both get the same colour.
  return {notes - offset(slash, 3.5f), slash};
}
/// Four corner brackets: the full-screen switch.
inline Glyph fullscreenGlyph() {
  return {polyline({{14, 26}, {14, 14}, {26, 14}}, 6), polyline({{38, 14}, {50, 14}, {50, 26}}, 6),
          polyline({{50, 38}, {50, 50}, {38, 50}}, 6), polyline({{26, 50}, {14, 50}, {14, 38}}, 6)};
}
inline Glyph pauseGlyph() { return {rrect(24, 32, 9, 32, 3), rrect(40, 32, 9, 32, 3)}; }
// The triangle spans x 22 to 50, which looks shifted right, but its centroid is (22 + 50 + 22) / 3
// = 31.3, close to the centre at 32.
inline Glyph playGlyph() { return {roundPoly({{22, 14}, {50, 32}, {22, 50}}, 4)}; }
// Centre, half size r and stroke w are open so that frameSprites can put a smaller cross straight
// onto the 64 px close button.
inline Glyph closeGlyph(float cx = 32, float cy = 32, float r = 13, float w = 7) {
  return {segment({cx - r, cy - r}, {cx + r, cy + r}, w), segment({cx + r, cy - r}, {cx - r, cy + r}, w)};
}
// The mark is a single polyline; checkBadge relies on that and fills only element 0. s scales the
// offsets around (cx, cy) but not the stroke, so a caller that scales must scale w too.
inline Glyph checkGlyph(float cx = 32, float cy = 32, float s = 1, float w = 7) {
  return {polyline({{cx - 14 * s, cy + 1 * s}, {cx - 4 * s, cy + 11 * s}, {cx + 15 * s, cy - 10 * s}}, w)};
}
inline Glyph homeGlyph() {
  // The door is cut from y 38 to 52 while the house ends at 51, so it is open at the bottom with
  // no sliver of wall left under it.
  return {polyline({{12, 31}, {32, 13}, {52, 31}}, 5.5f), rrect(32, 40, 26, 22, 3) - rrect(32, 45, 8, 14, 2)};
}
inline Glyph restartGlyph() {
  // The arc covers 5.4 of the 6.28 radians in a circle and leaves a gap at the top. Its start, at
  // -1.2 radians, is about (37.4, 19), inside the triangle that forms the arrow head.
  return {polyline(arc(32, 33, 15, -1.2f, 4.2f, 28), 5.5f), poly({{36, 10}, {48, 18}, {34, 24}})};
}
inline Glyph backGlyph() { return {polyline({{38, 14}, {20, 32}, {38, 50}}, 7)}; }
inline Glyph arrowRightGlyph() { return {polyline({{26, 14}, {44, 32}, {26, 50}}, 7)}; }
inline Glyph plusGlyph() { return {segment({16, 32}, {48, 32}, 8), segment({32, 16}, {32, 48}, 8)}; }
inline Glyph videoGlyph() {
  // The play mark is a hole, so the colour of the button underneath shows through it.
  return {rrect(27, 32, 34, 26, 6) - roundPoly({{22, 24}, {34, 32}, {22, 40}}, 1.5f),
          roundPoly({{46, 32}, {56, 23}, {56, 41}}, 2)};
}
// Gives the body first and the shackle second, scaled by s around (cx, cy). A caller that fills
// the lock itself has to join both, as mapNode does.
inline Glyph lockGlyphShape(float cx = 32, float cy = 32, float s = 1) {
  Shape body = rrect(cx, cy + 7 * s, 32 * s, 24 * s, 5 * s) -
               (circle(cx, cy + 4 * s, 3.5f * s) | segment({cx, cy + 4 * s}, {cx, cy + 11 * s}, 3 * s));
  // With y growing downwards, the angles from pi to 2 pi are the upper half of the circle. The
  // legs reach down to cy - 2 s while the body starts at cy - 5 s, so the 3 s overlap hides the
  // joint.
  Shape shackle = polyline(arc(cx, cy - 6 * s, 10 * s, float(M_PI), float(2 * M_PI), 16), 5.5f * s) |
                  segment({cx - 10 * s, cy - 6 * s}, {cx - 10 * s, cy - 2 * s}, 5.5f * s) |
                  segment({cx + 10 * s, cy - 6 * s}, {cx + 10 * s, cy - 2 * s}, 5.5f * s);
  return {body, shackle};
}
inline Glyph giftGlyph() {
  // The ribbon is a 6 px strip cut from box and lid. The cutting rectangles are taller than the
  // parts, 30 against 22 and 14 against 10, so the cut goes right through.
  return {rrect(32, 41, 34, 22, 3) - rrect(32, 41, 6, 30, 0), rrect(32, 26, 40, 10, 3) - rrect(32, 26, 6, 14, 0),
          ring(ellipse(25, 16, 7, 4.5f), 3.5f), ring(ellipse(39, 16, 7, 4.5f), 3.5f)};
}
inline Glyph calendarGlyph() {
  // A window is cut out of the sheet so that the day marks pushed below have empty space around
  // them; on a solid sheet they would not be seen.
  Shape body = rrect(32, 35, 42, 36, 6) - rrect(32, 39, 34, 22, 2);
  Glyph g{body, segment({22, 12}, {22, 20}, 5), segment({42, 12}, {42, 20}, 5)};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 2; j++) g.push_back(rrect(22 + i * 10.f, 35 + j * 8.f, 5, 4, 1));
  return g;
}
inline Glyph cartGlyph() {
  return {polyline({{8, 16}, {16, 16}, {22, 40}, {48, 40}, {53, 22}, {18, 22}}, 4.5f), circle(25, 49, 4.5f),
          circle(45, 49, 4.5f)};
}
inline Glyph mapGlyph() {
  // The folds are 2.5 px gaps cut along the map's two inner corners, as lines of the same colour
  // would not show.
  return {poly({{10, 16}, {24, 11}, {40, 17}, {54, 12}, {54, 48}, {40, 53}, {24, 47}, {10, 52}}) -
          (segment({24, 13}, {24, 45}, 2.5f) | segment({40, 19}, {40, 51}, 2.5f))};
}
inline Glyph bulbGlyph() {
  return {circle(32, 26, 14) | roundPoly({{24, 32}, {40, 32}, {37, 44}, {27, 44}}, 2), rrect(32, 48, 12, 4, 2),
          rrect(32, 54, 8, 3.5f, 1.75f)};
}
inline Glyph aimGlyph() {
  return {ring(circle(32, 32, 15), 4.5f),   segment({32, 8}, {32, 20}, 4.5f),  segment({32, 44}, {32, 56}, 4.5f),
          segment({8, 32}, {20, 32}, 4.5f), segment({44, 32}, {56, 32}, 4.5f), circle(32, 32, 3.5f)};
}
inline Glyph recallGlyph() {  // balls come back down: an arrow down onto a floor line
  return {segment({32, 12}, {32, 40}, 6), polyline({{20, 30}, {32, 43}, {44, 30}}, 6), rrect(32, 52, 36, 5, 2.5f)};
}
inline Glyph globeGlyph() {  // the language row: a globe with a meridian and three parallels
  return {ring(circle(32, 32, 21), 4), ring(ellipse(32, 32, 9, 21), 3.5f), segment({12, 32}, {52, 32}, 3.5f),
          segment({16, 21}, {48, 21}, 3), segment({16, 43}, {48, 43}, 3)};
}
inline Glyph skinGlyph() {
  // A ball with a star cut out of it and a shine.
  return {circle(32, 32, 20) - star(32, 33, 12, 5) - ellipse(24, 22, 5, 3)};
}

// ---- stars, coin ----

inline Canvas starSprite(int size, bool full) {
  Canvas c(size, size);
  float k = size / 96.f, m = size / 2.f;
  // s is the face and s2 the same shape grown back by 3 k, which leaves a rim of that width: 3 px
  // on the 96 px star, 1.25 px on the 40 px one. Full and empty stars share both shapes, so one
  // can replace the other without a jump.
  Shape s = offset(star(m, m + 3 * k, 40 * k, 18 * k), -3 * k);
  Shape s2 = offset(s, 3 * k);
  if (full) {
    c.shadow(s2, 0, 3 * k, 5 * k, hex(0x000000, 0.35f));
    c.fill(s2, shade(kGold, -0.4f));
    c.fill(s, vgrad(m - 38 * k, hex(0xfff0a0), m + 38 * k, hex(0xffa81e)));
    c.fill(offset(s, -5 * k) & above(m), Col{1, 1, 1, 0.3f}, 2);
  } else {
    // The empty star gets no shadow and darker tones, so it reads as a slot and not as a raised
    // piece.
    c.fill(s2, hex(0x0d1130, 0.75f));
    c.fill(s, hex(0x2a3163, 0.95f));
    c.fill(innerBorder(s, 2 * k), hex(0x4a55a0));
  }
  return c;
}

// At s = 1 the stone is 40 px wide and 32 high, from cy - 14 to cy + 18, with its widest line at
// cy - 4. The facets share the corners l, r, tl, tr and b and two inner points at cx - 7 and cx +
// 7; move one of these in every facet that uses it, or gaps open.
inline void gem(Canvas& c, float cx, float cy, float s) {
  // A cut diamond: table on top, pavilion below, facets in two tones of cyan.
  V2 l{cx - 20 * s, cy - 4 * s}, r{cx + 20 * s, cy - 4 * s}, tl{cx - 11 * s, cy - 14 * s}, tr{cx + 11 * s, cy - 14 * s},
      b{cx, cy + 18 * s};
  Shape whole = roundPoly({tl, tr, r, b, l}, 2 * s);
  c.shadow(whole, 0, 2 * s, 4 * s, hex(0x000000, 0.35f));
  // A full base coat below the facets: where the soft edges of two neighbours meet, cyan shows
  // through and not the background.
  c.fill(whole, hex(0x1aa6e8));
  c.fill(poly({tl, tr, V2{cx + 7 * s, cy - 4 * s}, V2{cx - 7 * s, cy - 4 * s}}), hex(0x9ff0ff));
  c.fill(poly({l, tl, V2{cx - 7 * s, cy - 4 * s}}), hex(0x5fd8ff));
  c.fill(poly({r, tr, V2{cx + 7 * s, cy - 4 * s}}), hex(0x39bff5));
  c.fill(poly({l, V2{cx - 7 * s, cy - 4 * s}, b}), hex(0x2db5f0));
  c.fill(poly({V2{cx - 7 * s, cy - 4 * s}, V2{cx + 7 * s, cy - 4 * s}, b}), hex(0x6fe2ff));
  c.fill(poly({V2{cx + 7 * s, cy - 4 * s}, r, b}), hex(0x138bd0));
  // The outline follows the facets because their corners are sharp while the whole stone is
  // rounded; it covers the place where the two differ.
  c.fill(ring(whole, 1.2f * s), hex(0x0b5f9c, 0.9f));
  c.fill(star(cx - 8 * s, cy - 10 * s, 4 * s, 1.2f * s, 4), Col{1, 1, 1, 0.95f});
}

inline Canvas coin(int size) {
  Canvas c(size, size);
  // Scale 1 belongs to a 48 px canvas: the 40 px wide stone then keeps 4 px free on either side,
  // and larger sizes keep the same proportions.
  gem(c, size / 2.f, size / 2.f, size / 48.f);
  return c;
}

// ---- digits drawn as strokes (tool icons only) ----

inline Shape digit(char d, float x, float y, float h, float w) {
  // Half the width of a character: h = 30 gives 8.4 px. Only 1, 0, 2 and + have a case; any other
  // character comes out as the x, so a new digit needs its own case first.
  float hw = h * 0.28f;
  switch (d) {
    case '1':
      return polyline({{x - hw * 0.6f, y - h * 0.3f}, {x + hw * 0.1f, y - h / 2}, {x + hw * 0.1f, y + h / 2}}, w);
    case '0':
      return ring(ellipse(x, y, hw, h / 2 - w / 2), w);
    case '2': {
      // The bow of the 2 starts at the left, goes over the top and ends at the lower right. The
      // two points added after it make the diagonal down to the left and the base line, in one
      // unbroken stroke.
      std::vector<V2> p = arc(x, y - h * 0.22f, hw, float(M_PI) * 1.05f, float(M_PI) * 2.25f, 16);
      p.push_back({x - hw, y + h / 2});
      p.push_back({x + hw * 1.05f, y + h / 2});
      return polyline(p, w);
    }
    case '+':
      // Both arms are hw long, so the plus is only 0.56 h high, smaller than a digit drawn with
      // the same h.
      return segment({x - hw, y}, {x + hw, y}, w) | segment({x, y - hw}, {x, y + hw}, w);
    default:
      return segment({x - hw * 0.8f, y - hw * 0.8f}, {x + hw * 0.8f, y + hw * 0.8f}, w) |  // 'x'
             segment({x + hw * 0.8f, y - hw * 0.8f}, {x - hw * 0.8f, y + hw * 0.8f}, w);
  }
}

/// Strokes in white with a dark outline, to sit on a coloured tile.
inline void inkedShape(Canvas& c, const Shape& s, Col fillC, Col outline, float ow = 3) {
  c.shadow(s, 0, 2, 2, hex(0x000000, 0.35f));
  // The outline is the shape grown by ow and lies under the fill, so ow px of it stay visible.
  // Characters that belong together should be joined before the call, as toolIcon does with "+10";
  // drawn one by one, a later outline could cover its neighbour.
  c.fill(offset(s, ow), outline);
  c.fill(s, fillC);
}

/// Tool tile: a rounded square in the tool's colour.
inline Canvas toolTile(Col base) {
  Canvas c(96, 96);
  buttonBody(c, 48, 48, 88, 88, 22, base, 6);
  return c;
}

// n must be 1 to 5, as it indexes tiles directly; entry 0 only fills the unused place. It is the
// number in the dj_ file name, not the tool id quoted in gameSprites: picture 1 is listed there
// with id 4.
inline Canvas toolIcon(int n) {
  const Col tiles[6] = {{}, kGreen, kOrange, kRed, hex(0x8a93b0), kPurple};
  Canvas c = toolTile(tiles[n]);
  // The outline is a dark version of the tile's own colour, so it changes along with the tile.
  Col ink = shade(tiles[n], -0.6f);
  Col w{1, 1, 1, 1};
  switch (n) {
    case 1: {  // ten extra balls: a cluster of balls and "+10"
      Canvas b = ball(0, 22);
      // Three copies at x 18, 38 and 58, the middle one raised by 3 px.
      for (int i = 0; i < 3; i++) c.draw(b, 18 + i * 20.f, 14 + (i == 1 ? -3.f : 0.f));
      inkedShape(c, digit('+', 27, 56, 24, 6) | digit('1', 48, 56, 30, 6) | digit('0', 67, 56, 30, 6), w, ink);
      break;
    }
    case 2: {  // weaken: a cracked brick and shock rings
      Shape b = rrect(48, 50, 46, 38, 8);
      c.fill(ring(circle(48, 50, 34), 3), Col{1, 1, 1, 0.35f}, 2);
      c.shadow(b, 0, 2, 3, hex(0x000000, 0.3f));
      c.fill(b, hex(0xfff1dc));
      c.fill(innerBorder(b, 2), shade(kOrange, -0.35f));
      // The crack runs from y 31 to 69, exactly the brick's top and bottom edge (50 plus and minus
      // 19), so the brick looks split right through. The short branch starts at one of its
      // corners.
      c.fill(polyline({{48, 31}, {43, 44}, {52, 52}, {45, 69}}, 3.2f), shade(kOrange, -0.45f));
      c.fill(polyline({{52, 52}, {62, 56}}, 2.6f), shade(kOrange, -0.45f));
      c.fill(roundPoly({{20, 22}, {28, 18}, {26, 27}}, 1), Col{1, 1, 1, 0.9f});
      c.fill(roundPoly({{72, 20}, {79, 25}, {70, 28}}, 1), Col{1, 1, 1, 0.9f});
      break;
    }
    case 3: {  // double damage: "x2"
      inkedShape(c, digit('x', 32, 50, 34, 8) | digit('2', 60, 44, 40, 8), w, ink, 3.5f);
      break;
    }
    case 4: {  // iron blocks: three plates in a row
      Canvas iron = ironBlock();
      // The block is drawn at 0.42 of its size, three times at steps of 26 px: x 10, 36 and 62.
      for (int i = 0; i < 3; i++) c.draw(iron, 10 + i * 26.f, 38, 0.42f);
      c.fill(rrect(48, 70, 70, 4, 2), Col{1, 1, 1, 0.5f});
      c.fill(digit('+', 48, 24, 26, 6), w);
      break;
    }
    case 5: {  // clear the bottom row: bricks above, the bottom row swept away by a beam
      for (int i = 0; i < 3; i++) {
        Shape b = rrect(24 + i * 24.f, 30, 20, 18, 4);
        c.fill(b, Col{1, 1, 1, 0.95f});
        c.fill(innerBorder(b, 1.5f), shade(kPurple, -0.4f));
      }
      // The lower row is the same as the upper one but nearly transparent and without a border. It
      // is painted before the beam, which crosses it at the same height, y 56.
      for (int i = 0; i < 3; i++) {
        Shape b = rrect(24 + i * 24.f, 56, 20, 18, 4);
        c.fill(b, Col{1, 1, 1, 0.3f});
      }
      Shape beamS = rrect(48, 56, 80, 6, 3);
      c.glow(beamS, 8, hex(0xfff7a8, 0.8f));
      c.fill(beamS, hex(0xffffff));
      break;
    }
  }
  return c;
}

// ---- panels, bars, calendar cells, map nodes ----

inline Canvas panel() {
  Canvas c(128, 128);
  // Covers x 8 to 120 and y 6 to 118. The free margin holds the shadow, which falls 5 px down with
  // a blur of 10, and the gradient below ends at the same y values.
  Shape body = rrect(64, 62, 112, 112, 30);
  c.shadow(body, 0, 5, 10, hex(0x000000, 0.5f));
  c.fill(body, vgrad(6, hex(0x333d82), 118, hex(0x1e2558)));
  c.fill(innerBorder(body, 3), hex(0x5a68c8));
  // The light line ends at y 40, which is also the height of the top slice set in frameSprites. If
  // it went lower, it would be stretched down the sides of tall panels.
  c.fill(innerBorder(offset(body, -3), 2) & above(40), Col{1, 1, 1, 0.12f});
  return c;
}

inline Canvas panelInner() {
  Canvas c(64, 64);
  // Starts 2 px from the edge with a corner radius of 16, so the curves end at pixel 18, inside
  // the 20 px slices.
  Shape body = rrect(32, 32, 60, 60, 16);
  c.fill(body, hex(0x12173a, 0.85f));
  c.fill(innerBorder(body, 3) & above(20), hex(0x000000, 0.25f), 2);
  // Both border bands stay inside the 20-pixel corner slices: a band reaching into the
  // stretched middle would start part-way down every stretched side.
  c.fill(innerBorder(body, 1.2f) & below(44), Col{1, 1, 1, 0.1f});
  return c;
}

inline Canvas ribbon() {
  Canvas c(200, 80);
  Col base = hex(0xff5c8a);
  // The tails reach in to x 40 and 160, but the body painted over them covers 20 to 180, so their
  // straight inner ends are hidden. The notch tip at x 16 stays 4 px outside the body.
  c.fill(roundPoly({{4, 30}, {40, 30}, {40, 66}, {4, 66}, {16, 48}}, 2), shade(base, -0.35f));
  c.fill(roundPoly({{196, 30}, {160, 30}, {160, 66}, {196, 66}, {184, 48}}, 2), shade(base, -0.35f));
  buttonBody(c, 100, 38, 160, 64, 14, base, 5);
  return c;
}

inline Canvas bar(bool fill) {
  Canvas c(64, 28);
  // Track and fill use the same shape, so the fill lies exactly on the track. The round ends take
  // up 2 + 12 = 14 px, the slice width given in markSprites and gameSprites.
  Shape b = rrect(32, 14, 60, 24, 12);
  if (fill) {
    c.fill(b, vgrad(2, hex(0x8bffb6), 26, hex(0x1fbf6a)));
    c.fill(offset(b, -3) & above(12), Col{1, 1, 1, 0.35f}, 1.5f);
    c.fill(innerBorder(b, 1.2f), hex(0x0f7a42, 0.8f));
  } else {
    c.fill(b, hex(0x0b0f2a, 0.9f));
    // Dark along the upper edge and light along the lower one makes the track look sunken.
    c.fill(innerBorder(b, 2) & above(14), hex(0x000000, 0.4f));
    c.fill(innerBorder(b, 1.2f) & below(16), Col{1, 1, 1, 0.14f});
  }
  return c;
}

inline Canvas dayCell(int state) {  // 0 past, 1 today, 2 future, 3 claimed
  Canvas c(120, 140);
  // The numbers of state are also the positions in the days and dayWhat lists of signSprites; a
  // change in one place needs the same change in the others.
  Col base = state == 1 ? hex(0xffb238) : state == 3 ? hex(0x3a4f8a) : state == 0 ? hex(0x2c3463) : hex(0x4254a8);
  Shape body = rrect(60, 68, 108, 128, 18);
  // The glow belongs behind the cell, so it is painted first, and only for today.
  if (state == 1) c.glow(body, 10, hex(0xffd35a, 0.6f));
  c.shadow(body, 0, 3, 6, hex(0x000000, 0.4f));
  c.fill(body, vgrad(4, shade(base, 0.15f), 132, shade(base, -0.15f)));
  c.fill(offset(body, -4) & above(46), Col{1, 1, 1, state == 0 ? 0.05f : 0.18f}, 2);
  c.fill(innerBorder(body, 2.5f), shade(base, state == 1 ? 0.5f : -0.3f));
  // The veil for a claimed day goes on last so that it dims gradient, gloss and rim alike.
  if (state == 3) c.fill(body, hex(0x0a0d22, 0.35f));
  return c;
}

inline Canvas checkBadge(int size, Col base) {
  Canvas c(size, size);
  // Lengths are for a 64 px badge and scaled by k. The stroke width is passed as 7 * k because
  // checkGlyph does not scale it.
  float k = size / 64.f, m = size / 2.f;
  c.shadow(circle(m, m, 27 * k), 0, 2 * k, 3 * k, hex(0x000000, 0.4f));
  c.fill(circle(m, m, 27 * k), vgrad(m - 27 * k, shade(base, 0.2f), m + 27 * k, shade(base, -0.15f)));
  c.fill(ring(circle(m, m, 27 * k), 2.5f * k), Col{1, 1, 1, 0.9f});
  c.fill(checkGlyph(m, m + 1 * k, k, 7 * k)[0], Col{1, 1, 1, 1});
  return c;
}

inline Canvas mapNode(int state) {  // 0 locked, 1 unlocked, 2 current
  Canvas c(112, 112);
  Col base = state == 0 ? hex(0x454b6b) : state == 1 ? kBlue : kOrange;
  // The current level's halo and outer ring (radius 48) are painted before the disk (radius 38),
  // so they frame it without touching the face.
  if (state == 2) {
    c.glow(circle(56, 54, 40), 14, hex(0xffc24a, 0.7f));
    c.fill(ring(circle(56, 54, 48), 3), hex(0xffe7a3, 0.9f));
  }
  Shape lip = circle(56, 58, 38), face = circle(56, 53, 38);
  c.shadow(lip, 0, 3, 6, hex(0x000000, 0.4f));
  c.fill(lip, shade(base, -0.4f));
  c.fill(face, vgrad(15, shade(base, 0.22f), 91, shade(base, -0.1f)));
  c.fill(offset(face, -5) & above(48), Col{1, 1, 1, 0.28f}, 2);
  // The rim is darker than the face on a locked node and lighter on the other two.
  c.fill(innerBorder(face, 2.5f), shade(base, state == 0 ? -0.3f : 0.45f));
  if (state == 0) {
    Glyph g = lockGlyphShape(56, 53, 0.85f);
    // Both parts are joined and filled here directly, so the lock gets no shadow of its own,
    // unlike one made by glyphCanvas.
    c.fill(g[0] | g[1], hex(0xb8bdd6));
  }
  return c;
}

// ---- HUD ----

inline Canvas topBar() {
  Canvas c(720, 120);
  // A shape written out by hand: a distance that is negative inside, here above y = 108, followed
  // by its box. As it depends on y alone, it has no side edges or corners, which suits a bar that
  // is stretched in x.
  Shape body{[](float, float y) { return y - 108; }, {0, 0, 720, 108}};
  c.fill(body, vgrad(0, hex(0x0a0d24, 0.92f), 108, hex(0x1a2150, 0.85f)));
  c.fill(rrect(360, 108, 720, 3, 1.5f), hex(0x6b7cff, 0.7f));
  c.fill(rrect(360, 112, 720, 12, 6), hex(0x6b7cff, 0.18f), 10);
  return c;
}

inline Canvas dangerLine() {
  Canvas c(720, 24);
  Shape line = rrect(360, 12, 720, 4, 2);
  // The glow is the line itself grown by 6 px and filled with a very soft edge; the sharp line
  // then goes on top.
  c.fill(offset(line, 6), hex(0xff2a4a, 0.35f), 10);
  c.fill(line, hex(0xff6b80));
  // 24 dashes at steps of 30 px fill the 720 px. The first covers x 8 to 22, so 8 px stay free at
  // either end, half of the 16 px gap between dashes.
  for (int i = 0; i < 24; i++) c.fill(rrect(15 + i * 30.f, 12, 14, 2, 1), hex(0xffe0e5, 0.8f));
  return c;
}

inline Canvas dangerFrame() {
  Canvas c(192, 192);
  // The clear middle runs from 36 to 156 with a radius of 40. Its corners end at pixel 76, inside
  // the 80 px slices set in gameSprites.
  Shape inner = rrect(96, 96, 120, 120, 40);
  // A constant distance far below zero counts as inside everywhere, so subtracting the inner shape
  // leaves the whole area around it. The softness of 50 then makes the red fade towards the
  // middle.
  Shape all{[](float, float) { return -1e3f; }, {0, 0, 192, 192}};
  c.fill(all - inner, hex(0xff1f3d, 0.55f), 50);
  return c;
}

inline Canvas floorLine() {
  Canvas c(720, 10);
  Shape line = rrect(360, 5, 720, 2.5f, 1.25f);
  c.fill(offset(line, 2), hex(0x7e8cff, 0.35f), 5);
  c.fill(line, hex(0xaab6ff));
  return c;
}

inline Canvas muzzle() {
  // A launch pad: a soft glow, a bright ring the ball sits in and a short tick on each side.
  Canvas c(48, 48);
  // A core of only 6 px with a softness of 22 gives a glow without a visible edge.
  c.fill(circle(24, 24, 6), hex(0x8fd8ff, 0.45f), 22);
  c.fill(ring(circle(24, 24, 13), 2.5f), hex(0xe8f6ff, 0.9f));
  c.fill(segment({2, 24}, {7, 24}, 2.5f) | segment({41, 24}, {46, 24}, 2.5f), hex(0xe8f6ff, 0.7f));
  return c;
}

inline Canvas guideArrow() {
  Canvas c(64, 80);
  Shape arrow = poly({{32, 76}, {6, 46}, {22, 46}, {22, 6}, {42, 6}, {42, 46}, {58, 46}});
  c.shadow(arrow, 0, 3, 5, hex(0x000000, 0.4f));
  // Painted before the arrow and 2.5 px larger, so it remains as an outline.
  c.fill(offset(arrow, 2.5f), hex(0x8a4b00));
  c.fill(arrow, vgrad(6, hex(0xfff3a0), 76, hex(0xffa81e)));
  return c;
}

inline Canvas quickIcon() {
  Canvas c(96, 64);
  for (float x : {30.f, 56.f}) {
    Shape ch = polyline({{x - 8, 16}, {x + 10, 32}, {x - 8, 48}}, 9);
    c.glow(ch, 6, hex(0x58e6ff, 0.5f));
    c.fill(ch, vgrad(16, hex(0xd8fbff), 48, hex(0x58d0ff)));
  }
  return c;
}

// Inset and ring width are fixed in pixels and not scaled as in roundButton, so the border is
// equally thick on badges of 32, 40, 48 and 56 px.
inline Canvas badge(Col base, int size = 32) {
  Canvas c(size, size);
  float m = size / 2.f;
  c.shadow(circle(m, m, m - 3), 0, 1.5f, 2, hex(0x000000, 0.35f));
  c.fill(circle(m, m, m - 3), vgrad(3, shade(base, 0.2f), size - 3.f, shade(base, -0.1f)));
  c.fill(ring(circle(m, m, m - 3), 2), Col{1, 1, 1, 0.95f});
  return c;
}

inline Canvas pill() {
  Canvas c(64, 36);
  Shape b = rrect(32, 18, 60, 30, 15);
  c.fill(b, hex(0x0b0f2a, 0.8f));
  c.fill(innerBorder(b, 1.5f), hex(0x6b7cff, 0.6f));
  return c;
}

inline Canvas sliderHandle() {
  Canvas c(56, 56);
  Shape s = circle(28, 27, 22);
  c.shadow(s, 0, 3, 5, hex(0x000000, 0.45f));
  c.fill(s, vgrad(5, hex(0xffffff), 49, hex(0xc5cdea)));
  c.fill(ring(s, 2), hex(0x3d9bff));
  c.fill(polyline({{20, 21}, {14, 27}, {20, 33}}, 3) | polyline({{36, 21}, {42, 27}, {36, 33}}, 3), hex(0x3d9bff));
  return c;
}

inline Canvas storeTile(bool selected) {
  Canvas c(96, 96);
  // The same body with and without selection: its corners end at 4 + 18 = 22 px, inside the 30 px
  // slices that storeSprites gives both tiles.
  Shape b = rrect(48, 47, 88, 86, 18);
  if (selected) c.glow(b, 6, hex(0x5cff9d, 0.6f));
  c.shadow(b, 0, 3, 5, hex(0x000000, 0.4f));
  c.fill(b, vgrad(4, hex(0x2f3a7c), 90, hex(0x1b2254)));
  c.fill(innerBorder(b, 2.5f), selected ? hex(0x5cff9d) : hex(0x5363c0));
  return c;
}

inline Canvas toggle(bool on) {
  Canvas c(96, 52);
  Shape track = rrect(48, 26, 88, 44, 22);
  // solid() turns the plain colour into the same kind of paint as vgrad(), so both branches of the
  // choice fit together.
  c.fill(track, on ? vgrad(4, shade(kGreen, 0.1f), 48, shade(kGreen, -0.15f)) : solid(hex(0x2a3163)));
  c.fill(innerBorder(track, 2) & above(26), hex(0x000000, 0.25f));
  // The knob sits on the centre of a round end of the track: 4 + 22 = 26 on the left, 92 - 22 = 70
  // on the right. With a radius of 18 it keeps 4 px of track around it.
  float kx = on ? 70 : 26;
  Shape knob = circle(kx, 26, 18);
  c.shadow(knob, 0, 2, 3, hex(0x000000, 0.4f));
  c.fill(knob, vgrad(8, hex(0xffffff), 44, hex(0xcdd3ea)));
  return c;
}

inline Canvas scrollPart(bool handle) {
  Canvas c(16, 64);
  // The handle is 12 px wide and the track 8, so the handle stands out on both sides. Its rounded
  // ends stop 2 + 6 = 8 px from the edge, the slice height used in markSprites.
  Shape b = rrect(8, 32, handle ? 12 : 8, 60, handle ? 6 : 4);
  c.fill(b, handle ? hex(0x8a98ff, 0.9f) : hex(0x0b0f2a, 0.6f));
  return c;
}

inline Canvas logoMark() {
  Canvas c(256, 256);
  c.glow(circle(128, 110, 80), 40, hex(0x4a5bff, 0.35f));
  // Two rows of bricks, a ball rising towards them along a dotted aim line.
  const int shapes[2][4] = {{0, 3, 0, 0}, {1, 0, 0, 2}};
  for (int r = 0; r < 2; r++)
    for (int q = 0; q < 4; q++) {
      // The two middle places of the lower row stay empty to make room for the ball; their entries
      // in shapes are never drawn.
      if (r == 1 && (q == 1 || q == 2)) continue;
      Canvas b = brick(shapes[r][q], kBrickColours[(r * 4 + q) % 5]);
      c.draw(b, 2 + q * 63.f, 28 + r * 63.f);
    }
  // The dots climb from (72, 236) to (117, 166) and grow more opaque, from 0.35 to 0.75, on the
  // way to the ball around (138, 156).
  for (int i = 0; i < 6; i++) c.fill(circle(72 + i * 9.f, 236 - i * 14.f, 3), Col{1, 1, 1, 0.35f + i * 0.08f});
  Canvas bl = ball(0, 40);
  c.glow(circle(138, 156, 16), 16, hex(0xbfd0ff, 0.5f));
  c.draw(bl, 118, 136);
  return c;
}

/// Panels, the ribbon and the buttons in every colour.
inline void frameSprites(Output& out) {
  struct Named {
    const char* name;
    Col col;
  };
  const Named colours[6] = {{"green", kGreen}, {"blue", kBlue},     {"orange", kOrange},
                            {"red", kRed},     {"purple", kPurple}, {"grey", kGrey}};
  // The borders are passed as left, bottom, right, top. The panel's corners end 38 px from the
  // sides, 36 from the top and 40 from the bottom, margins included, so the slices leave 4 px to
  // spare on every side.
  out.nineSlice(out.add("UI/Common/panel", panel(), "panel background (dark indigo, rounded)"), 42, 44, 42, 40);
  out.nineSlice(out.add("UI/Common/panel_inner", panelInner(), "inset area inside panels (lists, text boxes)"), 20, 20,
                20, 20);
  // The tails' notch runs through the ribbon's whole height: it stretches sideways only.
  out.nineSlice(out.add("UI/Common/ribbon", ribbon(), "title ribbon across the top of a panel"), 60, 0, 60, 0);
  // Left and right slices are the 6 px margin plus the radius of 26, the top slice is 4 + 26 = 30.
  // One set of borders serves all six colours because button() draws the same outline for each.
  for (const Named& n : colours)
    out.nineSlice(out.add(std::string("UI/Common/btn_") + n.name, button(n.col),
                          std::string(n.name) + " button; label drawn by the game"),
                  32, 36, 32, 30);
  for (const Named& n : colours)
    out.add(std::string("UI/Common/btn_round_") + n.name, roundButton(n.col),
            std::string("round ") + n.name + " icon button; put an icon_* on it");
  {
    Canvas c = roundButton(kRed, 64);
    // The cross is centred on the face, not on the canvas: at 64 px the face's centre lies at 45 *
    // 2 / 3 = 30.
    Glyph g = closeGlyph(32, 30, 10, 6);
    c.fill(g[0] | g[1], Col{1, 1, 1, 1});
    out.add("UI/Common/btn_close", std::move(c), "close button of panels (red disk with a cross)");
  }
}

/// The white icons put on round buttons.
inline void iconSprites(Output& out) {
  struct NamedGlyph {
    const char* name;
    Glyph g;
    const char* what;
  };
  // The first text becomes the file name after "icon_", the last one the purpose in the sprite
  // list. A new icon needs only a row here.
  std::vector<NamedGlyph> glyphs = {
      {"pause", pauseGlyph(), "pause"},
      {"play", playGlyph(), "play / resume"},
      {"settings", gearGlyph(), "settings gear"},
      {"fullscreen", fullscreenGlyph(), "full-screen switch (four corners)"},
      {"sound_on", speakerGlyph(true), "sound on (MusicBox sprites[1])"},
      {"sound_off", speakerGlyph(false), "sound off (MusicBox sprites[0])"},
      {"music_on", musicGlyph(true), "music on"},
      {"music_off", musicGlyph(false), "music off"},
      {"home", homeGlyph(), "back to the lobby"},
      {"restart", restartGlyph(), "restart the level"},
      {"back", backGlyph(), "back / previous page"},
      {"next", arrowRightGlyph(), "next page / continue"},
      {"plus", plusGlyph(), "plus (buy more)"},
      {"close", closeGlyph(), "cross without a disk"},
      {"check", checkGlyph(), "check mark"},
      {"video", videoGlyph(), "watch a video (rewarded advert)"},
      {"lock", lockGlyphShape(), "locked"},
      {"gift", giftGlyph(), "gift / reward"},
      {"calendar", calendarGlyph(), "daily sign-in"},
      {"shop", cartGlyph(), "coin shop"},
      {"map", mapGlyph(), "level map"},
      {"skins", skinGlyph(), "ball skin store"},
      {"light", bulbGlyph(), "background switch (light)"},
      {"aim", aimGlyph(), "precise-aim slider"},
      {"recall", recallGlyph(), "recall all balls"},
      {"language", globeGlyph(), "language (the settings' language row)"},
  };
  for (const NamedGlyph& g : glyphs)
    out.add(std::string("UI/Common/icon_") + g.name, glyphCanvas(g.g), std::string("white icon, ") + g.what);
}

/// Stars, coins, bars, badges, switches, the scrollbar, the emblem and plain fills.
inline void markSprites(Output& out) {
  out.add("UI/Common/star_full", starSprite(96, true), "big star, earned");
  out.add("UI/Common/star_empty", starSprite(96, false), "big star, not earned (empty slot)");
  // The small stars are drawn at 40 px and not shrunk from the large ones, so their edges stay
  // sharp.
  out.add("UI/Common/star_full_s", starSprite(40, true), "small star, earned (level map, LevelItem starssp[1])");
  out.add("UI/Common/star_empty_s", starSprite(40, false), "small star, not earned (LevelItem starssp[0])");
  out.add("UI/Common/common_zs", coin(48), "coin (drawn as a diamond)");
  out.add("UI/Common/common_zs_big", coin(96), "coin, large (rewards, shop header)");
  // Two 14 px slices use up the full height of 28, so only the 36 px in the middle of the width
  // are left to stretch.
  out.nineSlice(out.add("UI/Common/bar_track", bar(false), "progress bar track"), 14, 14, 14, 14);
  out.nineSlice(out.add("UI/Common/bar_fill", bar(true), "progress bar fill (green)"), 14, 14, 14, 14);
  out.nineSlice(out.add("UI/Common/pill", pill(), "small dark pill behind counts (coins, tool stock)"), 16, 16, 16, 16);
  out.add("UI/Common/badge_red", badge(kRed), "small red badge (notification dot)");
  {
    Canvas c = badge(kOrange, 40);
    Glyph g = videoGlyph();
    Canvas gl = glyphCanvas(g);
    // The 64 px glyph shrinks to 28.8 px, and an offset of 6 px puts it in the middle of the 40 px
    // badge.
    c.draw(gl, 6, 6, 0.45f);
    out.add("UI/Common/badge_video", std::move(c), "video badge (tool stock empty: watch a video)");
  }
  {
    Canvas c = badge(kGreen, 40);
    Glyph g = plusGlyph();
    Canvas gl = glyphCanvas(g);
    c.draw(gl, 6, 6, 0.45f);
    out.add("UI/Common/badge_plus", std::move(c), "plus badge (buy a tool)");
  }
  out.add("UI/Common/toggle_on", toggle(true), "settings switch, on");
  out.add("UI/Common/toggle_off", toggle(false), "settings switch, off");
  // Zero at the sides and 8 px at the ends: only the length is stretched, and the rounded ends
  // keep their form.
  out.nineSlice(out.add("UI/Common/scroll_track", scrollPart(false), "vertical scrollbar track"), 0, 8, 0, 8);
  out.nineSlice(out.add("UI/Common/scroll_handle", scrollPart(true), "vertical scrollbar handle"), 0, 8, 0, 8);
  out.add("UI/Common/logo_mark", logoMark(), "game emblem for the logo scene and the lobby");
  {
    Canvas w(8, 8);
    w.fill(rrect(4, 4, 8, 8, 0), Col{1, 1, 1, 1});
    out.nineSlice(out.add("UI/Common/white", std::move(w), "plain white square for flat tinted fills"), 3, 3, 3, 3);
    Canvas g(128, 128);
    // A small core of 20 px with a softness of 84, so the fade takes up nearly the whole picture.
    g.fill(circle(64, 64, 20), Col{1, 1, 1, 0.9f}, 84);
    out.add("UI/Common/glow", std::move(g), "soft round white glow (highlights, spotlights; tint freely)");
    Canvas r(64, 64);
    r.fill(circle(32, 32, 31), Col{1, 1, 1, 1});
    out.add("UI/Common/disk_white", std::move(r), "plain white disk (tint freely)");
  }
}

/// The tools' icons and the play scene's HUD and board pieces.
inline void gameSprites(Output& out) {
  // Entry 0 is empty so that the positions match the picture numbers 1 to 5 of toolIcon.
  const char* toolWhat[6] = {"",
                             "tool: ten extra balls (id 4)",
                             "tool: weaken every brick (id 3)",
                             "tool: double damage x2 (id 6)",
                             "tool: five iron blocks (id 7)",
                             "tool: clear the bottom row (id 5)"};
  for (int i = 1; i <= 5; i++) out.add("UI/Game/dj_" + std::to_string(i), toolIcon(i), toolWhat[i]);
  out.add("UI/Game/top_bar", topBar(), "HUD top bar (stretch in x)");
  out.add("UI/Game/danger_line", dangerLine(), "danger line strip across the board");
  out.nineSlice(out.add("UI/Game/danger_frame", dangerFrame(), "danger overlay: red glow around the screen edge"), 80,
                80, 80, 80);
  out.add("UI/Game/floor_line", floorLine(), "floor line the balls come back to");
  out.add("UI/Game/muzzle", muzzle(), "muzzle marker at the launch point");
  out.add("UI/Game/quick", quickIcon(), "speed-up indicator (blinking double chevron)");
  // The same picture as UI/Common/bar_track, stored a second time under the slider's own path.
  out.nineSlice(out.add("UI/Game/slider_track", bar(false), "precise-aim slider track"), 14, 14, 14, 14);
  out.add("UI/Game/slider_handle", sliderHandle(), "precise-aim slider handle");
  out.add("UI/Game/arrow", guideArrow(), "guide arrow pointing down (rotate as needed)");
}

/// The coin shop's entries and tags.
inline void shopSprites(Output& out) {
  for (int i = 1; i <= 6; i++) {
    Canvas c(128, 128);
    // Packs 1 to 3 show 1, 2 and 3 stones, pack 4 shows 5 and pack 5 shows 7. Pack 6 would come to
    // 9 and is held at 7, the number of entries in pos.
    int n = std::min(i + (i > 3 ? i - 3 : 0), 7);
    const float pos[7][2] = {{64, 70}, {40, 78}, {88, 78}, {64, 52}, {26, 60}, {102, 60}, {64, 92}};
    c.fill(ellipse(64, 104, 46, 10), hex(0x000000, 0.25f), 8);
    // Packs 5 and 6 both have seven stones, so the glow tells them apart: its opacity is 0.33 for
    // pack 5 and 0.41 for pack 6.
    if (i >= 4) c.glow(circle(64, 68, 40), 16, hex(0x5fd8ff, 0.25f + 0.08f * (i - 4)));
    // Painted from the last position to the first, so the stone at pos[0] lies in front. A single
    // stone is drawn larger, at 1.5, to fill the picture.
    for (int k = n - 1; k >= 0; k--) gem(c, pos[k][0], pos[k][1], n == 1 ? 1.5f : 1.05f);
    out.add("UI/Shop/shop_coin_" + std::to_string(i), std::move(c),
            "shop icon, coin pack " + std::to_string(i) + " of 6 (bigger pile for bigger packs)");
  }
  {
    Canvas c(128, 128);
    gem(c, 56, 66, 1.6f);
    Canvas b = badge(kOrange, 48);
    Canvas gl = glyphCanvas(videoGlyph());
    // Half of 64 px is 32, so 8 px on each side centre the camera on the 48 px badge.
    b.draw(gl, 8, 8, 0.5f);
    c.draw(b, 74, 70);
    out.add("UI/Shop/shop_video", std::move(c), "shop icon, coins for watching a video");
  }
  out.add("UI/Shop/tag_hot", badge(kRed, 56), "shop entry tag background (first tag; text by the game)");
  out.add("UI/Shop/tag_bonus", badge(kGold, 56), "shop entry tag background (bonus percentage; text by the game)");
}

/// The daily sign-in's day cells.
inline void signSprites(Output& out) {
  // The order must follow the state numbers of dayCell, since the loop uses i for both the name
  // and the drawing.
  const char* days[4] = {"day_past", "day_today", "day_future", "day_claimed"};
  const char* dayWhat[4] = {"sign-in day, past and missed", "sign-in day, today (glowing)",
                            "sign-in day, still to come", "sign-in day, claimed (dimmed; put UI/Sign/check over it)"};
  for (int i = 0; i < 4; i++)
    // The top slice holds the whole gloss (to y = 46), so the stretched middle has none of it.
    out.nineSlice(out.add(std::string("UI/Sign/") + days[i], dayCell(i), dayWhat[i]), 30, 30, 30, 48);
  out.add("UI/Sign/check", checkBadge(64, kGreen), "claimed check badge");
}

/// The level map's nodes, path and marks.
inline void mapSprites(Output& out) {
  // The position is the state passed to mapNode, so the order is fixed here too.
  const char* nodes[3] = {"node_locked", "node_unlocked", "node_current"};
  const char* nodeWhat[3] = {"level node, locked (with lock)", "level node, unlocked (number drawn by the game)",
                             "level node, current level (glowing)"};
  for (int i = 0; i < 3; i++) out.add(std::string("UI/Map/") + nodes[i], mapNode(i), nodeWhat[i]);
  {
    Canvas c(16, 16);
    c.fill(circle(8, 8, 4.5f), Col{1, 1, 1, 0.45f});
    out.add("UI/Map/path_dot", std::move(c), "dot of the path between level nodes");
    Canvas r(64, 40);
    const Col rb[5] = {hex(0xff5c7a), hex(0xffb238), hex(0xfff06a), hex(0x5cff9d), hex(0x5cb8ff)};
    // The radii are 28, 24, 20, 16 and 12 with a stroke of 4.2, so neighbouring bands overlap
    // slightly and no gap shows. Red is the outermost.
    for (int i = 0; i < 5; i++)
      r.fill(polyline(arc(32, 38, 28 - i * 4.f, float(M_PI) * 1.05f, float(M_PI) * 1.95f, 20), 4.2f), rb[i]);
    out.add("UI/Map/caihong", std::move(r), "rainbow marker of marked levels (LevelItem caihong)");
  }
  out.add("UI/Map/lock", glyphCanvas(lockGlyphShape(), hex(0xd9ddef)), "lock icon over a locked level");
}

/// The skin store's entries.
inline void storeSprites(Output& out) {
  // Both backgrounds get the same slices, so an entry can switch between them without its frame
  // changing size.
  out.nineSlice(out.add("UI/Store/item_bg", storeTile(false), "skin store entry background"), 30, 30, 30, 30);
  out.nineSlice(out.add("UI/Store/item_bg_used", storeTile(true), "skin store entry background, skin in use"), 30, 30,
                30, 30);
  out.add("UI/Store/in_use", checkBadge(48, kGreen), "in-use marker of a skin");
}

/// Every UI picture, in the order the atlas takes them.
inline void uiSprites(Output& out) {
  // Each group appends to the list in Output, so changing the order of these calls also changes
  // the order of sprites() and of the table from writeList.
  frameSprites(out);
  iconSprites(out);
  markSprites(out);
  gameSprites(out);
  shopSprites(out);
  signSprites(out);
  mapSprites(out);
  storeSprites(out);
}

}  // namespace art
