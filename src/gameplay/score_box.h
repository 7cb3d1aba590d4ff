#pragma once
// The level score with its progress bar towards the next star and the three stars; the
// coin and star totals of the player.
//
// Every cleared brick scores, and later bricks of the same turn score more: the k-th brick
// cleared in a turn is worth 10 x k. The bar fills to 0.23 at the first star, 0.85 at the
// second and 1 at the third, linearly in between.
#include <array>
#include <string>

#include "engine/image.h"
#include "engine/ui/slider.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"

/// The star level the score box showed last (the pass panel and analytics read it).
class ScoreBoxModule : public gdk_base_Imodule {
 public:
  int curStarLevel = 0;
  /// Bricks broken since the level (re)started.
  int bricksBroken = 0;
  void setStarLevel(int level) { curStarLevel = level; }
  int getIntStarLevel() const { return curStarLevel; }
  std::string getStarLevel() const { return std::to_string(curStarLevel); }
};

class ScoreBox : public gdk_base_UI {
 public:
  /// The first brick of a turn is worth this much, each later one this much more.
  static constexpr int kLeiJiaStep = 10;

  eng::Text* text = nullptr;
  eng::ScrollBar* sbar = nullptr;
  std::array<eng::Node*, 3> stars{};
  int curScores = 0;
  int curStarLevel = 0;
  int curLeiJia = kLeiJiaStep;

  void OnLoad() override;
  void OnStart() override;
  void UnLoad() override;

  void OnGameStart(int level);
  void OnShotStart();
  void OnScoreAdd();

  /// The bar's size for score p with `stars` stars reached and thresholds s1 < s2 < s3.
  /// A segment whose two thresholds are equal (no room to fill) shows full.
  static float barSize(int p, int stars, int s1, int s2, int s3);

 private:
  void showScore(bool pop);
  void showStars();
  gp::Listeners events_;
};

/// A label showing one stored total, refreshed on every broadcast of its event.
class TotalBox : public gdk_base_UI {
 public:
  eng::Text* text = nullptr;
  void OnLoad() override;
  void UnLoad() override;
  void refresh();

 protected:
  TotalBox(const std::string& event, int (*read)()) : event_(event), read_(read) {}

 private:
  std::string event_;
  int (*read_)();
  gp::Listeners events_;
};

/// Shows the stored coin balance; refreshed on every UPDATA_COIN.
class DiamonBox : public TotalBox {
 public:
  DiamonBox();
};

/// Shows the stored star total; refreshed on every UPDATA_STAR.
class StarBox : public TotalBox {
 public:
  StarBox();
};
