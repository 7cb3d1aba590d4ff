#pragma once
// Endless play and the daily challenge on the play scene (the rows come from
// gameplay/endless.h): the game starts without the level start panel, one ball joins at every
// turn, the level label counts turns, and the game over keeps the records and opens the
// endless game-over panel instead of the failure panel.
#include <string>

#include "data/game_data.h"
#include "engine/image.h"
#include "framework/gdk_behaviour.h"
#include "framework/text_table.h"
#include "gameplay/endless.h"
#include "gameplay/gp_events.h"
#include "screens/end_panel.h"

/// The endless game-over panel's template.
struct EndlessID {
  static inline const std::string OVER = "Prefabs/Panels/EndlessOverLayer";
};

/// On the play scene's root; idle outside endless and daily play.
class EndlessBox : public gdk_base_UI {
 public:
  /// The level label, which shows the turn instead of a level.
  eng::Text* label = nullptr;

  void OnLoad() override;
  void OnStart() override;
  void OnUpdate() override;
  void UnLoad() override;

  /// Turn starts seen in this game (the first turn is 1).
  int turn() const { return turn_; }

 private:
  void refreshLabel();
  void gameOver();
  int turn_ = 0;
  int volleys_ = 0;
  long loadFrame_ = 0;
  bool fixedStep_ = false;  // this game asked for the fixed frame step
  bool reopened_ = false;
  bool started_ = false;
  bool over_ = false;
  gp::Listeners events_;
};

/// How the last endless or daily game ended, for its game-over panel.
struct EndlessResult {
  endless::Run run;
  int score = 0;
  int turns = 0;
  bool newBest = false;
  EndlessData::Best best;
};

/// The game-over panel of endless and daily play: the score, the turns survived, the best, and
/// another game or the lobby.
class EndlessOverPanel : public EndPanel {
 public:
  eng::Text* title = nullptr;
  eng::Text* scoreText = nullptr;
  eng::Text* bestText = nullptr;
  eng::Text* againText = nullptr;
  /// Watches the kept best of the mode (the best endless game, the day's scored try); hidden
  /// when none is kept, the lobby button then taking its place.
  eng::Node* watchButton = nullptr;
  eng::Text* watchText = nullptr;
  eng::Node* lobbyButton = nullptr;

  void OnStart() override;
  void onAgainClick();
  void onWatchClick();
  void onLobbyClick();
};

namespace endless_play {
/// The last game's end.
const EndlessResult& lastResult();
/// From the lobby or the map: a new endless game, or today's daily challenge (scored when it
/// is the day's first try, practice after).
void playEndless();
void playDaily();
/// Another date's daily board, for practice (never scored).
void playDailyPractice(const eng::Date& date);
/// The run chosen with endless::select (scripts).
void playSelected();
/// Another game of the mode being played: a new endless seed, or a practice try of the day.
void again();
/// The lobby buttons' second lines: the best score and today's result (or that there is none).
i18n::Words endlessCaption();
i18n::Words dailyCaption();
/// The level label's text in endless play.
i18n::Words turnLabel(int turn);
}  // namespace endless_play
