#include "screens/endless_play.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "gameplay/gp_progress.h"
#include "screens/endless_replay.h"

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

i18n::Words endlessCaption() {
  const EndlessData::Best b = EndlessData::endlessBest();
  return b.score > 0 ? i18n::tr("endless.best", {{"n", b.score}}) : i18n::tr("endless.unplayed");
}

i18n::Words dailyCaption() {
  const auto today = EndlessData::daily(eng::Clock::format(eng::Clock::today()));
  return today ? i18n::tr("daily.today", {{"n", today->score}}) : i18n::tr("daily.untried");
}

i18n::Words turnLabel(int turn) { return i18n::tr("endless.turn", {{"n", turn}}); }

}  // namespace endless_play

// ---- EndlessBox

void EndlessBox::OnLoad() {
  if (!endless::active()) return;
  // Kept frame by frame, the game steps 1/60 s a frame in the window too, as it will when
  // watched.
  eng::Time::setFixedStep(true);
  fixedStep_ = true;
  loadFrame_ = eng::Time::frameCount();
  if (endless_replay::reopenGameOver()) {
    // Back from a watch that began on the game-over panel: the panel again, over no game.
    endless_replay::clearReopenGameOver();
    reopened_ = true;
    return;
  }
  endless_replay::sceneLoaded(loadFrame_);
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
  // No stars to earn: the score shows alone, without the star bar.
  if (eng::Node* score = node()->findDeep("ScoreBox"))
    for (const auto& ch : score->children())
      if (ch->name() != "Text") ch->setActive(false);
  if (reopened_) {
    started_ = over_ = true;
    turn_ = endless_play::lastResult().turns + 1;
    refreshLabel();
    gdk_game_manager::showPanel(EndlessID::OVER);
    return;
  }
  endless::Run run = endless::current();
  const bool watching = endless_replay::watching();
  // A second start of the same run is a restart: a new endless seed, a practice try of the day.
  if (g_begun && !watching) {
    if (run.kind == endless::Kind::Daily)
      run.scored = false;
    else
      run = endless::newEndless();
    endless::select(run);
  }
  g_begun = true;
  if (run.kind == endless::Kind::Daily && run.scored && !EndlessData::beginDaily(run.date)) {
    run.scored = false;  // the day's scored try has been played
    endless::select(run);
  }
  eng::Log::info("endless start: " + std::string(run.kind == endless::Kind::Daily ? "daily " + run.date : "endless") +
                 " seed " + std::to_string(run.seed) +
                 (watching     ? " (replay)"
                  : run.scored ? ""
                               : " (practice)"));
  // Every game of a seed draws the same throws and pushes, whatever was played before it, so
  // its recording replays it.
  eng::Rng::seed(endless::randomSeed(run));
  if (watching)
    gdk_game_manager::showTip(WatchBar::kPath);
  else
    endless_replay::beginRecording(run, loadFrame_);
  refreshLabel();
}

void EndlessBox::OnUpdate() {
  // The first frame, once every view of the scene has started (the launcher empties itself in
  // its own first hook), as the level start panel would start a level.
  if (started_ || !endless::active()) {
    // A watched game whose recording ran out without its game over ends here.
    if (started_ && !over_ && endless_replay::ranOut()) {
      eng::Log::error("replay: the recording ended before its game over");
      gameOver();
    }
    return;
  }
  started_ = true;
  gp::send<int>(gp::ev::GAME_PLAY_START, 0);
  gp::send(gp::ev::SHOW_PLAY_MENU);
  gp::send<int>(gp::ev::GAME_CREATE_BALL, endless::kStartBalls);
}

void EndlessBox::UnLoad() {
  events_.clear();
  endless_replay::sceneLeft();
  // The mode may have ended before the scene does (the game-over panel's way to the lobby).
  if (!fixedStep_) return;
  eng::Time::setFixedStep(false);
  // A game left before its game over keeps no recording.
  if (!over_) endless_replay::abandonRecording();
}

void EndlessBox::refreshLabel() {
  if (label) i18n::bind(label, endless_play::turnLabel(std::max(turn_, 1)));
}

void EndlessBox::gameOver() {
  if (over_) return;
  over_ = true;
  const endless::Run& run = endless::current();
  EndlessResult r;
  r.run = run;
  r.score = gp::scoreProvider() ? gp::scoreProvider()() : 0;
  r.turns = volleys_;  // the turns survived: every volley fired
  if (endless_replay::watching()) {
    // A watched game keeps nothing: the watch's end card shows its result.
    endless_replay::watchedGameOver(r.score, r.turns);
    return;
  }
  const std::string recording = endless_replay::finishRecording(r.score, r.turns);
  if (run.kind == endless::Kind::Endless) {
    r.newBest = EndlessData::keepEndless(r.score, r.turns, recording);
  } else if (run.scored) {
    const auto before = EndlessData::daily(run.date);
    EndlessData::keepDaily(run.date, r.score, r.turns, recording);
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
  if (title) i18n::bind(title, daily ? i18n::tr("daily.title", {{"date", r.run.date}}) : i18n::tr("endless.over"));
  if (scoreText) i18n::bind(scoreText, i18n::tr("endless.result", {{"score", r.score}, {"turns", r.turns}}));
  if (bestText) {
    if (daily && !r.run.scored)
      i18n::bind(bestText, i18n::tr("daily.practiceNote"));
    else if (r.newBest)
      i18n::bind(bestText, i18n::tr("endless.newBest"));
    else if (daily)
      i18n::bind(
          bestText,
          i18n::tr("daily.score", {{"n", EndlessData::daily(r.run.date) ? EndlessData::daily(r.run.date)->score : 0}}));
    else
      i18n::bind(bestText, i18n::tr("endless.bestLine", {{"score", r.best.score}, {"turns", r.best.turns}}));
  }
  if (againText) i18n::bind(againText, i18n::tr(daily ? "daily.practice" : "endless.again"));
  const bool kept = !(daily ? EndlessData::dailyReplay(r.run.date) : EndlessData::endlessReplay()).empty();
  if (watchButton) {
    watchButton->setActive(kept);
    if (watchText) i18n::bind(watchText, i18n::tr(daily ? "replay.watchDay" : "replay.watchBest"));
    if (!kept && lobbyButton) lobbyButton->setLocalPosition(0, -110);
  }
}

void EndlessOverPanel::onWatchClick() {
  if (isLeaving()) return;
  gdk_game_manager::PlaySound(AudioID::click);
  const EndlessResult& r = endless_play::lastResult();
  const auto from = endless_replay::Origin::GameOver;
  // A damaged recording is reported, and the panel stays as it was.
  if (!(r.run.kind == endless::Kind::Daily ? endless_replay::watchDaily(r.run.date, from)
                                           : endless_replay::watchBest(from)))
    return;
  beginLeave();
  close();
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
