/*
 * Builds the whole set of sprites in memory, writes it out, then makes a few pictures for judging
 * the result. One Output object is the shared store: the drawing functions add canvases to it
 * under resource paths, and the later steps look the sprites up again by path or by position. All
 * sprites must therefore be added before anything is written or composed. The order of adding
 * matters too, since the tinted previews take the first five entries. The mock-up and the contact
 * sheets only read the store, so they never change the sprites already written.
 */
#if defined(__GNUC__) && !defined(__clang__)
// The generator runs in every build, Debug included; keep it quick there too.
#pragma GCC optimize("O2")
#endif
// Draws every sprite of the game into the generated resources folder given as argv[1]
// (<build>/generated-assets/Resources), one PNG per resource path, plus "<path>.9" border files
// for nine-slice sprites. Next to that folder it leaves contact_sheet.png (all sprites at a
// glance) and sprites.md (the list of paths, sizes and uses). One pixel is one design unit.
// A hand-made PNG of the same path under assets/Resources replaces any of these.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "art/board.h"
#include "art/canvas.h"
#include "art/guide.h"
#include "art/output.h"
#include "art/ui.h"

using namespace art;

namespace {

// Must run before the other sprite functions, and the plain bricks of codes 0 to 4 must stay its
// first five entries, because main takes sprites 0 to 4 for its tinted previews.
void boardSprites(Output& out) {
  const char* shapeNames[5] = {"square", "triangle, right angle bottom-left", "triangle, right angle bottom-right",
                               "triangle, right angle top-right", "triangle, right angle top-left"};
  for (int s = 0; s < 5; s++)
    out.add("UI/Brick/tq_brick_" + std::to_string(s), brick(s, kNeutral),
            std::string("numbered brick, type 1 code ") + std::to_string(s) + ": " + shapeNames[s] +
                "; neutral, tint by count");
  for (int s = 0; s < 5; s++)
    out.add("UI/Brick/tq_gloss_" + std::to_string(s), glossOverlay(s),
            "untinted shine over a tinted neutral brick of shape " + std::to_string(s) + " (optional child image)");
  out.add("UI/Brick/tq_brick_5", doorwayBrick(false),
          "open/close brick (code 5) base; the two door leaves KaiheLeaf_l/_r slide over the doorway; neutral");
  out.add("UI/Brick/tq_brick_6", fixedBrick(), "fixed brick (code 6): bolted frame; neutral, tint by count");
  out.add("UI/Brick/tq_brick_7", plusMinusBrick(true), "plus/minus lock brick (code 7), open: minus badge");
  out.add("UI/Brick/tq_brick_7B", plusMinusBrick(false), "plus/minus lock brick (code 7), closed: barred, darker");
  out.add("UI/Brick/tq_brick_8", brick(0, kNeutral), "code 8 (plays as a plain brick): the plain square; neutral");
  out.add("UI/Brick/tq_brick_9", bombBrick(), "bomb brick (code 9); neutral body, dark bomb");
  out.add("UI/Brick/tq_brick_10", doorwayBrick(true), "door brick (code 10) base; overlays tanqiu_men02_zhang/_he");
  // The name holds the colour first and the shape second: tq_brick_3_1_4 is colour 1 in shape 4.
  // The mock-up builds the same names with a fixed "_0" ending to get squares.
  for (int col = 0; col < 5; col++)
    for (int s = 0; s < 5; s++)
      out.add("UI/Brick/tq_brick_3_" + std::to_string(col) + "_" + std::to_string(s), brick(s, kBrickColours[col]),
              std::string("coloured brick, colour ") + std::to_string(col) + " (" + kBrickColourNames[col] +
                  "), shape " + std::to_string(s) + "; already coloured, do not tint");
  for (int col = 0; col < 5; col++) {
    Canvas c(48, 48);
    // A 40-unit square centred on 24 runs from 4 to 44, the same two limits handed to brickBody on
    // the next line, so change them together.
    Shape b = rrect(24, 24, 40, 40, 10);
    brickBody(c, b, kBrickColours[col], 4, 44);
    out.add(
        "UI/Brick/tq_color_" + std::to_string(col), std::move(c),
        std::string("editor palette swatch of colour ") + std::to_string(col) + " (" + kBrickColourNames[col] + ")");
  }
  out.nineSlice(out.add("UI/Brick/KaiheLeaf_l", doorLeaf(true),
                        "left door leaf of the open/close brick (13 wide open, 34 closed, 61 high)"),
                4, 6, 4, 6);
  out.nineSlice(out.add("UI/Brick/KaiheLeaf_r", doorLeaf(false), "right door leaf of the open/close brick"), 4, 6, 4,
                6);
  {
    Canvas c(28, 28);
    lockGlyph(c, 14, 13, 26, true, hex(0x6fe3a4), hex(0xe8ecf6));
    out.add("UI/Brick/lock_open", std::move(c), "small open-lock badge for lock bricks");
    // The first canvas was moved into the output, so the closed lock needs a fresh one.
    Canvas d(28, 28);
    lockGlyph(d, 14, 13, 26, false, hex(0xffc83d), hex(0xe8ecf6));
    out.add("UI/Brick/lock_closed", std::move(d), "small closed-lock badge for lock bricks");
  }
  {
    Canvas c(64, 64);
    Shape r = rrect(32, 32, 58, 58, 9);
    for (int i = 0; i < 24; i++) {  // dashed outline
      // Spreads 24 dots over four sides, six to a side. The whole part of t picks the side and the
      // fraction is the way along it, going clockwise from the top left. For i = 7, t is about
      // 1.17, so side is 1, f is about 0.17 and the dot sits at (60, 13.3).
      float t = i / 24.f * 4;
      int side = int(t);
      float f = t - side;
      V2 p = side == 0   ? V2{4 + f * 56, 4}
             : side == 1 ? V2{60, 4 + f * 56}
             : side == 2 ? V2{60 - f * 56, 60}
                         : V2{4, 60 - f * 56};
      c.fill(circle(p.x, p.y, 1.6f), Col{1, 1, 1, 0.45f});
    }
    c.fill(r, Col{1, 1, 1, 0.05f});
    out.add("UI/Editor/empty_cell", std::move(c), "level editor: empty cell");
  }

  // Items (type 2).
  out.add("UI/Item/item_0", extraBallItem(), "extra-ball item (type 2 code 0): +1 in a green ring");
  out.add("UI/Item/item_1", launcherItem(), "launcher item (code 1): three chevrons upwards");
  out.add("UI/Item/item_2", laserItem(2), "column laser item (code 2)");
  out.add("UI/Item/item_3", laserItem(3), "row laser item (code 3)");
  out.add("UI/Item/item_4", ironBlock(), "iron block (code 4, and the iron tool's blocks); never tinted");
  out.add("UI/Item/item_5", laserItem(5), "cross laser item (code 5)");

  // Effects.
  out.add("UI/Effect/fangkuai", shard(0), "break shard, square chip; neutral, tint like the brick");
  const int triShard[4] = {1, 3, 4, 2};  // suikuai01..04 come from triangle codes 1, 3, 4, 2
  for (int i = 0; i < 4; i++)
    out.add("UI/Effect/sanjiao_suikuai0" + std::to_string(i + 1), shard(triShard[i]),
            "break shard of triangle brick code " + std::to_string(triShard[i]) + " (same right-angle corner)");
  out.add("UI/Effect/zhadanbaozha", bombFlash(), "bomb brick explosion flash (scale up and fade)");
  out.add("UI/Effect/zhixian_shu", beam(true, hex(0x39d5ff)), "vertical laser beam strip (stretch in y)");
  out.add("UI/Effect/zhixian_heng", beam(false, hex(0xff5cd6)), "horizontal laser beam strip (stretch in x)");
  out.add("UI/Effect/dizhendaoju", weakenEffect(), "weakening-tool effect shown on each brick");
  {
    Canvas c(32, 32);
    c.fill(circle(16, 16, 4), Col{1, 1, 1, 1}, 10);
    out.add("UI/Effect/spark", std::move(c), "soft white particle for sparks and trails (tint freely)");
  }
  out.add("UI/Effect/tanqiu_men02_zhang", doorOverlay(true), "door brick overlay, open: glowing frame");
  out.add("UI/Effect/tanqiu_men02_he", doorOverlay(false), "door brick overlay, closed: bars and lock");

  // Balls.
  const char* skinNames[6] = {"pearl white", "fireball", "emerald", "ocean ring", "star candy", "gold"};
  for (int i = 0; i < 6; i++) {
    out.add("UI/Ball/ball_" + std::to_string(i), ball(i, 18),
            std::string("ball skin ") + std::to_string(i) + " (" + skinNames[i] + "), 18 units");
  }
  for (int i = 0; i < 6; i++)
    out.add("UI/Ball/ball_" + std::to_string(i) + "_big", ball(i, 72),
            std::string("ball skin ") + std::to_string(i) + " for the skin store, 72 px");
  out.add("UI/Ball/dot", previewDot(), "aim preview dot");
  out.add("UI/Ball/ghost", ghostBall(), "ghost ball at the aim line's first bounce (18-unit ball in a 22 px sprite)");

  // Backgrounds.
  out.add("UI/d1", background(hex(0x1a2150), hex(0x090c1f), hex(0x4a5bff), hex(0xa9b8ff), 7),
          "play background, night navy (curLight 0)");
  out.add("UI/d_lobby", lobbyBackground(), "lobby and level map background: navy with drifting brick silhouettes");
  out.add("UI/d2", background(hex(0x3a1850), hex(0x0b1428), hex(0xff4fa8), hex(0x7ff5ff), 11),
          "play background, violet dusk (curLight 1)");
}

// Looks a sprite up by its exact path with a linear search. The result refers to the canvas held
// by out, so copy it before drawing on it. An unknown path aborts the program, so renaming a
// sprite used in the mock-up means changing the name there as well.
const Canvas& find(const Output& out, const std::string& path) {
  for (const Sprite& s : out.sprites())
    if (s.path == path) return s.img;
  std::fprintf(stderr, "gen_sprites: no sprite %s in the mock-up\n", path.c_str());
  std::abort();
}

// Multiplies each colour channel by the tint and keeps the pixel's own alpha: a grey of 0.5 under
// a tint channel of 0.8 gives 0.4, while white takes the tint exactly. The tint's alpha plays no
// part.
Canvas tinted(const Canvas& src, Col tint) {
  Canvas t(src.width(), src.height());
  for (int y = 0; y < src.height(); y++)
    for (int x = 0; x < src.width(); x++) {
      Col p = src.at(x, y);
      t.blend(x, y, {p.r * tint.r, p.g * tint.g, p.b * tint.b, 1}, p.a);
    }
  return t;
}

/// A play screen put together from the sprites, for judging them at their real size.
Canvas mockup(const Output& out) {
  // A copy, so the drawing below leaves the background sprite in out untouched. Later draws cover
  // earlier ones, which makes the order of the calls the layer order.
  Canvas m = find(out, "UI/d1");
  m.draw(find(out, "UI/Game/top_bar"), 0, 0);
  const Col ramp[6] = {hex(0x3fa4ff), hex(0x2fdc8f), hex(0xffd23d), hex(0xffa62b), hex(0xff4d6d), hex(0xb46cff)};
  // The fixed seed gives the same board on every run. Adding or removing a next() call changes the
  // cells after it. The index sums below need next() to stay under 1.
  Lcg rng{3};
  // Eleven columns of 64 are 704 wide, half of which is 352, so the board is centred on x = 360
  // and runs from 8 to 712.
  const float boardX = 360 - 352, boardTop = 160;
  for (int r = 0; r < 9; r++)
    for (int c = 0; c < 11; c++) {
      // One number decides what the cell holds: below 0.35 nothing, then an item up to 0.4, a
      // coloured brick up to 0.44, a triangle up to 0.56, then bomb, fixed and lock bricks in
      // steps of 0.02. From 0.62 on it stays the plain square. The tests rely on this rising
      // order.
      float v = rng.next();
      if (v < 0.35f) continue;
      float x = boardX + c * 64, y = boardTop + r * 64;
      if (v < 0.4f) {
        const char* items[5] = {"UI/Item/item_0", "UI/Item/item_1", "UI/Item/item_2", "UI/Item/item_3",
                                "UI/Item/item_5"};
        m.draw(find(out, items[int(rng.next() * 5)]), x, y);
        continue;
      }
      if (v < 0.44f) {
        m.draw(find(out, "UI/Brick/tq_brick_3_" + std::to_string(int(rng.next() * 5)) + "_0"), x, y);
        continue;
      }
      std::string path = "UI/Brick/tq_brick_0";
      if (v < 0.56f)
        path = "UI/Brick/tq_brick_" + std::to_string(1 + int(rng.next() * 4));
      else if (v < 0.58f)
        path = "UI/Brick/tq_brick_9";
      else if (v < 0.6f)
        path = "UI/Brick/tq_brick_6";
      else if (v < 0.62f)
        path = "UI/Brick/tq_brick_7";
      // Higher rows reach further along the ramp. In the top row a draw of 0.5 gives int(4.5) = 4,
      // and results above 5 are clamped to the last colour. In the bottom row 9 - r is 1, so the
      // index is always 0.
      m.draw(tinted(find(out, path), ramp[std::min(5, int((9 - r) * rng.next()))]), x, y);
      // The prefix "UI/Brick/tq_brick_" is 18 characters long, so path[18] is the code digit. Only
      // codes 0 to 4 have a gloss sprite; 6, 7 and 9 are left out by the digit test. Changing the
      // prefix means changing these numbers.
      if (c < 6 && path.size() == 19 && path[18] <= '4')
        m.draw(find(out, "UI/Brick/tq_gloss_" + path.substr(18)), x, y);  // left half: with shine
    }
  // Row 9 lies just below the nine random rows, so this block never lands on another brick.
  m.draw(find(out, "UI/Item/item_4"), boardX + 5 * 64, boardTop + 9 * 64);
  m.draw(find(out, "UI/Game/danger_line"), 0, 1000);
  m.draw(find(out, "UI/Game/floor_line"), 0, 1090);
  // Aim line from the muzzle with a ghost ball at the wall.
  float mx = 420, my = 1080;
  for (int i = 1; i < 30; i++) {
    float x = mx - i * 11.f, y = my - i * 22.f;
    if (x < 9) break;
    m.draw(find(out, "UI/Ball/dot"), x - 5, y - 5);
  }
  m.draw(find(out, "UI/Ball/ghost"), 9 - 11 + 9, 1080 - 37 * 22 / 1.f / 1.8f);
  m.draw(find(out, "UI/Game/muzzle"), mx - 24, my - 30);
  for (int i = 0; i < 6; i++) m.draw(find(out, "UI/Ball/ball_" + std::to_string(i)), 200 + i * 30.f, 800 - i * 40.f);
  // Drawn after the muzzle to lie on top of it. Positions are top-left corners, so half of the
  // 18-unit ball is taken off to centre it on the muzzle point.
  m.draw(find(out, "UI/Ball/ball_0"), mx - 9, my - 9);
  for (int i = 1; i <= 5; i++) m.draw(find(out, "UI/Game/dj_" + std::to_string(i)), 40 + (i - 1) * 132.f, 1150);
  m.draw(find(out, "UI/Common/btn_round_blue"), 610, 10, 0.9f);
  m.draw(find(out, "UI/Common/icon_pause"), 625, 22, 0.9f);
  m.draw(find(out, "UI/Common/common_zs"), 20, 30);
  for (int i = 0; i < 3; i++)
    m.draw(find(out, i < 2 ? "UI/Common/star_full_s" : "UI/Common/star_empty_s"), 250 + i * 44.f, 36);
  return m;
}

}  // namespace

// Returns 2 when the folder argument is missing, 1 when the sprites could not be written, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_sprites <output Resources folder>\n");
    return 2;
  }
  Output out(argv[1]);
  boardSprites(out);
  uiSprites(out);
  guideSprites(out);
  if (!out.writeAll()) return 1;
  // Give the folder without a trailing slash: for "gen/Resources" the parent is "gen", but for
  // "gen/Resources/" it is "gen/Resources" itself, and the review files would land among the
  // sprites.
  std::filesystem::path parent = std::filesystem::path(argv[1]).parent_path();
  out.writeList((parent / "sprites.md").string());
  // Review pictures beside the Resources folder: the contact sheet with tinted previews of the
  // neutral bricks as the game shows them, and a mock-up of the play screen.
  std::deque<Sprite> extra;
  // The previews live in their own list, so they show on the contact sheet but are not written as
  // sprites or listed in sprites.md. The shift by two pairs shape 0 with colour 2 and wraps round,
  // so shape 3 gets colour 0.
  for (int i = 0; i < 5; i++) {
    const Sprite& s = out.sprites()[size_t(i)];
    extra.push_back({"(tinted) " + s.path, "", tinted(s.img, kBrickColours[(i + 2) % 5])});
  }
  // Holds plain pointers into out and extra, so neither may gain or lose sprites from here on.
  std::vector<const Sprite*> all;
  for (const Sprite& s : out.sprites()) all.push_back(&s);
  for (const Sprite& s : extra) all.push_back(&s);
  // The sprites are already on disk at this point, so a failed review sheet is only reported and
  // does not change the exit code.
  if (!writeContactSheet(all, (parent / "contact_sheet.png").string()))
    std::fprintf(stderr, "gen_sprites: contact sheet not written\n");
  // The surface belongs to this block, which must free it; a null result skips the picture.
  if (SDL_Surface* m = Output::toSurface(mockup(out))) {
    IMG_SavePNG(m, (parent / "mockup.png").string().c_str());
    SDL_FreeSurface(m);
  }
  // Reviewing a few sprites up close: gen_sprites <folder> <parts of paths...> writes a zoomed sheet.
  if (argc > 2) {
    std::vector<const Sprite*> some;
    // Matches any part of the path, so "tq_brick_1" also picks tq_brick_10, and "tinted" picks the
    // five previews. The break keeps a sprite that matches several arguments from being listed
    // twice.
    for (const Sprite* s : all)
      for (int a = 2; a < argc; a++)
        if (s->path.find(argv[a]) != std::string::npos) {
          some.push_back(s);
          break;
        }
    writeContactSheet(some, (parent / "contact_zoom.png").string(), 280, 4);
  }
  return 0;
}
