#pragma once
// The level start panel: shows the level's number and a miniature of its cells, and starts it
// with 50 balls (60 from level 100 on) when the player taps start (or three more after a
// watched video); back leaves the level unplayed. A script's `level` command starts it in its
// first frame instead.
#include <vector>

#include "engine/image.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

class YuLanPanelModule : public gdk_base_Imodule {
 public:
  int getCurSelect() const;
};

/// A cell of the miniature.
class YuLanItem : public eng::Component {
 public:
  eng::Image* img = nullptr;
};

class YuLanPanel : public gdk_base_panel {
 public:
  static constexpr const char* kItemPath = "Prefabs/Items/Yulan/yulanitem";
  std::vector<eng::NodeRef> enemyitems;
  eng::Node* content = nullptr;
  int selectIndex = 0;
  eng::Text* text = nullptr;
  /// Pictures of type 1 and type 2 cells by sub-id.
  std::vector<std::string> type1, type2;
  eng::Node* btnAd = nullptr;
  int iHaveBallNum = 50;

  void OnStart() override;
  /// The start button.
  void OnStartClick();
  /// The back key: the level is not played, the screen before comes back.
  void onBack() override;
  /// The next panel starts its level before its first frame is drawn, without a tap (the
  /// script command `level`); that start clears it.
  static inline bool startAtOnce = false;
  /// The ball count of a level: 60 from level 100 on, else 50.
  static int ballsFor(int level) { return level >= 100 ? 60 : 50; }
  /// Where a cell sits in the miniature.
  static eng::Vec3 itemPosition(int id);
  /// The video button: after a watched video the level starts with three more balls; when no
  /// video comes, a toast says so.
  void OnAdClick();

 private:
  void layOut();
  void startLevel(int balls, bool banner = true);
  void recycleItems();
  /// A panel starts its level once.
  bool started_ = false;
};
