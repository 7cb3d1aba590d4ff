#include "screens/endless_play.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "gameplay/gp_progress.h"

namespace {

EndlessResult g_last;
// Whether the selected run has been started once: a second start of the same run is a restart.
bool g_begun = false;

void loadPlay(const endless::Run& run) {
  endless::select(run);
  g_begun = false;
  gdk_game_manager::loadScene(SceneID::PLAY);
}

}  // namespace

namespace endless_play {

const EndlessResult& lastResult() { return g_last; }

void playEndless() { loadPlay(endless::newEndless()); }

void playDaily() {
  const eng::Date today = eng::Clock::today();
  loadPlay(endless::daily(today, !EndlessData::daily(eng::Clock::format(today))));
}

void playDailyPractice(const eng::Date& date) { loadPlay(endless::daily(date, false)); }

void playSelected() { loadPlay(endless::current()); }

void again() {
  const endless::Run& run = endless::current();
  if (run.kind == endless::Kind::Daily)
    loadPlay(endless::daily(eng::Clock::parseDate(run.date), false));
  else
    loadPlay(endless::newEndless());
}

std::string endlessCaption() {
  const EndlessData::Best b = EndlessData::endlessBest();
  return b.score > 0 ? "最佳 " + std::to_string(b.score) : "无尽挑战";
}

std::string dailyCaption() {
  const auto today = EndlessData::daily(eng::Clock::format(eng::Clock::today()));
  return today ? "今日 " + std::to_string(today->score) : "今日未挑战";
}

std::string turnLabel(int turn) { return "回合:" + std::to_string(turn); }

}  // namespace endless_play

// ---- EndlessBox

void EndlessBox::OnLoad() {
  if (!endless::active()) return;
  events_.on(gp::ev::GAME_SHOOP_START, [this] {
    ++turn_;
    refreshLabel();
  });
  // One more ball for every volley fired: it joins at the next turn start.
  events_.on<eng::Vec2>(gp::ev::GAME_BALL_FORCE, [this](eng::Vec2) {
    ++volleys_;
    gp::send<int>(gp::ev::GAME_LIT_ADD_BALL, 1);
  });
  events_.on(gp::ev::GAME_OVER_END, [this] { gameOver(); });
}

void EndlessBox::OnStart() {
  if (!endless::active()) return;
  endless::Run run = endless::current();
  // A second start of the same run is a restart: a new endless seed, a practice try of the day.
  if (g_begun) {
    if (run.kind == endless::Kind::Daily)
      run.scored = false;
    else
      run = endless::newEndless();
    endless::select(run);
  }
  g_begun = true;
  // No stars to earn: the score shows alone, without the star bar.
  if (eng::Node* score = node()->findDeep("ScoreBox"))
    for (const auto& ch : score->children())
      if (ch->name() != "Text") ch->setActive(false);
  if (run.kind == endless::Kind::Daily && run.scored && !EndlessData::beginDaily(run.date)) {
    run.scored = false;  // the day's scored try has been played
    endless::select(run);
  }
  eng::Log::info("endless start: " + std::string(run.kind == endless::Kind::Daily ? "daily " + run.date : "endless") +
                 " seed " + std::to_string(run.seed) + (run.scored ? "" : " (practice)"));
  refreshLabel();
}

void EndlessBox::OnUpdate() {
  // The first frame, once every view of the scene has started (the launcher empties itself in
  // its own first hook), as the level start panel would start a level.
  if (started_ || !endless::active()) return markUpdateIdle();
  started_ = true;
  gp::send<int>(gp::ev::GAME_PLAY_START, 0);
  gp::send(gp::ev::SHOW_PLAY_MENU);
  gp::send<int>(gp::ev::GAME_CREATE_BALL, endless::kStartBalls);
}

void EndlessBox::UnLoad() { events_.clear(); }

void EndlessBox::refreshLabel() {
  if (label) label->setText(endless_play::turnLabel(std::max(turn_, 1)));
}

void EndlessBox::gameOver() {
  if (over_) return;
  over_ = true;
  const endless::Run& run = endless::current();
  EndlessResult r;
  r.run = run;
  r.score = gp::scoreProvider() ? gp::scoreProvider()() : 0;
  r.turns = volleys_;  // the turns survived: every volley fired
  if (run.kind == endless::Kind::Endless) {
    r.newBest = EndlessData::keepEndless(r.score, r.turns);
  } else if (run.scored) {
    const auto before = EndlessData::daily(run.date);
    EndlessData::keepDaily(run.date, r.score, r.turns);
    r.newBest = !before || r.score > before->score;
  }
  r.best = EndlessData::endlessBest();
  g_last = r;
  eng::Log::info("endless over: score " + std::to_string(r.score) + ", turns " + std::to_string(r.turns));
  gdk_game_manager::showPanel(EndlessID::OVER);
}

// ---- EndlessOverPanel

void EndlessOverPanel::OnStart() {
  gdk_game_manager::PlaySound(AudioID::failed);
  const EndlessResult& r = endless_play::lastResult();
  const bool daily = r.run.kind == endless::Kind::Daily;
  if (title) title->setText(daily ? "每日挑战 " + r.run.date : "游戏结束");
  if (scoreText)
    scoreText->setText("得分 " + std::to_string(r.score) + "   回合 " + std::to_string(r.turns));
  if (bestText) {
    if (daily && !r.run.scored)
      bestText->setText("练习局, 不计成绩");
    else if (r.newBest)
      bestText->setText("新纪录!");
    else if (daily)
      bestText->setText("今日成绩 " + std::to_string(EndlessData::daily(r.run.date) ? EndlessData::daily(r.run.date)->score : 0));
    else
      bestText->setText("最佳 " + std::to_string(r.best.score) + "   最多回合 " + std::to_string(r.best.turns));
  }
  if (againText) againText->setText(daily ? "练习一局" : "再来一局");
}

void EndlessOverPanel::onAgainClick() {
  if (!beginLeave()) return;
  gdk_game_manager::PlaySound(AudioID::click);
  close();
  endless_play::again();
}

void EndlessOverPanel::onLobbyClick() {
  if (!beginLeave()) return;
  gdk_game_manager::PlaySound(AudioID::click);
  close();
  endless::clear();
  gdk_game_manager::loadScene(SceneID::START);
}
