#pragma once
// Guide art: the letter cells of the letter-linking guide, the traced line, the finger, and
// the nine picture bubbles, each telling its guide's step in a pictogram.
#include <cmath>

#include "board.h"
#include "canvas.h"
#include "output.h"
#include "ui.h"

namespace art {

/// A capital C, A or T drawn as strokes in a box of height h centred on (cx, cy).
inline Shape letterShape(char l, float cx, float cy, float h, float w) {
  const float half = h / 2;
  switch (l) {
    case 'C':
      return polyline(arc(cx, cy, half * 0.9f, 0.8f, 2 * 3.14159f - 0.8f, 28), w);
    case 'A':
      return polyline({{cx - half * 0.75f, cy + half}, {cx, cy - half}, {cx + half * 0.75f, cy + half}}, w) |
             segment({cx - half * 0.4f, cy + half * 0.25f}, {cx + half * 0.4f, cy + half * 0.25f}, w);
    default:  // 'T'
      return segment({cx - half * 0.8f, cy - half}, {cx + half * 0.8f, cy - half}, w) |
             segment({cx, cy - half}, {cx, cy + half}, w);
  }
}

/// A letter cell: a cream tile with a soft bevel (the letter is drawn by the game).
inline Canvas guideCell(bool on) {
  Canvas c(150, 150);
  Shape t = rrect(75, 73, 138, 138, 30);
  c.shadow(t, 0, 4, 6, hex(0x000000, 0.35f));
  if (on) {
    c.fill(t, vgrad(4, hex(0xffd25a), 146, hex(0xff8a1e)));
    c.fill(offset(t, -8) & above(70), vgrad(10, Col{1, 1, 1, 0.45f}, 70, Col{1, 1, 1, 0.05f}), 2);
    c.fill(innerBorder(t, 4), hex(0xfff1b0));
  } else {
    c.fill(t, vgrad(4, hex(0xfffaf0), 146, hex(0xe9dfc6)));
    c.fill(innerBorder(t, 3), hex(0xc9b98f));
  }
  return c;
}

/// The traced line: a rounded bar, stretched in x by the game.
inline Canvas guideLine() {
  Canvas c(32, 24);
  c.fill(rrect(16, 12, 30, 20, 10), Col{1, 1, 1, 1});
  return c;
}

/// The finger that walks the path: a white pointing hand with a dark outline, tip at the top.
inline Canvas guideFinger() {
  Canvas c(90, 110);
  Shape hand =
      rrect(36, 30, 22, 56, 11) | rrect(52, 70, 56, 56, 20) | rrect(58, 50, 18, 30, 9) | rrect(72, 56, 16, 26, 8);
  c.shadow(hand, 2, 4, 6, hex(0x000000, 0.4f));
  c.fill(offset(hand, 3), hex(0x2a3270));
  c.fill(hand, vgrad(4, hex(0xffffff), 100, hex(0xdfe5f7)));
  c.fill(ring(circle(36, 10, 12), 3), withAlpha(hex(0xffd25a), 0.9f));
  return c;
}

/// The picture of bubble n: 1 and 2 the two letter paths, 3 shuffle, 4 the coin bonus, 5 the
/// add-bonus button, 6 and 7 the second tool and its use, 8 the third tool, 9 well done.
inline Canvas guidePicture(int n) {
  Canvas c(320, 180);
  Shape b = rrect(160, 80, 300, 140, 28) | roundPoly({{60, 140}, {96, 140}, {54, 174}}, 2);
  c.shadow(b, 0, 4, 8, hex(0x000000, 0.35f));
  c.fill(b, vgrad(10, hex(0xffffff), 176, hex(0xdfe5f7)));
  c.fill(innerBorder(b, 3), hex(0x5363c0));
  const Col ink = hex(0x2a3270), gold = hex(0xffb21e);
  auto tiles = [&](const char* word) {
    for (int i = 0; i < 3; i++) {
      float cx = 90 + i * 70.f, cy = 80;
      Shape t = rrect(cx, cy, 54, 54, 12);
      c.fill(t, vgrad(cy - 27, hex(0xfffaf0), cy + 27, hex(0xe9dfc6)));
      c.fill(innerBorder(t, 2), hex(0xc9b98f));
      c.fill(letterShape(word[i], cx, cy, 30, 6), ink);
    }
  };
  auto path = [&](std::vector<V2> pts) {
    c.fill(polyline(pts, 7), withAlpha(gold, 0.85f));
    for (V2 p : pts) c.fill(circle(p.x, p.y, 6), gold);
  };
  switch (n) {
    case 1:  // C, then A, then T
      tiles("CAT");
      path({{90, 40}, {160, 40}, {230, 40}});
      c.draw(guideFinger(), 74, 44, 0.45f);
      break;
    case 2:  // A, then back to C, then over to T
      tiles("CAT");
      path({{160, 40}, {90, 40}, {90, 124}, {230, 124}});
      c.draw(guideFinger(), 144, 44, 0.45f);
      break;
    case 3: {  // shuffle: two arrows crossing on the orange button
      Canvas r = roundButton(kOrange, 96);
      c.draw(r, 112, 28);
      Col w{1, 1, 1, 1};
      c.fill(polyline({{132, 98}, {150, 98}, {172, 58}, {188, 58}}, 7), w);
      c.fill(polyline({{132, 58}, {150, 58}, {172, 98}, {188, 98}}, 7), w);
      c.fill(roundPoly({{186, 48}, {200, 58}, {186, 68}}, 2), w);
      c.fill(roundPoly({{186, 88}, {200, 98}, {186, 108}}, 2), w);
      break;
    }
    case 4: {  // coin bonus: a coin and a plus
      Canvas co = coin(72);
      c.draw(co, 104, 44);
      c.fill(segment({204, 80}, {236, 80}, 10) | segment({220, 64}, {220, 96}, 10), kGreen);
      for (int i = 0; i < 3; i++) c.fill(star(92 + i * 62.f, 36 + (i % 2) * 80.f, 7, 2.5f, 4), gold);
      break;
    }
    case 5: {  // the add-bonus button and the arrow pointing at it
      Canvas r = roundButton(kGreen, 96);
      c.draw(r, 92, 28);
      c.fill(segment({124, 76}, {156, 76}, 10) | segment({140, 60}, {140, 92}, 10), Col{1, 1, 1, 1});
      c.fill(poly({{206, 76}, {232, 56}, {232, 68}, {262, 68}, {262, 84}, {232, 84}, {232, 96}}), gold);
      break;
    }
    case 6:
    case 8: {  // the tool row with the second (or third) tool circled
      for (int i = 0; i < 3; i++) c.draw(toolIcon(i + 1), 70 + i * 66.f, 50, 0.62f);
      int k = n == 6 ? 1 : 2;
      c.fill(ring(circle(100 + k * 66.f, 80, 38), 5), gold);
      break;
    }
    case 7: {  // use it: a tap on a brick
      Canvas br = brick(0, kBrickColours[3]);
      c.draw(br, 128, 44);
      c.fill(ring(circle(160, 76, 40), 5), withAlpha(gold, 0.9f));
      c.draw(guideFinger(), 150, 70, 0.45f);
      break;
    }
    default: {  // well done: a check in a green disk
      c.fill(circle(160, 78, 44), vgrad(34, hex(0x5fe39a), 122, hex(0x1fae5e)));
      c.fill(polyline({{138, 80}, {154, 96}, {184, 62}}, 11), Col{1, 1, 1, 1});
      break;
    }
  }
  return c;
}

inline void guideSprites(Output& out) {
  const char* what[10] = {"",
                          "the letter path C, A, T",
                          "the letter path A, C, T",
                          "the shuffle button",
                          "the coin bonus",
                          "the add-bonus button",
                          "the second tool",
                          "using a tool on a brick",
                          "the third tool",
                          "well done (any other number)"};
  for (int i = 1; i <= 9; i++)
    out.add("Textures/Guide/infoImg/" + std::to_string(i), guidePicture(i),
            "guide picture bubble " + std::to_string(i) + ": " + what[i]);
  out.add("Textures/Guide/cell", guideCell(false), "letter cell of the letter-linking guide");
  out.add("Textures/Guide/cell_on", guideCell(true), "letter cell highlight (selected)");
  out.nineSlice(out.add("Textures/Guide/line", guideLine(), "guide line: hint, traced and following (tint)"), 12, 0, 12,
                0);
  out.add("Textures/Guide/finger", guideFinger(), "guide finger walking the letter path");
}

}  // namespace art
