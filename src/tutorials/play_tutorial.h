#pragma once
// The play tutorial: the hints of the first level and the card that opens a level with
// something new (lessons.h says what and when).
//
// Both views sit on the guide layer and never stand in the way of play: the first level's hint
// lets every touch through but its skip button, and a card goes as soon as the player starts
// to aim. Neither covers a button of the play screen except the one its arrow points at. While
// a panel, a setting view or an alert is open they hide and come back when it closes.
#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "framework/gdk_behaviour.h"
#include "gameplay/gp_events.h"
#include "tutorials/guide_base.h"
#include "tutorials/lessons.h"

/// The first level's hint: a bubble with the step's text and the skip button, the finger that
/// shows the drag, and the arrow that points at the recall button or the speed-up chevrons.
class PlayGuide : public BaseGuideLayer {
 public:
  static constexpr const char* kPath = "Prefabs/Guides/PlayGuide";
  eng::Node* bubbleBox = nullptr;
  eng::Text* tip = nullptr;
  eng::Node* finger = nullptr;
  eng::Node* arrow = nullptr;
  eng::Node* skipBtn = nullptr;

  /// Shows `step`: its text, and the finger (aim and fire) or the arrow over `target`.
  void showStep(lessons::Step step, eng::Node* target);
};

/// The card that opens a level: the new thing's picture, name and one sentence, "知道了" and
/// the skip button; for a tool an arrow points at its button.
class LessonCard : public BaseGuideLayer {
 public:
  static constexpr const char* kPath = "Prefabs/Guides/LessonCard";
  eng::Node* card = nullptr;
  eng::Image* picture = nullptr;
  eng::Text* title = nullptr;
  eng::Text* text = nullptr;
  eng::Node* okBtn = nullptr;
  eng::Node* skipBtn = nullptr;
  eng::Node* arrow = nullptr;

  /// Fills the card; `target` (the tool's button) gets the arrow, none hides it.
  void fill(const lessons::Card& c, eng::Node* target);
};

/// In the play scene: opens the first level's hints or a level's card, moves the hints along
/// with the turn, and stores what the player has seen.
class PlayTutorial : public gdk_base_UI {
 public:
  /// The HUD's recall button, speed-up indicator and tool menu (set by the scene's builder).
  eng::Node* recallButton = nullptr;
  eng::Node* speedUp = nullptr;
  eng::Node* menu = nullptr;

  void OnLoad() override;
  void UnLoad() override;
  void OnUpdate() override;

  /// The step the first level's hint shows now, or -1 for none.
  int currentStep() const;
  /// The open hint or card, or null.
  PlayGuide* guide() const;
  LessonCard* card() const;

  /// The hint's and the card's buttons.
  void onSkip();
  void onCardOk();

 private:
  void startLevel(int level);
  void refresh();
  void closeCard(bool seen);
  void closeGuide();

  gp::Listeners events_;
  int level_ = 0;
  bool flying_ = false;
  bool fast_ = false;
  bool ended_ = false;
  /// The steps shown during the current volley (seen when it ends).
  bool recallShown_ = false;
  bool speedShown_ = false;
  eng::NodeRef guide_;
  eng::NodeRef card_;
};
