// Sprites and shapes of one texture drawn one after another go to SDL as one call, and the
// picture is the one they make drawn each on its own: the balls of a volley, the shards of a
// brick, the aim dots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "render_sdl.h"

using namespace eng;

namespace {

class RenderBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    rc = std::make_unique<SdlRenderContext>(renderer);
    ball = picture(18, 18, 0xFFFFFFFF);
    shard = picture(8, 8, 0xFFFF8040);
  }
  void TearDown() override {
    rc.reset();
    ball.reset();
    shard.reset();
    forgetRendererTextures(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  /// A picture of one colour (ARGB), with a transparent ring so that the edges blend.
  static SpritePtr picture(int w, int h, Uint32 argb) {
    auto d = std::make_shared<Sprite::Data>();
    d->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(d->surface, nullptr, 0);
    SDL_Rect inner{1, 1, w - 2, h - 2};
    SDL_FillRect(d->surface, &inner, argb);
    d->w = w;
    d->h = h;
    d->path = "test";
    return std::make_shared<Sprite>(d);
  }
  std::vector<Uint32> pixels() const {
    const auto* p = static_cast<const Uint32*>(target->pixels);
    return {p, p + target->w * target->h};
  }
  static bool alike(Uint32 a, Uint32 b) {
    for (int shift : {0, 8, 16, 24})
      if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 12) return false;
    return true;
  }
  /// Pixels of `a` whose colour (give or take a blending step) `b` has nowhere within two
  /// pixels of it.
  static int offByMoreThanTwoPixels(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    constexpr int w = 720, h = 1280;
    int off = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Uint32 want = a[y * w + x];
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy)
          for (int dx = -2; dx <= 2 && !near; ++dx) {
            const int u = x + dx, v = y + dy;
            near = u >= 0 && v >= 0 && u < w && v < h && alike(b[v * w + u], want);
          }
        off += !near;
      }
    return off;
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderContext> rc;
  SpritePtr ball, shard;
};

/// A volley of balls, some turned and faded, with shapes and a second texture among them.
struct Scene {
  int balls = 40;
  bool shardsBetween = false;
  bool fillBetween = false;
  float size = 18;     // the balls' picture is 18 x 18: any other size scales it
  bool turned = true;  // most balls turned, or none
};

void draw(SdlRenderContext& rc, const Sprite& ball, const Sprite& shard, const Scene& s, bool flushEach) {
  rc.beginFrame({0.1f, 0.1f, 0.2f, 1});
  for (int i = 0; i < s.balls; ++i) {
    const float x = -300 + static_cast<float>(i % 10) * 61.5f, y = -200 + static_cast<float>(i / 10) * 47.25f;
    const float turn = s.turned ? static_cast<float>(i * 7 % 90) : 0;
    rc.drawSprite(ball, {x, y, s.size, s.size}, turn, {1, 1, 1, i % 3 == 0 ? 0.5f : 1});
    if (flushEach) rc.flushBatch();
    if (s.shardsBetween && i % 4 == 0) {
      rc.drawSprite(shard, {x + 20, y + 20, 8, 8}, 0, {1, 0.5f, 0.25f, 1});
      if (flushEach) rc.flushBatch();
    }
    if (s.fillBetween && i % 10 == 9) rc.fillRect({x - 40, y - 4, 12, 12}, {0, 1, 0, 1});
  }
  rc.flushBatch();
}

TEST_F(RenderBatchTest, ARunOfOneTextureIsOneCallAndThePictureStaysTheSame) {
  const struct {
    const char* name;
    Scene scene;
    long calls;  // draw calls in one frame when batched
  } cases[] = {
      {"forty balls", {40, false, false}, 1},
      {"one ball", {1, false, false}, 1},
      // Another texture between breaks the run: ball runs and shards alternate.
      {"shards among the balls", {12, true, false}, 7},
      // So does a rectangle: four runs of ten balls, each followed by a rectangle.
      {"rectangles among the balls", {40, false, true}, 4 + 4},
      // Scaled pictures are filtered, alone and in a run alike (turned ones, which the software
      // renderer draws as triangles, are sampled by nearest pixel in both).
      {"forty larger balls", {40, false, false, 27, false}, 1},
      {"forty smaller balls, turned", {40, false, false, 12.5f, true}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    draw(*rc, *ball, *shard, c.scene, true);
    const std::vector<Uint32> alone = pixels();
    draw(*rc, *ball, *shard, c.scene, false);
    EXPECT_EQ(rc->drawCalls(), c.calls) << "in the frame";
    // Two triangles cover a sprite's rim pixels by their own rule, a copy by its own (and a
    // turned copy reaches a pixel further at its corners): the pictures agree but for the
    // rim, and every rim pixel has its colour within two pixels.
    EXPECT_EQ(offByMoreThanTwoPixels(alone, pixels()), 0);
    EXPECT_EQ(offByMoreThanTwoPixels(pixels(), alone), 0);
  }
}

TEST_F(RenderBatchTest, ScaledPicturesAreSmoothAndOwnSizePicturesExact) {
  // A picture two pixels wide, black and white. Stretched, its middle blends into greys (as the
  // window draws it); at its own size, even at a fraction of a pixel, it keeps its two colours.
  auto two = std::make_shared<Sprite::Data>();
  two->surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  static_cast<Uint32*>(two->surface->pixels)[0] = 0xFF000000;
  static_cast<Uint32*>(two->surface->pixels)[1] = 0xFFFFFFFF;
  two->w = 2;
  two->h = 1;
  two->path = "two";
  const Sprite picture(two);
  auto greysIn = [&](int x0, int x1, int y) {
    const auto* p = static_cast<const Uint32*>(target->pixels);
    int greys = 0;
    for (int x = x0; x < x1; ++x) {
      const Uint32 v = p[y * 720 + x] & 0xFF;
      greys += v > 20 && v < 235;
    }
    return greys;
  };
  rc->beginFrame({0.5f, 0, 0, 1});
  // 200 x 100 at x 260..460, y 590..690 on screen; its middle third is where the pixels meet.
  rc->drawSprite(picture, {-100, -50, 200, 100}, 0, {1, 1, 1, 1});
  rc->flushBatch();
  EXPECT_GT(greysIn(330, 390, 640), 30) << "the stretched picture blends its pixels";
  rc->beginFrame({0.5f, 0, 0, 1});
  rc->drawSprite(picture, {0.4f, 0.3f, 2, 1}, 0, {1, 1, 1, 1});
  rc->flushBatch();
  EXPECT_EQ(greysIn(355, 365, 638) + greysIn(355, 365, 639) + greysIn(355, 365, 640), 0)
      << "at its own size it is copied pixel for pixel";
}

TEST_F(RenderBatchTest, ShapesJoinTheRunOfTheirTexture) {
  // Untextured fans (the balls without a picture) batch with each other, not with sprites.
  auto fan = [&](float x) {
    std::vector<Vertex> v{
        {{x, 100}, {1, 0, 0, 1}, {}}, {{x + 10, 100}, {1, 0, 0, 1}, {}}, {{x, 110}, {1, 0, 0, 1}, {}}};
    rc->drawGeometry(nullptr, v, {0, 1, 2});
  };
  rc->beginFrame({0, 0, 0, 1});
  for (int i = 0; i < 30; ++i) fan(static_cast<float>(i * 20));
  rc->drawSprite(*ball, {0, 0, 18, 18}, 0, {1, 1, 1, 1});
  fan(600);
  rc->flushBatch();
  EXPECT_EQ(rc->drawCalls(), 3);
  const auto* p = static_cast<const Uint32*>(target->pixels);
  EXPECT_EQ(p[102 * 720 + 582] & 0xFFFFFF, 0xFF0000u) << "the 30th fan is drawn";
  EXPECT_EQ(p[102 * 720 + 602] & 0xFFFFFF, 0xFF0000u) << "the fan after the sprite is drawn";
}

}  // namespace
