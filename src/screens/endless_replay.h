#pragma once
// Recordings of endless and daily games, and watching them again.
//
// Recording: every endless or daily game is written as it is played (the pointer and the keys
// of each frame, gameplay/endless_recording.h); at its game over the recording goes to the
// save with the record it set, the best endless game's and each day's scored try's.
//
// Watching: the play scene opens on the recorded game, whose input comes from the recording
// frame by frame while the player's own taps reach only the watch bar (speed 1x/2x/4x, skip)
// and the back key skips. The game plays on a copy of the save (eng::Prefs sandbox) holding
// the coins and tools the game began with, so a watch changes no record, coin or anything
// else saved. It ends on the recorded game's game over; "skip" and the end card go back to
// where the watch began (the lobby, or the game-over panel).
#include <string>

#include "framework/gdk_behaviour.h"
#include "framework/text_table.h"
#include "gameplay/endless_recording.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

namespace endless_replay {

// ---- recording

/// A game starts on the play scene loaded at the end of frame `loadFrame` (watching records
/// nothing).
void beginRecording(const endless::Run& run, long loadFrame);
/// The pause panel opened without a tap (the window went to the background).
void notePanel(const std::string& path);
/// The game is over: its whole recording, or "" when none was being made (or it grew too long
/// to keep, which the log says).
std::string finishRecording(int score, int turns);
/// The game was left before its end.
void abandonRecording();
/// The longest recording kept, in bytes (a longer game keeps its record, not its replay).
inline constexpr size_t kMaxRecordingBytes = 16u << 20;

// ---- watching

/// Where a watch was started, and goes back to.
enum class Origin { Lobby, GameOver };

/// Watches a recording: the best endless game's (`date` empty) or that day's. False when there
/// is none, or when it is damaged: one error in the log, a message on screen, and nothing else
/// changes.
bool watchBest(Origin from);
bool watchDaily(const std::string& date, Origin from);
/// Watches the text of a recording (the two above read it from the save).
bool watch(const std::string& text, const std::string& what, Origin from);

/// A watch is open (its game playing, or its end card up).
bool watching();
/// The recording feeds the game (the watch has not reached its end).
bool playing();
/// The play scene of a watch loaded at the end of frame `frame` (EndlessBox).
void sceneLoaded(long frame);
/// The play scene of a watch unloads (EndlessBox): while its recording still plays, the game
/// strayed and left it, and the watch goes back to where it began.
void sceneLeft();
/// The recorded frame the watch is at.
long watchedFrame();
/// Ten seconds past the recording's last frame and the watched game is not over: it strayed.
bool ranOut();
/// What is being watched: "best" or the daily date.
const std::string& watchedWhat();
const endless::Recording& watched();
/// Playback speed: 1, 2 or 4 frames for each frame drawn.
int speed();
void setSpeed(int speed);
/// 1x, 2x, 4x, then 1x again.
void nextSpeed();
/// Ends the watch now and goes back to where it began.
void skip();
/// The watched game is over (its game over was played back): ends the playback, checks the
/// result against the recorded one, and shows the end card.
void watchedGameOver(int score, int turns);
/// The end card's buttons: watch the same again, or go back.
void watchAgain();
void back();
/// Whether the play scene opens to show the last game's game-over panel again (after a watch
/// that began there); the scene clears it.
bool reopenGameOver();
void clearReopenGameOver();

/// The watched game's result, once it is over.
int watchedScore();
int watchedTurns();
/// The watch bar of the scene (WatchBar), whose buttons the player's taps reach.
void attachBar(eng::Node* bar);

/// The watch bar's speed label ("1x").
i18n::Words speedLabel();
/// A caption for what is watched ("Replay: best game", "Replay: 2027-01-04").
i18n::Words watchCaption();

}  // namespace endless_replay

/// The watch bar at the bottom of the play scene while a replay plays: what is watched, the
/// speed button and the skip button. It never takes the recorded taps (they go through it to the
/// game); the player's taps reach it through the watch's pointer filter.
class WatchBar : public gdk_base_UI {
 public:
  static inline const std::string kPath = "Prefabs/Panels/WatchBar";
  eng::Text* caption = nullptr;
  eng::Text* speedText = nullptr;
  void OnStart() override;
  void refresh();
};

/// The card at the end of a watched game: its score and turns, watch again, or back.
class ReplayOverPanel : public gdk_base_panel {
 public:
  static inline const std::string kPath = "Prefabs/Panels/ReplayOverLayer";
  eng::Text* scoreText = nullptr;
  eng::Text* captionText = nullptr;
  void OnStart() override;
  void onAgainClick();
  void onBackClick();
  /// The back key goes back, as the card's button does.
  void onBack() override { onBackClick(); }

 private:
  bool leaving_ = false;  // one way out only
};

/// The lobby's replay list: the best endless game and each kept day's scored try, each with a
/// watch button where its recording is kept.
class ReplayListPanel : public gdk_base_panel {
 public:
  static inline const std::string kPath = "Prefabs/Panels/ReplayListLayer";
  void OnStart() override;
};
