/*
 * Keeps a level's score and shows it as a number, a bar and stars. Handlers bound at load change
 * the score and then redraw from it, while a turn start only resets the worth of the next brick.
 * The star level follows from the board's thresholds, sizes the bar and is passed to
 * ScoreBoxModule. The coin and star totals share one label class, given a different event and
 * reader.
 */
#include "gameplay/score_box.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/tween.h"
#include "framework/audio_id.h"
#include "framework/event_id.h"
#include "framework/text_table.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_progress.h"
#include "gameplay/gp_sound.h"

// ---- ScoreBox

void ScoreBox::OnLoad() {
  events_.on<int>(gp::ev::GAME_PLAY_START, [this](int level) { OnGameStart(level); });
  events_.on(gp::ev::GAME_SHOOP_START, [this] { OnShotStart(); });
  events_.on(gp::ev::GAME_SCORE_ADD, [this] { OnScoreAdd(); });
  // The provider captures this object, so UnLoad has to reset it before the box goes away.
  gp::scoreProvider() = [this] { return curScores; };
}

void ScoreBox::OnStart() {
  for (eng::Node* s : stars)
    if (s) s->setActive(false);
  showScore(false);
}

void ScoreBox::UnLoad() {
  events_.clear();
  gp::scoreProvider() = nullptr;
}

void ScoreBox::OnGameStart(int) {
  curScores = 0;
  curStarLevel = 0;
  curLeiJia = kLeiJiaStep;
  gp::module<ScoreBoxModule>().bricksBroken = 0;
  showScore(false);
  showStars();
}

void ScoreBox::OnShotStart() { curLeiJia = kLeiJiaStep; }

void ScoreBox::OnScoreAdd() {
  gp::module<ScoreBoxModule>().bricksBroken += 1;
  // Added before the step grows: three bricks in one turn give 10 + 20 + 30 = 60.
  curScores += curLeiJia;
  curLeiJia += kLeiJiaStep;
  showScore(true);
  showStars();
}

void ScoreBox::showScore(bool pop) {
  if (!text) return;
  text->setText(i18n::number(curScores));
  if (pop) {
    // A small punch on the number for every brick.
    eng::Node* n = text->node();
    // Ends the pop of the previous brick, which would otherwise still be driving the same scale.
    eng::Tween::killAll(n);
    n->setLocalScale(1.25f);
    eng::Tween::scale(n, 1.0f, 0.18f).ease(eng::EaseKind::OutQuad);
  }
}

float ScoreBox::barSize(int p, int stars, int s1, int s2, int s3) {
  auto segment = [p](int from, int to, float base, float span) {
    // Equal thresholds would divide by zero. With thresholds 100 and 200, one star and score 150,
    // the result is 0.5 x 0.62 + 0.23 = 0.54.
    if (to <= from) return base + span;
    return static_cast<float>(p - from) / static_cast<float>(to - from) * span + base;
  };
  float size;
  switch (stars) {
    case 0:
      size = s1 == 0 ? 0.23f : segment(0, s1, 0, 0.23f);
      break;
    case 1:
      size = segment(s1, s2, 0.23f, 0.62f);
      break;
    case 2:
      size = segment(s2, s3, 0.85f, 0.15f);
      break;
    default:
      size = 1;
      break;
  }
  return std::clamp(size, 0.0f, 1.0f);
}

void ScoreBox::showStars() {
  for (eng::Node* s : stars)
    if (s) s->setActive(false);
  auto& board = gp::module<EnemyBoxModule>();
  const int s = board.getStar(curScores);
  // Compared before curStarLevel is overwritten, so a rise sounds once, even one of two stars.
  if (s > curStarLevel) gp::playSound(AudioID::starup);
  curStarLevel = s;
  for (int k = 0; k < s && k < 3; ++k)
    if (stars[k]) stars[k]->setActive(true);
  if (sbar)
    sbar->setSize(
        barSize(curScores, curStarLevel, board.getStarLevel(1), board.getStarLevel(2), board.getStarLevel(3)));
  gp::module<ScoreBoxModule>().setStarLevel(curStarLevel);
}

// ---- coin and star totals

void TotalBox::OnLoad() {
  events_.on<int>(event_, [this](int) { refresh(); });
  refresh();
}
void TotalBox::UnLoad() { events_.clear(); }
void TotalBox::refresh() {
  if (text) text->setText(i18n::shortNumber(read_()));
}

DiamonBox::DiamonBox() : TotalBox(EventID::UPDATA_COIN, &GameData::coin) {}
StarBox::StarBox() : TotalBox(EventID::UPDATA_STAR, &GameData::stars) {}
