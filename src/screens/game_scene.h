#pragma once
// The play scene's root and its switchboard: which HUD box shows in which phase of a turn,
// and the hand-over of a level start to the board.
#include <string>

#include "engine/image.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"
#include "screens/game_scene_module.h"

class EnemyBox;
class DownBox;

class GameCtolBoxModule : public gdk_base_Imodule {};
class GameBgBoxModule : public gdk_base_Imodule {};

/// The root of "GameScene": shows the level start panel before the first frame.
class GameScene : public gdk_base_scene {
 public:
  void OnStart() override;
};

/// The HUD switchboard. The menu, the slider box and the recall box are mutually exclusive;
/// the danger overlay and the speed-up indicator come and go on their own.
class GameCtolBox : public gdk_base_UI {
 public:
  eng::Node* menuBox = nullptr;
  eng::Node* sliderBox = nullptr;
  eng::Node* downBox = nullptr;
  eng::Node* dangerBgBox = nullptr;
  eng::Node* enmeyBox = nullptr;
  eng::Node* qucikBox = nullptr;

  void OnLoad() override;
  void OnStart() override;
  void UnLoad() override;

  void showMenu();
  void showSlider();
  void showRecord();
  /// The game going to the background (the window minimised): a volley in flight stops under
  /// the pause panel, as if the pause button had been pressed. Between turns nothing moves and
  /// nothing opens.
  void onBackground();

 private:
  int pauseListener_ = -1;
  static void show(eng::Node* n, bool on);
  void showDown(bool on);
  void showQuick(bool on);
  gp::Listeners events_;
};

/// The play background: "UI/d2" for the light look 1, else "UI/d1".
class GameBgBox : public gdk_base_UI {
 public:
  eng::Image* bg = nullptr;
  const char* bgs[2] = {"UI/d1", "UI/d2"};

  void OnLoad() override;
  void OnStart() override;
  void UnLoad() override;
  void setBg(int index);
  /// The picture of the stored look: "UI/d2" for any look but 0, else "UI/d1".
  static std::string getImgBg();
  /// The stored look, "curLight".
  static int getIntImgBg();

 private:
  gp::Listeners events_;
};
